#include "resize/resize_bar.h"
#include "settings/settings.h"
#include "support/resize_fixture.h"
#include "window/units.h"
#include "window/window.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace halvenrow {
namespace {

using testing::StoredRect;

const QString kWindow = QStringLiteral("DialogHorR");
const QString kSection = QStringLiteral("DialogHorSize");
const QString kScanningBar = QStringLiteral("DialogHorS");

// The window as the X server has it, read with the X tools rather than through Qt: where the
// window is, and the frame the window manager declares around it.
struct ServerWindow {
    QRect client;
    QMargins frame;
    QRect outer() const { return client.marginsAdded(frame); }
};

StoredRect twipsOf(const QRect& pixels)
{
    return {twipsText(pixelsToTwipsY(pixels.height())), twipsText(pixelsToTwipsX(pixels.x())),
            twipsText(pixelsToTwipsY(pixels.y())), twipsText(pixelsToTwipsX(pixels.width()))};
}

std::string describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

// Runs one of the X tools and gives what it printed.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(5000);
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << " " << arguments.join(u' ').toStdString() << ": "
        << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

ServerWindow serverWindow(const QWidget* widget)
{
    const QString id = QString::number(widget->winId());
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const auto number = [&info](const char* label) {
        const QRegularExpressionMatch match =
            QRegularExpression(QLatin1String(label) + QStringLiteral(":\\s+(-?\\d+)")).match(info);
        EXPECT_TRUE(match.hasMatch()) << label;
        return match.captured(1).toInt();
    };
    ServerWindow window;
    window.client = QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"),
                          number("Width"), number("Height"));
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"; none for an unframed window.
    const QRegularExpressionMatch extents =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
            .match(run(QStringLiteral("xprop"),
                       {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}));
    if (extents.hasMatch()) {
        window.frame = QMargins(extents.captured(1).toInt(), extents.captured(3).toInt(),
                                extents.captured(2).toInt(), extents.captured(4).toInt());
    }
    return window;
}

// What the window manager is made to do, as a person or another program would ask it.
enum class Act {
    Maximise,
    Restore,
    DoubleClickTheTitleBar,
    MoveAndResize,
    Shade,
    Minimise,
    NewFrame,
};

struct WindowManagerCase {
    const char* name;
    std::vector<Act> acts;
};

void PrintTo(const WindowManagerCase& c, std::ostream* out)
{
    *out << c.name;
}

// The resize window under a real window system, whose window manager frames the window after
// it was placed and reports its frame only then. Run by tests/x11/run-under-xvfb.
class ResizeBarX11 : public testing::ResizeTest {
protected:
    void SetUp() override
    {
        // Only the X server and window manager of run-under-xvfb, which this test may drive and
        // reconfigure: never a person's desktop.
        if (QGuiApplication::platformName() != QLatin1String("xcb") ||
            qEnvironmentVariableIsEmpty("HALVENROW_OPENBOX_CONFIG")) {
            GTEST_SKIP() << "needs an X server with a window manager (tests/x11/run-under-xvfb)";
        }
        for (const char* tool : {"wmctrl", "xdotool", "xwininfo", "xprop", "openbox"}) {
            ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                << tool << " is missing (scripts/install-deps installs it)";
        }
        // No bar reopens: only the resize window's own rectangle is under test.
        writeHostSettings(QStringLiteral("2"), QStringLiteral("0"));
    }

    void TearDown() override
    {
        // The window manager serves every test of this run: it gets its own frames back.
        if (m_themeChanged) {
            QFile::remove(themeFile());
            run(QStringLiteral("openbox"), {QStringLiteral("--reconfigure")});
        }
    }

    // Opens the window and waits until the window manager framed it and answered every request
    // the window made since.
    ResizeBar& openFramed()
    {
        ResizeBar& window = open(kWindow);
        QWidget* widget = window.widget();
        EXPECT_TRUE(QTest::qWaitFor(
            [widget] { return !widget->windowHandle()->frameMargins().isNull(); }, 5000))
            << "the window manager did not frame the window";
        settleWithWindowManager(widget);
        return window;
    }

    // The frame as the window's widget and Qt's latest news of the frame give it.
    static QRect frameInQt(const QWidget* widget)
    {
        return widget->geometry().marginsAdded(widget->windowHandle()->frameMargins());
    }

