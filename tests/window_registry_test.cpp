/*
 * Tests how windows are created by name, loaded, unloaded and placed, using a small probe window
 * with one button. The registry creates a window object at first request and keeps it, while its
 * widget comes with the first load and goes with an unload. Objects therefore keep their public
 * variables while their controls start afresh. The geometry tests compare exact twips with the
 * pixels on screen, for windows with and without a frame. The module tests check that only one
 * module exists at a time and that it takes its widgets with it.
 */
#include "construction/editor.h"
#include "support/module_fixture.h"
#include "support/window_rect.h"
#include "window/units.h"
#include "window/window.h"
#include "window/window_registry.h"

#include <halvenrow/error.h>

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <functional>
#include <ostream>
#include <tuple>
#include <utility>
#include <vector>

namespace halvenrow {
namespace {

constexpr float kDesignWidth = 4500;  // 300 pixels at 96 DPI
constexpr float kDesignHeight = 1500; // 100 pixels

// A small window of the kind every real window is: one button, a public variable and a public
// operation that touches a control.
class ProbeWindow : public Window {
public:
    // The flags are only stored here. They take effect in createWidget, which runs again for each
    // load, so each new widget gets the same frame.
    explicit ProbeWindow(QString name, Qt::WindowFlags flags = Qt::FramelessWindowHint)
        : Window(std::move(name))
        , m_flags(flags)
    {
    }

    // A public variable, read by other windows.
    QString Note;

    // The counters belong to the window object and not to its widget, so they add up over several
    // loads.
    int loads = 0;
    int unloads = 0;
    // Makes the next createWidget throw, once.
    bool failNextCreate = false;
    // Read in onLoad, so it has to be set before the window is loaded to have an effect.
    bool designAsClientSize = false;
    // Runs at the end of onLoad. Tests use it to unload the window or to throw while it is still
    // loading.
    std::function<void()> onLoadExtra;
    std::function<void()> onButtonClick;

    // A public operation: it works on a control, so it loads the window.
    void MyOpen() { control<QPushButton>(QStringLiteral("itButton1"))->setText("Opened"); }

    // Goes through control and so loads the window if needed. After an unload it gives the button
    // of a new widget, never the earlier one.
    QPushButton* button() { return control<QPushButton>(QStringLiteral("itButton1")); }

protected:
    QWidget* createWidget() override
    {
        if (failNextCreate) {
            // Cleared before the throw, because nothing after the throw runs and the following
            // attempt has to succeed.
            failNextCreate = false;
            throw Error(QStringLiteral("no widget"));
        }
        auto* widget = new QWidget(nullptr, m_flags);
        auto* button = new QPushButton(QStringLiteral("Design"), widget);
        // control finds the button by this object name; under any other name it would return null.
        button->setObjectName(QStringLiteral("itButton1"));
        // The handler is looked up at the click and not when connecting, so a test can set or
        // remove onButtonClick after the widget exists.
        connect(button, &QPushButton::clicked, this, [this] {
            if (onButtonClick) {
                onButtonClick();
            }
        });
        return widget;
    }

    void onLoad() override
    {
        // Counted first, so a load that throws or unloads its own window further down is counted
        // as well.
        ++loads;
        if (designAsClientSize) {
            setDesignClientSize(kDesignWidth, kDesignHeight);
        } else {
            // The outer size includes the frame and the client size does not. The two calls differ
            // only for a window that has a frame.
            setDesignOuterSize(kDesignWidth, kDesignHeight);
        }
        if (onLoadExtra) {
            onLoadExtra();
        }
    }

    void onUnload() override { ++unloads; }

private:
    Qt::WindowFlags m_flags;
};

class WindowTest : public testing::ModuleTest {
protected:
    // Registers a probe window under name and counts how often its factory runs.
    void registerProbe(const QString& name, Qt::WindowFlags flags = Qt::FramelessWindowHint)
    {
        // name and flags are captured by value because the factory runs later, at the first get,
        // when the arguments of registerProbe are gone.
        context().windows.registerFactory(name, [this, name, flags] {
            ++m_created[name];
            return std::make_unique<ProbeWindow>(name, flags);
        });
    }

    ProbeWindow* probe(const QString& name = QStringLiteral("DialogHorA"))
    {
        return &context().windows.get<ProbeWindow>(name);
    }

