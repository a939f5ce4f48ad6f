/*
 * Drives the inspection functions against a live button bar and a small window of plain Qt
 * controls, and checks the values they report, the events they cause and the errors they throw.
 * The fixture sets up a recording host, a configuration and a set of ten buttons on disk, and then
 * creates the Activate object, which brings up the bar. Tests address windows and controls by name
 * and judge the outcome through queries, the host's log, recorded keys or signals. Where a handler
 * unloads its own window, settle must run before the test looks at what is left.
 */
#include "controls/frame_control.h"
#include "controls/it_button.h"
#include "fakes/recording_host.h"
#include "support/module_fixture.h"
#include "window/window.h"

#include "inspection.h"
#include <halvenrow/component.h>
#include <halvenrow/error.h>
#include <halvenrow/publisher.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>

// Failures print JSON as JSON.
static void PrintTo(const QJsonObject& object, std::ostream* out)
{
    *out << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// A JSON document holds only an object or an array, so a single value is wrapped: 4000 prints as
// [4000]. The overload stands outside the namespace because gtest looks up PrintTo in the
// namespace of the Qt type, which is the global one.
static void PrintTo(const QJsonValue& value, std::ostream* out)
{
    *out << QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

namespace halvenrow {
namespace {

using testing::Call;
using testing::Calls;

const QString kBar = QStringLiteral("DialogHorA");
const QString kProbe = QStringLiteral("Probe");

// The order is the button number: the first label belongs to itButton1 and the tenth to
// itButton10. The list of pictures in the fixture follows the same order.
const QStringList kLabels{
    QStringLiteral("Νερό"),       QStringLiteral("Φαγητό"),  QStringLiteral("Τουαλέτα"),
    QStringLiteral("Πονάω"),      QStringLiteral("Βοήθεια"), QStringLiteral("Ναι"),
    QStringLiteral("Όχι"),        QStringLiteral("Κρυώνω"),  QStringLiteral("Ζεσταίνομαι"),
    QStringLiteral("Κουράστηκα"),
};

// A key as a control receives it; modifier keys on their own are left out.
struct KeySeen {
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    // Compares the four fields. Qt treats a null and an empty string as equal, so QString() in a
    // test stands for any key without text.
    friend bool operator==(const KeySeen&, const KeySeen&) = default;
};

// Key and modifiers are printed in hex without a prefix: a press of Ctrl+R begins "press 52 mod
// 4000000".
void PrintTo(const KeySeen& key, std::ostream* out)
{
    *out << (key.type == QEvent::KeyPress ? "press " : "release ") << std::hex << key.key << " mod "
         << key.modifiers.toInt() << " text \"" << key.text.toStdString() << '"';
}

// Sees the events of an object before the object does, once installed on it as an event filter. It
// records and does not consume, so the watched control still reacts as usual.
class KeyRecorder : public QObject {
public:
    QList<KeySeen> keys;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const int code = key->key();
            if (code != Qt::Key_Shift && code != Qt::Key_Control && code != Qt::Key_Alt) {
                keys.append({event->type(), code, key->modifiers(), key->text()});
            }
        }
        // The base returns false, which lets the event travel on. Returning true would keep typed
        // letters out of the text box.
        return QObject::eventFilter(watched, event);
    }
};

// A window of plain Qt controls, for what the bars do not hold: a focused text box, a list,
// option and command buttons, a label, a multi-line text box and a timer.
class ProbeWindow : public Window {
public:
    explicit ProbeWindow(KeyRecorder& recorder)
        : Window(kProbe)
        , m_recorder(recorder)
    {
    }

protected:
    // The children belong to the returned widget through their parent, so they go when it goes.
    // Positions are in pixels while queries answer in twips, at 15 to the pixel: Command1 at y 210
    // is reported as 3150.
    QWidget* createWidget() override
    {
        // Without a frame the outer size of the window equals the size of the widget.
        auto* window = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
        auto* edit = new QLineEdit(window);
        edit->setObjectName(QStringLiteral("Edit"));
        edit->setGeometry(0, 0, 200, 30);
        edit->installEventFilter(&m_recorder);
        auto* list = new QListWidget(window);
        list->setObjectName(QStringLiteral("List1"));
        list->setGeometry(0, 40, 200, 120);
        // Rows count from 0, so row 1 is Βήτα and row 2 is Γάμμα.
        list->addItems({QStringLiteral("Άλφα"), QStringLiteral("Βήτα"), QStringLiteral("Γάμμα")});
        auto* option = new QRadioButton(QStringLiteral("Οριζόντια"), window);
        option->setObjectName(QStringLiteral("Opt1"));
        option->setGeometry(0, 170, 200, 30);
        auto* command = new QPushButton(QStringLiteral("OK"), window);
        command->setObjectName(QStringLiteral("Command1"));
        command->setGeometry(0, 210, 90, 30);
        auto* hidden = new QPushButton(QStringLiteral("Hidden"), window);
        hidden->setObjectName(QStringLiteral("Hidden1"));
        hidden->setGeometry(100, 210, 90, 30);
        // An explicit hide outlasts the showing of the parent, so this button stays invisible in
        // an open window.
        hidden->hide();
        auto* label = new QLabel(QStringLiteral("Έτοιμο"), window);
        label->setObjectName(QStringLiteral("Label1"));
        label->setGeometry(0, 250, 200, 30);
        auto* text = new QTextEdit(window);
        text->setObjectName(QStringLiteral("Text1"));
        text->setPlainText(QStringLiteral("γραμμή 1\nγραμμή 2"));
        text->setGeometry(0, 290, 200, 60);
        auto* timer = new QTimer(window);
        timer->setObjectName(QStringLiteral("Timer1"));
        // The interval is set but the timer is not started, so a query finds 300 together with
        // enabled false.
        timer->setInterval(300);
        // The key tests name only the window, so the keys go to the control with the focus. That
        // has to be this text box, as the recorder watches no other.
        edit->setFocus();
        return window;
    }
    // In twips: 220 by 360 pixels, enough for the lowest control, which ends at 350.
    void onLoad() override { setDesignOuterSize(3300, 5400); }

private:
    // Belongs to the fixture, so the recorded keys remain after the window is closed.
    KeyRecorder& m_recorder;
};

class InspectionTest : public testing::ModuleTest {
protected:
    // Order matters here: the host and the files have to be in place before Activate is created on
    // the last line, because that is what reads the configuration and opens the bar.
    InspectionTest()
    {
        testing::registerRecordingHost(module().hostComponents(), log);
        // The factory only runs when the window is first asked for, in openProbe. Until then the
        // probe does not exist and does not appear among the loaded windows.
        context().windows.registerFactory(kProbe,
                                          [this] { return std::make_unique<ProbeWindow>(keys); });
        writeLines(QStringLiteral("Halven.ini"),
                   {QStringLiteral("[Config]"), QStringLiteral("ActiveForm=DialogHorA"),
                    QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")});
        const QString sample = QStringLiteral(HALVENROW_SAMPLE_DIR);
        QStringList pictures;
        for (const char* name :
             {"water", "food", "toilet", "pain", "help", "yes", "no", "cold", "hot", "tired"}) {
            const QString file = QStringLiteral("Glossaria/Halven/%1.svg").arg(QLatin1String(name));
            // Copying a file does not create folders. Making the path again on later rounds does
            // no harm.
            QDir().mkpath(nativeFile(QStringLiteral("Glossaria/Halven")));
            QFile::copy(sample + u'/' + file, nativeFile(file));
            // The set names its pictures with backslashes, relative to the base folder, while the
            // copy above uses forward slashes. A query gives back the base followed by this text.
            pictures << QStringLiteral("\\Glossaria\\Halven\\%1.svg").arg(QLatin1String(name));
        }
        QStringList colours;
        for (int k = 1; k <= 10; ++k) {
            // Button k gets colour 1000 * k, so a mix-up between buttons shows: itButton4 must
            // report 4000.
            colours << QString::number(1000 * k);
        }
        const QString set = QStringLiteral("Dialog Sets/Halven/Urgent.set");
        writeLines(set, pictures);
        // The labels and colours go into files named after the set with a further suffix. Line n
        // of the three files describes button n.
        writeLines(set + QStringLiteral(".lab"), kLabels);
        writeLines(set + QStringLiteral(".col"), colours);
        m_activate = createObject(QStringLiteral("Halvenrow.Activate"));
    }

    // Precondition: the window has been created before, otherwise this dereferences null. An
    // unloaded window can still be reached, which the resize test uses to show the bar again.
    Window& window(const QString& name) { return *context().windows.existing(name); }
    bool isLoaded(const QString& name)
    {
        // Two cases count as not loaded: the window was never created, or its object exists but
        // has been unloaded. The lookup itself creates nothing.
        const Window* found = context().windows.existing(name);
        return found != nullptr && found->isLoaded();
    }
    void configure(const QString& command)
    {
        // The cast is to a reference, so an object without the Configuration interface throws
        // std::bad_cast instead of passing on a null pointer.
        dynamic_cast<Configuration&>(*m_activate).Configuration_Configure(command, QString());
    }
    // Unlike existing, get creates the window through its factory if there is none yet.
    void openProbe() { context().windows.get(kProbe).show(); }
    // Asks for a single property and unwraps it from the returned object.
    QJsonValue queried(const QString& windowName, const QString& control, const QString& property)
    {
        return inspection::query(windowName, control, {property}).value(property);
    }
    // Counts from 1 as the control names do. The result is null if the bar has no such button.
    itButton* button(int k)
    {
        return window(kBar).widget()->findChild<itButton*>(QStringLiteral("itButton%1").arg(k));
    }
    // Controls unloaded from inside their own handlers are deleted when the loop comes back.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QString errorOf(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const Error& error) {
            return error.message();
        }
        // A marker instead of an empty text, so a call that wrongly succeeds is easy to recognise
        // in the failure output.
        return QStringLiteral("(no error)");
    }

    testing::HostLog log;
    KeyRecorder keys;

private:
    // Declared last and therefore destroyed first, while the log and the key recorder still exist.
    std::unique_ptr<ComponentObject> m_activate;
};

// The call the host should see when a button is used: the button's text, and the class id of the
// publisher as its sender.
Call communicate(const QString& text)
{
    return Call{QStringLiteral("Communicate"), {text, kPublisherClsid}};
}

TEST_F(InspectionTest, queryReadsTheButtonsFramesAndWindowOfTheBar)
{
    struct Case {
        const char* control;
        const char* property;
        QJsonValue expected;
    };
    // The z values count the frames and buttons together from the bottom: the ten frames take 0 to
    // 9 and the ten buttons 10 to 19. Sizes are in twips, so the height of 1815 is 121 pixels.
    const Case cases[] = {
        {"itButton1", "text", QStringLiteral("Νερό")},
        {"itButton10", "text", QStringLiteral("Κουράστηκα")},
        {"itButton4", "colour", 4000},
        {"itButton1", "captionLayout", 0},
        {"itButton1", "appearance", 19},
        {"itButton2", "picture", base() + QStringLiteral("\\Glossaria\\Halven\\food.svg")},
        {"itButton3", "visible", true},
        {"Frame1", "visible", true},
        {"Frame1", "z", 0},
        {"Frame10", "z", 9},
        {"itButton1", "z", 10},
        {"itButton10", "z", 19},
        {"window", "caption", QStringLiteral("Korvane: Πινακάς Επίγουσας Ανάγκης")},
        {"window", "width", 9180},
        {"window", "height", 1815},
        {"window", "visible", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(queried(kBar, QLatin1String(c.control), QLatin1String(c.property)), c.expected)
            << c.control << " " << c.property;
    }
}

TEST_F(InspectionTest, geometryOfTheBarControlsIsTheirOwnTwips)
{
    const auto* frame = window(kBar).widget()->findChild<FrameControl*>(QStringLiteral("Frame3"));
    const QJsonObject values =
        inspection::query(kBar, QStringLiteral("itButton3"),
                          {QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("width"),
                           QStringLiteral("height")});
    // Compared with the controls' own accessors and not with fixed numbers, so the test holds if
    // the layout of the bar changes.
    EXPECT_EQ(values, (QJsonObject{{QStringLiteral("left"), button(3)->Left()},
                                   {QStringLiteral("top"), button(3)->Top()},
                                   {QStringLiteral("width"), button(3)->Width()},
                                   {QStringLiteral("height"), button(3)->Height()}}));
    EXPECT_GT(button(3)->Left(), button(3)->Top()); // the four are not read in a muddle
    EXPECT_EQ(queried(kBar, QStringLiteral("Frame3"), QStringLiteral("left")), frame->Left());
    EXPECT_EQ(queried(kBar, QStringLiteral("Frame3"), QStringLiteral("width")), frame->Width());
}

TEST_F(InspectionTest, noPropertiesAskedGivesEveryPropertyTheControlHas)
{
    // Sorted so that the comparison depends on the set of names alone.
    const auto keysOf = [](const QJsonObject& object) {
        QStringList names = object.keys();
        names.sort();
        return names;
    };
    // An empty list of properties asks for everything the control offers. The three lists differ
    // on purpose: a frame has no text or picture, and a window has no z but tells which control is
    // focused.
    EXPECT_EQ(keysOf(inspection::query(kBar, QStringLiteral("itButton1"), {})),
              (QStringList{"appearance", "captionLayout", "colour", "enabled", "focus", "height",
                           "left", "picture", "text", "top", "visible", "width", "z"}));
    EXPECT_EQ(keysOf(inspection::query(kBar, QStringLiteral("Frame1"), {})),
              (QStringList{"colour", "enabled", "focus", "height", "left", "top", "visible",
                           "width", "z"}));
    EXPECT_EQ(keysOf(inspection::query(kBar, QStringLiteral("window"), {})),
              (QStringList{"caption", "enabled", "focus", "focused", "height", "left", "top",
                           "visible", "width"}));
}

TEST_F(InspectionTest, stackingAndFocusFollowTheControls)
{
    // Raising the lowest of 20 siblings gives it z 19 and moves those above it down by one, so
    // itButton10 goes from 19 to 18.
    window(kBar).widget()->findChild<FrameControl*>(QStringLiteral("Frame1"))->raise();
    EXPECT_EQ(queried(kBar, QStringLiteral("Frame1"), QStringLiteral("z")), 19);
    EXPECT_EQ(queried(kBar, QStringLiteral("itButton10"), QStringLiteral("z")), 18);

    button(5)->takeFocus();
    // The window reports the name of the focused control, while the control answers true or false.
    // Both views must agree after the focus moves.
    EXPECT_EQ(queried(kBar, QStringLiteral("window"), QStringLiteral("focused")),
              QStringLiteral("itButton5"));
    EXPECT_EQ(queried(kBar, QStringLiteral("itButton5"), QStringLiteral("focus")), true);
    EXPECT_EQ(queried(kBar, QStringLiteral("itButton4"), QStringLiteral("focus")), false);
}

TEST_F(InspectionTest, queryReadsPlainQtControls)
{
    openProbe();
    // Has two effects the table relies on: row 1 becomes the selected one, and the focus moves
    // from the text box to the list, which the last row expects.
    inspection::selectRow(kProbe, QStringLiteral("List1"), 1);
    struct Case {
        const char* control;
        const char* property;
        QJsonValue expected;
    };
    const Case cases[] = {
        {"List1", "count", 3},
        {"List1", "items",
         QJsonArray{QStringLiteral("Άλφα"), QStringLiteral("Βήτα"), QStringLiteral("Γάμμα")}},
        {"List1", "selected", 1},
        {"Opt1", "caption", QStringLiteral("Οριζόντια")},
        {"Opt1", "value", false},
        {"Command1", "caption", QStringLiteral("OK")},
        {"Hidden1", "visible", false},
        {"Label1", "text", QStringLiteral("Έτοιμο")},
        {"Text1", "text", QStringLiteral("γραμμή 1\nγραμμή 2")},
        {"Timer1", "enabled", false},
        {"Timer1", "interval", 300},
        {"Command1", "left", 0},
        {"Command1", "top", 210 * 15},
        {"Command1", "width", 90 * 15},
        {"window", "focused", QStringLiteral("List1")},
    };
    // Reads from one open window without changing it, so the order of the rows does not matter.
    for (const Case& c : cases) {
        EXPECT_EQ(queried(kProbe, QLatin1String(c.control), QLatin1String(c.property)), c.expected)
            << c.control << " " << c.property;
    }
}

TEST_F(InspectionTest, queryNeverLoadsAWindow)
{
    // Registered but never opened, and opened then closed.
    EXPECT_EQ(errorOf([] { inspection::query(QStringLiteral("DialogVerA"), "window", {}); }),
              QStringLiteral("DialogVerA: not loaded"));
    // Still null after the failed query, so asking about a window did not create it.
    EXPECT_EQ(context().windows.existing(QStringLiteral("DialogVerA")), nullptr);

    // The other way to be not loaded: the bar's object was used and then unloaded, and a query
    // must not bring it back to life.
    inspection::pressKey(kBar, QStringLiteral("Escape"));
    settle();
    ASSERT_FALSE(isLoaded(kBar));
    EXPECT_EQ(errorOf([] {
                  inspection::query(kBar, QStringLiteral("itButton1"), {QStringLiteral("text")});
              }),
              QStringLiteral("DialogHorA: not loaded"));
    EXPECT_EQ(errorOf([] { inspection::query(kBar, QStringLiteral("window"), {}); }),
              QStringLiteral("DialogHorA: not loaded"));
    // Listing the windows must not reload the bar either; the result itself is of no interest
    // here.
    inspection::loadedWindows();
    EXPECT_FALSE(isLoaded(kBar));
}

TEST_F(InspectionTest, loadedWindowsListsLoadedWindowsInCreationOrder)
{
    const auto names = [] {
        QStringList result;
        for (const inspection::WindowInfo& info : inspection::loadedWindows()) {
            // The visible flag prints as 1 or 0, so a hidden but loaded bar reads "DialogHorA=0".
            result << QStringLiteral("%1=%2").arg(info.name).arg(info.visible);
        }
        return result;
    };
    EXPECT_EQ(names(), QStringList{QStringLiteral("DialogHorA=1")});
    // This hides the bar without unloading it, so it keeps its place ahead of the probe, which is
    // created later.
    configure(QStringLiteral("Invisible"));
    openProbe();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("DialogHorA=0"), QStringLiteral("Probe=1")}));
}

