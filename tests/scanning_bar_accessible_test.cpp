/*
 * Checks what assistive technology sees of the scanning bar and what it can do there. The fixture
 * starts a component in a chosen mode, scanner steps light parts of the bar, and the tests read
 * names, order and states through Qt's accessible interfaces. A lit button has to show as
 * selected, while frames must not appear at all. The last suite presses controls through the same
 * interface and compares the logged window events and host calls, in order, with a table.
 */
#include "controls/frame_control.h"
#include "scanning/scanning_bar.h"
#include "support/scanning_fixture.h"
#include "window/window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>

#include <optional>
#include <tuple>
#include <vector>

namespace halvenrow {
namespace {

using testing::Call;
using testing::Calls;
using testing::communicate;
using testing::kAutomatic;
using testing::kBg;
using testing::kDirected;
using testing::kFg;
using testing::kGroup;
using testing::kHorizontalScanning;
using testing::kItem;
using testing::kVerticalScanning;
using testing::kWholeBar;
using testing::numberedTexts;
using testing::ScanningCase;

// numberedTexts puts a space before the number, which object names do not have, so \"itButton 8\"
// becomes \"itButton8\".
const QStringList kPictureButtons =
    numberedTexts(QStringLiteral("itButton")).replaceInStrings(QStringLiteral(" "), QString());
// Built from the constant above, as is the table of lit cases further down; within one file such
// constants are initialised in order, so kPictureButtons has to stay first.
const QStringList kScreenOrder = kPictureButtons + QStringList{"cmdNext", "command1"};

class ScanningBarAccessibleTest : public testing::ScanningTest {
protected:
    // The component of the orientation with ten labelled buttons, driven in the given mode
    // (without the scanner's colours when there is none).
    void start(const ScanningCase& c, std::optional<int16_t> mode)
    {
        writeSettings({QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")});
        writeLabels(numberedTexts(QStringLiteral("Ανάγκη")));
        // An empty mode compares unequal to kDirected, so the start without colours leaves the
        // host's setting alone as well.
        if (mode == kDirected) {
            writeHostDirectedScanning(QStringLiteral("1"));
        }
        // Recording begins before the component is created; it supplies the Pressed entries that
        // the press tests expect beside the host's calls.
        recordWindowEvents(c.bar);
        createScannable(c);
        if (mode) {
            scannable().SetColor(kBg, kFg, *mode);
        }
        log.calls.clear();
    }

    QAccessibleInterface* window() const
    {
        // Qt keeps one interface per object and returns it on each query, which is why the tests
        // can compare interfaces by pointer.
        return QAccessible::queryAccessibleInterface(bar(barName())->widget());
    }

    // The names of the window's accessible children whose state says so.
    QStringList childrenWhere(bool (*has)(const QAccessible::State&)) const
    {
        QStringList names;
        QAccessibleInterface* parent = window();
        for (int i = 0; i < parent->childCount(); ++i) {
            if (has(parent->child(i)->state())) {
                names << parent->child(i)->object()->objectName();
            }
        }
        return names;
    }

    QStringList selected() const
    {
        return childrenWhere([](const QAccessible::State& s) { return bool(s.selected); });
    }
};

class EachAccessibleScanningBar : public ScanningBarAccessibleTest,
                                  public ::testing::WithParamInterface<ScanningCase> {};

INSTANTIATE_TEST_SUITE_P(ScanningBarAccessible, EachAccessibleScanningBar,
                         ::testing::Values(kHorizontalScanning, kVerticalScanning),
                         [](const auto& info) { return info.param.bar.toStdString(); });

TEST_P(EachAccessibleScanningBar, listsItsButtonsInScreenOrderNamedForThePersonAndNoFrames)
{
    start(GetParam(), kDirected);
    // The steps restack the controls, which changes the order Qt keeps its children in.
    for (int16_t id : {6, 2, 11}) {
        step(id, kItem);
    }
    // Ends on a call for the whole bar, so the order is read after both single steps and a step
    // that touches everything.
    step(0, kWholeBar);

    QAccessibleInterface* parent = window();
    ASSERT_NE(parent, nullptr);
    QStringList controls;
    QStringList names;
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        ASSERT_NE(child, nullptr) << i;
        controls << child->object()->objectName();
        names << child->text(QAccessible::Name);
        EXPECT_EQ(child->role(), QAccessible::Button) << i;
        // Child and index have to agree in both directions, and each child must lead back to the
        // same parent.
        EXPECT_EQ(parent->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), parent) << i;
    }
    EXPECT_EQ(controls, kScreenOrder);
    EXPECT_EQ(names,
              numberedTexts(QStringLiteral("Ανάγκη")) +
                  (QStringList{QStringLiteral("Επόμενο"), QStringLiteral("Επιλογή ομάδας")}));
    EXPECT_EQ(parent->text(QAccessible::Name), GetParam().caption);
    // An index just outside either end gives null instead of a neighbouring control.
    EXPECT_EQ(parent->child(-1), nullptr);
    EXPECT_EQ(parent->child(parent->childCount()), nullptr);
    EXPECT_EQ(
        parent->indexOfChild(QAccessible::queryAccessibleInterface(frame(barName(), "Frame1"))),
        -1);
}

TEST_P(EachAccessibleScanningBar, aBarInItsDesignColoursShowsNothingLit)
{
    // Opened as the construction window returns to the bar, before any scanner paints it.
    context().windows.get(GetParam().bar).show();
    // No component is created here, so the case that barName() relies on is set by hand.
    m_case = GetParam();
    // The premise of the test: a frame already differs from the surrounding frmIn in the design
    // colours, so a difference between the two alone must not count as lit.
    ASSERT_NE(colourOf(barName(), "Frame1"), colourOf(barName(), "frmIn"));
    EXPECT_EQ(selected(), QStringList{});
}

// Scanner calls, and the buttons they leave lit.
struct Step {
    enum class Kind { Item, Group, WholeBar, NextVK, ForAnotherComponent };
    Kind kind;
    // Unused by WholeBar and NextVK, whose rows leave it out.
    int16_t id = 0;
};

struct LitCase {
    const char* name;
    // Empty means that SetColor is never called, which leaves the bar in the colours it was
    // created with.
    std::optional<int16_t> mode;
    std::vector<Step> steps;
    QStringList lit;
};

// Item 11 and group 2 both stand for cmdNext. It counts as lit only in directed scanning; in
// automatic scanning it is hidden, so neither item 11 nor the whole bar selects it. A step for
// another component clears what was lit, whereas NextVK adds cmdNext to the lit item.
const LitCase kLitCases[] = {
    {"NothingAfterTheColours", kAutomatic, {}, {}},
    {"AnItem", kAutomatic, {{Step::Kind::Item, 3}}, {"itButton3"}},
    {"TheNextButtonInDirectedScanning", kDirected, {{Step::Kind::Item, 11}}, {"cmdNext"}},
    {"TheHiddenNextButton", kAutomatic, {{Step::Kind::Item, 11}}, {}},
    {"TheGroupOfPictures",
     kAutomatic,
     {{Step::Kind::Item, 5}, {Step::Kind::Group, 1}},
     kPictureButtons},
    {"TheNextGroup", kDirected, {{Step::Kind::Group, 2}}, {"cmdNext"}},
    {"TheWholeBar", kAutomatic, {{Step::Kind::WholeBar}}, kPictureButtons},
    {"TheWholeBarWithItsNextButton",
     kDirected,
     {{Step::Kind::WholeBar}},
     kPictureButtons + QStringList{"cmdNext"}},
    {"TheNextButtonBesideTheLitItem",
     kDirected,
     {{Step::Kind::Item, 4}, {Step::Kind::NextVK}},
     {"itButton4", "cmdNext"}},
    {"AStepForAnotherComponent",
     kAutomatic,
     {{Step::Kind::Item, 4}, {Step::Kind::ForAnotherComponent, 4}},
     {}},
    // Before the scanner's colours the highlight is as black as the rest: nothing shows lit.
    {"AnItemBeforeAnyColours", std::nullopt, {{Step::Kind::Item, 3}}, {}},
};

class ScanningBarLit : public ScanningBarAccessibleTest,
                       public ::testing::WithParamInterface<std::tuple<ScanningCase, LitCase>> {};

INSTANTIATE_TEST_SUITE_P(ScanningBarAccessible, ScanningBarLit,
                         ::testing::Combine(::testing::Values(kHorizontalScanning,
                                                              kVerticalScanning),
                                            ::testing::ValuesIn(kLitCases)),
                         [](const auto& info) {
                             return std::get<0>(info.param).bar.toStdString() + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(ScanningBarLit, theButtonsThatShowLitAreSelected)
{
    const auto& [bar, c] = GetParam();
    start(bar, c.mode);
    for (const Step& each : c.steps) {
        switch (each.kind) {
        case Step::Kind::Item:
            step(each.id, kItem);
            break;
        case Step::Kind::Group:
            step(each.id, kGroup);
            break;
        case Step::Kind::WholeBar:
            step(0, kWholeBar);
            break;
        case Step::Kind::NextVK:
            scannable().NextVK(identifier());
            break;
        case Step::Kind::ForAnotherComponent:
            scannable().Timer(each.id, QStringLiteral("another"), kItem);
            break;
        }
    }
    EXPECT_EQ(selected(), c.lit);
    // Selectable does not depend on the highlight or the mode: all twelve controls keep the state,
    // even command1 and a hidden cmdNext.
    EXPECT_EQ(childrenWhere([](const QAccessible::State& s) { return bool(s.selectable); }),
              kScreenOrder);
}

// A press through the accessible interface, and what reaches the host: what a click does.
struct PressCase {
    const char* name;
    int16_t mode;
    // Lit before the press; 0 in the rows for command1, which belongs to no item.
    int16_t litItem;
    QString control;
    // Expected log entries in order. Names that begin with VK become notices with the identifier,
    // Communicate carries a text, and others are window events without arguments.
    QStringList events;
};

// The second row lights item 2 but presses itButton8 and still expects the text of 8: the pressed
// control decides, not the highlight. command1 counts as a press in automatic scanning only, and
// cmdNext is expected to log nothing.
const PressCase kPresses[] = {
    {"ALitPictureButton",
     kAutomatic,
     8,
     QStringLiteral("itButton8"),
     {"Pressed", "VKPressed", "Communicate"}},
    {"AnUnlitPictureButton",
     kAutomatic,
     2,
     QStringLiteral("itButton8"),
     {"Pressed", "VKPressed", "Communicate"}},
    {"TheFocusHolderInAutomaticScanning",
     kAutomatic,
     0,
     QStringLiteral("command1"),
     {"Pressed", "VKPressed"}},
    {"TheFocusHolderInDirectedScanning", kDirected, 0, QStringLiteral("command1"), {}},
    {"TheNextButton", kDirected, 11, QStringLiteral("cmdNext"), {}},
};

class ScanningBarAccessiblePress
    : public ScanningBarAccessibleTest,
      public ::testing::WithParamInterface<std::tuple<ScanningCase, PressCase>> {};

INSTANTIATE_TEST_SUITE_P(ScanningBarAccessible, ScanningBarAccessiblePress,
                         ::testing::Combine(::testing::Values(kHorizontalScanning,
                                                              kVerticalScanning),
                                            ::testing::ValuesIn(kPresses)),
                         [](const auto& info) {
                             return std::get<0>(info.param).bar.toStdString() + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(ScanningBarAccessiblePress, doesWhatAClickDoes)
{
    const auto& [bar, c] = GetParam();
    start(bar, c.mode);
    step(c.litItem, kItem);
    pressAccessibly(control(barName(), c.control));
    Calls expected;
    for (const QString& event : c.events) {
        // The text is fixed to number 8 because both rows that publish press itButton8; a row for
        // another picture button would need its own text here.
        expected << (event == QLatin1String("Communicate") ? communicate(QStringLiteral("Ανάγκη 8"))
                     : event.startsWith(QLatin1String("VK")) ? notice(event)
                                                             : Call{event, {}});
    }
    EXPECT_EQ(hostCalls(), expected);
}

} // namespace
} // namespace halvenrow
