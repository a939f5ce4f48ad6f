// Host components that are missing or fail, at every place the component reaches them. The call
// that needs the component fails to whoever started it (the host's call gets an Error, a window
// event shows one notice that takes no focus), everything else keeps working, and once the host
// mends the component the bar speaks again.

#include "controls/it_button.h"
#include "fakes/declining_prompts.h"
#include "fakes/scripted_prompts.h"
#include "keys/key_codes.h"
#include "scanning/scanning_bar.h"
#include "support/host_storm.h"
#include "support/notices_on_screen.h"
#include "support/scanning_fixture.h"
#include "window/failure_notices.h"
#include "window/window.h"

#include "host_prompts.h"
#include <halvenrow/component.h>
#include <halvenrow/error.h>
#include <halvenrow/host.h>
#include <halvenrow/publisher.h>
#include <halvenrow/scannable.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace halvenrow {
namespace {

using testing::Call;
using testing::Calls;
using testing::HostFault;
using testing::ScanningCase;
using testing::visibleNotices;

// The bar that Activate opens, because the settings written by the fixtures name it as ActiveForm.
// The two must stay the same.
const QString kUseModeBar = QStringLiteral("DialogHorA");

// The short name goes into the test's name, where the dots of a registered name such as
// "Interface.Sentence" are not allowed.
struct ComponentCase {
    const char* name;
    QString component;
};

void PrintTo(const ComponentCase& c, std::ostream* out)
{
    *out << c.name;
}

// With an empty component, fault() changes nothing and the test treats the entry point as one that
// must succeed.
const ComponentCase kNoComponent{"NoFault", QString()};

const std::array<ComponentCase, 4> kComponents{{
    {"Sentence", kSentenceComponent},
    {"Ini", kIniComponent},
    {"VirtualKeyboard", kVirtualKeyboardComponent},
    {"IdentifierService", kIdentifierServiceClsid},
}};

// Must give the same text as the labels the fixtures write with numberedTexts: buttonText(4) is
// "Ανάγκη 4", which is what a click on the fourth button should speak.
QString buttonText(int k)
{
    return QStringLiteral("Ανάγκη %1").arg(k);
}

// Declared ahead because the two types need each other: EntryPoint holds functions that take the
// fixture, and the fixture's parameter type contains an EntryPoint.
class HostComponentFaults;

// Where the host or the person reaches the component, and what the component then does.
struct EntryPoint {
    // UseMode is the bar Activate opens, Scanning the bar of a scannable component. The surface
    // decides what open() creates and how the bar is brought back at the end.
    enum class Surface { UseMode, Scanning };
    // Decides how a failure must show itself: a HostCall has to throw an Error and open no notice,
    // a WindowEvent has to open a notice and throw nothing.
    enum class Route { HostCall, WindowEvent };

