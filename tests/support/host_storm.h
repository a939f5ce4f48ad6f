#pragma once

// A host in a storm, for the tests that see the bar survive it and the benchmark that measures
// what it holds afterwards.

#include "fakes/recording_host.h"

#include <halvenrow/component.h>
#include <halvenrow/host.h>
#include <halvenrow/scannable.h>

#include <Qt>

#include <cstdint>
#include <memory>
#include <random>

namespace halvenrow::testing {

// A key as a switch sends it.
struct StormKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// The key to whichever window of the component has the focus now, as a switch would send it.
void sendKeyToFocus(const StormKey& key);

// Random calls of the host and its scanner, keys and clicks of the person, host components that
// fail and recover and notices dismissed, against a loaded component whose host components are
// the recording fakes (registerRecordingHost).
class HostStorm {
public:
    HostStorm(Module& module, HostLog& log, std::uint32_t seed);

    // One random call. What the component throws reaches the caller, as it would the host.
    void randomCall();
    // Ends the round as a host ends its session: faults mended, the objects released, every
    // window closed, every notice dismissed and the log cleared.
    void endRound();

    // The host's objects, created when the host has none: at first, after a creation failed and
    // after the component let go of its bar.
    Configuration& activate();
    Scannable& scannable();

    // Clicks on a bar that did not become the active window first.
    int clicksOnInactiveBars() const { return m_clicksOnInactiveBars; }

private:
    int any(int count);
    void pressAnyKey();
    void clickAnyButton();
    void dismissAnyNotice();

    Module& m_module;
    HostLog& m_log;
    std::mt19937 m_random;
    std::unique_ptr<ComponentObject> m_activate;
    std::unique_ptr<ComponentObject> m_scannable;
    int m_clicksOnInactiveBars = 0;
};

} // namespace halvenrow::testing
