#include "common/units.h"
#include "common/window.h"
#include "resize/resize_bar.h"
#include "shell/settings.h"
#include "support/resize_fixture.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace halvenrow {
namespace {

using testing::StoredRect;

const QString kWindow = QStringLiteral("DialogHorR");
const QString kSection = QStringLiteral("DialogHorSize");

// The resize window under a real window system, whose window manager frames the window after
// it was placed and reports its frame only then. Run by tests/x11/run-under-xvfb.
class ResizeBarX11 : public testing::ResizeTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs an X server with a window manager (tests/x11/run-under-xvfb)";
        }
        // No bar reopens: only the resize window's own rectangle is under test.
        writeHostSettings(QStringLiteral("2"), QStringLiteral("0"));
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

    // The window manager answers asynchronously: wait until the frame stays where it is across
    // several round trips to the server.
    static void settleWithWindowManager(QWidget* widget)
    {
        int quiet = 0;
        QRect last = widget->frameGeometry();
        for (int round = 0; round < 100 && quiet < 5; ++round) {
            QGuiApplication::sync();
            QTest::qWait(10);
            const QRect now = widget->frameGeometry();
            quiet = now == last ? quiet + 1 : 0;
            last = now;
        }
    }

    static StoredRect frameInTwips(const QWidget* widget)
    {
        const QRect frame = widget->frameGeometry();
        return {twipsText(pixelsToTwipsY(frame.height())), twipsText(pixelsToTwipsX(frame.x())),
                twipsText(pixelsToTwipsY(frame.y())), twipsText(pixelsToTwipsX(frame.width()))};
    }
};

TEST_F(ResizeBarX11, aStoredRectangleComesBackUnchangedAfterEveryRoundTrip)
{
    const StoredRect stored{QStringLiteral("3255"), QStringLiteral("1500"), QStringLiteral("1200"),
                            QStringLiteral("9645")};
    writeStoredRect(kSection, stored);
    for (int round = 1; round <= 3; ++round) {
        ResizeBar& window = openFramed();
        EXPECT_EQ(frameInTwips(window.widget()), stored)
            << "round " << round << ": the frame stands where it was stored";
        close(kWindow);
        ASSERT_FALSE(window.isLoaded());
        EXPECT_EQ(storedRect(kSection), stored) << "round " << round;
    }
}

TEST_F(ResizeBarX11, aFirstOpeningStoresTheFrameTheWindowSystemGaveIt)
{
    writeSettings({QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")});
    ResizeBar& window = openFramed();
    const QWidget* widget = window.widget();
    const QMargins margins = widget->windowHandle()->frameMargins();
    EXPECT_EQ(widget->size(), QSize(twipSizeToPixelsX(9585), twipSizeToPixelsY(3195)))
        << "the design size is the inner area, with the frame outside it";
    const StoredRect placed = frameInTwips(widget);
    EXPECT_EQ(placed.width, twipsText(9585 + pixelsToTwipsX(margins.left() + margins.right())));
    close(kWindow);
    EXPECT_EQ(storedRect(kSection), placed);

    for (int round = 1; round <= 2; ++round) {
        openFramed();
        EXPECT_EQ(frameInTwips(window.widget()), placed) << "round " << round;
        close(kWindow);
        EXPECT_EQ(storedRect(kSection), placed) << "round " << round;
    }
}

} // namespace
} // namespace halvenrow