    const char* name;
    Surface surface;
    Route route;
    // The host components the call needs.
    QStringList needs;
    // Runs before the fault is made: brings the bar to the state the call starts from.
    std::function<void(HostComponentFaults&)> prepare;
    // A window event whose component fails is run twice in a row, so the action must be repeatable
    // from the state the first failure leaves.
    std::function<void(HostComponentFaults&)> run;
    // The effects of the call that do not need the failing component (empty: none fails).
    std::function<void(HostComponentFaults&, const QString& failing)> expectDone;
    // The call is the creation of the host's object (Activate or a scannable component).
    bool creates = false;
    // Read only for the Scanning surface. The entries live in a static list, so this must point at
    // a case that lives as long as they do, not at a local one.
    const ScanningCase* scanning = &testing::kHorizontalScanning;
};

void PrintTo(const EntryPoint& entry, std::ostream* out)
{
    *out << entry.name;
}

using FaultCase = std::tuple<ComponentCase, HostFault, EntryPoint>;

// Each parameter joins a component, a fault and an entry point. The base class is not
// parameterised itself, so WithParamInterface adds GetParam().
class HostComponentFaults : public testing::ScanningTest,
                            public ::testing::WithParamInterface<FaultCase> {
public:
    // Static, so that the instantiations can read the list before a fixture exists, and a member,
    // so that the lambdas defined in it may use the protected helpers.
    static const std::vector<EntryPoint>& entryPoints();

protected:
    HostComponentFaults()
    {
        // Kept so that the test can check at its end that no prompt was asked for.
        m_prompts = &testing::installScriptedPrompts(context());
        // A set of labels with pictures that are not there, which every bar window opens.
        writeDialogSet(testing::numberedTexts(QStringLiteral("\\Glossaria\\picture")),
                       testing::numberedTexts(QStringLiteral("Ανάγκη")), {});
        // Label=Yes starts the bars with their captions. That is why Ctrl+Shift+L must end in
        // kPictureOnly, and why the Show Label entries first send "Not Show Label": otherwise the
        // command would have nothing to change.
        writeSettings({QStringLiteral("[Config]"), QStringLiteral("ActiveForm=DialogHorA"),
                       QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")});
        // The language selection reads the lexicon; it is another test's subject.
        standInFor({QStringLiteral("SelectBarHor"), QStringLiteral("SelectBarVer")});
    }

    // HostFault::None with a real component mends it again, which expectTheBarSpeaksAgain relies
    // on. An empty name leaves the registrations as they are.
    void fault(const QString& component, HostFault kind)
    {
        if (!component.isEmpty()) {
            testing::setHostFault(module().hostComponents(), log, component, kind);
        }
    }

    // Brings up the surface while the components still work. The fault is made only afterwards, so
    // it strikes the call under test and not the preparation.
    void open(const EntryPoint& entry)
    {
        if (entry.surface == EntryPoint::Surface::Scanning) {
            writeHostDirectedScanning(QStringLiteral("1"));
            // Set before the early return below, so that the bar can be named even when its
            // creation is the call under test.
            m_case = *entry.scanning;
        }
        // For these entries run() itself creates the object, so nothing may exist yet; only the
        // files and the case are prepared.
        if (entry.creates) {
            return;
        }
        if (entry.surface == EntryPoint::Surface::UseMode) {
            startActivate();
            activate(loaded(kUseModeBar).widget());
        } else {
            // The order matters: the component is created, given its colours and the automatic
            // mode, and then stepped to the third button. The scanning entries build on this
            // state: F1 is expected to press button 3 and to leave Frame3 lit.
            startScannable(*entry.scanning);
            scannable().SetColor(testing::kBg, testing::kFg, testing::kAutomatic);
            step(3, testing::kItem);
        }
    }

    void startActivate()
    {
        createActivate();
        // Reached only when the creation did not throw. After a failed creation the flag stays
        // false, which tells expectTheBarSpeaksAgain to create the object once more.
        m_started = true;
    }

    void startScannable(const ScanningCase& c)
    {
        // As in startActivate, a throw here leaves m_started false. The timer is stopped right
        // after the creation, before events are processed that could let it fire.
        createScannable(c);
        m_started = true;
        holdTheStartOfScanning();
    }

    // The start of scanning one second after a load has tests of its own; here its VKInit would
    // come at a time of its own choosing.
    void holdTheStartOfScanning()
    {
        // Nothing to hold in use mode, where the case names no bar, or when the bar is not loaded,
        // as after a failed creation or "End Tellarium". This lets the callers use it without
        // checks of their own.
        if (m_case.bar.isEmpty() || !isLoaded(m_case.bar)) {
            return;
        }
        if (auto* start = loaded(m_case.bar).widget()->findChild<QTimer*>("TimerS")) {
            start->stop();
        }
    }

    // The bar the entry point's surface opened: set with the surface, so it names the bar also
    // before the bar exists.
    QString surfaceBar() const { return barName().isEmpty() ? kUseModeBar : barName(); }

    // Runs the call once and accepts only an Error whose message names the component, so the host
    // can tell which of its parts failed.
    void expectHostCallFails(const EntryPoint& entry, const QString& component)
    {
        try {
            entry.run(*this);
            ADD_FAILURE() << "the call succeeded without " << component.toStdString();
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().contains(component)) << error.message().toStdString();
        } catch (...) {
            // Catches what is neither a success nor an Error, so that the report says what crossed
            // the boundary and the checks that follow still run.
            ADD_FAILURE() << "something that is not an Error reached the host";
        }
        // The Error has already told the caller; a notice on top of it would report the same
        // failure twice.
        EXPECT_EQ(context().notices().openKinds(), QStringList{}) << "the host is told";
    }

    // Twice: a failure that persists is shown once until the person dismisses it.
    void expectEventFails(const EntryPoint& entry, const QString& component)
    {
        // The spy counts from here on, so it has to exist before the first run. Two failing runs
        // must add up to one report.
        QSignalSpy reported(&context().notices(), &FailureNotices::reported);
        // Taken before the runs, to compare with the active window afterwards: the bar has to be
        // the same window and still hold the focus.
        QWidget* window = loaded(surfaceBar()).widget();
        entry.run(*this);
        entry.run(*this);
        QApplication::processEvents();
        // Fatal, because front() below needs a list that is not empty. It leaves only this
        // function; the test goes on with the remaining effects and the recovery.
        ASSERT_EQ(reported.count(), 1);
        const QStringList kinds = context().notices().openKinds();
        ASSERT_EQ(kinds.size(), 1);
        EXPECT_TRUE(context().notices().messageOf(kinds.front()).contains(component))
            << context().notices().messageOf(kinds.front()).toStdString();
        const QList<QWidget*> notices = visibleNotices();
        ASSERT_EQ(notices.size(), 1);
        // The notice must be visible without being modal, and the bar must keep both the
        // activation and the focused widget. A person who works by keys or scanning could not go
        // on otherwise.
        EXPECT_FALSE(notices.front()->isModal());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(QApplication::activeWindow(), window) << "the notice takes no focus";
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->window(), window);
    }

    // The host mends the component and shows the bar again, as it would create its object anew
    // when it had none or the component let go of its bar; the person's click speaks.
    void expectTheBarSpeaksAgain(const EntryPoint& entry, const QString& component)
    {
        // The component is mended before the notices are dismissed and events are handled, so
        // nothing that happens from here on can fail for the old reason.
        fault(component, HostFault::None);
        for (const QString& kind : context().notices().openKinds()) {
            context().notices().dismiss(kind);
        }
        settle();
        if (entry.surface == EntryPoint::Surface::UseMode) {
            // False only when the creation itself was the call that failed; then the object is
            // created now.
            if (!m_started) {
                startActivate();
            }
            // "Visible" shows a hidden bar and also loads one that was closed, so one command
            // brings the bar back from the states the use-mode entries leave it in.
            configure(QStringLiteral("Visible"));
            // Cleared after the bar is back, so that the comparison below sees the calls of the
            // click alone.
            log.calls.clear();
            clickButton(kUseModeBar, 4);
            EXPECT_EQ(log.calls, Calls{testing::communicate(buttonText(4))});
        } else {
            // A command can only be sent to an object that exists, so this is skipped after a
            // failed creation.
            if (m_started) {
                sendCommand(QStringLiteral("Visible"));
            }
            // The object is made anew when there was none or when "Visible" did not bring its bar
            // back. The first test short-circuits, so bar() is not asked for when nothing was
            // started. destroyScannable() then runs without an object having been started.
            if (!m_started || !bar(barName())->isVisible()) {
                destroyScannable();
                startScannable(*entry.scanning);
            }
            // The bar may be new or may have been shown again since the last hold, so its timer is
            // stopped once more before the log is cleared.
            holdTheStartOfScanning();
            log.calls.clear();
            clickOn(barName(), QStringLiteral("itButton4"));
            // On a scanning bar a click makes two calls, in this order: the virtual keyboard hears
            // of the press, then the text is spoken. The use-mode bar only speaks.
            EXPECT_EQ(hostCalls(), (Calls{notice(QStringLiteral("VKPressed")),
                                          testing::communicate(buttonText(4))}));
        }
        EXPECT_EQ(context().notices().openKinds(), QStringList{});
    }

    testing::ScriptedPrompts* m_prompts = nullptr;
    // True once a creation has returned without throwing.
    bool m_started = false;
};

// The order is fixed: open the bar, prepare the state, clear the log, make the fault, run the
// call, check what it did, then mend the component and click. A fault made any earlier would hit
// the preparation, and a log cleared any later would lose calls under test.
TEST_P(HostComponentFaults, theCallThatNeedsItFailsToItsStarterAndTheRestWorks)
{
    const auto& [componentCase, kind, entry] = GetParam();
    const QString& component = componentCase.component;
    open(entry);
    if (entry.prepare) {
        entry.prepare(*this);
    }
    log.calls.clear();
    fault(component, kind);

    // A broken component matters only to the entries that list it. With the sentence component
    // broken, ActivateResize needs only the ini component, so it must run without a throw or a
    // notice.
    const bool needed = !component.isEmpty() && entry.needs.contains(component);
    if (!needed) {
        QSignalSpy reported(&context().notices(), &FailureNotices::reported);
        EXPECT_NO_THROW(entry.run(*this));
        EXPECT_EQ(reported.count(), 0);
    } else if (entry.route == EntryPoint::Route::HostCall) {
        expectHostCallFails(entry, component);
    } else {
        expectEventFails(entry, component);
    }
    // The call may have loaded or shown the bar, whose timer would otherwise add a VKInit to the
    // log while the effects are checked.
    holdTheStartOfScanning();
    // A component that is broken but not needed is passed as an empty name, so the entry then has
    // to show its full effect.
    entry.expectDone(*this, needed ? component : QString());
    EXPECT_EQ(m_prompts->asked(), testing::PromptList{}) << "no box waits for the person";

    expectTheBarSpeaksAgain(entry, component);
}

// Builds the table from small helper lambdas: some make the action, others the check. They capture
// their values by copy, because the functions they return are stored in a static list and run long
// after this function has returned.
const std::vector<EntryPoint>& HostComponentFaults::entryPoints()
{
    using T = HostComponentFaults;
    using Surface = EntryPoint::Surface;
    using Route = EntryPoint::Route;
    const auto command = [](const char* text) {
        return [text](T& t) { t.configure(QString::fromUtf8(text)); };
    };
    const auto scanningCommand = [](const char* text) {
        return [text](T& t) { t.sendCommand(QString::fromUtf8(text)); };
    };
    // The bar is looked up when the key is pressed, not when the entry is built, so the same
    // helper serves both surfaces.
    const auto key = [](int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [code, modifiers](T& t) { t.pressKey(t.surfaceBar(), code, modifiers); };
    };
    const auto captions = [](int16_t layout) {
        return [layout](T& t, const QString&) {
            const QString bar = t.surfaceBar();
            // The list holds ten equal values, one per button, so a single caption with another
            // layout fails the check.
            EXPECT_EQ(t.captionLayouts(bar), QList<int16_t>(10, layout));
        };
    };
    // A window that replaces the bar, or the bar kept when the window cannot open.
    const auto opens = [](QStringList windows, const char* needing) {
        // windows is the complete list of visible windows after a success: Ctrl+C in use mode has
        // to show DialogHorC and SelectBarHor and nothing else.
        return [windows, needing](T& t, const QString& failing) {
            const QString bar = t.surfaceBar();
            // The literal is compared with the failing component's registered name, so it must
            // equal kIniComponent; otherwise a failure would be checked as if it were a success.
            if (failing == QLatin1String(needing)) {
                EXPECT_EQ(t.visibleWindows(), QStringList{bar}) << "the person keeps the bar";
            } else {
                EXPECT_EQ(t.visibleWindows(), windows);
                EXPECT_FALSE(t.isLoaded(bar));
            }
        };
    };
    // The window must be gone, not merely out of sight; hidden below expects the opposite, a bar
    // that stays loaded but is not visible.
    const auto unloads = [](T& t, const QString&) {
        const QString bar = t.surfaceBar();
        EXPECT_FALSE(t.isLoaded(bar));
    };
    const auto hidden = [](T& t, const QString&) {
        const QString bar = t.surfaceBar();
        EXPECT_TRUE(t.isLoaded(bar));
        EXPECT_EQ(t.visibleWindows(), QStringList{});
    };
    const auto shown = [](T& t, const QString&) {
        const QString bar = t.surfaceBar();
        EXPECT_EQ(t.visibleWindows(), QStringList{bar});
    };
    // The notification reaches the virtual keyboard unless that is what fails.
    const auto notifies = [](const char* method) {
        return [method](T& t, const QString& failing) {
            // When the virtual keyboard itself fails there is no notification to look for, so
            // nothing is checked here; the failure has been checked by its route already.
            if (failing != kVirtualKeyboardComponent) {
                EXPECT_FALSE(t.log.callsOf(QString::fromLatin1(method)).isEmpty()) << method;
            }
        };
    };
    // A press: the virtual keyboard hears of it and the text is spoken, each without the other.
    const auto presses = [](int k) {
        // The two checks are independent. With the sentence component broken, VKPressed must still
        // be in the log; with the virtual keyboard broken, the text must still be spoken.
        return [k](T& t, const QString& failing) {
            if (failing != kVirtualKeyboardComponent) {
                EXPECT_FALSE(t.log.callsOf(QStringLiteral("VKPressed")).isEmpty());
            }
            if (failing != kSentenceComponent) {
                // value(0) gives a default Call when nothing was spoken, so a missing call fails
                // the comparison instead of reading past the end of the list.
                EXPECT_EQ(t.log.callsOf(QStringLiteral("Communicate")).value(0),
                          testing::communicate(buttonText(k)));
            }
        };
    };
    const auto lit = [](QStringList frames, const char* focus) {
        // The light and the keyboard focus have to move together, so both the coloured frames and
        // the focused control are compared.
        return [frames, focus](T& t, const QString&) {
            EXPECT_EQ(t.framesColoured(t.barName(), testing::kFg), frames);
            EXPECT_EQ(t.focused(t.barName()), QLatin1String(focus));
        };
    };
    // Moves the scanning onto the bar's Next control, where F1 must lead to VKGoNext instead of a
    // press. The ScannerNextVK entry checks that cmdNext is what gets lit.
    const auto directedOnNext = [](T& t) {
        t.scannable().SetColor(testing::kBg, testing::kFg, testing::kDirected);
        t.scannable().NextVK(t.identifier());
    };
    const QStringList ini{kIniComponent};
    const QStringList sentence{kSentenceComponent};
    const QStringList keyboard{kVirtualKeyboardComponent};
    const QStringList pressing{kVirtualKeyboardComponent, kSentenceComponent};
    // Creating a scannable component uses both, so a fault in either one must make the creation
    // fail and leave no window.
    const QStringList creating{kIdentifierServiceClsid, kIniComponent};
    // The inner lambdas capture c by reference. As c is itself a reference, they refer to the case
    // passed in, which therefore has to outlive the static list; a temporary would not do.
    const auto scannableCreation = [&](const char* name, const ScanningCase& c) {
        EntryPoint entry{name,
                         Surface::Scanning,
                         Route::HostCall,
                         creating,
                         {},
                         [&c](T& t) { t.startScannable(c); },
                         [&c](T& t, const QString& failing) {
                             if (failing.isEmpty()) {
                                 EXPECT_EQ(t.visibleWindows(), QStringList{c.bar});
                                 // The exact list also proves that the identifier is asked for
                                 // once, and with the component's own name.
                                 EXPECT_EQ(t.log.callsOf(QStringLiteral("identifierFor")),
                                           (Calls{Call{"identifierFor", {c.component}}}));
                             } else {
                                 EXPECT_EQ(t.visibleWindows(), QStringList{});
                             }
                         }};
        // Set by assignment because these members follow expectDone in the struct and have
        // defaults the other entries keep.
        entry.creates = true;
        entry.scanning = &c;
        return entry;
    };
    // Takes the entry by value, so it changes its own copy and hands that back for the table.
    const auto onVertical = [](EntryPoint entry) {
        entry.scanning = &testing::kVerticalScanning;
        return entry;
    };

    EntryPoint activateCreation{"ActivateCreation",
                                Surface::UseMode,
                                Route::HostCall,
                                ini,
                                {},
                                [](T& t) { t.startActivate(); },
                                [](T& t, const QString& failing) {
                                    // A creation that fails must not leave a half-loaded bar on
                                    // the screen.
                                    EXPECT_EQ(t.visibleWindows(), failing.isEmpty()
                                                                      ? QStringList{kUseModeBar}
                                                                      : QStringList{});
                                }};
    activateCreation.creates = true;

    // Built on the first call and kept until the program ends, so that the returned reference
    // stays valid; both instantiations below read the same list.
    static const std::vector<EntryPoint> entries{
        // The host's calls on Activate.
        activateCreation,
        {"ActivateResize",
         Surface::UseMode,
         Route::HostCall,
         ini,
         {},
         command("Resize"),
         opens({QStringLiteral("DialogHorR")}, "IniEditor.clsIniEditor")},
        {"ActivateEndTellarium",
         Surface::UseMode,
         Route::HostCall,
         {},
         {},
         command("End Tellarium"),
         unloads},
        {"ActivateShowLabel",
         Surface::UseMode,
         Route::HostCall,
         {},
         command("Not Show Label"),
         command("Show Label"),
         captions(itButton::kPictureWithLabel)},
        {"ActivateNotShowLabel",
         Surface::UseMode,
         Route::HostCall,
         {},
         {},
         command("Not Show Label"),
         captions(itButton::kPictureOnly)},
        {"ActivateVisible",
         Surface::UseMode,
         Route::HostCall,
         {},
         command("Invisible"),
         command("Visible"),
         shown},
        {"ActivateVisibleReloadsTheBar", Surface::UseMode, Route::HostCall, ini,
         [](T& t) {
             // The bar is closed first, so "Visible" has to load it again and needs the ini
             // component for that. ActivateVisible above only shows a hidden bar and needs none.
             t.configure(QStringLiteral("End Tellarium"));
             settle();
         },
         command("Visible"),
         [](T& t, const QString& failing) {
             // Here the bar was already closed, so after a failure there is none to keep, unlike
             // in the entries that replace an open bar.
             EXPECT_EQ(t.visibleWindows(),
                       failing.isEmpty() ? QStringList{kUseModeBar} : QStringList{});
         }},
        {"ActivateInvisible",
         Surface::UseMode,
         Route::HostCall,
         {},
         {},
         command("Invisible"),
         hidden},
        // The publisher, which the host may create too.
        {"PublisherPublish",
         Surface::UseMode,
         Route::HostCall,
         sentence,
         {},
         [](T&) {
             const std::unique_ptr<ComponentObject> object =
                 createObject(QStringLiteral("Halvenrow.Publisher"));
             // The cast is to a reference, so an object of the wrong kind throws std::bad_cast,
             // which is not an Error and fails the test in either branch.
             dynamic_cast<Publisher&>(*object).Publish(QStringLiteral("Νερό"));
         },
         [](T& t, const QString& failing) {
             EXPECT_EQ(t.log.callsOf(QStringLiteral("Communicate")),
                       failing.isEmpty() ? Calls{testing::communicate(QStringLiteral("Νερό"))}
                                         : Calls{});
         }},
        // The person at the use-mode bar.
        {"UseModeClick",
         Surface::UseMode,
         Route::WindowEvent,
         sentence,
         {},
         [](T& t) { t.clickButton(kUseModeBar, 4); },
         [](T& t, const QString& failing) {
             // The whole log is compared: a click in use mode may make no other recorded call, not
             // even one to the virtual keyboard.
             EXPECT_EQ(t.log.calls,
                       failing.isEmpty() ? Calls{testing::communicate(buttonText(4))} : Calls{});
         }},
        {"UseModeCtrlShiftR",
         Surface::UseMode,
         Route::WindowEvent,
         ini,
         {},
         key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier),
         opens({QStringLiteral("DialogHorR")}, "IniEditor.clsIniEditor")},
        {"UseModeCtrlC",
         Surface::UseMode,
         Route::WindowEvent,
         ini,
         {},
         key(Qt::Key_C, Qt::ControlModifier),
         opens({QStringLiteral("DialogHorC"), QStringLiteral("SelectBarHor")},
               "IniEditor.clsIniEditor")},
        {"UseModeCtrlShiftL",
         Surface::UseMode,
         Route::WindowEvent,
         {},
         {},
         key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier),
         captions(itButton::kPictureOnly)},
        // The host's calls on a scannable component.
        scannableCreation("ScannableHorCreation", testing::kHorizontalScanning),
        scannableCreation("ScannableVerCreation", testing::kVerticalScanning),
        {"ScannableVisible", Surface::Scanning, Route::HostCall, keyboard,
         [](T& t) { t.scannable().HideVK(); }, scanningCommand("Visible"),
         [shown, notifies](T& t, const QString& failing) {
             // The bar must be visible with its frames in the background colour even when the call
             // throws: a deaf virtual keyboard may cost the notification, but not the command's
             // effect on the window.
             shown(t, failing);
             EXPECT_EQ(t.framesColoured(t.barName(), testing::kBg), testing::kAllFrames);
             notifies("VKInit")(t, failing);
         }},
        {"ScannableInvisible",
         Surface::Scanning,
         Route::HostCall,
         keyboard,
         {},
         scanningCommand("Invisible"),
         [hidden, notifies](T& t, const QString& failing) {
             // The bar has to be hidden even though the host gets an Error for the VKRemoveMe that
             // failed.
             hidden(t, failing);
             notifies("VKRemoveMe")(t, failing);
         }},
        {"ScannableResize",
         Surface::Scanning,
         Route::HostCall,
         ini,
         {},
         scanningCommand("Resize"),
         opens({QStringLiteral("DialogHorR")}, "IniEditor.clsIniEditor")},
        {"ScannableEndTellarium",
         Surface::Scanning,
         Route::HostCall,
         {},
         {},
         scanningCommand("End Tellarium"),
         unloads},
        {"ScannableShowLabel",
         Surface::Scanning,
         Route::HostCall,
         {},
         scanningCommand("Not Show Label"),
         scanningCommand("Show Label"),
         captions(itButton::kPictureWithLabel)},
        {"ScannableNotShowLabel",
         Surface::Scanning,
         Route::HostCall,
         {},
         {},
         scanningCommand("Not Show Label"),
         captions(itButton::kPictureOnly)},
        {"ScannerSetColor",
         Surface::Scanning,
         Route::HostCall,
         {},
         {},
         [](T& t) { t.scannable().SetColor(testing::kFg, testing::kBg, testing::kAutomatic); },
         [](T& t, const QString&) {
             // The action passes the two colours the other way round than open() did, so the
             // frames can show kFg only if the new background was really applied.
             EXPECT_EQ(t.framesColoured(t.barName(), testing::kFg), testing::kAllFrames);
         }},
        {"ScannerTimer",
         Surface::Scanning,
         Route::HostCall,
         {},
         {},
         [](T& t) { t.step(6, testing::kItem); },
         lit({QStringLiteral("Frame6")}, "itButton6")},
        {"ScannerNextVK",
         Surface::Scanning,
         Route::HostCall,
         {},
         [](T& t) { t.scannable().SetColor(testing::kBg, testing::kFg, testing::kDirected); },
         [](T& t) { t.scannable().NextVK(t.identifier()); },
         lit({QStringLiteral("frmNext")}, "cmdNext")},
        {"ScannerCloseVK",
         Surface::Scanning,
         Route::HostCall,
         {},
         {},
         [](T& t) { t.scannable().CloseVK(); },
         unloads},
        {"ScannerHideVK",
         Surface::Scanning,
         Route::HostCall,
         {},
         {},
         [](T& t) { t.scannable().HideVK(); },
         hidden},
        {"ScannableNavigate",
         Surface::Scanning,
         Route::HostCall,
         keyboard,
         {},
         [](T& t) {
             int16_t code = vk::F12;
             t.scannable().frmObj_Navigate(code);
         },
         notifies("VKShowScanner")},
        {"ScannablePressed",
         Surface::Scanning,
         Route::HostCall,
         keyboard,
         {},
         [](T& t) { t.scannable().frmObj_Pressed(); },
         notifies("VKPressed")},
        {"ScannableShowScanner",
         Surface::Scanning,
         Route::HostCall,
         keyboard,
         {},
         [](T& t) { t.scannable().frmObj_ShowScanner(); },
         notifies("VKShowScanner")},
        {"ScannableGoNextVK",
         Surface::Scanning,
         Route::HostCall,
         keyboard,
         {},
         [](T& t) { t.scannable().frmObj_GoNextVK(); },
         notifies("VKGoNext")},
        // The person at the scanning bar, its third button lit.
        {"ScanningF1",
         Surface::Scanning,
         Route::WindowEvent,
         pressing,
         {},
         key(Qt::Key_F1),
         [presses, lit](T& t, const QString& failing) {
             // F1 presses the lit button and must not move the light, whichever of the two
             // components fails.
             presses(3)(t, failing);
             lit({QStringLiteral("Frame3")}, "itButton3")(t, failing);
         }},
        {"ScanningClick",
         Surface::Scanning,
         Route::WindowEvent,
         pressing,
         {},
         [](T& t) { t.clickOn(t.barName(), QStringLiteral("itButton5")); },
         presses(5)},
        onVertical({"ScanningVerClick",
                    Surface::Scanning,
                    Route::WindowEvent,
                    pressing,
                    {},
                    [](T& t) { t.clickOn(t.barName(), QStringLiteral("itButton5")); },
                    presses(5)}),
        {"ScanningF12",
         Surface::Scanning,
         Route::WindowEvent,
         keyboard,
         {},
         key(Qt::Key_F12),
         notifies("VKShowScanner")},
        {"ScanningSpace",
         Surface::Scanning,
         Route::WindowEvent,
         {},
         {},
         key(Qt::Key_Space),
         [lit](T& t, const QString& failing) {
             // In the automatic mode set by open(), Space must neither reach the host nor move the
             // light.
             EXPECT_EQ(t.hostCalls(), Calls{});
             lit({QStringLiteral("Frame3")}, "itButton3")(t, failing);
         }},
        {"ScanningF1OnNext", Surface::Scanning, Route::WindowEvent, keyboard, directedOnNext,
         key(Qt::Key_F1), notifies("VKGoNext")},
        {"ScanningCtrlShiftR",
         Surface::Scanning,
         Route::WindowEvent,
         ini,
         {},
         key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier),
         opens({QStringLiteral("DialogHorR")}, "IniEditor.clsIniEditor")},
        {"ScanningCtrlC",
         Surface::Scanning,
         Route::WindowEvent,
         ini,
         {},
         key(Qt::Key_C, Qt::ControlModifier),
         opens({QStringLiteral("DialogHorC")}, "IniEditor.clsIniEditor")},
    };
    return entries;
}