TEST_F(InspectionTest, escapeOpensTheSelectionForm)
{
    // The key makes the bar unload itself while it is still handling the key, hence the settle
    // before the checks.
    inspection::pressKey(kBar, QStringLiteral("Escape"));
    settle();
    EXPECT_FALSE(isLoaded(kBar));
    ASSERT_TRUE(isLoaded(QStringLiteral("Config")));
    EXPECT_TRUE(window(QStringLiteral("Config")).isVisible());
    // OptNot is the option already chosen when the form opens; clickingAnOptionChecksIt starts
    // from the same state.
    EXPECT_EQ(queried(QStringLiteral("Config"), QStringLiteral("OptNot"), QStringLiteral("value")),
              true);
}

TEST_F(InspectionTest, keyCommandsWithModifiersReachTheBar)
{
    // Ctrl+Shift+L sets caption layout 5 and Ctrl+L sets 0. One button is enough to see that the
    // command arrived. The second call is in small letters, which must work the same.
    inspection::pressKey(kBar, QStringLiteral("Ctrl+Shift+L"));
    EXPECT_EQ(queried(kBar, QStringLiteral("itButton7"), QStringLiteral("captionLayout")), 5);
    inspection::pressKey(kBar, QStringLiteral("ctrl+l"));
    EXPECT_EQ(queried(kBar, QStringLiteral("itButton7"), QStringLiteral("captionLayout")), 0);
    // Several keys go one after the other.
    inspection::pressKey(kBar, QStringLiteral("Ctrl+Shift+L Ctrl+L Ctrl+Shift+L"));
    EXPECT_EQ(queried(kBar, QStringLiteral("itButton7"), QStringLiteral("captionLayout")), 5);
}

