/*
 * Builds the bar that is worked by switches, lays it out and turns clicks and key codes into
 * signals and published texts. createControls makes every control and files it by name in
 * m_controlsByName, the map through which the scan cycle's calls later find frames and buttons.
 * onLoad then reads the stored rectangle and the scanning mode, places the controls and leaves the
 * focus on command1. DirectedScanning is shared by all input paths: 0 and 1 let a numbered button
 * publish, only 0 lets command1 report a press, and only 1 passes keys on as Navigate.
 */
#include "scanning/scanning_bar.h"

#include "controls/frame_control.h"
#include "controls/it_button.h"
#include "ids/window_names.h"
#include "scanning/scan_layout.h"
#include "scanning/scan_layout_apply.h"
#include "scanning/scanning_bar_accessible.h"
#include "settings/settings.h"
#include "window/failure_notices.h"
#include "window/module_context.h"
#include "window/units.h"

#include <QDir>
#include <QTimer>

namespace halvenrow {

namespace {

constexpr BarDesign kHorizontal{Orientation::Horizontal, u"Korvane: Πινακάς Επίγουσας Ανάγκης",
                                9735, 3435};
constexpr BarDesign kVertical{Orientation::Vertical, u"Korvane: Πίνακας Διαλόγου", 2955, 9990};

// How long a button keeps its pressed look, counted from the latest press.
constexpr int kPressedLookMs = 300;
// The wait between loading the window and StartScan.
constexpr int kStartScanDelayMs = 1000;
// The three design colours hold from creation until paintFrame gives a frame another colour.
constexpr int32_t kFrameDesignColour = rgbValue(255, 192, 192);
constexpr int32_t kInnerFrameDesignColour = rgbValue(0, 255, 0);
constexpr int32_t kOuterFrameDesignColour = rgbValue(128, 128, 0);

// The stacking order at creation, back to front: each control created later lies in front.
const std::array<const char*, 24> kCreationOrder{
    "frmAll",    "frmIn",      "Frame10",   "Frame9",    "Frame8",    "frmNext",
    "Frame7",    "Frame6",     "Frame5",    "Frame4",    "Frame3",    "Frame2",
    "Frame1",    "itButton10", "itButton9", "itButton8", "cmdNext",   "itButton7",
    "itButton5", "itButton1",  "itButton2", "itButton3", "itButton4", "itButton6",
};

// The timer belongs to parent and fires once per start, so a pressed look ends once and StartScan
// comes once for each load.
QTimer* makeTimer(QWidget* parent, const QString& name, int interval)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setInterval(interval);
    timer->setSingleShot(true);
    return timer;
}

} // namespace

ScanningBar::ScanningBar(Orientation orientation)
    : BarWindow(forOrientation(orientation, kHorizontal, kVertical),
                windowsOf(orientation).scanningBar, kDialogSetParts)
{
}