    // The window manager answers asynchronously: wait until the frame stays where it is across
    // several round trips to the server, and Qt has heard of all of it.
    static void settleWithWindowManager(QWidget* widget)
    {
        int quiet = 0;
        QRect last = serverWindow(widget).outer();
        for (int round = 0; round < 100 && quiet < 5; ++round) {
            QGuiApplication::sync();
            QTest::qWait(10);
            const QRect now = serverWindow(widget).outer();
            quiet = now == last ? quiet + 1 : 0;
            last = now;
        }
        EXPECT_TRUE(QTest::qWaitFor(
            [widget] { return frameInQt(widget) == serverWindow(widget).outer(); }, 2000))
            << widget->objectName().toStdString() << ": Qt's frame " << describe(frameInQt(widget))
            << " stays apart from the server's " << describe(serverWindow(widget).outer());
    }

    void perform(Act act, QWidget* widget)
    {
        const QString id = QString::number(widget->winId());
        const auto wmctrl = [&id](const QStringList& arguments) {
            run(QStringLiteral("wmctrl"),
                QStringList{QStringLiteral("-i"), QStringLiteral("-r"), id} + arguments);
        };
        const QString bothWays = QStringLiteral("maximized_vert,maximized_horz");
        switch (act) {
        case Act::Maximise:
            wmctrl({QStringLiteral("-b"), QStringLiteral("add,") + bothWays});
            break;
        case Act::Restore:
            wmctrl({QStringLiteral("-b"), QStringLiteral("remove,") + bothWays});
            break;
        case Act::DoubleClickTheTitleBar: {
            // openbox maximises, or restores, a window whose title bar is double-clicked.
            const ServerWindow window = serverWindow(widget);
            const QPoint title(window.outer().center().x(),
                               window.outer().top() + window.frame.top() / 2);
            run(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QString::number(title.x()),
                 QString::number(title.y()), QStringLiteral("sleep"), QStringLiteral("0.1"),
                 QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                 QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
            break;
        }
        case Act::MoveAndResize:
            wmctrl({QStringLiteral("-e"), QStringLiteral("0,300,250,500,200")});
            break;
        case Act::Shade:
            wmctrl({QStringLiteral("-b"), QStringLiteral("add,shaded")});
            break;
        case Act::Minimise:
            // openbox draws an iconify button on the window, which asks for none.
            run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), id});
            break;
        case Act::NewFrame: {
            // Another of openbox's own themes, whose frame is thicker at the sides and thinner
            // above and below.
            QFile defaults(QStringLiteral("/etc/xdg/openbox/rc.xml"));
            ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
            QByteArray rc = defaults.readAll();
            ASSERT_TRUE(rc.contains("<name>Clearlooks</name>"));
            rc.replace("<name>Clearlooks</name>", "<name>Onyx</name>");
            ASSERT_TRUE(QDir().mkpath(QFileInfo(themeFile()).path()));
            QFile theme(themeFile());
            ASSERT_TRUE(theme.open(QIODevice::WriteOnly) && theme.write(rc) == rc.size());
            theme.close();
            m_themeChanged = true;
            const QMargins before = serverWindow(widget).frame;
            run(QStringLiteral("openbox"), {QStringLiteral("--reconfigure")});
            ASSERT_TRUE(QTest::qWaitFor([&] { return serverWindow(widget).frame != before; }, 5000))
                << "openbox kept its frame";
            break;
        }
        }
        settleWithWindowManager(widget);
    }

private:
    static QString themeFile()
    {
        return qEnvironmentVariable("HALVENROW_OPENBOX_CONFIG") + QStringLiteral("/rc.xml");
    }

    bool m_themeChanged = false;
};

TEST_F(ResizeBarX11, aStoredRectangleComesBackUnchangedAfterEveryRoundTrip)
{
    const StoredRect stored{QStringLiteral("3255"), QStringLiteral("1500"), QStringLiteral("1200"),
                            QStringLiteral("9645")};
    writeStoredRect(kSection, stored);
    for (int round = 1; round <= 3; ++round) {
        ResizeBar& window = openFramed();
        EXPECT_EQ(twipsOf(serverWindow(window.widget()).outer()), stored)
            << "round " << round << ": the frame stands where it was stored";
        close(kWindow);
        ASSERT_FALSE(window.isLoaded());
        EXPECT_EQ(storedRect(kSection), stored) << "round " << round;
    }
}