std::string faultCaseName(const ::testing::TestParamInfo<FaultCase>& info)
{
    // Joins the three names with underscores, so a click on the use-mode bar gives a name that
    // begins with "Sentence_" and ends with "_UseModeClick". GoogleTest refuses duplicates, so two
    // entries must not share a name.
    const auto& [component, kind, entry] = info.param;
    return std::string(component.name) + "_" + testing::faultName(kind) + "_" + entry.name;
}

// The full product, including components an entry does not need: those combinations prove that a
// broken component disturbs nothing else.
INSTANTIATE_TEST_SUITE_P(
    EachComponent, HostComponentFaults,
    ::testing::Combine(::testing::ValuesIn(kComponents), ::testing::ValuesIn(testing::kHostFaults),
                       ::testing::ValuesIn(HostComponentFaults::entryPoints())),
    faultCaseName);

// Every entry point with every component as the host registered it: the checks above see the
// calls work at all.
INSTANTIATE_TEST_SUITE_P(
    WithoutFault, HostComponentFaults,
    ::testing::Combine(::testing::Values(kNoComponent), ::testing::Values(HostFault::None),
                       ::testing::ValuesIn(HostComponentFaults::entryPoints())),
    faultCaseName);

// The messages the host's call or the person's notice gets, by what went wrong.
struct MessageCase {
    HostFault fault;
    QString message;
};