// The steps build on each other: the controls must be in the map before the arrays and members are
// filled from it, those must be filled before scanBarControls reads them, and the accessibility
// object comes last because it looks the controls up by name.
BarButtons ScanningBar::createControls(QWidget* window)
{
    m_controlsByName.clear();
    for (const char* name : kCreationOrder) {
        const QString controlName = QLatin1String(name);
        QWidget* control = nullptr;
        // The prefix alone decides the type: "Frame" and "frm" make a FrameControl, everything
        // else an itButton. The static_casts further down rely on this rule, so a new name in
        // kCreationOrder has to follow it.
        if (controlName.startsWith(QLatin1String("Frame")) ||
            controlName.startsWith(QLatin1String("frm"))) {
            auto* frame = new FrameControl(window);
            frame->setBackColor(controlName == QLatin1String("frmAll")  ? kOuterFrameDesignColour
                                : controlName == QLatin1String("frmIn") ? kInnerFrameDesignColour
                                                                        : kFrameDesignColour);
            control = frame;
        } else {
            control = new itButton(window);
        }
        control->setObjectName(controlName);
        m_controlsByName.insert(controlName, control);
    }
    // The focus holder is not in kCreationOrder; created after that loop, it starts in front of
    // all the other controls.
    m_command1 = new itButton(window);
    m_command1->setObjectName(QStringLiteral("command1"));
    m_controlsByName.insert(m_command1->objectName(), m_command1);
    // The focus follows the highlight alone: a click, Tab or the window's activation never
    // moves it to a button the person does not see lit.
    for (QWidget* control : std::as_const(m_controlsByName)) {
        control->setFocusPolicy(Qt::NoFocus);
    }
    BarButtons buttons{};
    // Slots count from 0 and names from 1: slot 0 holds itButton1, Frame1 and Timer1, slot 9 holds
    // itButton10, Frame10 and Timer10.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const QString number = QString::number(i + 1);
        buttons.at(i) =
            static_cast<itButton*>(m_controlsByName.value(QStringLiteral("itButton") + number));
        m_frames.at(i) =
            static_cast<FrameControl*>(m_controlsByName.value(QStringLiteral("Frame") + number));
        m_buttonTimers.at(i) = makeTimer(window, QStringLiteral("Timer") + number, kPressedLookMs);
    }
    m_frmAll = static_cast<FrameControl*>(m_controlsByName.value(QStringLiteral("frmAll")));
    m_frmIn = static_cast<FrameControl*>(m_controlsByName.value(QStringLiteral("frmIn")));
    m_frmNext = static_cast<FrameControl*>(m_controlsByName.value(QStringLiteral("frmNext")));
    m_cmdNext = static_cast<itButton*>(m_controlsByName.value(QStringLiteral("cmdNext")));
    m_timerNext = makeTimer(window, QStringLiteral("TimerNext"), kPressedLookMs);
    m_timerS = makeTimer(window, QStringLiteral("TimerS"), kStartScanDelayMs);

    const QString nextPicture =
        QDir(moduleState().HostProgramFolder).filePath(QStringLiteral("scanout.gif"));
    // The picture is read from the host program's folder; when it cannot be set, the button falls
    // back to a text.
    if (!m_cmdNext->setPicture(nextPicture)) {
        m_cmdNext->setText(QStringLiteral("►")); // a plain next button
    }

    for (std::size_t i = 0; i < buttons.size(); ++i) {
        itButton* button = buttons.at(i);
        connect(button, &itButton::clicked, this,
                [this, i] { runHandler(QStringLiteral("press"), [this, i] { pressButton(i); }); });
        // The key code is captured by value, so nothing done in the handler changes the code that
        // the button passed by reference.
        connect(button, &itButton::keyDown, this, [this, i](int16_t& keyCode, int16_t&) {
            runHandler(QStringLiteral("press"),
                       [this, i, keyCode] { keyDownOnButton(i, keyCode); });
        });
        QTimer* timer = m_buttonTimers.at(i);
        // The button is the context object, so the connection ends with it and the timer cannot
        // reach a destroyed button.
        connect(timer, &QTimer::timeout, button,
                [button] { button->setAppearance(itButton::kNormalLook); });
    }
    for (itButton* control : {m_cmdNext, m_command1}) {
        connect(control, &itButton::keyDown, this,
                [this](int16_t& keyCode, int16_t&) { keyDownOnNextOrFocusHolder(keyCode); });
    }
    // The next button answers F1 on release, whereas the numbered buttons answer it on key down.
    // Its key down still goes through keyDownOnNextOrFocusHolder, so in mode 1 one stroke of F1
    // emits Navigate first and GoNextVK afterwards.
    connect(m_cmdNext, &itButton::keyUp, this, [this](int16_t& keyCode, int16_t&) {
        if (keyCode == vk::F1) {
            showPressedLook(m_cmdNext, m_timerNext);
            emit GoNextVK();
        }
    });
    connect(m_timerNext, &QTimer::timeout, m_cmdNext,
            [this] { m_cmdNext->setAppearance(itButton::kNormalLook); });
    // The holder has no text to publish; its click only reports that the switch was pressed, and
    // only in mode 0.
    connect(m_command1, &itButton::clicked, this, [this] {
        if (DirectedScanning == 0) {
            emit Pressed();
        }
    });
    connect(m_timerS, &QTimer::timeout, this, [this] { emit StartScan(); });

    // The design places, kept when a scanning mode lays out nothing: the bar with its next
    // button at the design size, so the person still sees and reaches every button.
    if (const std::optional<ScanBarGeometry> designed =
            ArrangeScanBar(orientation(), design().width, design().height, 10, 1)) {
        applyScanBarGeometry(*designed, scanBarControls(buttons));
    }
    // The window is the parent and destroys this object together with the controls it describes.
    m_accessibility = new ScanningBarAccessibility(window, orientation());
    return buttons;
}