    // QHash::value gives 0 for a name that is absent, so a window never created counts as 0.
    int created(const QString& name) const { return m_created.value(name); }

    // Waits until the window is really on screen and then handles the events still queued, so that
    // positions and sizes reported by the window system have arrived before a test reads them.
    static void showAndExpose(Window& window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.widget()));
        QCoreApplication::processEvents();
    }

    // Deferred deletions run when control returns to the event loop.
    static bool deletedSoon(const QPointer<QObject>& object)
    {
        // The wait runs the event loop, which is what carries out a deferred deletion. It gives up
        // after two seconds and then returns false.
        return QTest::qWaitFor([&] { return object.isNull(); }, 2000);
    }

private:
    QHash<QString, int> m_created;
};

TEST_F(WindowTest, getGivesOneObjectPerNameCreatedAtFirstUse)
{
    registerProbe(QStringLiteral("DialogHorA"));
    registerProbe(QStringLiteral("DialogVerA"));
    WindowRegistry& windows = context().windows;

    // Asking with existing neither creates the object nor runs the factory, as the count below
    // confirms.
    EXPECT_EQ(windows.existing(QStringLiteral("DialogHorA")), nullptr);
    EXPECT_EQ(created(QStringLiteral("DialogHorA")), 0);

    Window* horizontal = &windows.get(QStringLiteral("DialogHorA"));
    EXPECT_EQ(horizontal->name(), QStringLiteral("DialogHorA"));
    EXPECT_EQ(&windows.get(QStringLiteral("DialogHorA")), horizontal);
    EXPECT_EQ(windows.existing(QStringLiteral("DialogHorA")), horizontal);
    EXPECT_EQ(&windows.get<ProbeWindow>(QStringLiteral("DialogHorA")), horizontal);

    Window* vertical = &windows.get(QStringLiteral("DialogVerA"));
    EXPECT_NE(vertical, horizontal);
    EXPECT_EQ(created(QStringLiteral("DialogHorA")), 1);
    EXPECT_EQ(created(QStringLiteral("DialogVerA")), 1);
    EXPECT_EQ(windows.windows(), (QList<Window*>{horizontal, vertical}));
    EXPECT_FALSE(horizontal->isLoaded()) << "creating the object does not load the window";
}

// The message of the Error that asking for the window throws; empty when it throws none.
template <class T = Window> QString failureOfGet(WindowRegistry& windows, const QString& name)
{
    // Only Error is caught; any other exception leaves the function and fails the test. The window
    // itself is dropped, since callers want just the text.
    try {
        windows.get<T>(name);
    } catch (const Error& error) {
        return error.message();
    }
    return {};
}

TEST_F(WindowTest, anUnknownNameFailsNamingTheWindow)
{
    registerProbe(QStringLiteral("DialogHorA"));
    WindowRegistry& windows = context().windows;

    EXPECT_EQ(failureOfGet(windows, QStringLiteral("NoSuchWindow")),
              QStringLiteral("There is no window \"NoSuchWindow\"."));
    // The name differs from the registered one only in case and is still unknown.
    EXPECT_EQ(failureOfGet(windows, QStringLiteral("dialoghora")),
              QStringLiteral("There is no window \"dialoghora\"."))
        << "names are exact";
    EXPECT_EQ(failureOfGet<ProbeWindow>(windows, QStringLiteral("NoSuchWindow")),
              QStringLiteral("There is no window \"NoSuchWindow\"."));
    // A failed request must leave no entry behind, or a later listing would contain a window that
    // does not exist.
    EXPECT_TRUE(windows.windows().isEmpty());
    EXPECT_EQ(windows.existing(QStringLiteral("NoSuchWindow")), nullptr)
        << "existing finds nothing without failing";
}

TEST_F(WindowTest, aFactoryThatGivesNothingFailsNamingTheWindow)
{
    WindowRegistry& windows = context().windows;
    // The factory runs but returns a null pointer. That is a different failure from an unknown
    // name and has its own message.
    windows.registerFactory(QStringLiteral("DialogHorS"), [] { return std::unique_ptr<Window>(); });

    EXPECT_EQ(failureOfGet(windows, QStringLiteral("DialogHorS")),
              QStringLiteral("The window \"DialogHorS\" could not be created."));
    EXPECT_TRUE(windows.windows().isEmpty());
    registerProbe(QStringLiteral("DialogHorA"));
    EXPECT_EQ(failureOfGet(windows, QStringLiteral("DialogHorA")), QString())
        << "the other windows are still there";
}