void PrintTo(const MessageCase& c, std::ostream* out)
{
    *out << testing::faultName(c.fault);
}

// Calls a Publisher directly, without a bar, so the messages are seen exactly as the host would
// get them.
class HostComponentMessages : public testing::ModuleTest,
                              public ::testing::WithParamInterface<MessageCase> {
protected:
    // Registers working components first; setHostFault in the test then breaks the sentence
    // component alone.
    HostComponentMessages() { testing::registerRecordingHost(module().hostComponents(), log); }

    testing::HostLog log;
};

// The text depends on where it failed and what was thrown. An Error keeps its own message, a
// foreign exception has its text added after a colon, and an odd throw adds nothing. Failures of a
// method also name the method, here Communicate.
const MessageCase kMessages[] = {
    {HostFault::NotRegistered,
     QStringLiteral("The host component \"Interface.Sentence\" is not registered.")},
    {HostFault::FactoryGivesNothing,
     QStringLiteral("The host component \"Interface.Sentence\" could not be created.")},
    // The host's own Error is told as the host put it.
    {HostFault::FactoryThrowsError,
     QStringLiteral("Creation failed in the host's Interface.Sentence")},
    {HostFault::FactoryThrowsForeign,
     QStringLiteral("The host component \"Interface.Sentence\" could not be created: Creation "
                    "broke in the host")},
    {HostFault::FactoryThrowsOdd,
     QStringLiteral("The host component \"Interface.Sentence\" could not be created.")},
    {HostFault::MethodThrowsError,
     QStringLiteral("Communicate failed in the host's Interface.Sentence")},
    {HostFault::MethodThrowsForeign,
     QStringLiteral("The host component \"Interface.Sentence\" failed in Communicate: "
                    "Communicate broke in the host")},
    {HostFault::MethodThrowsOdd,
     QStringLiteral("The host component \"Interface.Sentence\" failed in Communicate.")},
};