ScanBarControls ScanningBar::scanBarControls(const BarButtons& buttons) const
{
    return ScanBarControls{m_frmAll, m_frmIn, m_frames, m_frmNext, buttons, m_cmdNext};
}

std::vector<BarWindow::KeyCommand> ScanningBar::keyCommands()
{
    // No Escape here, and the construction window opens alone.
    return {
        {vk::R, kCtrlShift, [this] { giveWayToResizeWindow(); }},
        {vk::C, shift::Ctrl, [this] { giveWayTo(windowsOf(orientation()).constructionBar); }},
        {vk::L, shift::Ctrl, [this] { MyLabelVis(); }},
        {vk::L, kCtrlShift, [this] { MyLabelNonVis(); }},
    };
}

// The rectangle and the mode must be read before ArrangeScanBar, which works from Width(),
// Height() and DirectedScanning. The start timer may run from the first line on, because its
// signal can only come once the event loop gets control again.
void ScanningBar::onLoad()
{
    m_timerS->start();
    MyOpen();
    loadStoredRectangle();
    readDirectedScanning(DirectedScanning);
    ButSum = 10;
    if (const std::optional<ScanBarGeometry> geometry =
            ArrangeScanBar(orientation(), Width(), Height(), ButSum, DirectedScanning)) {
        applyScanBarGeometry(*geometry, scanBarControls(buttons()));
    }
    // Out of sight below the bar, yet able to take the focus.
    m_command1->setHeight(10);
    m_command1->setWidth(10);
    m_command1->setLeft(0);
    // With a Height() of 3435 the holder's top is 3535, so it lies 100 below the bar's height
    // whatever the stored size is.
    m_command1->setTop(Height() + 100);
    // Nothing is lit yet: a switch press finds the holder, not the first button created.
    m_command1->takeFocus();
}

// Without these stops a window closed within its first second would still emit StartScan.
void ScanningBar::onUnload()
{
    for (QTimer* timer : m_buttonTimers) {
        timer->stop();
    }
    m_timerNext->stop();
    m_timerS->stop();
}

// Starting a running timer restarts it: a second press after 200 ms keeps the look until 500 ms
// after the first.
void ScanningBar::showPressedLook(itButton* button, QTimer* timer)
{
    button->setAppearance(itButton::kPressedLook);
    timer->start();
}

// In any mode other than 0 and 1 the button shows its pressed look and nothing else happens.
void ScanningBar::pressButton(std::size_t index)
{
    itButton* button = buttons().at(index);
    showPressedLook(button, m_buttonTimers.at(index));
    if (DirectedScanning != 0 && DirectedScanning != 1) {
        return;
    }
    // The text is copied before Pressed is emitted, so a slot that changes the button does not
    // change what is published.
    const QString text = button->Text();
    emit Pressed();
    publish(text);
}

// F1 presses the button and is then handled like any other key. In mode 0 it therefore gives
// Pressed alone, in mode 1 Pressed followed by Navigate.
void ScanningBar::keyDownOnButton(std::size_t index, int16_t keyCode)
{
    if (keyCode == vk::F1) {
        pressButton(index);
    }
    keyDownOnNextOrFocusHolder(keyCode);
}

