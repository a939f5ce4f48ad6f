#pragma once

#include "switch_key.h"

#include <QHash>
#include <QObject>

#include <functional>

namespace halvenrow::host {

// The person's switch and direction keys, caught before any window sees them: Space and Enter
// select, the arrow keys move. Only keys aimed at the host's own windows or a scanning bar are
// taken, so a carer can still type into the component's other windows. A key the handler takes
// as it goes down is the handler's until it comes up, with its auto-repeats, so a held switch
// acts once and the handler can tell how long it was held. Keys of one meaning (Space and
// Enter) are one switch: it is down while any of them is held.
class SwitchInput : public QObject {
    Q_OBJECT

public:
    // handler says whether it takes the key going down (the scanner may be off or in another
    // mode); it is told of the release of every key it took.
    using Handler = std::function<bool(SwitchKey, SwitchEdge)>;
    // Whether a top-level window is one whose keys are the person's switches.
    using WindowFilter = std::function<bool(const QWidget* window)>;

    SwitchInput(Handler handler, WindowFilter windows);
    ~SwitchInput() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool held(SwitchKey meaning) const;

    Handler m_handler;
    WindowFilter m_windows;
    QHash<int, SwitchKey> m_held; // Qt keys whose press was taken, and what they mean
};

} // namespace halvenrow::host