INSTANTIATE_TEST_SUITE_P(HostComponents, HostComponentMessages, ::testing::ValuesIn(kMessages),
                         [](const auto& info) { return testing::faultName(info.param.fault); });

TEST_P(HostComponentMessages, whateverTheHostThrowsArrivesAsAnErrorThatSaysWhatFailed)
{
    testing::setHostFault(module().hostComponents(), log, kSentenceComponent, GetParam().fault);
    Publisher publisher;
    // Only Error is caught. Anything else leaves the test body, which GoogleTest reports as a
    // failure of this case.
    try {
        publisher.Publish(QStringLiteral("Νερό"));
        ADD_FAILURE() << "the call succeeded";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), GetParam().message);
    }
}

// A component registered under the name that implements something else.
class KeyboardOnly : public VKEventClass {
public:
    void VKInit(int16_t&, QString&, QString&) override {}
    void VKRemoveMe(QString&) override {}
    void VKPressed(QString&) override {}
    void VKShowScanner(QString&) override {}
    void VKGoNext(QString&) override {}
};

// TEST_F gives the fixture no parameter, so this test must not call GetParam().
TEST_F(HostComponentMessages, aComponentOfAnotherKindIsNamed)
{
    // Takes the place of the recording component. The factory succeeds, so the failure can only
    // come from the object not offering the interface that Publish needs.
    module().hostComponents().registerFactory(kSentenceComponent,
                                              [] { return std::make_unique<KeyboardOnly>(); });
    Publisher publisher;
    try {
        publisher.Publish(QStringLiteral("Νερό"));
        ADD_FAILURE() << "the call succeeded";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The host component \"Interface.Sentence\" "
                                                  "does not offer the expected interface."));
    }
}

