/*
 * Rests a pointer on the buttons of a real use-mode bar and checks when dwell selection shows its
 * ring, presses the button or lets go. Most evidence comes in two forms: the signals of the
 * DwellSelection, and the Communicate calls that a pressed button leaves in the log. One fixture
 * sends synthetic mouse events to the bar's window; the one derived from it moves the real X
 * pointer and also measures times and keyboard focus. Because the dwell runs on real time, a press
 * is awaited with a generous limit, while its absence is shown by waiting well past the dwell
 * time.
 */
#include "dwell_ring.h"
#include "dwell_selection.h"

#include "controls/it_button.h"
#include "support/use_mode_fixture.h"
#include "window/window.h"

#include <halvenrow/publisher.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

namespace halvenrow::host {
namespace {

using halvenrow::testing::Call;
using halvenrow::testing::Calls;
using halvenrow::testing::kHorizontalBar;

// Only an upper limit: the waits poll and return as soon as their condition holds, so a large
// value slows down failing runs alone.
constexpr int kPatienceMs = 5000;

// Whether the spy has a signal, now or within a while: QSignalSpy::wait() waits for another one.
bool signalled(const QSignalSpy& spy)
{
    return QTest::qWaitFor([&spy] { return !spy.isEmpty(); }, kPatienceMs);
}

Call communicate(const QString& text)
{
    return Call{QStringLiteral("Communicate"), {text, kPublisherClsid}};
}

// The use-mode bar with ten labelled buttons, and dwell selection over it.
class DwellTest : public halvenrow::testing::UseModeTest {
protected:
    void SetUp() override
    {
        // Settings and labels are written before the bar is created, so that it comes up as the
        // horizontal one with the label texts that text() expects.
        writeSettings({QStringLiteral("[Config]"), QStringLiteral("ActiveForm=DialogHorA"),
                       QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")});
        writeLabels(halvenrow::testing::numberedTexts(QStringLiteral("Ανάγκη")));
        createActivate();
        ASSERT_EQ(visibleWindows(), QStringList{kHorizontalBar});
        bar = loaded(kHorizontalBar).widget();
        // The pointer helpers send their events through the bar's windowHandle(), which has to
        // exist and be on screen first. A failed ASSERT here makes GoogleTest skip the test's
        // body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));
    }

    QPoint centreOf(int k) const
    {
        const QWidget* target = button(kHorizontalBar, k);
        // The button is nested inside the bar, so its centre is translated to the bar's
        // coordinates, the ones the window's mouse events use.
        return target->mapTo(bar, target->rect().center());
    }
    // As the window system reports the pointer's moves and clicks: to the bar's window.
    void movePointer(QPoint inBar) const { QTest::mouseMove(bar->windowHandle(), inBar); }
    void clickPointer(QPoint inBar) const
    {
        QTest::mouseClick(bar->windowHandle(), Qt::LeftButton, Qt::NoModifier, inBar);
    }

    Calls communicated() const { return log.callsOf(QStringLiteral("Communicate")); }
    static QString text(int k) { return QStringLiteral("Ανάγκη %1").arg(k); }

    QWidget* bar = nullptr;
};

TEST_F(DwellTest, theBarsPictureButtonIsPressedByAClickThatTheBarHandles)
{
    DwellSelection dwell(100);
    QSignalSpy pressed(&dwell, &DwellSelection::pressed);
    movePointer(centreOf(4));
    ASSERT_TRUE(signalled(pressed));
    EXPECT_EQ(pressed.first().first().value<QWidget*>(), button(kHorizontalBar, 4));
    EXPECT_EQ(communicated(), Calls{communicate(text(4))});
    EXPECT_FALSE(dwell.ring().isVisible());
}

TEST_F(DwellTest, offAtZeroAndTurnedOffItLetsTheRingGoAndPressesNothing)
{
    DwellSelection dwell(0);
    QSignalSpy started(&dwell, &DwellSelection::started);
    movePointer(centreOf(2));
    movePointer(centreOf(2) + QPoint(1, 1));
    EXPECT_FALSE(dwell.ring().isVisible());

    dwell.setDwellTimeMs(400);
    movePointer(centreOf(3));
    ASSERT_TRUE(signalled(started));
    EXPECT_TRUE(dwell.ring().isVisible());
    dwell.setDwellTimeMs(0);
    EXPECT_FALSE(dwell.ring().isVisible());
    // Twice the 400 ms that was running when the dwell was turned off, so a timer left behind
    // would have fired by now.
    QTest::qWait(800);
    EXPECT_TRUE(communicated().isEmpty());
}

TEST_F(DwellTest, aChangeOfTimeStartsTheDwellInProgressAgainWithTheNewTime)
{
    // A minute is far beyond kPatienceMs, so a press seen in this test can only come from the new
    // time of 200 ms.
    DwellSelection dwell(60000);
    QSignalSpy started(&dwell, &DwellSelection::started);
    QSignalSpy pressed(&dwell, &DwellSelection::pressed);
    movePointer(centreOf(5));
    ASSERT_TRUE(signalled(started));
    dwell.setDwellTimeMs(200);
    ASSERT_TRUE(signalled(pressed));
    // One start for the pointer's arrival and one for the change of time.
    EXPECT_EQ(started.size(), 2);
    EXPECT_EQ(communicated(), Calls{communicate(text(5))});
}

TEST_F(DwellTest, thePersonsOwnClickIsThePressAndTheButtonMustBeLeftBeforeItDwellsAgain)
{
    DwellSelection dwell(300);
    QSignalSpy started(&dwell, &DwellSelection::started);
    QSignalSpy pressed(&dwell, &DwellSelection::pressed);
    movePointer(centreOf(6));
    ASSERT_TRUE(signalled(started));
    clickPointer(centreOf(6));
    EXPECT_FALSE(dwell.ring().isVisible());
    movePointer(centreOf(6) + QPoint(0, 5));
    // Three dwell times on the same button, 5 px from the click. The person's click reached the
    // bar but is not reported through pressed(), so the spy stays empty while the log holds one
    // call.
    QTest::qWait(900);
    EXPECT_TRUE(pressed.isEmpty());
    EXPECT_EQ(communicated(), Calls{communicate(text(6))});

    // Button 7 is only passed over: the next move follows at once, long before its 300 ms are up.
    // Having left button 6 is what lets it dwell again.
    movePointer(centreOf(7));
    movePointer(centreOf(6));
    ASSERT_TRUE(signalled(pressed));
    EXPECT_EQ(communicated(), (Calls{communicate(text(6)), communicate(text(6))}));
}

TEST_F(DwellTest, nothingIsPressedBehindAModalQuestion)
{
    DwellSelection dwell(300);
    QSignalSpy started(&dwell, &DwellSelection::started);
    QSignalSpy pressed(&dwell, &DwellSelection::pressed);
    movePointer(centreOf(8));
    ASSERT_TRUE(signalled(started));
    {
        QMessageBox question(QMessageBox::Question, QStringLiteral("Question"),
                             QStringLiteral("Save?"), QMessageBox::Yes | QMessageBox::No);
        question.setWindowModality(Qt::ApplicationModal);
        // show() returns at once, where exec() would block the test in its own event loop. The
        // question opens while the dwell on button 8 is still running, so that dwell has to be
        // dropped.
        question.show();
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        // The move goes straight to the bar's window although the question is open, so the dwell
        // selection has to take account of the modal window itself.
        movePointer(centreOf(8) + QPoint(2, 0));
        QTest::qWait(900);
        EXPECT_TRUE(pressed.isEmpty());
        EXPECT_FALSE(dwell.ring().isVisible());
    }
    // Once the question is gone, resting there presses again.
    movePointer(centreOf(8));
    ASSERT_TRUE(signalled(pressed));
    EXPECT_EQ(communicated(), Calls{communicate(text(8))});
}

TEST_F(DwellTest, onlyThePictureButtonsDwellNotTheFrameAroundThem)
{
    DwellSelection dwell(200);
    QSignalSpy started(&dwell, &DwellSelection::started);
    const QWidget* frame = bar->findChild<QWidget*>(QStringLiteral("Frame1"));
    ASSERT_NE(frame, nullptr);
    // The frame's corner, outside its button.
    movePointer(frame->mapTo(bar, QPoint(1, 1)));
    movePointer(frame->mapTo(bar, QPoint(2, 1)));
    // More than twice the dwell time, so a dwell on the frame would have had time to press.
    QTest::qWait(500);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(communicated().isEmpty());
}

// The ring's shape: a band around the button's middle, inside the button.
TEST(DwellRingGeometry, isABandAroundTheMiddleThatLeavesTheMiddleAndTheEdgesOut)
{
    const QSize size(60, 110);
    const RingGeometry ring = ringGeometry(size);
    const QPoint middle(30, 55);
    EXPECT_FALSE(ring.region.contains(middle));
    // Half the path's height straight below the middle is a point on the path itself, which the
    // band has to cover.
    EXPECT_TRUE(ring.region.contains(middle + QPoint(0, int(ring.path.height() / 2))));
    EXPECT_TRUE(QRegion(QRect(QPoint(0, 0), size)).contains(ring.region.boundingRect()));
    EXPECT_FALSE(ring.region.contains(QPoint(0, 0)));
}

// With the real pointer of an X server with a window manager, moved through the server with
// xdotool. Run by tests/x11/run-under-xvfb.
class DwellX11 : public DwellTest {
protected:
    void SetUp() override
    {
        // A different platform skips the test, but a missing xdotool on X fails it, so an
        // incomplete setup does not pass unnoticed.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs an X server with a window manager (tests/x11/run-under-xvfb)";
        }
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "xdotool (scripts/install-deps installs it)";
        DwellTest::SetUp();
        // A fatal failure in the base SetUp() returns from that function only. Without this check
        // the lines below could use a bar that is still null.
        if (HasFatalFailure()) {
            return;
        }
        bar->move(100, 100);
        // The move is a request that the window manager carries out later, so the position has to
        // be awaited before the pointer is placed relative to it.
        ASSERT_TRUE(QTest::qWaitFor([this] { return bar->pos() == QPoint(100, 100); }, 5000))
            << "the window manager did not place the bar";
        activate(bar);
        // Starting outside the bar makes the first move onto a button a true arrival.
        pointerTo(QPoint(20, 20)); // off the bar
    }

    static QString xdotool(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral("xdotool"), arguments);
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions only work in functions
        // that return void. Waiting for the process does not handle the window's events;
        // pointerTo() does that afterwards.
        EXPECT_TRUE(process.waitForFinished(5000)) << arguments.join(u' ').toStdString();
        EXPECT_EQ(process.exitCode(), 0) << arguments.join(u' ').toStdString();
        return QString::fromLatin1(process.readAllStandardOutput()).trimmed();
    }
    // Moves the real pointer and lets Qt hear of it.
    void pointerTo(QPoint global) const
    {
        xdotool({QStringLiteral("mousemove"), QString::number(global.x()),
                 QString::number(global.y())});
        // A timeout here is not a failure by itself: a pointer that did not arrive shows up in the
        // checks that follow. processEvents() then delivers the moves still in the queue.
        static_cast<void>(QTest::qWaitFor([global] { return QCursor::pos() == global; }, 1000));
        QApplication::processEvents();
    }
    QPoint onScreen(int k) const { return bar->mapToGlobal(centreOf(k)); }