// F12 asks for the scanner in every mode and is never passed on as Navigate. Outside mode 1 all
// other keys are dropped here.
void ScanningBar::keyDownOnNextOrFocusHolder(int16_t keyCode)
{
    if (keyCode == vk::F12) {
        emit ShowScanner();
    } else if (DirectedScanning == 1) {
        // Navigate takes a reference, but to this method's own copy: a slot that changes the code
        // does not affect the caller.
        emit Navigate(keyCode);
    }
}

// Gives null for an unknown name and whenever the window is not loaded, so the map's pointers are
// not used then. The ScanSurface methods below depend on this: their casts turn null into null and
// they do nothing.
QWidget* ScanningBar::namedControl(const QString& name) const
{
    return isLoaded() ? m_controlsByName.value(name) : nullptr;
}

// Built from fixed names, so the same thirteen come back whether or not the window is loaded.
QStringList ScanningBar::frameNames() const
{
    QStringList names;
    for (int k = 1; k <= 10; ++k) {
        names.append(QStringLiteral("Frame%1").arg(k));
    }
    names << QStringLiteral("frmNext") << QStringLiteral("frmIn") << QStringLiteral("frmAll");
    return names;
}

// The cast lets only frames through; the name of a button is ignored.
void ScanningBar::paintFrame(const QString& frame, int32_t colour)
{
    if (auto* control = dynamic_cast<FrameControl*>(namedControl(frame))) {
        control->setBackColor(colour);
        // Told after the colour is set, since the announcement later reads the colours back from
        // the frames themselves.
        m_accessibility->framePainted(frame, colour);
    }
}

void ScanningBar::bringFrameToFront(const QString& frame)
{
    if (auto* control = dynamic_cast<FrameControl*>(namedControl(frame))) {
        control->raise();
    }
}

void ScanningBar::sendFrameToBack(const QString& frame)
{
    if (auto* control = dynamic_cast<FrameControl*>(namedControl(frame))) {
        control->lower();
    }
}

// Relies on the buttons lying in front of the bar's frames, as they do at creation. There the
// rearmost button is itButton10, so Frame10 would land between Frame1 and itButton10. command1 is
// passed over because it lies outside the bar and its place in the stack says nothing about the
// others.
void ScanningBar::bringFrameBeforeBarFrames(const QString& frame)
{
    auto* control = dynamic_cast<FrameControl*>(namedControl(frame));
    if (control == nullptr) {
        return;
    }
    // children() lists siblings back to front: stand just behind the rearmost button.
    for (QObject* sibling : control->parentWidget()->children()) {
        if (auto* button = qobject_cast<itButton*>(sibling);
            button != nullptr && button != m_command1) {
            // stackUnder reorders the very list this loop walks, so the method has to return at
            // once.
            control->stackUnder(button);
            return;
        }
    }
}

void ScanningBar::bringButtonToFront(const QString& button)
{
    if (auto* control = qobject_cast<itButton*>(namedControl(button))) {
        control->bringToFront();
    }
}

// A button that is itself hidden, such as cmdNext in a layout without it, gets no focus. The test
// is made against the parent, so it also holds while the window is not on screen.
void ScanningBar::focusControl(const QString& control)
{
    auto* button = qobject_cast<itButton*>(namedControl(control));
    if (button != nullptr && button->isVisibleTo(button->parentWidget())) {
        button->takeFocus();
    }
}

void ScanningBar::setControlVisible(const QString& control, bool visible)
{
    if (QWidget* widget = namedControl(control)) {
        widget->setVisible(visible);
    }
}

// Reports the control's own state: a visible control still counts as visible while its window is
// hidden.
bool ScanningBar::isControlVisible(const QString& control) const
{
    const QWidget* widget = namedControl(control);
    return widget != nullptr && widget->isVisibleTo(widget->parentWidget());
}

} // namespace halvenrow
