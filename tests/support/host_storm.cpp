/*
 * Drives a loaded component with a random mix of host calls, key presses, clicks, host component
 * faults and notice dismissals. Every choice is drawn from m_random through any() or directly, so
 * the seed decides the course of a storm. The two host objects are made on demand by activate()
 * and scannable() and kept between calls until a command or the end of the round drops them.
 * Faults set along the way stay in force for later calls. endRound() undoes all this in a fixed
 * order, so that the next round starts without faults, objects or logged calls.
 */
#include "support/host_storm.h"

#include "controls/it_button.h"
#include "support/notices_on_screen.h"
#include "window/failure_notices.h"
#include "window/module_context.h"
#include "window/window.h"

#include <halvenrow/publisher.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <array>
#include <stdexcept>
#include <string>

namespace halvenrow::testing {

namespace {

const QString kUseModeBar = QStringLiteral("DialogHorA");
const QString kScanningBar = QStringLiteral("DialogHorS");

const std::array<StormKey, 12> kStormKeys{{
    {Qt::Key_F1, Qt::NoModifier},
    {Qt::Key_F2, Qt::NoModifier},
    {Qt::Key_F3, Qt::NoModifier},
    {Qt::Key_F12, Qt::NoModifier},
    {Qt::Key_Space, Qt::NoModifier},
    {Qt::Key_Escape, Qt::NoModifier},
    {Qt::Key_L, Qt::ControlModifier},
    {Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_C, Qt::ControlModifier},
    {Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_Up, Qt::NoModifier},
    {Qt::Key_A, Qt::AltModifier},
}};

// randomCall() picks from these with any(8), so that number has to follow the size of the array:
// entries added beyond it would not be drawn.
const std::array<QString, 8> kStormCommands{
    QStringLiteral("Resize"),     QStringLiteral("End Tellarium"),
    QStringLiteral("Show Label"), QStringLiteral("Not Show Label"),
    QStringLiteral("Visible"),    QStringLiteral("Invisible"),
    QStringLiteral(""),           QStringLiteral("Frobnicate"),
};

// Deletes the controls of windows unloaded from inside their own handlers.
void settle()
{
    // DeferredDelete events posted by deleteLater() are not reliably delivered by processEvents()
    // called outside the event loop, so they are sent explicitly. The null receiver stands for
    // every object of this thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

void sendKeyToFocus(const StormKey& key)
{
    // With no focused widget the key goes to the active window instead. With neither, or with a
    // hidden target, the key is dropped, as QTest needs a widget to send it to.
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) {
        target = QApplication::activeWindow();
    }
    if (target != nullptr && target->isVisible()) {
        QTest::keyClick(target, key.key, key.modifiers);
    }
}

HostStorm::HostStorm(Module& module, HostLog& log, std::uint32_t seed)
    : m_module(module)
    , m_log(log)
    , m_random(seed)
{
}

int HostStorm::any(int count)
{
    // Both ends are included, so any(3) gives 0, 1 or 2. The count must be at least 1, since 0
    // would ask for the range 0 to -1.
    return std::uniform_int_distribution<int>(0, count - 1)(m_random);
}

Configuration& HostStorm::activate()
{
    // The pointer is set only once createObject() has returned. If that throws, it stays null and
    // the next call tries again.
    if (m_activate == nullptr) {
        m_activate = createObject(QStringLiteral("Halvenrow.Activate"));
    }
    return dynamic_cast<Configuration&>(*m_activate);
}

Scannable& HostStorm::scannable()
{
    if (m_scannable == nullptr) {
        m_scannable = createObject(QStringLiteral("Halvenrow.ScannableHor"));
    }
    return dynamic_cast<Scannable&>(*m_scannable);
}

void HostStorm::randomCall()
{
    const QString self = moduleContext().state.HorComponentId;
    // Numbers 0 to 10 have a case of their own and 11 falls to the default, which does the same as
    // case 0. A command to the activate object therefore comes up twice in twelve draws, every
    // other action once.
    switch (any(12)) {
    case 0:
        activate().Configuration_Configure(kStormCommands.at(any(8)), {});
        break;
    case 1: {
        const QString& command = kStormCommands.at(any(8));
        dynamic_cast<Configuration&>(scannable()).Configuration_Configure(command, {});
        // After this command the host drops its object, so the next call of scannable() creates a
        // new one. A throw from the command skips the release and the object stays in use.
        if (command == QLatin1String("End Tellarium")) {
            m_scannable.reset();
        }
        break;
    }
    case 2:
        // The casts spread the colours over the whole 32-bit range, negative values included. The
        // last argument runs from -1 to 2.
        scannable().SetColor(static_cast<int32_t>(m_random()), static_cast<int32_t>(m_random()),
                             static_cast<int16_t>(any(4) - 1));
        break;
    case 3:
        // The id runs from -1 to 11. One call in four carries an empty identifier instead of the
        // bar's own.
        scannable().Timer(static_cast<int16_t>(any(13) - 1), any(4) == 0 ? QString() : self,
                          static_cast<int16_t>(any(4) - 1));
        break;
    case 4:
        scannable().NextVK(any(2) == 0 ? self : QStringLiteral("other"));
        break;
    case 5:
        if (any(10) == 0) {
            scannable().CloseVK();
            m_scannable.reset();
        } else {
            scannable().HideVK();
        }
        break;
    case 6:
        pressAnyKey();
        break;
    case 7:
        clickAnyButton();
        break;
    case 8: {
        const QString& component = kHostComponentNames.at(any(kHostComponentNames.size()));
        // At least one draw in three mends the component, so that calls also meet hosts that have
        // recovered. A fault holds until a later draw for the same component or endRound().
        const HostFault fault =
            any(3) == 0 ? HostFault::None : kHostFaults.at(any(kHostFaults.size()));
        setHostFault(m_module.hostComponents(), m_log, component, fault);
        break;
    }
    case 9:
        dismissAnyNotice();
        break;
    case 10:
        Publisher().Publish(QStringLiteral("Νερό"));
        break;
    default: {
        const QString& command = kStormCommands.at(any(8));
        activate().Configuration_Configure(command, {});
        break;
    }
    }
}

void HostStorm::pressAnyKey()
{
    sendKeyToFocus(kStormKeys.at(any(kStormKeys.size())));
}

// A click on a visible bar, brought to the front first as a click on a real screen would.
void HostStorm::clickAnyButton()
{
    const QString name = any(2) == 0 ? kUseModeBar : kScanningBar;
    Window* bar = moduleContext().windows.existing(name);
    if (bar == nullptr || !bar->isVisible()) {
        return;
    }
    const int k = 1 + any(10);
    // k runs from 1 to 10. A bar without that button is a mistake in the test's expectations and
    // ends in a logic_error, instead of passing as a click that did nothing.
    auto* button = bar->widget()->findChild<itButton*>(QStringLiteral("itButton%1").arg(k));
    if (button == nullptr) {
        throw std::logic_error(name.toStdString() + " has no itButton" + std::to_string(k));
    }
    QWidget* target = button->window();
    target->activateWindow();
    // The click is sent even when the wait times out. The count lets a caller see how many clicks
    // met a bar that was not active.
    if (!QTest::qWaitForWindowActive(target)) {
        ++m_clicksOnInactiveBars;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

// The person dismisses a notice with its OK button.
void HostStorm::dismissAnyNotice()
{
    const QList<QWidget*> notices = visibleNotices();
    if (notices.isEmpty()) {
        return;
    }
    QWidget* notice = notices.at(any(notices.size()));
    if (auto* ok = notice->findChild<QAbstractButton*>()) {
        QTest::mouseClick(ok, Qt::LeftButton);
    }
}

void HostStorm::endRound()
{
    // Faults are mended first, so that releasing the objects and unloading the windows below does
    // not run into a failing host component.
    for (const QString& component : kHostComponentNames) {
        setHostFault(m_module.hostComponents(), m_log, component, HostFault::None);
    }
    m_activate.reset();
    m_scannable.reset();
    ModuleContext& context = moduleContext();
    // A secondary window going back to the bar opens the bar again: close until none is left.
    for (int pass = 0; pass < 3; ++pass) {
        for (Window* each : context.windows.windows()) {
            each->unload();
        }
    }
    for (const QString& kind : context.notices().openKinds()) {
        context.notices().dismiss(kind);
    }
    // The first settle() deletes what the unloading scheduled, processEvents() runs what is still
    // queued, and the second settle() deletes what those events scheduled in turn.
    settle();
    QApplication::processEvents();
    settle();
    // Cleared last, because the steps above may still make the component call the host.
    m_log.calls.clear();
}

} // namespace halvenrow::testing
