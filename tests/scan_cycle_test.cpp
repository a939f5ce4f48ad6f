#include "scanning/scan_cycle.h"

#include "fakes/recording_scan_surface.h"
#include "keys/key_codes.h"
#include "window/units.h"

#include <gtest/gtest.h>

namespace halvenrow::testing {
namespace {

const QString kId = QStringLiteral("{own-id}");
const QString kOtherId = QStringLiteral("{other-id}");
// The two colours differ from each other and from 0, the colour in use before the first SetColor,
// so framesColoured can tell lit, dark and never coloured frames apart.
constexpr int32_t kBg = rgbValue(0, 0, 128);
constexpr int32_t kFg = rgbValue(255, 255, 0);
// Scanning modes, passed as the third argument of SetColor. Mode 2 also appears below and is
// expected to act like kDirected.
constexpr int16_t kAutomatic = 0;
constexpr int16_t kDirected = 1;
// Step types, passed as the third argument of Timer. They decide whether its first argument is
// matched against a ScanId or a GroupId.
constexpr int16_t kItem = 0;
constexpr int16_t kGroup = 1;
constexpr int16_t kWholeBar = 2;

// The order matters: reset() expects the paint calls in this sequence, and framesColoured is
// compared with lists in the same order. An expected list of lit frames must therefore follow it
// too, as in frmNext before frmAll.
const QStringList kAllFrames{
    "Frame1", "Frame2", "Frame3",  "Frame4",  "Frame5", "Frame6", "Frame7",
    "Frame8", "Frame9", "Frame10", "frmNext", "frmIn",  "frmAll",
};
// The frames of group 1. frmNext is left out because it forms group 2 by itself.
const QStringList kPictureFrames{"Frame1", "Frame2", "Frame3", "Frame4", "Frame5",
                                 "Frame6", "Frame7", "Frame8", "Frame9", "Frame10"};
// The controls that a lit frame must not cover, including command1, which holds the focus when no
// button has it.
const QStringList kButtons{"command1",  "itButton1", "itButton2",  "itButton3",
                           "itButton4", "itButton5", "itButton6",  "itButton7",
                           "itButton8", "itButton9", "itButton10", "cmdNext"};

// Builds the log entry expected for a painted frame. The log keeps arguments as strings, so the
// colour is written as a decimal number.
Call paint(const QString& frame, int32_t colour)
{
    return Call{"paintFrame", {frame, QString::number(colour)}};
}

Call called(const QString& method, const QString& control)
{
    return Call{method, {control}};
}

// Every frame dark, then the focus on the holder, so that a press reaches no button.
Calls reset(int32_t colour = kBg)
{
    Calls calls;
    for (const QString& frame : kAllFrames) {
        calls.append(paint(frame, colour));
    }
    calls.append(called("focusControl", "command1"));
    return calls;
}

// Works on its own copy of the list, so constants such as kAllFrames stay intact. A name that is
// not in the list is ignored, and the order of the rest is kept, which the list comparisons need.
QStringList without(QStringList frames, const QStringList& removed)
{
    for (const QString& frame : removed) {
        frames.removeOne(frame);
    }
    return frames;
}

class ScanCycleTest : public ::testing::Test {
protected:
    // Both callbacks record into the surface's log, which lets a test see whether a request to the
    // host came before or after the painting.
    explicit ScanCycleTest(Orientation orientation = Orientation::Horizontal)
        : cycle(orientation, kId,
                {[this] { surface.record("showScanner"); }, [this] { surface.record("pressed"); }})
    {
        cycle.setSurface(&surface);
    }

    // The scanner's colours and mode, with the log cleared after them.
    void start(int16_t mode)
    {
        // SetColor itself logs the mode, two visibility changes and a reset. Clearing afterwards
        // leaves just the calls of the step under test, while the surface keeps its colours,
        // stacking and focus.
        cycle.SetColor(kBg, kFg, mode);
        surface.clearCalls();
    }

    void expectOnlyLit(const QStringList& frames)
    {
        // Checking both colours also catches a frame left in some third colour. It holds only
        // while the surface was last painted with kBg and kFg, so start() or an equal SetColor has
        // to come first.
        EXPECT_EQ(surface.framesColoured(kFg), frames);
        EXPECT_EQ(surface.framesColoured(kBg), without(kAllFrames, frames));
    }

