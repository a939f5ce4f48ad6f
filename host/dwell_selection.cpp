#include "dwell_selection.h"

#include "dwell_ring.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <utility>

namespace halvenrow::host {

namespace {

// The bars that a person who points uses; the scanning bars are the switch's.
constexpr std::array<QStringView, 2> kUseModeBars{u"DialogHorA", u"DialogVerA"};
constexpr QStringView kPictureButton = u"itButton";
// Often enough for the ring to fill smoothly; the press has a timer of its own.
constexpr int kProgressStepMs = 20;

bool isUseModeBar(const QWidget& window)
{
    return std::find(kUseModeBars.begin(), kUseModeBars.end(), window.objectName()) !=
           kUseModeBars.end();
}

// The top-level widget that the window system's window belongs to.
QWidget* widgetOf(const QWindow* window)
{
    for (QWidget* candidate : QApplication::topLevelWidgets()) {
        if (candidate->windowHandle() == window) {
            return candidate;
        }
    }
    return nullptr;
}

// The picture button of a use-mode bar under the pointer, if the window is such a bar.
QWidget* pictureButtonAt(const QWindow* window, QPoint global)
{
    QWidget* bar = widgetOf(window);
    if (bar == nullptr || !isUseModeBar(*bar)) {
        return nullptr;
    }
    for (QWidget* widget = bar->childAt(bar->mapFromGlobal(global));
         widget != nullptr && widget != bar; widget = widget->parentWidget()) {
        if (widget->objectName().startsWith(kPictureButton)) {
            return widget;
        }
    }
    return nullptr;
}

// A modal window other than the bar takes every press the person makes; so does it the dwell's.
bool blockedByModal(const QWidget& button)
{
    const QWidget* modal = QApplication::activeModalWidget();
    const QWindow* modalWindow = QGuiApplication::modalWindow();
    return (modal != nullptr && modal != button.window()) ||
           (modalWindow != nullptr && modalWindow != button.window()->windowHandle());
}

bool canPress(const QWidget& button)
{
    return button.isVisible() && button.isEnabled() && !blockedByModal(button);
}

} // namespace

DwellSelection::DwellSelection(int dwellTimeMs, Qt::TimerType timerType)
    : m_dwellTimeMs(dwellTimeMs)
    , m_ring(std::make_unique<DwellRing>())
{
    m_pressTimer.setSingleShot(true);
    m_pressTimer.setTimerType(timerType);
    connect(&m_pressTimer, &QTimer::timeout, this, &DwellSelection::press);
    m_progressTimer.setInterval(kProgressStepMs);
    connect(&m_progressTimer, &QTimer::timeout, this, &DwellSelection::showProgress);
    connect(m_ring.get(), &DwellRing::painted, this, &DwellSelection::ringPainted);
    qApp->installEventFilter(this);
}

DwellSelection::~DwellSelection()
{
    qApp->removeEventFilter(this);
}

void DwellSelection::setDwellTimeMs(int dwellTimeMs)
{
    m_dwellTimeMs = dwellTimeMs;
    if (m_button == nullptr) {
        return;
    }
    if (dwellTimeMs <= 0) {
        cancel();
    } else {
        start(m_button, m_pointer);
    }
}

bool DwellSelection::eventFilter(QObject* watched, QEvent* event)
{
    // The window system's events reach the application's filter for the window first, the
    // pointer's moves also where no widget tracks the mouse; the dwell's own click is not the
    // person's.
    if (m_pressing || !watched->isWindowType()) {
        return false;
    }
    auto* window = static_cast<QWindow*>(watched);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        QWidget* button = pictureButtonAt(window, global);
        if (mouse->buttons() != Qt::NoButton) {
            // A button held down is the person's own press or drag.
            cancel();
            m_spent = button;
            m_pointer = global;
        } else {
            pointerAt(button, global);
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // The person's own click is the press; the button must be left before it dwells again.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        cancel();
        m_spent = pictureButtonAt(window, mouse->globalPosition().toPoint());
        break;
    }
    case QEvent::Leave:
        if (m_button != nullptr && m_button->window()->windowHandle() == window) {
            cancel();
        }
        if (m_spent != nullptr && m_spent->window()->windowHandle() == window) {
            m_spent = nullptr;
        }
        break;
    default:
        break;
    }
    return false;
}

void DwellSelection::pointerAt(QWidget* button, QPoint global)
{
    m_pointer = global;
    if (button != m_spent) {
        m_spent = nullptr; // left
    }
    if (button == nullptr || button == m_spent || m_dwellTimeMs <= 0 || !canPress(*button)) {
        cancel();
        return;
    }
    if (button == m_button && QLineF(global, m_anchor).length() <= kWanderRadiusPx) {
        return; // resting
    }
    start(button, global);
}

void DwellSelection::start(QWidget* button, QPoint global)
{
    m_button = button;
    m_anchor = global;
    // Timed from now in case the ring is never drawn, and again from its first drawing.
    m_awaitingRing = true;
    m_clock.start();
    m_pressTimer.start(m_dwellTimeMs);
    m_progressTimer.start();
    m_ring->showOver(*button);
}

void DwellSelection::ringPainted()
{
    if (!std::exchange(m_awaitingRing, false) || m_button == nullptr) {
        return;
    }
    m_clock.start();
    m_pressTimer.start(m_dwellTimeMs);
    emit started(m_button);
}

void DwellSelection::cancel()
{
    m_pressTimer.stop();
    m_progressTimer.stop();
    m_awaitingRing = false;
    m_button = nullptr;
    m_ring->hide();
}

void DwellSelection::showProgress()
{
    if (m_button == nullptr || !canPress(*m_button)) {
        cancel();
        return;
    }
    m_ring->followButton(*m_button);
    m_ring->setProgress(static_cast<qreal>(m_clock.elapsed()) / m_dwellTimeMs);
}

void DwellSelection::press()
{
    const QPointer<QWidget> button = m_button;
    cancel();
    m_spent = button;
    if (button == nullptr || !canPress(*button)) {
        return;
    }
    QWidget* bar = button->window();
    QWindow* window = bar->windowHandle();
    // The click goes where the pointer is, which must still be on the button (the bar may have
    // moved under a pointer at rest).
    const QPoint local = bar->mapFromGlobal(m_pointer);
    if (window == nullptr || pictureButtonAt(window, m_pointer) != button) {
        return;
    }
    sendClick(*window, local);
    emit pressed(button);
}

void DwellSelection::sendClick(QWindow& window, QPointF local)
{
    // Through the window, as the window system's click comes: the window finds the button under
    // the pointer and gives it the press and the release.
    const QPointer<QWindow> alive = &window;
    m_pressing = true;
    QMouseEvent down(QEvent::MouseButtonPress, local, local, m_pointer, Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &down);
    if (alive != nullptr) {
        QMouseEvent up(QEvent::MouseButtonRelease, local, local, m_pointer, Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &up);
    }
    m_pressing = false;
}

} // namespace halvenrow::host