TEST_F(WindowTest, aWindowOfAnotherClassThanAskedFailsNamingTheWindow)
{
    registerProbe(QStringLiteral("DialogHorA"));
    WindowRegistry& windows = context().windows;

    // The object is created by this request although its class does not fit. The next request with
    // the right class gets that same object, so the list holds one.
    EXPECT_EQ(failureOfGet<Editor>(windows, QStringLiteral("DialogHorA")),
              QStringLiteral("The window \"DialogHorA\" is not of the kind asked for."));
    EXPECT_EQ(failureOfGet<ProbeWindow>(windows, QStringLiteral("DialogHorA")), QString());
    EXPECT_EQ(windows.windows().size(), 1) << "one object, whatever it was asked for as";
}

TEST_F(WindowTest, theObjectIsKeyedByItsRegisteredName)
{
    // A factory whose window calls itself differently still gives one object per name.
    int calls = 0;
    context().windows.registerFactory(QStringLiteral("DialogHorS"), [&calls] {
        ++calls;
        return std::make_unique<ProbeWindow>(QStringLiteral("Other"));
    });
    // The window calls itself Other. If the registry stored it under that name, the second get
    // would miss it and run the factory again, and calls would be 2.
    Window* first = &context().windows.get(QStringLiteral("DialogHorS"));
    EXPECT_EQ(&context().windows.get(QStringLiteral("DialogHorS")), first);
    EXPECT_EQ(calls, 1);
}

TEST_F(WindowTest, controlsAndPublicOperationsLoadTheWindow)
{
    registerProbe(QStringLiteral("DialogHorA"));
    ProbeWindow* window = probe();
    ASSERT_NE(window, nullptr);

    QPushButton* button = window->button();
    EXPECT_TRUE(window->isLoaded());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Design"));
    // A name that no control has gives null and does not throw.
    EXPECT_EQ(window->control<QPushButton>(QStringLiteral("itButton2")), nullptr);
    EXPECT_EQ(window->loads, 1);
    EXPECT_FALSE(window->isVisible()) << "loading does not show";
    EXPECT_EQ(window->widget()->objectName(), QStringLiteral("DialogHorA"));

    window->unload();
    EXPECT_FALSE(window->isLoaded());
    // MyOpen works on an unloaded window: its call to control loads it first, so the text is set
    // on the new button and loads goes to 2.
    window->MyOpen();
    EXPECT_TRUE(window->isLoaded());
    EXPECT_EQ(window->button()->text(), QStringLiteral("Opened"));
    EXPECT_EQ(window->loads, 2);
}

TEST_F(WindowTest, readingPublicVariablesDoesNotLoadAndTheyOutliveAnUnload)
{
    registerProbe(QStringLiteral("DialogHorA"));
    ProbeWindow* window = probe();
    window->Note = QStringLiteral("set before any load");
    EXPECT_EQ(window->Note, QStringLiteral("set before any load"));
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->isLoaded());

    window->show();
    window->Note = QStringLiteral("C:\\Dialog Sets\\Halven\\Νερό.txt");
    window->unload();
    EXPECT_FALSE(window->isLoaded());
    EXPECT_EQ(window->Note, QStringLiteral("C:\\Dialog Sets\\Halven\\Νερό.txt"));
    // Still 1: reading Note after the unload did not bring the window back.
    EXPECT_EQ(window->loads, 1);
}

TEST_F(WindowTest, unloadFromTheWindowsOwnClickHandlerIsSafe)
{
    registerProbe(QStringLiteral("DialogHorA"));
    ProbeWindow* window = probe();
    showAndExpose(*window);
    // Guarded pointers to the old controls. They become null on deletion, so the test can watch
    // them go without touching freed memory.
    QPointer<QObject> oldWidget = window->widget();
    QPointer<QPushButton> oldButton = window->button();
    oldButton->setText(QStringLiteral("Changed"));
    window->onButtonClick = [window] { window->unload(); };

    // The unload happens inside the button's own click handling. Qt still uses the button when the
    // handler returns, so the widget must be deleted later and not within unload.
    QTest::mouseClick(oldButton, Qt::LeftButton);

    EXPECT_FALSE(window->isLoaded());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->unloads, 1);
    EXPECT_TRUE(deletedSoon(oldWidget));
    // The button is a child of the widget and goes with it.
    EXPECT_TRUE(oldButton.isNull());

    // Removed so that the reloaded window has no handler that unloads it.
    window->onButtonClick = nullptr;
    ASSERT_NE(window->button(), nullptr);
    EXPECT_EQ(window->button()->text(), QStringLiteral("Design"));
}