TEST_F(ResizeBarX11, aRectangleBetweenPixelsComesBackToTheTwip)
{
    const StoredRect stored{QStringLiteral("3262.5"), QStringLiteral("1507.25"),
                            QStringLiteral("1193.5"), QStringLiteral("9652.75")};
    writeStoredRect(kSection, stored);
    for (int round = 1; round <= 2; ++round) {
        ResizeBar& window = openFramed();
        EXPECT_EQ(serverWindow(window.widget()).outer(),
                  pixelRect({1507.25F, 1193.5F, 9652.75F, 3262.5F}))
            << "round " << round;
        close(kWindow);
        EXPECT_EQ(storedRect(kSection), stored) << "round " << round;
    }
}

TEST_F(ResizeBarX11, aFirstOpeningStoresTheFrameTheWindowSystemGaveIt)
{
    writeSettings({QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")});
    ResizeBar& window = openFramed();
    const QWidget* widget = window.widget();
    const ServerWindow shown = serverWindow(widget);
    EXPECT_EQ(shown.client.size(), QSize(twipSizeToPixelsX(9585), twipSizeToPixelsY(3195)))
        << "the design size is the inner area, with the frame outside it";
    const StoredRect placed = twipsOf(shown.outer());
    EXPECT_EQ(placed.width,
              twipsText(9585 + pixelsToTwipsX(shown.frame.left() + shown.frame.right())));
    close(kWindow);
    EXPECT_EQ(storedRect(kSection), placed);

    for (int round = 1; round <= 2; ++round) {
        openFramed();
        EXPECT_EQ(twipsOf(serverWindow(window.widget()).outer()), placed) << "round " << round;
        close(kWindow);
        EXPECT_EQ(storedRect(kSection), placed) << "round " << round;
    }
}

class ResizeBarX11WindowManager : public ResizeBarX11,
                                  public ::testing::WithParamInterface<WindowManagerCase> {};

const WindowManagerCase kWindowManagerCases[] = {
    {"maximised", {Act::Maximise}},
    {"maximisedAndRestored", {Act::Maximise, Act::Restore}},
    {"maximisedAndRestoredThreeTimes",
     {Act::Maximise, Act::Restore, Act::Maximise, Act::Restore, Act::Maximise, Act::Restore}},
    {"maximisedByADoubleClickOnTheTitleBar", {Act::DoubleClickTheTitleBar}},
    {"maximisedAndRestoredByDoubleClicks",
     {Act::DoubleClickTheTitleBar, Act::DoubleClickTheTitleBar}},
    {"movedAndResizedByTheWindowManager", {Act::MoveAndResize}},
    {"shaded", {Act::Shade}},
    {"minimised", {Act::Minimise}},
    {"givenANewFrame", {Act::NewFrame}},
    {"givenANewFrameThenMaximisedAndRestored", {Act::NewFrame, Act::Maximise, Act::Restore}},
};

INSTANTIATE_TEST_SUITE_P(ResizeBarX11, ResizeBarX11WindowManager,
                         ::testing::ValuesIn(kWindowManagerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever the window manager does is the person's move: the window never sets it back, stores
// what is on the screen when it closes, and the bar and the window open there again.
TEST_P(ResizeBarX11WindowManager, storesWhatIsOnTheScreenAndOpensThereAgain)
{
    // The scanning bar reopens at the close.
    writeHostSettings(QStringLiteral("1"), QStringLiteral("0"));
    writeStoredRect(kSection, {QStringLiteral("3570"), QStringLiteral("3000"),
                               QStringLiteral("6000"), QStringLiteral("9615")});
    ResizeBar& window = openFramed();
    for (const Act act : GetParam().acts) {
        perform(act, window.widget());
        ASSERT_FALSE(HasFatalFailure());
    }
    const QRect shown = serverWindow(window.widget()).outer();
    EXPECT_EQ(rectOf(window), twipsOf(shown)) << "the window holds the rectangle on the screen";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(screen.contains(shown)) << "the window manager keeps the window on the screen";

    close(kWindow);
    EXPECT_EQ(storedRect(kSection), twipsOf(shown));
    Window& bar = loaded(kScanningBar);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.widget()));
    settleWithWindowManager(bar.widget());
    EXPECT_EQ(serverWindow(bar.widget()).outer(), shown) << "the bar opens where the window was";
    bar.unload();
    settle();

    openFramed();
    EXPECT_EQ(serverWindow(window.widget()).outer(), shown) << "and so does the window";
    close(kWindow);
    EXPECT_EQ(storedRect(kSection), twipsOf(shown)) << "opened and closed, it stores the same";
}

} // namespace
} // namespace halvenrow