// A window whose load throws what no code should: a window of a later build gone wrong.
class OddlyFailingWindow : public Window {
public:
    using Window::Window;

protected:
    QWidget* createWidget() override { return new QWidget(nullptr, Qt::Window); }
    // An int is not derived from std::exception, so only a catch (...) can stop it.
    void onLoad() override { throw 7; }
};

class OddFailures : public testing::UseModeTest {};

// Qt cannot carry an exception out of an event handler; the handler's edge takes whatever
// comes, and the bar stays.
TEST_F(OddFailures, somethingThatIsNoExceptionClassStopsOnlyTheEventThatRaisedIt)
{
    writeLabels(testing::numberedTexts(QStringLiteral("Ανάγκη")));
    writeSettings({QStringLiteral("[Config]"), QStringLiteral("ActiveForm=DialogHorA"),
                   QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")});
    // DialogHorR is the window Ctrl+Shift+R opens, so registering the failing one under that name
    // makes the key press run into the throw.
    context().windows.registerFactory(QStringLiteral("DialogHorR"), [] {
        return std::make_unique<OddlyFailingWindow>(QStringLiteral("DialogHorR"));
    });
    createActivate();
    // Pressed twice to show that the second failure adds no second notice and that the bar still
    // takes keys after the first.
    pressKey(kUseModeBar, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    pressKey(kUseModeBar, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    settle();

    EXPECT_EQ(context().notices().openKinds(), QStringList{QStringLiteral("key")});
    // The first line tells the person in Greek what was not done; the second carries the detail,
    // which can name only the kind of action because the thrown value has no text.
    EXPECT_EQ(context().notices().messageOf(QStringLiteral("key")),
              QStringLiteral("Η εντολή του πλήκτρου δεν εκτελέστηκε.\n"
                             "An unexpected failure stopped the action (key)."));
    EXPECT_EQ(visibleNotices().size(), 1);
    // The window that failed to load must not stay on the screen, and the bar must still be there
    // and active.
    EXPECT_EQ(visibleWindows(), QStringList{kUseModeBar});
    EXPECT_EQ(QApplication::activeWindow(), loaded(kUseModeBar).widget());
    clickButton(kUseModeBar, 2);
    // The log was not cleared before, so the exact comparison also shows that the two failed key
    // presses made no recorded call.
    EXPECT_EQ(log.calls, Calls{testing::communicate(buttonText(2))});
}

// What the component holds once every window is closed and every notice dismissed.
struct Holdings {
    qsizetype widgets = 0;
    qsizetype windowObjects = 0;
    // Compares both counts, which lets the storm test compare whole rounds at once.
    friend bool operator==(const Holdings&, const Holdings&) = default;
};

void PrintTo(const Holdings& h, std::ostream* out)
{
    *out << h.widgets << " widgets, " << h.windowObjects << " window objects";
}

class HostComponentStorm : public testing::ScanningTest {
protected:
    HostComponentStorm()
    {
        writeDialogSet(testing::numberedTexts(QStringLiteral("\\Glossaria\\picture")),
                       testing::numberedTexts(QStringLiteral("Ανάγκη")), {});
        writeSettings({QStringLiteral("[Config]"), QStringLiteral("ActiveForm=DialogHorA"),
                       QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")});
        writeHostDirectedScanning(QStringLiteral("0"));
        standInFor({QStringLiteral("SelectBarHor")});
        installHostPrompts(std::make_unique<testing::DecliningPrompts>());
    }

    // Ends the round and tells what the component still holds.
    Holdings endRound()
    {
        // The counts make sense only after the storm has ended its round; taken earlier they would
        // include windows and notices still in use.
        m_storm.endRound();
        return Holdings{QApplication::allWidgets().size(), context().windows.windows().size()};
    }

    // One storm serves all the rounds, so what an early round left behind would still show in the
    // later ones.
    testing::HostStorm m_storm{module(), log, 20261223};
};

TEST_F(HostComponentStorm, roundsOfRandomCallsWithFailingComponentsLeaveNothingBehind)
{
    constexpr int kRounds = 5;
    constexpr int kCallsPerRound = 2000;
    QList<Holdings> holdings;
    qsizetype mostNotices = 0;
    int failedCalls = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (int call = 0; call < kCallsPerRound; ++call) {
            // An Error is an expected outcome while components fail, so it is only counted; any
            // other exception is a failure, but the storm goes on.
            try {
                m_storm.randomCall();
            } catch (const Error&) {
                ++failedCalls; // the host's to see
            } catch (...) {
                ADD_FAILURE() << "something that is not an Error reached the host";
            }
            // Events are handled at calls 0, 50, 100 and so on up to 1950, which is 40 times a
            // round. The notices are counted right after, when pending ones have had the chance to
            // appear.
            if (call % 50 == 0) {
                QApplication::processEvents();
                mostNotices = std::max(mostNotices, visibleNotices().size());
            }
        }
        holdings.append(endRound());
    }
    // Without these two checks the test could pass although no component ever failed or no notice
    // was ever shown.
    EXPECT_GT(failedCalls, 0);
    EXPECT_GT(mostNotices, 0);
    EXPECT_LE(mostNotices, 4) << "at most one notice per kind: press, key, virtual keyboard, "
                                 "resize";
    EXPECT_EQ(holdings.front().widgets, 0) << "closed windows and dismissed notices are gone";
    // Each round has to end with the same holdings as the first. Window objects may remain, but
    // their number must not grow from round to round; a leak would show as a difference.
    EXPECT_EQ(holdings, QList<Holdings>(kRounds, holdings.front()));
    EXPECT_EQ(m_storm.clicksOnInactiveBars(), 0) << "every clicked bar became the active window";

    // The host starts again and the bar speaks.
    m_storm.activate();
    m_storm.scannable().SetColor(testing::kBg, testing::kFg, testing::kAutomatic);
    clickButton(kUseModeBar, 4);
    clickButton(testing::kHorizontalScanningBar, 6);
    // An exact comparison, so speech logged during the storm must be gone by now and each click
    // must speak once, in the order of the clicks.
    EXPECT_EQ(log.callsOf(QStringLiteral("Communicate")),
              (Calls{testing::communicate(buttonText(4)), testing::communicate(buttonText(6))}));
}

} // namespace
} // namespace halvenrow
