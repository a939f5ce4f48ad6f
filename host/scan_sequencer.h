#pragma once

#include "scanner_settings.h"
#include "switch_key.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace halvenrow::host {

// Milliseconds on the scanner's clock.
using ScanTime = std::int64_t;

enum class ScanLevel { WholeBar, Group, Item };

// What one step lights: the whole bar, a group or an item of one bar of the cycle.
struct ScanStep {
    ScanLevel level = ScanLevel::WholeBar;
    int bar = 0; // index in the cycle
    int id = 0;  // the group's or the item's number, as the bars number them; 0 for the whole bar

    friend bool operator==(const ScanStep&, const ScanStep&) = default;
};

// One thing for the scanner to carry out, in the order given.
struct ScanAction {
    enum class Kind {
        Counted, // a press of the key took effect; what it does follows
        Light,   // the step is to be lit
        Press,   // the lit item is selected: F1 to the bar's focused control
        Pass,    // directed scanning: the key goes on to the bar
    };
    Kind kind = Kind::Light;
    ScanStep step;
    SwitchKey key = SwitchKey::Select;

    friend bool operator==(const ScanAction&, const ScanAction&) = default;
};

// All of the scanner's timing, on a clock the caller gives: when the next step is due, what it
// lights, and which of the person's presses count and what they select. In automatic scanning
// the whole bars of the cycle are lit in turn; a press enters the lit bar's group, a press there
// its items, and a press on an item selects it. A group or the last round of items without a
// press goes back to the whole bar. A press counts once the switch has been held for the
// acceptance time and then selects what was lit when it went down, the scan moving on
// meanwhile; a press that begins within the pause after one that counted is ignored whole.
// Steps are timed from the moment they happen, so a clock that runs late gives one step, not a
// burst of them.
class ScanSequencer {
public:
    using Actions = std::vector<ScanAction>;

    // The items of the one group that automatic scanning offers (the next button is directed
    // scanning's only).
    static constexpr int kGroup = 1;
    static constexpr int kItems = 10;

    void setSettings(const ScannerSettings& settings) { m_settings = settings; }
    const ScannerSettings& settings() const { return m_settings; }
    bool automatic() const { return m_settings.directedScanning != 1; }

    // Starts anew on the whole bar of the given one of barCount bars; directed scanning waits
    // for the person's keys. A press being held is forgotten; the pause goes on.
    Actions restart(ScanTime now, int barCount, int bar);
    // No step and no press count until the next restart.
    void stop();
    // The bar that is lit, or that directed scanning is on.
    int bar() const { return m_bar; }
    // Moves on to another bar without lighting it (the bars hand the scanning on themselves).
    void setBar(int bar) { m_bar = bar; }

    Actions switchDown(ScanTime now, SwitchKey key);
    Actions switchUp(ScanTime now, SwitchKey key);
    // A press on the bar that did not come through the switch (a click): it counts as a press
    // for the pause, and automatic scanning starts again from the whole bar.
    Actions pressedOnTheBar(ScanTime now);

    // What became due by now, in the order it became due.
    Actions advance(ScanTime now);
    // When advance() has something to do next; nothing when only the person can move it on.
    std::optional<ScanTime> nextDeadline() const;

private:
    struct HeldPress {
        SwitchKey key;
        ScanTime down;
        std::optional<ScanStep> lit; // what was lit as it went down
    };

    Actions take(ScanTime now, SwitchKey key, const std::optional<ScanStep>& lit);
    Actions tick(ScanTime now);
    Actions light(ScanTime now, ScanStep step, int extraMs = 0);
    Actions wholeBar(ScanTime now);
    std::optional<ScanTime> acceptanceDeadline() const;

    ScannerSettings m_settings;
    bool m_running = false;
    int m_barCount = 0;
    int m_bar = 0;
    ScanLevel m_level = ScanLevel::WholeBar;
    int m_item = 0; // 1 … kItems on the item level
    int m_round = 0;
    std::optional<ScanStep> m_lit;
    std::optional<ScanTime> m_stepAt;
    std::optional<HeldPress> m_held;
    ScanTime m_pauseUntil = 0; // presses that begin before it are ignored
};

} // namespace halvenrow::host