    // The pointer's arrival, the ring's start and the press, on one clock.
    void watch(DwellSelection& dwell)
    {
        clock.start();
        // With dwell as the context object the connections end when it is destroyed. It is a local
        // of the test, so the fixture's members captured here outlive it.
        QObject::connect(&dwell, &DwellSelection::started, &dwell,
                         [this] { startedAtMs.append(clock.elapsed()); });
        QObject::connect(&dwell, &DwellSelection::pressed, &dwell,
                         [this] { pressedAtMs.append(clock.elapsed()); });
    }

    QElapsedTimer clock;
    // One entry for each start, so its size also tells how often a dwell began again.
    QList<qint64> startedAtMs;
    QList<qint64> pressedAtMs;
};

TEST_F(DwellX11, oneRestPressesOnceNeverBeforeTheDwellTimeAndTheRingNeverTakesTheFocus)
{
    constexpr int kDwellMs = 600;
    DwellSelection dwell(kDwellMs);
    watch(dwell);
    const QString focusBefore = xdotool({QStringLiteral("getwindowfocus")});
    // Taken before the pointer moves, so it is never later than the real arrival.
    const qint64 arrivedAtMs = clock.elapsed();
    pointerTo(onScreen(3));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !startedAtMs.isEmpty(); }, kPatienceMs));
    ASSERT_TRUE(dwell.ring().isVisible());
    EXPECT_EQ(dwell.ring().geometry(), QRect(button(kHorizontalBar, 3)->mapToGlobal(QPoint(0, 0)),
                                             button(kHorizontalBar, 3)->size()));
    // Onto the ring's band, within the radius: the pointer's moves go through the ring to the
    // bar, and the dwell goes on.
    const int onTheBand = int(ringGeometry(dwell.ring().size()).path.height() / 2);
    // If the band lay beyond the wander radius, the next move would start the dwell again and the
    // check for a single start would fail for the wrong reason.
    ASSERT_LE(onTheBand, DwellSelection::kWanderRadiusPx);
    pointerTo(onScreen(3) + QPoint(0, onTheBand));
    EXPECT_EQ(xdotool({QStringLiteral("getwindowfocus")}), focusBefore);
    EXPECT_NE(QGuiApplication::focusWindow(), dwell.ring().windowHandle());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !pressedAtMs.isEmpty(); }, kPatienceMs));

    EXPECT_EQ(startedAtMs.size(), 1);
    EXPECT_GE(pressedAtMs.first() - startedAtMs.first(), kDwellMs);
    EXPECT_GE(pressedAtMs.first() - arrivedAtMs, kDwellMs);
    EXPECT_EQ(communicated(), Calls{communicate(text(3))});
    EXPECT_EQ(xdotool({QStringLiteral("getwindowfocus")}), focusBefore);
    EXPECT_FALSE(dwell.ring().isVisible());

    // Resting on: no second press until the pointer has left the button.
    pointerTo(onScreen(3) + QPoint(-3, 8));
    QTest::qWait(2 * kDwellMs);
    EXPECT_EQ(pressedAtMs.size(), 1);
    pointerTo(QPoint(20, 20));
    // The second press must take a full dwell time from the return, with nothing carried over from
    // the rest before.
    const qint64 backAtMs = clock.elapsed();
    pointerTo(onScreen(3));
    ASSERT_TRUE(QTest::qWaitFor([this] { return pressedAtMs.size() == 2; }, kPatienceMs));
    EXPECT_GE(pressedAtMs.last() - backAtMs, kDwellMs);
    EXPECT_EQ(communicated(), (Calls{communicate(text(3)), communicate(text(3))}));
}