TEST_F(InspectionTest, anUnknownKeyInAListSendsNone)
{
    EXPECT_EQ(errorOf([] { inspection::pressKey(kBar, QStringLiteral("Ctrl+Shift+L Bogus")); }),
              QStringLiteral("unknown key Bogus"));
    // The first key is valid and would have set the layout to 5. The 0 shows that the whole list
    // is checked before anything is sent.
    EXPECT_EQ(queried(kBar, QStringLiteral("itButton7"), QStringLiteral("captionLayout")), 0);
}

TEST_F(InspectionTest, keysArriveAsRealEventsWithTheirTexts)
{
    openProbe();
    struct Case {
        const char* keys;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    // The case of the text follows Shift and not the spelling: "Alt+Ε" is written with a capital
    // but types ε, and "Ctrl+Shift+R" types R. Greek key codes are those of the capital letter, so
    // ω and Shift+ω share 0x3a9. In "Ctrl++" the first plus separates and the second is the key.
    const Case cases[] = {
        {"F1", Qt::Key_F1, Qt::NoModifier, QString()},
        {"F12", Qt::Key_F12, Qt::NoModifier, QString()},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")},
        {"Space", Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")},
        {"Enter", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")},
        {"r", Qt::Key_R, Qt::NoModifier, QStringLiteral("r")},
        {"Shift+r", Qt::Key_R, Qt::ShiftModifier, QStringLiteral("R")},
        {"Ctrl+Shift+R", Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("R")},
        {"Ctrl++", Qt::Key_Plus, Qt::ControlModifier, QStringLiteral("+")},
        {"7", Qt::Key_7, Qt::NoModifier, QStringLiteral("7")},
        {"Alt+Ε", 0x395, Qt::AltModifier, QStringLiteral("ε")},
        {"ω", 0x3a9, Qt::NoModifier, QStringLiteral("ω")},
        {"Shift+ω", 0x3a9, Qt::ShiftModifier, QStringLiteral("Ω")},
    };
    for (const Case& c : cases) {
        // The window stays open across the rows, so keys recorded for the previous row have to go
        // first.
        keys.keys.clear();
        inspection::pressKey(kProbe, QString::fromUtf8(c.keys));
        // Expects exactly one press and one release, both with the same text and modifiers.
        EXPECT_EQ(keys.keys, (QList<KeySeen>{{QEvent::KeyPress, c.key, c.modifiers, c.text},
                                             {QEvent::KeyRelease, c.key, c.modifiers, c.text}}))
            << c.keys;
    }
}

TEST_F(InspectionTest, releaseKeySendsTheReleaseAlone)
{
    openProbe();
    // No press comes before it, so a press in the record would mean that the call did more than
    // asked.
    inspection::releaseKey(kProbe, QStringLiteral("F1"));
    EXPECT_EQ(keys.keys,
              (QList<KeySeen>{{QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier, QString()}}));
}

TEST_F(InspectionTest, greekLettersAreTyped)
{
    openProbe();
    // Three keys separated by blanks. Shift applies to the first alone, and the accented ί counts
    // as one key.
    inspection::pressKey(kProbe, QStringLiteral("Shift+ν α ί"));
    EXPECT_EQ(queried(kProbe, QStringLiteral("Edit"), QStringLiteral("text")),
              QStringLiteral("Ναί"));
}

TEST_F(InspectionTest, clickingAButtonHandsItsTextToTheHost)
{
    inspection::click(kBar, QStringLiteral("itButton4"));
    // A right click on a button sends nothing to the host, so the log holds the texts of buttons 4
    // and 9 and skips button 5.
    inspection::rightClick(kBar, QStringLiteral("itButton5"));
    inspection::click(kBar, QStringLiteral("itButton9"));
    EXPECT_EQ(log.calls, (Calls{communicate(QStringLiteral("Πονάω")),
                                communicate(QStringLiteral("Ζεσταίνομαι"))}));
}

TEST_F(InspectionTest, clickingAnOptionChecksIt)
{
    inspection::pressKey(kBar, QStringLiteral("Escape"));
    settle();
    // The two options exclude each other: checking OptHor has to clear OptNot, which was set when
    // the form opened.
    inspection::click(QStringLiteral("Config"), QStringLiteral("OptHor"));
    EXPECT_EQ(queried(QStringLiteral("Config"), QStringLiteral("OptHor"), QStringLiteral("value")),
              true);
    EXPECT_EQ(queried(QStringLiteral("Config"), QStringLiteral("OptNot"), QStringLiteral("value")),
              false);
    // Runs the choice: the form unloads itself in its own click handler, and the horizontal bar is
    // shown again.
    inspection::click(QStringLiteral("Config"), QStringLiteral("CmdRun"));
    settle();
    EXPECT_FALSE(isLoaded(QStringLiteral("Config")));
    EXPECT_TRUE(window(kBar).isVisible());
}

TEST_F(InspectionTest, selectRowClicksTheRow)
{
    openProbe();
    auto* list = window(kProbe).widget()->findChild<QListWidget*>(QStringLiteral("List1"));
    // Setting the current row in code would not emit itemClicked, so the signal proves that a
    // mouse click took place.
    QSignalSpy clicked(list, &QListWidget::itemClicked);
    inspection::selectRow(kProbe, QStringLiteral("List1"), 2);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).value<QListWidgetItem*>()->text(), QStringLiteral("Γάμμα"));
    EXPECT_EQ(queried(kProbe, QStringLiteral("List1"), QStringLiteral("selected")), 2);
}

TEST_F(InspectionTest, dragPressesTheRowAndDropsOnTheControl)
{
    openProbe();
    // The spy has to exist before the drag, as signals sent earlier are not recorded.
    QSignalSpy dropped(button(3), &itButton::dropped);
    // Source and target lie in different windows. Pressing on row 1 also selects it, as it would
    // for a user. The drop position is compared in twips with half the button's width, and the
    // tolerance of 15 is one pixel.
    inspection::drag(kProbe, QStringLiteral("List1"), 1, kBar, QStringLiteral("itButton3"));
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(queried(kProbe, QStringLiteral("List1"), QStringLiteral("selected")), 1);
    // The drop lands in the middle of the button.
    EXPECT_NEAR(dropped.at(0).at(1).toFloat(), button(3)->Width() / 2, 15);
    // A drop is not a click, so the button's text must not go to the host.
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST_F(InspectionTest, closeIsTheCloseBox)
{
    openProbe();
    // The window has to be unloaded and not merely hidden, which is why the check uses isLoaded.
    inspection::close(kProbe);
    settle();
    EXPECT_FALSE(isLoaded(kProbe));
    inspection::close(kBar);
    settle();
    EXPECT_FALSE(isLoaded(kBar));
}

TEST_F(InspectionTest, resizeAndMoveAreTakenAsTheWindowSystemsOwn)
{
    // Unloads the bar and opens Config, so that both kinds of window can be tested in the loop.
    inspection::pressKey(kBar, QStringLiteral("Escape"));
    settle();
    for (const QString& name : {kBar, QStringLiteral("Config")}) {
        // True for the bar, which the Escape above has unloaded; showing it loads it again.
        if (!window(name).isVisible()) {
            window(name).show();
        }
        // The numbers are multiples of 15 twips, that is 400 by 160 pixels at position 100, 50.
        // They convert without rounding and can be compared exactly.
        inspection::resize(name, 6000, 2400);
        inspection::move(name, 1500, 750);
        // Lets pending size and position events arrive before the values are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(inspection::query(name, QStringLiteral("window"),
                                    {QStringLiteral("left"), QStringLiteral("top"),
                                     QStringLiteral("width"), QStringLiteral("height")}),
                  (QJsonObject{{QStringLiteral("left"), 1500},
                               {QStringLiteral("top"), 750},
                               {QStringLiteral("width"), 6000},
                               {QStringLiteral("height"), 2400}}))
            << name.toStdString();
    }
}

