/*
 * Plays the host and the person for tests of the bar, on top of the module fixture. The host's
 * commands go through one held object's Configuration interface, settings and dialog sets are
 * written as files, and window state is read from the module's window collection without loading
 * anything. Clicks and keys look their window up through loaded(), which throws for one that is
 * not loaded, and bring it to the front before the event is sent.
 */
#include "support/use_mode_fixture.h"

#include "controls/it_button.h"
#include "ini/ini_file.h"
#include "window/window.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace halvenrow::testing {

namespace {

const QString kSetFolder = QStringLiteral("Dialog Sets/Halven/");

// A window of a later mode, reduced to what the bar's commands do with it: load and show.
class LaterModeWindow : public Window {
public:
    LaterModeWindow(QString name, QStringList& loads)
        : Window(std::move(name))
        , m_loads(loads)
    {
    }

protected:
    QWidget* createWidget() override
    {
        return new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    }
    void onLoad() override
    {
        setDesignOuterSize(3000, 1500);
        // Appended at each load, so a window loaded twice is listed twice.
        m_loads << name();
    }

private:
    // The list belongs to the fixture, so no load may come after the fixture is gone.
    QStringList& m_loads;
};

} // namespace

QStringList numberedTexts(const QString& prefix)
{
    QStringList texts;
    for (int k = 1; k <= 10; ++k) {
        texts << QStringLiteral("%1 %2").arg(prefix).arg(k);
    }
    return texts;
}

UseModeTest::UseModeTest()
{
    // The base class and log are already constructed when this body runs, so both can be used
    // here.
    registerRecordingHost(module().hostComponents(), log);
}

void UseModeTest::writeSettings(const QStringList& lines) const
{
    writeLines(QStringLiteral("Halven.ini"), lines);
}

QString UseModeTest::storedValue(const QString& section, const QString& key) const
{
    return readProfileValue(readFile(QStringLiteral("Halven.ini")), section, key, QString());
}

void UseModeTest::writeDialogSet(const QStringList& pictures, const QStringList& labels,
                                 const QStringList& colours) const
{
    // The other two files add their ending to the whole name: Urgent.set.lab and Urgent.set.col.
    // An empty list skips the write but leaves a file from an earlier call in place.
    const QString set = kSetFolder + QStringLiteral("Urgent.set");
    writeLines(set, pictures);
    if (!labels.isEmpty()) {
        writeLines(set + QStringLiteral(".lab"), labels);
    }
    if (!colours.isEmpty()) {
        writeLines(set + QStringLiteral(".col"), colours);
    }
}

void UseModeTest::createActivate()
{
    // On a second call the new object is created before the assignment destroys the old one, so
    // both exist for a moment.
    m_activate = createObject(QStringLiteral("Halvenrow.Activate"));
}

Configuration& UseModeTest::activate()
{
    // The cast gives null both when nothing was created and when the object lacks the interface,
    // so one check covers the two.
    auto* configuration = dynamic_cast<Configuration*>(m_activate.get());
    if (configuration == nullptr) {
        throw std::logic_error("no Activate object: call createActivate() first");
    }
    return *configuration;
}

void UseModeTest::configure(const QString& command)
{
    activate().Configuration_Configure(command, QString());
}

Window* UseModeTest::window(const QString& name) const
{
    return moduleContext().windows.existing(name);
}

bool UseModeTest::isLoaded(const QString& name) const
{
    const Window* found = window(name);
    return found != nullptr && found->isLoaded();
}

Window& UseModeTest::loaded(const QString& name) const
{
    if (!isLoaded(name)) {
        throw std::runtime_error(name.toStdString() + " is not loaded");
    }
    return *window(name);
}

QStringList UseModeTest::visibleWindows() const
{
    QStringList names;
    for (const Window* each : moduleContext().windows.windows()) {
        if (each->isVisible()) {
            names << each->name();
        }
    }
    // Sorting keeps expected lists independent of the order in which the windows are held.
    names.sort();
    return names;
}

itButton* UseModeTest::button(const QString& bar, int k) const
{
    // The search goes through all descendants by object name, itButton3 for k = 3.
    auto* found = loaded(bar).widget()->findChild<itButton*>(QStringLiteral("itButton%1").arg(k));
    if (found == nullptr) {
        throw std::runtime_error(bar.toStdString() + " has no itButton" + std::to_string(k));
    }
    return found;
}