TEST_F(DwellX11, wanderingPastTheRadiusStartsAgainAndLeavingTheButtonCancels)
{
    constexpr int kDwellMs = 800;
    DwellSelection dwell(kDwellMs);
    watch(dwell);
    const int beyond = DwellSelection::kWanderRadiusPx + 5;
    // The point past the radius must still lie on the button; otherwise the test would show
    // leaving the button instead of wandering.
    ASSERT_GT(button(kHorizontalBar, 2)->height() / 2, beyond) << "the button is too small";

    pointerTo(onScreen(2));
    ASSERT_TRUE(QTest::qWaitFor([this] { return startedAtMs.size() == 1; }, kPatienceMs));
    // Two waits of 266 ms make about 533 of the 800 ms, so the dwell should still be running when
    // the pointer goes past the radius.
    QTest::qWait(kDwellMs / 3);
    pointerTo(onScreen(2) + QPoint(0, DwellSelection::kWanderRadiusPx - 5));
    QTest::qWait(kDwellMs / 3);
    EXPECT_EQ(startedAtMs.size(), 1) << "within the radius the dwell goes on";
    const qint64 wanderedAtMs = clock.elapsed();
    pointerTo(onScreen(2) + QPoint(0, beyond));
    ASSERT_TRUE(QTest::qWaitFor([this] { return startedAtMs.size() == 2; }, kPatienceMs));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !pressedAtMs.isEmpty(); }, kPatienceMs));
    EXPECT_GE(pressedAtMs.first() - wanderedAtMs, kDwellMs);
    EXPECT_GE(pressedAtMs.first() - startedAtMs.last(), kDwellMs);
    EXPECT_EQ(communicated(), Calls{communicate(text(2))});

    // Onto the next button, and off it to the desktop before the time is up.
    pointerTo(onScreen(5));
    ASSERT_TRUE(QTest::qWaitFor([this] { return startedAtMs.size() == 3; }, kPatienceMs));
    // The pointer leaves about 400 ms into the dwell. The full dwell time waited further down goes
    // past the moment when the press would have come.
    QTest::qWait(kDwellMs / 2);
    pointerTo(QPoint(20, 20));
    EXPECT_TRUE(QTest::qWaitFor([&dwell] { return !dwell.ring().isVisible(); }, 1000));
    QTest::qWait(kDwellMs);
    EXPECT_EQ(pressedAtMs.size(), 1);
    EXPECT_EQ(communicated(), Calls{communicate(text(2))});
}

} // namespace
} // namespace halvenrow::host
