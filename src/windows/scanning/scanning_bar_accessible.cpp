/*
 * Gives assistive tools a view of the scanning bar derived from its frame colours. A factory hands
 * Qt a ScanningBarAccessible for each window that carries a ScanningBarAccessibility, and that
 * interface asks the carried object for its children and for what is lit. Painted frames arrive
 * through framePainted, which puts off the work to the event loop; announceLitChanges then
 * compares the lit buttons with those announced last and sends events for the differences. The lit
 * state is computed from the frames at each question, and only the last announced list is stored.
 */
#include "scanning/scanning_bar_accessible.h"

#include "controls/frame_control.h"
#include "controls/it_button.h"
#include "scanning/scan_highlight.h"

#include <QAccessible>
#include <QTimer>
#include <QWidget>

namespace halvenrow {

namespace {

const QString kFocusHolder = QStringLiteral("command1");
const QString kInnerFrame = QStringLiteral("frmIn");

// Names for the two buttons whose text says nothing to the person: the next button shows a
// picture (or "►"), and the holder none.
struct ControlName {
    const char* control;
    QString name;
};
const std::array<ControlName, 2> kControlNames{{
    // Hands the scanning on to the host's next bar or keyboard.
    {"cmdNext", QStringLiteral("Επόμενο")},
    // A click on it selects the group, or the whole bar, that the scanner has lit.
    {"command1", QStringLiteral("Επιλογή ομάδας")},
}};

// Qt offers this factory objects of many kinds. Null for anything but a scanning window leaves the
// object to Qt's other factories.
QAccessibleInterface* accessibleScanningBar(const QString& /*className*/, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr && widget->isWindow() &&
        ScanningBarAccessibility::of(widget) != nullptr) {
        return new ScanningBarAccessible(widget);
    }
    return nullptr;
}

} // namespace

ScanningBarAccessibility::ScanningBarAccessibility(QWidget* window, Orientation orientation)
    : QObject(window)
    , m_window(window)
    , m_items(scanItemsFor(orientation))
{
    // The static initialiser runs once per process, at the first scanning window; later windows
    // share the factory.
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleScanningBar);
        return true;
    }();
    Q_UNUSED(installed);
    // A control that is not found is passed over and simply gets no name.
    for (const ControlName& each : kControlNames) {
        if (auto* control = window->findChild<QWidget*>(QLatin1String(each.control),
                                                        Qt::FindDirectChildrenOnly)) {
            control->setAccessibleName(each.name);
        }
    }
}

// Only direct children are searched, so an object deeper in the window does not make it a scanning
// window.
ScanningBarAccessibility* ScanningBarAccessibility::of(const QObject* window)
{
    return window->findChild<ScanningBarAccessibility*>(QString(), Qt::FindDirectChildrenOnly);
}

// The rest colour is taken over before the early return, so a repaint of frmIn counts even when an
// announcement is already waiting. However many frames are painted before the event loop runs
// again, one announcement follows and the colours in between are not reported.
void ScanningBarAccessibility::framePainted(const QString& frame, int32_t colour)
{
    if (frame == kInnerFrame) {
        m_restColour = colour;
    }
    if (m_announcePending) {
        return;
    }
    m_announcePending = true;
    // With this as context, the call is dropped if the window and this object are destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_announcePending = false;
        announceLitChanges();
    });
}

// The order of this list fixes the child indexes of the accessible window. Visibility is not
// checked, so a hidden next button keeps its place and the holder's index does not shift.
QList<QWidget*> ScanningBarAccessibility::controlsInScreenOrder() const
{
    QList<QWidget*> controls;
    if (m_window == nullptr) {
        return controls;
    }
    QStringList names;
    for (const ScanItem& item : m_items) {
        names.append(item.ButtonName);
    }
    names.append(kFocusHolder);
    for (const QString& name : names) {
        if (auto* control = m_window->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly)) {
            controls.append(control);
        }
    }
    return controls;
}

bool ScanningBarAccessibility::isLit(const QWidget& control) const
{
    return litButtonNames().contains(control.objectName());
}

// Hands litButtons a lookup from frame name to shown colour. A missing or hidden frame gives no
// colour, and the rest colour is itself empty until frmIn is first painted.
QStringList ScanningBarAccessibility::litButtonNames() const
{
    if (m_window == nullptr) {
        return {};
    }
    const QWidget* window = m_window;
    return litButtons(m_items, m_restColour, [window](const QString& name) {
        const auto* frame = window->findChild<FrameControl*>(name, Qt::FindDirectChildrenOnly);
        std::optional<int32_t> shown;
        if (frame != nullptr && frame->isVisibleTo(window)) {
            shown = frame->BackColor();
        }
        return shown;
    });
}

// Buttons whose state is unchanged stay silent. When the light moves from itButton1 to itButton2,
// four events go out: a state change and SelectionRemove for the first, a state change and
// SelectionAdd for the second.
void ScanningBarAccessibility::announceLitChanges()
{
    const QStringList lit = litButtonNames();
    for (QWidget* control : controlsInScreenOrder()) {
        const bool now = lit.contains(control->objectName());
        if (now == m_announcedLit.contains(control->objectName())) {
            continue;
        }
        QAccessible::State changed;
        // Marks which state changed, not its new value, so it is true for a button going dark as
        // well.
        changed.selected = true;
        QAccessibleStateChangeEvent stateChanged(control, changed);
        QAccessible::updateAccessibility(&stateChanged);
        // The Linux bridge passes a change of the selected state on only as a selection event.
        QAccessibleEvent selection(control,
                                   now ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
        QAccessible::updateAccessibility(&selection);
    }
    // Replaced only after the loop, which compares every control with the previous list.
    m_announcedLit = lit;
}

ScanningBarAccessible::ScanningBarAccessible(QWidget* window)
    : QAccessibleWidget(window)
{
}

// The single source for childCount, child and indexOfChild, so that their indexes agree; it is
// empty when the window carries no ScanningBarAccessibility.
QList<QWidget*> ScanningBarAccessible::children() const
{
    const ScanningBarAccessibility* accessibility = ScanningBarAccessibility::of(widget());
    return accessibility != nullptr ? accessibility->controlsInScreenOrder() : QList<QWidget*>();
}

int ScanningBarAccessible::childCount() const
{
    return static_cast<int>(children().size());
}

QAccessibleInterface* ScanningBarAccessible::child(int index) const
{
    const QList<QWidget*> controls = children();
    return index >= 0 && index < controls.size()
               ? QAccessible::queryAccessibleInterface(controls.at(index))
               : nullptr;
}

// An object that is no widget, or a widget outside the list such as a frame, gives -1.
int ScanningBarAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (child == nullptr) {
        return -1;
    }
    return static_cast<int>(children().indexOf(qobject_cast<QWidget*>(child->object())));
}

// Computed afresh from the frame colours, so the answer can be ahead of an announcement still
// waiting.
bool ScanningBarAccessible::isLit(const itButton& button) const
{
    const ScanningBarAccessibility* accessibility = ScanningBarAccessibility::of(widget());
    return accessibility != nullptr && accessibility->isLit(button);
}

} // namespace halvenrow