TEST_F(WindowTest, reloadRightAfterAnUnloadInsideItsOwnHandlerGivesFreshControls)
{
    registerProbe(QStringLiteral("DialogHorA"));
    ProbeWindow* window = probe();
    showAndExpose(*window);
    QPointer<QObject> oldWidget = window->widget();
    QPointer<QPushButton> oldButton = window->button();
    oldButton->setText(QStringLiteral("Changed"));
    QString textAfterReload;
    // Unload and show follow each other within one click, so the old widget still waits for its
    // deletion while the new one exists. The lookup in button has to find the new one, whose text
    // is Design and not Changed.
    window->onButtonClick = [window, &textAfterReload] {
        window->unload();
        window->show();
        textAfterReload = window->button()->text();
    };

    QTest::mouseClick(oldButton, Qt::LeftButton);

    EXPECT_EQ(textAfterReload, QStringLiteral("Design"));
    EXPECT_TRUE(window->isLoaded());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->loads, 2);
    EXPECT_EQ(window->unloads, 1);
    EXPECT_TRUE(deletedSoon(oldWidget));
    // The late deletion of the old widget must not be mistaken for the end of the current one,
    // which would mark the window as unloaded.
    ASSERT_TRUE(window->isLoaded()) << "deleting the old controls leaves the new ones";
    EXPECT_NE(window->button(), nullptr);
    EXPECT_EQ(window->button()->text(), QStringLiteral("Design"));
}

TEST_F(WindowTest, unloadOfAnUnloadedWindowDoesNothing)
{
    registerProbe(QStringLiteral("DialogHorA"));
    ProbeWindow* window = probe();
    QSignalSpy unloaded(window, &Window::unloaded);

    window->unload();
    EXPECT_EQ(window->unloads, 0);
    EXPECT_FALSE(window->isLoaded()) << "unload never loads";

    window->load();
    window->unload();
    // The second unload in a row finds nothing loaded, so neither the handler nor the signal runs
    // again.
    window->unload();
    EXPECT_EQ(window->unloads, 1);
    EXPECT_EQ(unloaded.count(), 1);
}

TEST_F(WindowTest, loadedAndUnloadedSignalsFollowTheirHandlers)
{
    registerProbe(QStringLiteral("DialogHorA"));
    ProbeWindow* window = probe();
    std::vector<QString> events;
    QObject::connect(window, &Window::loaded, [&] {
        // Each entry holds the counter and the loaded state at the moment of the signal. "loaded 1
        // 1" shows that onLoad had already run, "unloaded 1 0" that onUnload had run and the
        // window no longer counts as loaded.
        events.push_back(QStringLiteral("loaded %1 %2").arg(window->loads).arg(window->isLoaded()));
    });
    QObject::connect(window, &Window::unloaded, [&] {
        events.push_back(
            QStringLiteral("unloaded %1 %2").arg(window->unloads).arg(window->isLoaded()));
    });

    window->load();
    // Loading a loaded window, showing it and hiding it add no entry; only the show after the
    // unload loads again.
    window->load();
    window->show();
    window->hide();
    window->unload();
    window->show();

    EXPECT_EQ(events, (std::vector<QString>{"loaded 1 1", "unloaded 1 0", "loaded 2 1"}));
}

TEST_F(WindowTest, aLoadHandlerThatUnloadsItsWindowLeavesItUnloaded)
{
    registerProbe(QStringLiteral("DialogHorA"));
    ProbeWindow* window = probe();
    QSignalSpy loaded(window, &Window::loaded);
    QSignalSpy unloaded(window, &Window::unloaded);
    // The window disappears in the middle of its own load, so show has to check the state again
    // after the handler and must neither show it nor report it loaded.
    window->onLoadExtra = [window] { window->unload(); };

    window->show();

    EXPECT_FALSE(window->isLoaded());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_EQ(loaded.count(), 0) << "a window that is not loaded never reports being loaded";
}

