/*
 * Plays the host's part towards a scanning bar and looks at the result. createScannable() has to
 * come first; step() and sendCommand() then act on the object it made, while the lookups go to the
 * bar windows by name. Window events recorded by recordWindowEvents() go into the same log as the
 * host's calls, so a test can check the order of both together. Most lookups answer null or empty
 * for a bar that is not loaded.
 */
#include "support/scanning_fixture.h"

#include "controls/frame_control.h"
#include "scanning/scanning_bar.h"
#include "window/window.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <stdexcept>

namespace halvenrow::testing {

// Filled by position, so a field added in the middle of ScanningCase shifts the values after it
// here and in kVerticalScanning. In each case the two single keys and the pair at the end together
// make up F2 to F5, divided differently between the two.
const ScanningCase kHorizontalScanning{
    QStringLiteral("Halvenrow.ScannableHor"),
    kHorizontalScanningBar,
    QStringLiteral("Korvane: Πινακάς Επίγουσας Ανάγκης"),
    9735,
    3435,
    QStringLiteral("DialogHorSize"),
    QStringLiteral("DialogHorR"),
    QStringLiteral("DialogHorC"),
    QStringLiteral("SelectBarHor"),
    Qt::Key_F3,
    Qt::Key_F5,
    {Qt::Key_F2, Qt::Key_F4},
};

const ScanningCase kVerticalScanning{
    QStringLiteral("Halvenrow.ScannableVer"),
    kVerticalScanningBar,
    QStringLiteral("Korvane: Πίνακας Διαλόγου"),
    2955,
    9990,
    QStringLiteral("DialogVerSize"),
    QStringLiteral("DialogVerR"),
    QStringLiteral("DialogVerC"),
    QStringLiteral("SelectBarVer"),
    Qt::Key_F4,
    Qt::Key_F2,
    {Qt::Key_F3, Qt::Key_F5},
};

const QStringList kAllFrames{
    "Frame1", "Frame2", "Frame3",  "Frame4",  "Frame5", "Frame6", "Frame7",
    "Frame8", "Frame9", "Frame10", "frmNext", "frmIn",  "frmAll",
};

void ScanningTest::createScannable(const ScanningCase& c)
{
    // The case is switched before the object is made. If createObject() throws, m_case is already
    // the new one while m_component still holds the earlier object.
    m_case = c;
    m_component = createObject(c.component);
}

void ScanningTest::step(int16_t id, int16_t type)
{
    scannable().Timer(id, identifier(), type);
}

Scannable& ScanningTest::scannable()
{
    // The cast gives null both for a missing object and for one that is not scannable, so both end
    // in the exception below.
    auto* component = dynamic_cast<Scannable*>(m_component.get());
    if (component == nullptr) {
        throw std::logic_error("no scannable component: call createScannable() first");
    }
    return *component;
}

void ScanningTest::sendCommand(const QString& command)
{
    dynamic_cast<Configuration&>(scannable()).Configuration_Configure(command, QString());
}

void ScanningTest::recordWindowEvents(const QString& barName)
{
    ScanningBar* window = &context().windows.get<ScanningBar>(barName);
    // Makes a slot that logs the event under the given name with no arguments. The window is the
    // context of each connection, so the connections end with it, but the slots hold this and need
    // the fixture alive. Calling the method twice for one window logs each event twice.
    const auto recordAs = [this](const QString& event) {
        return [this, event] { log.record(event, {}); };
    };
    QObject::connect(window, &ScanningBar::Pressed, window, recordAs(QStringLiteral("Pressed")));
    QObject::connect(window, &ScanningBar::ShowScanner, window,
                     recordAs(QStringLiteral("ShowScanner")));
    QObject::connect(window, &ScanningBar::GoNextVK, window, recordAs(QStringLiteral("GoNextVK")));
    QObject::connect(window, &ScanningBar::StartScan, window,
                     recordAs(QStringLiteral("StartScan")));
    // The key code comes by reference, so a handler could change it. This one only logs the value
    // and leaves it as it was.
    QObject::connect(window, &ScanningBar::Navigate, window, [this](int16_t& keyCode) {
        log.record(QStringLiteral("Navigate"), {QString::number(keyCode)});
    });
}

void ScanningTest::withoutWindows(const QStringList& names)
{
    for (const QString& name : names) {
        // The factory yields a null window, which lets a test see what the component does when a
        // window cannot be had.
        context().windows.registerFactory(name, [] { return std::unique_ptr<Window>(); });
    }
}

void ScanningTest::writeHostDirectedScanning(const QString& value) const
{
    // Replaces the whole file, so settings written to it earlier in the test are lost.
    writeLines(QStringLiteral("Settings.ini"),
               {QStringLiteral("[General]"), QStringLiteral("SupportsScanning=1"),
                QStringLiteral("[Scanner]"), QStringLiteral("DirectedScanning=") + value});
}

ScanningBar* ScanningTest::bar(const QString& name) const
{
    return dynamic_cast<ScanningBar*>(window(name));
}

QWidget* ScanningTest::control(const QString& barName, const QString& name) const
{
    ScanningBar* found = bar(barName);
    if (found == nullptr || !found->isLoaded()) {
        return nullptr;
    }
    // Only direct children of the bar are searched; a control nested in a frame is not found.
    return found->widget()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

FrameControl* ScanningTest::frame(const QString& barName, const QString& name) const
{
    return qobject_cast<FrameControl*>(control(barName, name));
}

int32_t ScanningTest::colourOf(const QString& barName, const QString& frameName) const
{
    const FrameControl* found = frame(barName, frameName);
    if (found == nullptr) {
        ADD_FAILURE() << "no frame " << frameName.toStdString();
        // The failure is already recorded; the return value just lets the test carry on without
        // touching a null frame.
        return -1;
    }
    return found->BackColor();
}

QStringList ScanningTest::framesColoured(const QString& barName, int32_t colour) const
{
    QStringList frames;
    // The result follows the order of kAllFrames, not the stacking. Frames the bar lacks are
    // passed over without a failure.
    for (const QString& name : kAllFrames) {
        const FrameControl* found = frame(barName, name);
        if (found != nullptr && found->BackColor() == colour) {
            frames << name;
        }
    }
    return frames;
}

QStringList ScanningTest::stacking(const QString& barName) const
{
    QStringList names;
    ScanningBar* found = bar(barName);
    if (found == nullptr || !found->isLoaded()) {
        return names;
    }
    // A widget's children are kept in stacking order, back to front.
    for (const QObject* child : found->widget()->children()) {
        if (child->isWidgetType()) {
            names << child->objectName();
        }
    }
    return names;
}

bool ScanningTest::isInFront(const QString& barName, const QString& control,
                             const QString& other) const
{
    const QStringList order = stacking(barName);
    EXPECT_TRUE(order.contains(control)) << control.toStdString();
    EXPECT_TRUE(order.contains(other)) << other.toStdString();
    // A later place in the list is nearer the front: in the order A, B, C, C is in front of B
    // because 2 > 1. A missing name has index -1 and would count as behind everything, hence the
    // two checks above.
    return order.indexOf(control) > order.indexOf(other);
}

QString ScanningTest::focused(const QString& barName) const
{
    ScanningBar* found = bar(barName);
    if (found == nullptr || !found->isLoaded()) {
        return {};
    }
    // This asks the bar's own widget, which remembers its focus child even while another window is
    // active, so the answer does not depend on which window is in front.
    const QWidget* focus = found->widget()->focusWidget();
    return focus != nullptr ? focus->objectName() : QString();
}

void ScanningTest::clickOn(const QString& barName, const QString& name)
{
    QWidget* target = control(barName, name);
    ASSERT_NE(target, nullptr) << name.toStdString();
    // The window is activated before the click, as a click on a real screen would do.
    activate(target->window());
    QTest::mouseClick(target, Qt::LeftButton);
}

Calls ScanningTest::callsWithout(const QStringList& methods) const
{
    Calls kept;
    for (const Call& call : log.calls) {
        if (!methods.contains(call.method)) {
            kept.append(call);
        }
    }
    return kept;
}

Calls ScanningTest::hostCalls() const
{
    // Leaves out these two methods so that a test can compare the remaining calls as an exact
    // list.
    return callsWithout({QStringLiteral("StartScan"), QStringLiteral("VKInit")});
}

bool ScanningTest::waitForVKInit(qsizetype count, int timeoutMs) const
{
    // Events keep running between the checks. The count covers all VKInit calls in the log,
    // including those made before the wait, so a test waiting for one more has to ask for the
    // earlier number plus one.
    return QTest::qWaitFor(
        [this, count] { return log.callsOf(QStringLiteral("VKInit")).size() >= count; }, timeoutMs);
}

} // namespace halvenrow::testing