    // With behind set, both bar frames must be in front of each listed frame; without it, both
    // must be behind. A mixed stacking fails either way, and an empty list checks nothing.
    void expectFramesBehindBarFrames(const QStringList& frames, bool behind)
    {
        for (const QString& frame : frames) {
            EXPECT_EQ(surface.isInFront("frmAll", frame), behind) << frame.toStdString();
            EXPECT_EQ(surface.isInFront("frmIn", frame), behind) << frame.toStdString();
        }
    }

    void expectFramesBehindEveryButton(const QStringList& frames)
    {
        for (const QString& frame : frames) {
            for (const QString& button : kButtons) {
                EXPECT_TRUE(surface.isInFront(button, frame))
                    << button.toStdString() << " / " << frame.toStdString();
            }
        }
    }

    // Declared before cycle so that it is destroyed after it: cycle is given the surface's address
    // and its callbacks use it.
    RecordingScanSurface surface;
    ScanCycle cycle;
};

TEST(ScanItems, followTheBarsOneRowOrOneColumn)
{
    for (Orientation orientation : {Orientation::Horizontal, Orientation::Vertical}) {
        const bool horizontal = orientation == Orientation::Horizontal;
        const auto items = scanItemsFor(orientation);
        for (int k = 1; k <= 11; ++k) {
            SCOPED_TRACE(::testing::Message() << (horizontal ? "horizontal " : "vertical ") << k);
            // ScanId counts from 1 while the list index counts from 0, so item 11, the next
            // button, sits at index 10.
            const ScanItem& item = items.at(k - 1);
            EXPECT_EQ(item.FrameName, k == 11 ? QString("frmNext") : QString("Frame%1").arg(k));
            EXPECT_EQ(item.ButtonName, k == 11 ? QString("cmdNext") : QString("itButton%1").arg(k));
            EXPECT_EQ(item.ScanId, k);
            // Group 2 holds the next button alone, so a group step can light it apart from the ten
            // picture frames.
            EXPECT_EQ(item.GroupId, k == 11 ? 2 : 1);
            EXPECT_EQ(item.Column, horizontal ? k : 1);
            EXPECT_EQ(item.Row, horizontal ? 1 : k);
            EXPECT_EQ(item.DirectedOnly, k == 11);
        }
        // No callbacks and no surface are supplied here; the grid size, the start position and the
        // zero colours must come from construction alone.
        const ScanCycle cycle(orientation, kId, {});
        EXPECT_EQ(cycle.ColumnCount, horizontal ? 11 : 1);
        EXPECT_EQ(cycle.RowCount, horizontal ? 1 : 11);
        EXPECT_EQ(cycle.CurColumn, 1);
        EXPECT_EQ(cycle.CurRow, 1);
        EXPECT_EQ(cycle.BgColor, 0);
        EXPECT_EQ(cycle.FgColor, 0);
        EXPECT_EQ(cycle.identifier(), kId);
    }
}

TEST_F(ScanCycleTest, resetsBeforeTheFirstSetColorPaintEveryFrameBlack)
{
    // Taken before any step, to show that a reset repaints and refocuses without restacking
    // anything.
    const QStringList creationStacking = surface.stacking();

    cycle.Timer(1, kOtherId, kItem);
    EXPECT_EQ(surface.framesColoured(0), kAllFrames);
    EXPECT_EQ(surface.calls(), reset(0));
    EXPECT_EQ(surface.stacking(), creationStacking);
}

TEST_F(ScanCycleTest, stepForAnotherComponentOnlyResets)
{
    // Also when nothing is lit.
    start(kDirected);
    const QStringList stacking = surface.stacking();
    cycle.Timer(1, kOtherId, kItem);
    EXPECT_EQ(surface.calls(), reset());
    expectOnlyLit({});

    // After an item step the lit item goes dark and gives the focus back; the stacking stays.
    cycle.Timer(4, kId, kItem);
    // Recorded while Frame4 is still raised, so the later comparison shows that the reset leaves
    // it raised although it is dark.
    const QStringList litStacking = surface.stacking();
    surface.clearCalls();
    cycle.Timer(4, kOtherId, kItem);
    EXPECT_EQ(surface.calls(), reset());
    expectOnlyLit({});
    EXPECT_EQ(surface.focused(), "command1");
    EXPECT_EQ(surface.stacking(), litStacking);
    // Guards the check above: had the item step not changed the stacking, an unchanged stacking
    // after the reset would prove nothing.
    EXPECT_NE(litStacking, stacking);
}

TEST_F(ScanCycleTest, itemStepLightsOneFrameAndFocusesItsButton)
{
    start(kAutomatic);
    cycle.Timer(3, kId, kItem);

    // The order of the four calls after the reset matters. The frame is raised before its button,
    // so the button ends up on top; the other way round the lit frame would cover it.
    Calls expected = reset();
    expected << called("bringFrameToFront", "Frame3") << paint("Frame3", kFg)
             << called("bringButtonToFront", "itButton3") << called("focusControl", "itButton3");
    EXPECT_EQ(surface.calls(), expected);
    expectOnlyLit({"Frame3"});
    EXPECT_EQ(surface.stacking().mid(0, 2), (QStringList{"itButton3", "Frame3"}));
    EXPECT_EQ(surface.focused(), "itButton3");
}

TEST_F(ScanCycleTest, itemStepMatchingNoEntryLeavesTheBarResetWithTheFocusOnTheHolder)
{
    // Items have the ids 1 to 11, so these are the values just below and just above the range, and
    // a negative one.
    for (int16_t id : {0, 12, -1}) {
        SCOPED_TRACE(id);
        start(kDirected);
        // Lights Frame5 and focuses its button first, so that the unmatched step has something to
        // undo.
        cycle.Timer(5, kId, kItem);
        surface.clearCalls();

        cycle.Timer(id, kId, kItem);
        Calls expected = reset();
        EXPECT_EQ(surface.calls(), expected);
        expectOnlyLit({});
        EXPECT_EQ(surface.focused(), "command1");
    }
}

TEST_F(ScanCycleTest, itemStepElevenLightsTheNextButton)
{
    // In automatic scanning cmdNext is hidden: its frame is painted and the focus stays.
    struct Row {
        int16_t mode;
        QString focused;
    };
    for (const Row& row : {Row{kDirected, "cmdNext"}, Row{kAutomatic, "command1"}}) {
        SCOPED_TRACE(row.mode);
        start(row.mode);
        cycle.Timer(11, kId, kItem);
        expectOnlyLit({"frmNext"});
        EXPECT_EQ(surface.focused(), row.focused);
        // The focus request for cmdNext goes out in both modes. In automatic mode the surface does
        // not move the focus to the hidden control, so it stays on command1, where the reset put
        // it.
        EXPECT_EQ(surface.calls().last(), called("focusControl", "cmdNext"));
    }
}

TEST_F(ScanCycleTest, groupStepLightsItsFramesAndKeepsTheFocusOnTheHolder)
{
    struct Row {
        int16_t id;
        QStringList lit;
    };
    // Group 3 matches no item, so just the reset remains and nothing is lit.
    const QList<Row> rows{{1, kPictureFrames}, {2, {"frmNext"}}, {3, {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        start(kDirected);
        // Leaves Frame7 lit and itButton7 focused, so the group step has to darken the one and
        // take the focus from the other.
        cycle.Timer(7, kId, kItem);

        cycle.Timer(row.id, kId, kGroup);
        expectOnlyLit(row.lit);
        EXPECT_EQ(surface.focused(), "command1");
        // Lit frames must be in front of frmAll and frmIn to be seen, yet behind the buttons. For
        // group 3 the list is empty and both checks pass without comparing anything.
        expectFramesBehindBarFrames(row.lit, false);
        expectFramesBehindEveryButton(row.lit);
    }
}

TEST_F(ScanCycleTest, wholeBarStepRingsTheBarWithTheFramesBehindIt)
{
    start(kDirected);
    cycle.Timer(2, kId, kItem);
    surface.clearCalls();

    cycle.Timer(0, kId, kWholeBar);
    // The eleven frames that get painted dark again and sent to the back one by one, after the
    // reset has already darkened them.
    const QStringList sentBack = without(kAllFrames, {"frmIn", "frmAll"});
    Calls expected = reset();
    for (const QString& frame : sentBack) {
        expected << paint(frame, kBg) << called("sendFrameToBack", frame);
    }
    // frmAll is lit last and is not moved; sending the other frames back is what uncovers it.
    expected << paint("frmAll", kFg);
    EXPECT_EQ(surface.calls(), expected);

    expectOnlyLit({"frmAll"});
    expectFramesBehindBarFrames(sentBack, true);
    // The dark frmIn covers the middle of the lit frmAll, so just the edge shows, as a ring round
    // the bar.
    EXPECT_TRUE(surface.isInFront("frmIn", "frmAll"));
    EXPECT_EQ(surface.focused(), "command1");
}

TEST_F(ScanCycleTest, groupStepAfterAWholeBarStepIsVisible)
{
    start(kDirected);
    cycle.Timer(0, kId, kWholeBar);
    // The whole bar step has put the ten frames behind frmAll and frmIn. The group step must raise
    // them again, or they would be lit but hidden.
    cycle.Timer(1, kId, kGroup);

    expectOnlyLit(kPictureFrames);
    expectFramesBehindBarFrames(kPictureFrames, false);
    expectFramesBehindEveryButton(kPictureFrames);
    // frmNext belongs to the other group, so it stays where the whole bar step sent it.
    expectFramesBehindBarFrames({"frmNext"}, true);
}

TEST_F(ScanCycleTest, otherStepTypesOnlyReset)
{
    start(kDirected);
    cycle.Timer(3, kId, kItem);
    surface.clearCalls();
    // Item 3 exists, so it is the step type 7 that keeps Frame3 from being lit again.
    cycle.Timer(3, kId, 7);
    Calls expected = reset();
    EXPECT_EQ(surface.calls(), expected);
    EXPECT_EQ(surface.focused(), "command1");
}

TEST_F(ScanCycleTest, setColorShowsTheNextButtonOnlyInDirectedScanning)
{
    struct Row {
        int16_t mode;
        bool nextShown;
    };
    for (const Row& row :
         {Row{kAutomatic, false}, Row{kDirected, true}, Row{2, true}, Row{kAutomatic, false}}) {
        SCOPED_TRACE(row.mode);
        surface.clearCalls();
        cycle.SetColor(kBg, kFg, row.mode);

        const QString shown = row.nextShown ? "true" : "false";
        // The mode and both visibility changes come before the reset, so the frames are repainted
        // once the new mode is in place.
        Calls expected{{"setDirectedScanning", {QString::number(row.mode)}},
                       {"setControlVisible", {"frmNext", shown}},
                       {"setControlVisible", {"cmdNext", shown}}};
        expected << reset();
        EXPECT_EQ(surface.calls(), expected);
        EXPECT_EQ(surface.directedScanning(), row.mode);
        EXPECT_EQ(surface.isControlVisible("frmNext"), row.nextShown);
        EXPECT_EQ(surface.isControlVisible("cmdNext"), row.nextShown);
        EXPECT_EQ(cycle.BgColor, kBg);
        EXPECT_EQ(cycle.FgColor, kFg);
        expectOnlyLit({});
    }
}

TEST_F(ScanCycleTest, nextVkLightsTheNextButtonInFrontOfTheBarFramesBesideWhatWasLit)
{
    struct Row {
        const char* before;
        int16_t id;
        int16_t nType;
        QStringList lit;
    };
    // The second row lists frmNext before frmAll because framesColoured follows the order of
    // kAllFrames, not the order of lighting.
    const QList<Row> rows{{"an item", 3, kItem, {"Frame3", "frmNext"}},
                          {"the whole bar", 0, kWholeBar, {"frmNext", "frmAll"}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.before);
        start(kDirected);
        cycle.Timer(row.id, kId, row.nType);
        // The stacking of everything except frmNext, kept to show that raising frmNext leaves the
        // order of the others alone.
        const QStringList others = without(surface.stacking(), {"frmNext"});
        surface.clearCalls();

        cycle.NextVK(kId);
        // No reset is expected here, unlike with Timer, which is why the frame lit before stays
        // lit.
        EXPECT_EQ(surface.calls(),
                  (Calls{called("focusControl", "cmdNext"),
                         called("bringFrameBeforeBarFrames", "frmNext"), paint("frmNext", kFg)}));
        expectOnlyLit(row.lit);
        EXPECT_EQ(surface.focused(), "cmdNext");
        // frmNext must land between the bar frames and the buttons: in front of frmAll and frmIn
        // so it shows even after a whole bar step, but not over cmdNext.
        expectFramesBehindBarFrames({"frmNext"}, false);
        expectFramesBehindEveryButton({"frmNext"});
        EXPECT_EQ(without(surface.stacking(), {"frmNext"}), others) << "nothing else moves";
        EXPECT_EQ(cycle.CurColumn, 11);
        EXPECT_EQ(cycle.CurRow, 1);
    }
}

TEST_F(ScanCycleTest, nextVkWhileTheNextButtonIsHiddenKeepsTheFocus)
{
    start(kAutomatic);
    cycle.Timer(3, kId, kItem);
    cycle.NextVK(kId);
    expectOnlyLit({"Frame3", "frmNext"});
    // NextVK does not reset, so the refused focus stays on itButton3 from the item step instead of
    // returning to command1.
    EXPECT_EQ(surface.focused(), "itButton3");
}

TEST_F(ScanCycleTest, nextVkForAnotherComponentResets)
{
    start(kDirected);
    cycle.Timer(3, kId, kItem);
    // Neither the start column 1 nor the next button's column 11, so an unwanted move in either
    // direction would show.
    cycle.CurColumn = 4;
    surface.clearCalls();

    cycle.NextVK(kOtherId);
    EXPECT_EQ(surface.calls(), reset());
    expectOnlyLit({});
    EXPECT_EQ(surface.focused(), "command1");
    EXPECT_EQ(cycle.CurColumn, 4);
    EXPECT_EQ(cycle.CurRow, 1);
}

class VerticalScanCycleTest : public ScanCycleTest {
protected:
    VerticalScanCycleTest()
        : ScanCycleTest(Orientation::Vertical)
    {
    }
};

TEST_F(VerticalScanCycleTest, nextVkMovesToTheLastRow)
{
    start(kDirected);
    cycle.NextVK(kId);
    EXPECT_EQ(cycle.CurColumn, 1);
    // In the vertical bar the next button is the eleventh row, so it is the row that jumps while
    // the column stays 1.
    EXPECT_EQ(cycle.CurRow, 11);
}

// A position and a key, with the position expected after Navigate. Both coordinates are one-based.
struct MoveCase {
    Orientation orientation;
    int16_t column;
    int16_t row;
    int16_t key;
    int16_t expectedColumn;
    int16_t expectedRow;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MoveCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const MoveCase& c, std::ostream* out)
{
    *out << (c.orientation == Orientation::Horizontal ? "horizontal" : "vertical") << " ("
         << c.column << "," << c.row << ") key " << c.key;
}

class DirectedMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(DirectedMove, movesWrapsAndLightsThePosition)
{
    const MoveCase& c = GetParam();
    RecordingScanSurface surface;
    // This fixture has no surface of its own, so the test builds one. The press callback is empty
    // because a move in directed mode is judged by what gets lit.
    ScanCycle cycle(c.orientation, kId, {[&] { surface.record("showScanner"); }, [] {}});
    cycle.setSurface(&surface);
    cycle.SetColor(kBg, kFg, kDirected);
    cycle.CurColumn = c.column;
    cycle.CurRow = c.row;

    cycle.Navigate(c.key);
    EXPECT_EQ(cycle.CurColumn, c.expectedColumn);
    EXPECT_EQ(cycle.CurRow, c.expectedRow);

    // The other coordinate is 1 in each expected position, so the one along the bar is also the
    // item's number.
    const int k = c.orientation == Orientation::Horizontal ? c.expectedColumn : c.expectedRow;
    const QString frame = k == 11 ? QString("frmNext") : QString("Frame%1").arg(k);
    const QString button = k == 11 ? QString("cmdNext") : QString("itButton%1").arg(k);
    EXPECT_EQ(surface.framesColoured(kFg), QStringList{frame});
    EXPECT_EQ(surface.stacking().mid(0, 2), (QStringList{button, frame}));
    EXPECT_EQ(surface.focused(), button);
}

constexpr auto kH = Orientation::Horizontal;
constexpr auto kV = Orientation::Vertical;

// F3 and F5 step forward and back along the horizontal bar, F4 and F2 along the vertical one,
// wrapping between 1 and 11: column 11 with F3 gives 1, column 1 with F5 gives 11. Keys of the
// other axis, F1 and F12 keep the position, but the test still expects it to be lit.
const MoveCase kMoves[] = {
    {kH, 11, 1, vk::F3, 1, 1}, {kH, 1, 1, vk::F5, 11, 1},  {kH, 5, 1, vk::F3, 6, 1},
    {kH, 5, 1, vk::F5, 4, 1},  {kH, 10, 1, vk::F3, 11, 1}, {kH, 4, 1, vk::F2, 4, 1},
    {kH, 4, 1, vk::F4, 4, 1},  {kH, 3, 1, vk::F1, 3, 1},   {kH, 3, 1, vk::F12, 3, 1},
    {kV, 1, 11, vk::F4, 1, 1}, {kV, 1, 1, vk::F2, 1, 11},  {kV, 1, 5, vk::F4, 1, 6},
    {kV, 1, 5, vk::F2, 1, 4},  {kV, 1, 10, vk::F4, 1, 11}, {kV, 1, 4, vk::F3, 1, 4},
    {kV, 1, 4, vk::F5, 1, 4},  {kV, 1, 3, vk::F1, 1, 3},   {kV, 1, 10, vk::F12, 1, 10},
};

INSTANTIATE_TEST_SUITE_P(ScanCycle, DirectedMove, ::testing::ValuesIn(kMoves));

TEST_F(ScanCycleTest, f12AsksForTheScannerThenLightsOrReportsAPress)
{
    // The scanner is asked for before anything is painted, and the item is then lit just as by an
    // item step for 6.
    Calls lightSixth{{"showScanner", {}}};
    lightSixth << reset() << called("bringFrameToFront", "Frame6") << paint("Frame6", kFg)
               << called("bringButtonToFront", "itButton6") << called("focusControl", "itButton6");
    struct Row {
        int16_t mode;
        Calls calls;
    };
    // Modes 1 and 2 light the current position, while automatic mode reports a press and paints
    // nothing.
    const QList<Row> rows{{kDirected, lightSixth},
                          {2, lightSixth},
                          {kAutomatic, {{"showScanner", {}}, {"pressed", {}}}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        start(row.mode);
        cycle.CurColumn = 6;
        cycle.Navigate(vk::F12);
        EXPECT_EQ(surface.calls(), row.calls);
        EXPECT_EQ(cycle.CurColumn, 6);
    }
}

TEST_F(ScanCycleTest, directionKeyInAutomaticScanningMovesAndReportsAPress)
{
    start(kAutomatic);
    cycle.Navigate(vk::F3);
    // A direction key does not ask for the scanner, and in automatic mode the new position is not
    // lit; the press is the only entry.
    EXPECT_EQ(surface.calls(), (Calls{{"pressed", {}}}));
    EXPECT_EQ(cycle.CurColumn, 2);
}

TEST_F(ScanCycleTest, positionOutsideTheGridOnlyResets)
{
    start(kDirected);
    cycle.Timer(3, kId, kItem);
    surface.clearCalls();
    // The horizontal bar has a single row, so no item lies at row 2. The position is not
    // corrected; the lookup fails after the reset.
    cycle.CurRow = 2;
    cycle.LightPosition();
    EXPECT_EQ(surface.calls(), reset());
    EXPECT_EQ(surface.focused(), "command1");
}

TEST_F(ScanCycleTest, withoutAWindowOnlyTheComponentsStateChanges)
{
    start(kDirected);
    // Detached after start(), so the surface keeps the directed mode and dark frames against which
    // the last checks compare.
    cycle.setSurface(nullptr);

    cycle.SetColor(rgbValue(1, 2, 3), rgbValue(4, 5, 6), kAutomatic);
    EXPECT_EQ(cycle.BgColor, rgbValue(1, 2, 3));
    EXPECT_EQ(cycle.FgColor, rgbValue(4, 5, 6));
    cycle.Timer(3, kId, kItem);
    cycle.Timer(1, kId, kGroup);
    cycle.Timer(0, kId, kWholeBar);
    cycle.Timer(3, kOtherId, kItem);
    cycle.PaintWhole(true);
    cycle.PaintWhole(false);
    cycle.ShowDirectedItems(true);
    cycle.LightPosition();
    cycle.NextVK(kOtherId);
    // Covers the callbacks as well, since they write to the same log: none of the calls above may
    // report a press or ask for the scanner.
    EXPECT_EQ(surface.calls(), Calls{});

    // The position moves without a surface: NextVK goes to column 11, F3 then wraps to 1, and F12
    // stays there. The mode set while detached is automatic, so both keys report a press.
    cycle.NextVK(kId);
    EXPECT_EQ(cycle.CurColumn, 11);
    cycle.Navigate(vk::F3);
    EXPECT_EQ(cycle.CurColumn, 1);
    cycle.Navigate(vk::F12);
    EXPECT_EQ(cycle.CurColumn, 1);
    // The host's requests still go out; a closed window has no directed highlight to light.
    EXPECT_EQ(surface.calls(), (Calls{{"pressed", {}}, {"showScanner", {}}, {"pressed", {}}}));
    // The later SetColor changed the component but never reached this surface, which still holds
    // the mode and colours from start().
    EXPECT_EQ(surface.directedScanning(), kDirected);
    expectOnlyLit({});
}

} // namespace
} // namespace halvenrow::testing