TEST_F(WindowTest, aWindowWhoseControlsCouldNotBeBuiltLoadsAtTheNextAttempt)
{
    registerProbe(QStringLiteral("DialogHorA"));
    ProbeWindow* window = probe();
    window->failNextCreate = true;

    EXPECT_THROW(window->load(), Error);
    EXPECT_FALSE(window->isLoaded());

    window->load();
    ASSERT_TRUE(window->isLoaded());
    EXPECT_NE(window->button(), nullptr);
    // The failed attempt threw in createWidget, before onLoad ran, so only the second one is
    // counted.
    EXPECT_EQ(window->loads, 1);
}

TEST_F(WindowTest, aWindowWhoseLoadHandlerFailedIsNotLoadedAndLoadsAfreshNextTime)
{
    registerProbe(QStringLiteral("DialogHorA"));
    ProbeWindow* window = probe();
    bool fail = true;
    window->onLoadExtra = [&fail] {
        // std::exchange returns the old value and stores false, so only the first load throws.
        if (std::exchange(fail, false)) {
            throw Error(QStringLiteral("the dialog set could not be read"));
        }
    };

    EXPECT_THROW(window->show(), Error);
    EXPECT_FALSE(window->isLoaded());

    window->show();
    ASSERT_TRUE(window->isLoaded());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->button()->text(), QStringLiteral("Design"));
    // Both loads reached onLoad, so both count, unlike a failure in createWidget. The widget of
    // the failed one was not kept: the second load built its own.
    EXPECT_EQ(window->loads, 2);
}

TEST(ModuleLifetime, controlsUnloadedInsideTheirHandlerGoWithTheModule)
{
    auto module = std::make_unique<Module>();
    moduleContext().windows.registerFactory(QStringLiteral("DialogHorA"), [] {
        return std::make_unique<ProbeWindow>(QStringLiteral("DialogHorA"));
    });
    auto* window = &moduleContext().windows.get<ProbeWindow>(QStringLiteral("DialogHorA"));
    window->show();
    QPointer<QPushButton> button = window->button();
    window->onButtonClick = [window] { window->unload(); };
    QTest::mouseClick(button, Qt::LeftButton);
    // The click has returned, but nothing has run the event loop since, so the old controls are
    // still waiting to be deleted.
    ASSERT_FALSE(button.isNull()) << "deleted only when control returns to the event loop";

    // Ends the module without giving the event loop a turn, so the pending controls have to be
    // deleted here. The window object belongs to the module's registry, and window must not be
    // used after this.
    module.reset();

    EXPECT_TRUE(button.isNull());
}

TEST(ModuleLifetime, oneModuleAtATime)
{
    EXPECT_THROW(moduleContext(), Error);
    {
        Module module;
        EXPECT_EQ(&hostComponents(), &module.hostComponents());
        EXPECT_EQ(&windowRegistry(), &moduleContext().windows);
        // The attempt throws and must leave the first module registered as the current one; the
        // next check compares the addresses.
        EXPECT_THROW(Module(), Error);
        EXPECT_EQ(&hostComponents(), &module.hostComponents())
            << "a refused second one changes nothing";
    }
    EXPECT_THROW(moduleContext(), Error);
    // Once the first module has ended, a new one can be created and becomes the current one.
    Module next;
    EXPECT_EQ(&hostComponents(), &next.hostComponents());
}

struct FrameCase {
    const char* name;
    Qt::WindowFlags flags;
};

void PrintTo(const FrameCase& frameCase, std::ostream* out)
{
    *out << frameCase.name;
}

// A window placed between pixels, shown in a frame of the case.
class ProbeGeometryTest : public WindowTest {
protected:
    ProbeWindow* shownProbe(const FrameCase& frame)
    {
        registerProbe(QStringLiteral("DialogHorA"), frame.flags);
        ProbeWindow* window = probe();
        // None of the four values is a whole number of pixels, so twips recomputed from pixels
        // would show: 976.5 is 65.1 pixels, and 65 pixels would give back 975.
        window->setLeft(976.5F);
        window->setTop(1234.25F);
        window->setWidth(4572.75F);
        window->setHeight(2222.25F);
        showAndExpose(*window);
        return window;
    }

    // The frame the window system puts around the client area.
    static QMargins frameOf(Window& window)
    {
        // The native window and its frame are known only once the widget has been shown, so call
        // this after showAndExpose. A borderless window has margins of 0.
        return window.widget()->windowHandle()->frameMargins();
    }
};