TEST_F(InspectionTest, failureNoticesReachTheHandler)
{
    QStringList notices;
    // Inside this test the name hides the fixture's context() method.
    QObject context;
    inspection::onNotice(&context, [&notices](const QString& text) { notices << text; });
    // Tells the recording host to fail this method. The notice then consists of the program's own
    // sentence, a line break and the host's error text.
    log.failing << QStringLiteral("Communicate");
    inspection::click(kBar, QStringLiteral("itButton1"));
    EXPECT_EQ(notices, QStringList{QStringLiteral("Το κείμενο του κουμπιού δεν στάλθηκε.\n"
                                                  "Communicate failed in the host")});
}

TEST_F(InspectionTest, unknownNamesAndWrongTargetsGiveClearErrors)
{
    // Sets up both states the table needs: the probe is open and visible, the bar is loaded but
    // hidden. Queries still work on the hidden bar, while clicks and keys are refused with "not
    // visible".
    openProbe();
    configure(QStringLiteral("Invisible"));
    struct Case {
        std::function<void()> call;
        QString error;
    };
    const QString button1 = QStringLiteral("itButton1");
    // Some messages differ by a fine line. "colour2" is unknown for any control, while "text" is a
    // known property that Frame1 lacks. Timer1 answers queries, as an earlier test shows, but for
    // a click it is no control. List1 has rows 0 to 2, so row 3 is the first one out of range.
    const Case cases[] = {
        {[] { inspection::query(kBar, QStringLiteral("itButton11"), {}); },
         QStringLiteral("DialogHorA: no control itButton11")},
        {[&] { inspection::query(kBar, button1, {QStringLiteral("colour2")}); },
         QStringLiteral("unknown property colour2")},
        {[] { inspection::query(kBar, QStringLiteral("Frame1"), {QStringLiteral("text")}); },
         QStringLiteral("DialogHorA.Frame1 has no property text")},
        {[] { inspection::query(kBar, QStringLiteral("window"), {QStringLiteral("z")}); },
         QStringLiteral("DialogHorA has no property z")},
        {[] { inspection::query(QStringLiteral("Nowhere"), QStringLiteral("x"), {}); },
         QStringLiteral("Nowhere: not loaded")},
        {[&] { inspection::click(kBar, button1); }, QStringLiteral("DialogHorA: not visible")},
        {[] { inspection::pressKey(kBar, QStringLiteral("F1")); },
         QStringLiteral("DialogHorA: not visible")},
        {[] { inspection::pressKey(kProbe, QStringLiteral("Hyper+R")); },
         QStringLiteral("unknown key Hyper+R")},
        {[] { inspection::pressKey(kProbe, QStringLiteral("F25")); },
         QStringLiteral("unknown key F25")},
        {[] { inspection::pressKey(kProbe, QStringLiteral("  ")); },
         QStringLiteral("no key given")},
        {[] { inspection::click(kProbe, QStringLiteral("Hidden1")); },
         QStringLiteral("Probe.Hidden1: not visible")},
        {[] { inspection::click(kProbe, QStringLiteral("Timer1")); },
         QStringLiteral("Probe: no control Timer1")},
        {[] { inspection::selectRow(kProbe, QStringLiteral("Command1"), 0); },
         QStringLiteral("Probe.Command1 is not a list")},
        {[] { inspection::selectRow(kProbe, QStringLiteral("List1"), 3); },
         QStringLiteral("Probe.List1 has no row 3 (it has 3)")},
        {[] {
             inspection::drag(kProbe, QStringLiteral("List1"), 0, kProbe,
                              QStringLiteral("Command1"));
         },
         QStringLiteral("Probe.Command1 takes no drops")},
        {[] { inspection::close(QStringLiteral("Config")); }, QStringLiteral("Config: not loaded")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf(c.call), c.error);
    }
    // The refused calls must leave no trace: nothing reached the host, and no key arrived at the
    // text box of the probe.
    EXPECT_TRUE(log.calls.isEmpty());
    EXPECT_TRUE(keys.keys.isEmpty());
}

} // namespace
} // namespace halvenrow