QList<int16_t> UseModeTest::captionLayouts(const QString& bar) const
{
    QList<int16_t> layouts;
    // Checked first because button() throws for a bar that is not loaded.
    if (isLoaded(bar)) {
        for (int k = 1; k <= 10; ++k) {
            layouts << button(bar, k)->captionLayout();
        }
    }
    return layouts;
}

void UseModeTest::activate(QWidget* widget)
{
    widget->activateWindow();
    // ASSERT_TRUE needs a function that returns void, and it leaves only this one: the caller
    // still sends its click or key, with the failure already recorded.
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget)) << widget->objectName().toStdString();
}

void UseModeTest::clickButton(const QString& bar, int k)
{
    itButton* target = button(bar, k);
    activate(target->window());
    QTest::mouseClick(target, Qt::LeftButton);
}

void UseModeTest::clickControl(const QString& windowName, const QString& control)
{
    // The type is part of the search, so a control of this name that is no button is reported as
    // not there.
    auto* target = loaded(windowName).widget()->findChild<QAbstractButton*>(control);
    if (target == nullptr) {
        throw std::runtime_error(windowName.toStdString() + " has no " + control.toStdString());
    }
    activate(target->window());
    QTest::mouseClick(target, Qt::LeftButton);
}

QWidget* UseModeTest::keyReceiver(const QString& windowName) const
{
    Window& found = loaded(windowName);
    // A hidden window cannot become active; throwing here avoids waiting out the timeout in
    // activate().
    if (!found.isVisible()) {
        throw std::runtime_error(windowName.toStdString() + " is not visible");
    }
    QWidget* widget = found.widget();
    activate(widget);
    return widget->focusWidget() != nullptr ? widget->focusWidget() : widget;
}

void UseModeTest::pressKey(const QString& windowName, int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* receiver = keyReceiver(windowName);
    // Qt's codes for keys without a character start at Key_Escape, so this range holds characters
    // beyond ASCII. Capital alpha, 0x391, is sent with the text "α", while Key_A (0x41) and the
    // arrow keys go through keyClick.
    if (key > 0x7f && key < Qt::Key_Escape) {
        // A letter outside ASCII (a Greek accelerator) has no ASCII text of its own.
        QTest::sendKeyEvent(QTest::Click, receiver, static_cast<Qt::Key>(key),
                            QString(QChar(key)).toLower(), modifiers);
    } else {
        QTest::keyClick(receiver, static_cast<Qt::Key>(key), modifiers);
    }
}

void UseModeTest::holdKeyOnFocus(const QString& windowName, int key, int repeats,
                                 Qt::KeyboardModifiers modifiers)
{
    // Looked up once: if a handler moves the focus, the repeats and the final release still go to
    // the control that got the first press.
    QWidget* receiver = keyReceiver(windowName);
    QTest::keyPress(receiver, static_cast<Qt::Key>(key), modifiers);
    // The window system repeats a held key as release and press pairs marked as repeats.
    for (int i = 0; i < repeats; ++i) {
        // The last argument marks the event as an auto-repeat. With repeats = 2 the control gets
        // press, release, press, release, press, release, of which the first press and the last
        // release are unmarked.
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), true);
        QApplication::sendEvent(receiver, &release);
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), true);
        QApplication::sendEvent(receiver, &press);
    }
    QTest::keyRelease(receiver, static_cast<Qt::Key>(key), modifiers);
}

void UseModeTest::pressAccessibly(QWidget* control)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    if (accessible == nullptr || accessible->actionInterface() == nullptr) {
        throw std::runtime_error(control->objectName().toStdString() + " offers no actions");
    }
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Delivers the events the press has posted, so the caller can check the outcome at once.
    QCoreApplication::processEvents();
}

void UseModeTest::standInFor(const QStringList& names)
{
    for (const QString& name : names) {
        // The name is captured by copy because the factory may run after the list is gone; this is
        // captured to reach laterModeLoads.
        context().windows.registerFactory(
            name, [this, name] { return std::make_unique<LaterModeWindow>(name, laterModeLoads); });
    }
}

void UseModeTest::settle()
{
    // processEvents() does not carry out deferred deletions when called outside an event loop, so
    // they are sent by type; the null receiver means those of all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace halvenrow::testing