// Runs each geometry test for both entries of kFrames. The expected values include the frame's
// margins, so the same test holds with and without one.
class WindowGeometryTest : public ProbeGeometryTest,
                           public ::testing::WithParamInterface<FrameCase> {
protected:
    ProbeWindow* shownProbe() { return ProbeGeometryTest::shownProbe(GetParam()); }
};

TEST_P(WindowGeometryTest, twipsAreKeptExactlyWhileThePixelsAreRounded)
{
    ProbeWindow* window = shownProbe();

    EXPECT_EQ(window->Left(), 976.5F);
    EXPECT_EQ(window->Top(), 1234.25F);
    EXPECT_EQ(window->Width(), 4572.75F);
    EXPECT_EQ(window->Height(), 2222.25F);
    // 15 twips a pixel: 65.1, 82.28, 304.85 and 148.15 pixels.
    EXPECT_EQ(window->widget()->frameGeometry(), QRect(65, 82, 305, 148));
    const QMargins frame = frameOf(*window);
    // Width and Height of a window mean its outer size, so the frame is taken off to get the size
    // of the widget.
    EXPECT_EQ(window->widget()->size(),
              QSize(305 - frame.left() - frame.right(), 148 - frame.top() - frame.bottom()));
}

TEST_P(WindowGeometryTest, aMoveOrResizeByTheWindowSystemTakesNewTwips)
{
    ProbeWindow* window = shownProbe();
    const QMargins frame = frameOf(*window);

    window->widget()->move(100, 40);
    // The window system reports the move through events, so the test waits for it. 100 pixels are
    // 1500 twips, and 40 pixels are the 600 expected for Top.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Left() == 1500.0F; }, 2000)) << window->Left();
    EXPECT_EQ(window->Top(), 600.0F);
    EXPECT_EQ(window->Width(), 4572.75F) << "a move keeps the exact size";
    EXPECT_EQ(window->Height(), 2222.25F);

    // Only the width changes: the height keeps its exact twips.
    const int clientHeight = window->widget()->height();
    // Passes the present height again so that only the width changes. Height has to stay 2222.25
    // and not become 148 * 15 = 2220.
    window->widget()->resize(200, clientHeight);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->Width() == float(15 * (200 + frame.left() + frame.right())); }, 2000))
        << window->Width();
    EXPECT_EQ(window->Height(), 2222.25F);
    EXPECT_EQ(window->Left(), 1500.0F) << "a resize keeps the position";
    EXPECT_EQ(window->Top(), 600.0F);

    window->widget()->resize(200, 80);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->Height() == float(15 * (80 + frame.top() + frame.bottom())); }, 2000))
        << window->Height();
    EXPECT_EQ(window->Width(), float(15 * (200 + frame.left() + frame.right())));
}

TEST_P(WindowGeometryTest, aWindowPlacedByTheWindowSystemReportsWhereItIs)
{
    ProbeWindow* window = shownProbe();
    // Drops the position set by shownProbe. The next load sets only a size, so the window system
    // chooses the place and Left and Top have to be read from it.
    window->unload();

    // Loaded again without a position of its own: Left and Top are no longer those of the
    // earlier load.
    showAndExpose(*window);
    const QPoint position = window->widget()->frameGeometry().topLeft();
    EXPECT_NE(position, QPoint(65, 82));
    EXPECT_EQ(window->Left(), float(15 * position.x()));
    EXPECT_EQ(window->Top(), float(15 * position.y()));
}

TEST_P(WindowGeometryTest, theDesignedClientSizeIsTheSizeOfTheControlsArea)
{
    registerProbe(QStringLiteral("DialogHorA"), GetParam().flags);
    ProbeWindow* window = probe();
    // Set before the window is first loaded, because onLoad chooses the kind of design size.
    window->designAsClientSize = true;
    showAndExpose(*window);
    const QMargins frame = frameOf(*window);

    EXPECT_EQ(window->widget()->size(), QSize(300, 100));
    // The controls get their full 300 by 100 pixels and the frame is added outside, so the outer
    // size in twips is larger than the design by the margins.
    EXPECT_EQ(window->Width(), kDesignWidth + float(15 * (frame.left() + frame.right())));
    EXPECT_EQ(window->Height(), kDesignHeight + float(15 * (frame.top() + frame.bottom())));
}

