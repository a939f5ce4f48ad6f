#pragma once

#include <QObject>
#include <QSet>

#include <functional>

namespace halvenrow::host {

// What the person's keys mean to the scanner.
enum class SwitchKey { Select, Up, Right, Down, Left };

// The person's switch and direction keys, caught before any window sees them: Space and Enter
// select, the arrow keys move. Only keys aimed at the host's own windows or a scanning bar are
// taken, so a carer can still type into the component's other windows. A key the handler takes
// is consumed with its release and its auto-repeats, so a held switch acts once.
class SwitchInput : public QObject {
    Q_OBJECT

public:
    // handler says whether it took the key (the scanner may be off or in another mode).
    using Handler = std::function<bool(SwitchKey)>;
    // Whether a top-level window is one whose keys are the person's switches.
    using WindowFilter = std::function<bool(const QWidget* window)>;

    SwitchInput(Handler handler, WindowFilter windows);
    ~SwitchInput() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_handler;
    WindowFilter m_windows;
    QSet<int> m_held; // Qt keys whose press was taken
};

} // namespace halvenrow::host