TEST_P(WindowGeometryTest, aNegativeSizeIsAppliedAsNothingAndKept)
{
    ProbeWindow* window = shownProbe();

    // The pixels stop at 0, but the twips keep the value that was set, so a reader of Width gets
    // -150 and not 0.
    window->setWidth(-150.0F);
    window->setHeight(-1.5F);
    QCoreApplication::processEvents();

    EXPECT_EQ(window->widget()->size(), QSize(0, 0));
    EXPECT_EQ(window->Width(), -150.0F);
    EXPECT_EQ(window->Height(), -1.5F);
}

// The window's frame on the screen in twips, as the window system shows it.
testing::Rectangle shownRectangle(const QWidget* widget)
{
    // geometry() leaves the frame out, so the margins are added to get the outer rectangle that
    // Left, Top, Width and Height describe.
    const QRect frame = widget->geometry().marginsAdded(widget->windowHandle()->frameMargins());
    // The order is height, left, top, width. All four have the same type, so a swapped pair would
    // compile unnoticed.
    return {pixelsToTwipsY(frame.height()), pixelsToTwipsX(frame.x()), pixelsToTwipsY(frame.y()),
            pixelsToTwipsX(frame.width())};
}

struct StateCase {
    const char* name;
    Qt::WindowState state;
};

void PrintTo(const StateCase& c, std::ostream* out)
{
    *out << c.name;
}

// The window system puts the window in a state, or takes it out of it, and tells.
void putIn(QWidget* widget, Qt::WindowStates state)
{
    const QRect before = widget->geometry();
    widget->setWindowState(state);
    // Waits for the geometry to change, so the state asked for has to differ from the present one;
    // otherwise the wait runs out and the assertion fails.
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget->geometry() != before; }, 2000));
    QCoreApplication::processEvents();
}

// The parameter is a pair of frame and state. Two frames and two states make four runs of each
// test.
class WindowStateTest : public ProbeGeometryTest,
                        public ::testing::WithParamInterface<std::tuple<FrameCase, StateCase>> {};

// A state is the person's move like any other: the window keeps it, neither fighting it nor
// storing a rectangle that is not the one shown.
TEST_P(WindowStateTest, aStateTheWindowSystemPutsItInIsTakenAsShown)
{
    const auto& [frameCase, stateCase] = GetParam();
    const Qt::WindowState state = stateCase.state;
    ProbeWindow* window = shownProbe(frameCase);
    QWidget* widget = window->widget();
    // Read before the state changes, as the exact rectangle the window has to return to.
    const testing::Rectangle placed = testing::rectangleOf(*window);

    putIn(widget, state);
    EXPECT_EQ(widget->windowState(), state) << "the window left the state again";
    // While maximised or full screen the window reports the rectangle on screen and not the one it
    // was given.
    EXPECT_EQ(testing::rectangleOf(*window), shownRectangle(widget));
    const QRect screen = widget->screen()->geometry();
    EXPECT_TRUE(screen.contains(widget->geometry().marginsAdded(frameOf(*window))));

    putIn(widget, Qt::WindowNoState);
    EXPECT_EQ(widget->geometry().marginsAdded(frameOf(*window)), QRect(65, 82, 305, 148));
    // Converting the restored pixels would give 65 * 15 = 975 for Left. Getting 976.5 back means
    // that the exact twips were kept during the state and not recomputed.
    EXPECT_EQ(testing::rectangleOf(*window), placed) << "back where it was, to the twip";
}

// The first has no frame; the second is a tool window, which can get one from the window system.
// The names end up in test names, so they contain only letters.
const FrameCase kFrames[] = {{"borderless", Qt::FramelessWindowHint}, {"toolFrame", Qt::Tool}};

INSTANTIATE_TEST_SUITE_P(Frames, WindowGeometryTest, ::testing::ValuesIn(kFrames),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    FramesAndStates, WindowStateTest,
    ::testing::Combine(::testing::ValuesIn(kFrames),
                       ::testing::Values(StateCase{"maximised", Qt::WindowMaximized},
                                         StateCase{"fullScreen", Qt::WindowFullScreen})),
    [](const auto& info) {
        // Joins both names with an underscore, as in borderless_maximised, so each of the four
        // combinations has a name of its own.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

} // namespace
} // namespace halvenrow
