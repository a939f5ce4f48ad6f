/*
 * Exercises the two construction windows, in which the ten buttons of a dialog set get new texts,
 * colours and, in the vertical window, pictures, and compares the saved files byte for byte. The
 * fixture writes a standard set, and its old texts, colours and pictures are the baseline from
 * which each expectation is built. Answers to the editor and colour prompts are queued before the
 * click that asks for them, and the record of what was asked is checked afterwards. Ending a
 * construction with Ctrl+C raises the save question, and on yes the labels are written before the
 * colours, while the set file changes only after a successful drop. Later tests make reads,
 * writes, drops or the host's own answers fail, and check what stays on disk and whether the
 * window stays open.
 */
#include "construction/construction_bar.h"
#include "editor_answer.h"

#include "bar/bar_layout.h"
#include "codec/cp1253.h"
#include "controls/it_button.h"
#include "fakes/failing_file_system.h"
#include "fakes/stand_in_picture_window.h"
#include "support/construction_fixture.h"
#include "window/failure_notices.h"
#include "window/units.h"

#include "host_prompts.h"
#include <halvenrow/error.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTest>

namespace halvenrow {
namespace {

using namespace halvenrow::testing;

const QString kPictureNotLoaded = QStringLiteral("The picture file can't be loaded.");
const QString kTitle = QStringLiteral("Korvane: Εργαλείο Κατασκευής Πινάκων");
const QString kSaveQuestion = QStringLiteral("Θέλετε να αποθηκεύσετε τις αλλαγές;");
// Only the first line of the message; the reason for the failure follows the line break.
const QString kSaveFailed = QStringLiteral("Η αποθήκευση δεν ολοκληρώθηκε.\n");

// An expected record, built to be compared with what prompts.asked() collected; it asks nothing
// itself.
Prompt saveQuestion()
{
    return Prompt::question(kSaveQuestion, kTitle);
}

// The editor, opened with the text of the button clicked.
Prompt editor(const QString& openedWith)
{
    return Prompt::editor(kEditorCaption, openedWith);
}

// File content as the component writes it: Windows-1253, every line ending with CR LF.
QByteArray crlf(const QStringList& lines)
{
    QByteArray content;
    for (const QString& line : lines) {
        // The ending follows every line, the last one too, so an empty text still takes up a line:
        // {"a", ""} gives "a", CR LF, CR LF. Files are matched to buttons by line number, which is
        // why empty lines count.
        content += cp1253::encode(line).bytes + "\r\n";
    }
    return content;
}

// Colours are stored as signed decimal numbers, one to a line, so a value with the top bit set is
// written with a minus sign.
QStringList colourLines(const QList<int32_t>& colours)
{
    QStringList lines;
    for (const int32_t colour : colours) {
        lines << QString::number(colour);
    }
    return lines;
}

// What the two construction windows differ in.
struct BarCase {
    // The first name is the construction window's own. The other window names are those it leads
    // to or draws on: the bar that comes back after editing, the scanning bar, the window for
    // Ctrl+Shift+R and the source of dropped pictures.
    QString bar;
    QString caption;
    // Both design sizes are in twips.
    float designWidth;
    float designHeight;
    Orientation orientation;
    QString useModeBar;
    QString scanningBar;
    QString resizeWindow;
    QString pictureWindow;
};

void PrintTo(const BarCase& c, std::ostream* out)
{
    *out << c.bar.toStdString();
}

// Values are assigned by position, and several neighbours are strings of the same type, so a
// change in the order of BarCase's fields would compile and mix up the windows.
const BarCase kHorizontal{QStringLiteral("DialogHorC"),
                          QStringLiteral("Korvane: Πινακάς Επίγουσας Ανάγκης"),
                          9120,
                          1815,
                          Orientation::Horizontal,
                          QStringLiteral("DialogHorA"),
                          QStringLiteral("DialogHorS"),
                          QStringLiteral("DialogHorR"),
                          QStringLiteral("SelectPicHor")};
const BarCase kVertical{QStringLiteral("DialogVerC"),
                        QStringLiteral("Korvane: Πίνακας Διαλόγου"),
                        2565,
                        8550,
                        Orientation::Vertical,
                        QStringLiteral("DialogVerA"),
                        QStringLiteral("DialogVerS"),
                        QStringLiteral("DialogVerR"),
                        QStringLiteral("SelectPicVer")};

class ConstructionBarTest : public ConstructionTest {
protected:
    // Runs before each test body, so every test starts from the same set, with labels switched on,
    // one loadable picture and one that is cut short. Tests that need other contents overwrite
    // these files before they open a window.
    ConstructionBarTest()
    {
        writeSettings({QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")});
        writeStandardSet();
        QDir(base()).mkpath(QStringLiteral("Glossaria"));
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(nativeFile(QStringLiteral("Glossaria/nero.png")), "PNG");
        writeFile(QStringLiteral("Glossaria/cut.png"), cutPicture());
    }

    // A PNG whose header is whole and whose pixels end half way.
    static QByteArray cutPicture()
    {
        QImage stripes(64, 64, QImage::Format_RGB32);
        stripes.fill(Qt::white);
        // Colours only every second column, leaving white between, so that the pixels compress
        // badly and take up most of the data. Cutting the bytes in half then falls among the
        // pixels and not in the header. The factors keep the channels in range: x reaches 62 and y
        // 63, giving at most 248 and 252.
        for (int y = 0; y < stripes.height(); ++y) {
            for (int x = 0; x < stripes.width(); x += 2) {
                stripes.setPixel(x, y, qRgb(x * 4, y * 4, 0));
            }
        }
        QByteArray whole;
        QBuffer buffer(&whole);
        buffer.open(QIODevice::WriteOnly);
        stripes.save(&buffer, "PNG");
        return whole.left(whole.size() / 2);
    }

    ConstructionBar& open(const BarCase& c) { return openConstruction(c.bar); }

    // A click on button k, the editor answered as given.
    void edit(const BarCase& c, int k, const EditorAnswer& answer)
    {
        // The answer has to be waiting before the click, because the click itself opens the
        // editor.
        prompts.answerNextEditor(answer);
        clickButton(c.bar, k);
    }

    // Sends the button event straight to the widget, after making its window the active one. A
    // colour answer must be queued beforehand, as for the editor.
    void rightClick(const BarCase& c, int k)
    {
        itButton* target = button(c.bar, k);
        activate(target->window());
        QTest::mouseClick(target, Qt::RightButton);
    }

    StandInPictureWindow& pictureWindow(const QString& name, const QString& relativePicture)
    {
        context().windows.registerFactory(
            name, [name] { return std::make_unique<StandInPictureWindow>(name); });
        auto& window = context().windows.get<StandInPictureWindow>(name);
        window.picPath = componentPath(relativePicture);
        window.savePath = relativePicture;
        return window;
    }

    // These read the disk at each call, so a copy taken before an action can be compared with a
    // later call.
    QByteArray labelFile() const { return readFile(kLabelFile); }
    QByteArray colourFile() const { return readFile(kColourFile); }
    QByteArray setFile() const { return readFile(kSetFile); }

    // The baseline must agree with what writeStandardSet puts on disk. Lists count from 0 and
    // buttons from 1, so button 4 has oldTexts[3] and oldColours[3], which is 1004.
    const QStringList oldTexts = numberedTexts(QStringLiteral("Ανάγκη"));
    const QList<int32_t> oldColours{1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010};
    const QStringList oldPictures = numberedTexts(QStringLiteral("\\Glossaria\\picture"));
};

class EachConstructionBar : public ConstructionBarTest,
                            public ::testing::WithParamInterface<BarCase> {};

// The window's name serves as the test suffix, so it must stay free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(ConstructionBar, EachConstructionBar,
                         ::testing::Values(kHorizontal, kVertical),
                         [](const auto& info) { return info.param.bar.toStdString(); });

TEST_P(EachConstructionBar, opensBorderlessWithItsCaptionAtTheDesignSizeLaidOutAsTheBar)
{
    const BarCase& c = GetParam();
    ConstructionBar& bar = open(c);
    QWidget* widget = bar.widget();
    EXPECT_EQ(widget->windowTitle(), c.caption);
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(bar.Width(), c.designWidth);
    EXPECT_EQ(bar.Height(), c.designHeight);
    EXPECT_EQ(bar.ButSum, 10);
    // The expected places come from the same layout function the bars use. The test therefore pins
    // that the window follows it at the design size, not particular coordinates.
    const BarGeometry layout = layoutBar(c.orientation, c.designWidth, c.designHeight, 10);
    for (int k = 1; k <= 10; ++k) {
        const itButton* b = button(c.bar, k);
        const TwipRect& expected = layout.buttons.at(static_cast<std::size_t>(k - 1));
        EXPECT_EQ((TwipRect{b->Left(), b->Top(), b->Width(), b->Height()}), expected) << k;
    }
}

TEST_P(EachConstructionBar, showsTheTextsAndColoursOfTheSetButNoPictures)
{
    const BarCase& c = GetParam();
    // Replaces the Label=Yes from the constructor, so that a window which obeyed the setting would
    // hide its labels.
    writeSettings({QStringLiteral("[Parametrs]"), QStringLiteral("Label=No")});
    // All ten lines name a picture that exists and loads, so an empty picture path cannot be put
    // down to a file that was not found.
    writeDialogSet(QStringList(10, QStringLiteral("\\Glossaria\\nero.png")), oldTexts,
                   colourLines(oldColours));
    ConstructionBar& bar = open(c);
    EXPECT_EQ(texts(c.bar), oldTexts);
    EXPECT_EQ(colours(c.bar), oldColours);
    EXPECT_EQ(captionLayouts(c.bar), QList<int16_t>(10, itButton::kPictureWithLabel))
        << "labels show whatever the setting says";
    for (int k = 1; k <= 10; ++k) {
        EXPECT_TRUE(button(c.bar, k)->picturePath().isEmpty()) << k;
    }
    EXPECT_EQ(bar.HalvenFile, componentPath(QStringLiteral("\\Dialog Sets\\Halven\\Urgent.set")));
    EXPECT_TRUE(prompts.asked().isEmpty());
}

TEST_P(EachConstructionBar, ctrlCOnTheScanningBarOpensItAlone)
{
    const BarCase& c = GetParam();
    // The scanning bar is shown directly, without going through the host's mode of use, and Ctrl+C
    // must then leave the construction window as the only visible one.
    context().windows.get(c.scanningBar).show();
    pressKey(c.scanningBar, Qt::Key_C, Qt::ControlModifier);
    settle();
    EXPECT_EQ(visibleWindows(), QStringList{c.bar});
    EXPECT_EQ(texts(c.bar), oldTexts);
    EXPECT_TRUE(prompts.asked().isEmpty());
}

TEST_P(EachConstructionBar, okWithAnEmptyTextEmptiesTheButtonAndItsSavedLine)
{
    const BarCase& c = GetParam();
    open(c);
    edit(c, 3, EditorAnswer::okWithText({}));
    EXPECT_TRUE(button(c.bar, 3)->Text().isEmpty());
    endConstruction(c.bar, SaveAnswer::Yes);

    QStringList expected = oldTexts;
    // The line is emptied, not removed: the third line becomes a bare CR LF and buttons 4 to 10
    // keep their lines.
    expected[2].clear();
    EXPECT_EQ(labelFile(), crlf(expected));
    EXPECT_EQ(colourFile(), crlf(colourLines(oldColours)));
    EXPECT_EQ(setFile(), crlf(oldPictures)) << "the set file is not written without drops";
    EXPECT_EQ(prompts.asked(), (PromptList{editor(oldTexts.at(2)), saveQuestion()}));
    EXPECT_FALSE(isLoaded(c.bar));
    EXPECT_EQ(visibleWindows(), QStringList{c.useModeBar});
    EXPECT_EQ(texts(c.useModeBar), expected);
}

TEST_P(EachConstructionBar, okSetsTheTypedTextAndCancelOrTheCloseBoxKeepTheText)
{
    const BarCase& c = GetParam();
    open(c);
    edit(c, 2, EditorAnswer::okWithText(QStringLiteral("Νερό")));
    // Cancel and Close both carry a typed text, so a handler that ignored how the editor ended
    // would put it on the button.
    edit(c, 5, EditorAnswer{EditorAnswer::Ending::Cancel, QStringLiteral("Ψωμί")});
    edit(c, 6, EditorAnswer{EditorAnswer::Ending::Close, QStringLiteral("Ψωμί")});
    QStringList expected = oldTexts;
    expected[1] = QStringLiteral("Νερό");
    EXPECT_EQ(texts(c.bar), expected);
    EXPECT_EQ(prompts.asked(),
              (PromptList{editor(oldTexts.at(1)), editor(oldTexts.at(4)), editor(oldTexts.at(5))}));
}

// Mending one letter needs no retyping: the editor opens with the button's text. OK on it as it
// is, or Cancel, leaves the button and its saved line as they were, byte for byte.
TEST_F(ConstructionBarTest, theEditorOpensWithTheButtonsTextAndOkOnItOrCancelChangesNothing)
{
    QByteArray labels;
    for (int k = 1; k <= 10; ++k) {
        // A no-break space and a byte the code page leaves undefined.
        labels += k == 3 ? QByteArray("\xCD\xE5\xF1\xFC\xA0\x98 k\r\n")
                         : cp1253::encode(QStringLiteral("Ανάγκη %1").arg(k)).bytes + "\r\n";
    }
    writeFile(kLabelFile, labels);
    open(kHorizontal);
    const QStringList before = texts(kHorizontal.bar);
    // Covers the ways of changing nothing: OK on the odd line, OK on an ordinary line, and Cancel
    // after typing.
    edit(kHorizontal, 3, EditorAnswer::okUnchanged());
    edit(kHorizontal, 4, EditorAnswer::okUnchanged());
    edit(kHorizontal, 5, EditorAnswer{EditorAnswer::Ending::Cancel, QStringLiteral("Ψωμί")});
    EXPECT_EQ(texts(kHorizontal.bar), before);
    EXPECT_EQ(prompts.asked(),
              (PromptList{editor(before.at(2)), editor(before.at(3)), editor(before.at(4))}));

    // Saving with Yes is the point here, for the file is really written and must still come out
    // the same, without a warning about characters that cannot be stored.
    endConstruction(kHorizontal.bar, SaveAnswer::Yes);
    EXPECT_EQ(labelFile(), labels);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'\n').toStdString();
}

// What is typed takes the place of the whole text the editor opened with.
TEST_P(EachConstructionBar, theEditorsTextReplacesTheButtonsText)
{
    const BarCase& c = GetParam();
    open(c);
    edit(c, 2, EditorAnswer::okWithText(QStringLiteral("Νερό")));
    EXPECT_EQ(button(c.bar, 2)->Text(), QStringLiteral("Νερό"));
    // The second round must open with the text from the first, although nothing has been saved in
    // between; the last check compares that.
    edit(c, 2, EditorAnswer::okWithText(QStringLiteral("Κρύο νερό")));
    EXPECT_EQ(button(c.bar, 2)->Text(), QStringLiteral("Κρύο νερό"));
    EXPECT_EQ(prompts.asked(),
              (PromptList{editor(oldTexts.at(1)), editor(QStringLiteral("Νερό"))}));
}

TEST_P(EachConstructionBar, anAccessiblePressEditsTheTextAsAClickDoes)
{
    const BarCase& c = GetParam();
    open(c);
    prompts.answerNextEditor(EditorAnswer::okWithText(QStringLiteral("Νερό")));
    // Presses through the accessibility interface instead of a mouse event, and must reach the
    // same editor prompt.
    pressAccessibly(button(c.bar, 4));
    QStringList expected = oldTexts;
    expected[3] = QStringLiteral("Νερό");
    EXPECT_EQ(texts(c.bar), expected);
    EXPECT_EQ(prompts.asked(), PromptList{editor(oldTexts.at(3))});
}

struct ColourCase {
    const char* name;
    // No value means that the colour dialog is cancelled.
    std::optional<int32_t> chosen;
    // The colour button 4 must have afterwards. Red sits in the lowest byte, so pure red is 255
    // and pure blue is 255 * 65536 = 16711680. 1004 is the colour the button starts with, expected
    // where nothing may change. Black, which is 0, is treated like a cancelled dialog.
    int32_t faceColour;
};

void PrintTo(const ColourCase& c, std::ostream* out)
{
    *out << c.name;
}

const ColourCase kColours[] = {
    {"PureRed", rgbValue(255, 0, 0), 255},
    {"PureBlue", rgbValue(0, 0, 255), 16711680},
    {"BlackChangesNothing", 0, 1004},
    {"CancelChangesNothing", std::nullopt, 1004},
};

class ConstructionColour : public ConstructionBarTest,
                           public ::testing::WithParamInterface<ColourCase> {};

INSTANTIATE_TEST_SUITE_P(ConstructionBar, ConstructionColour, ::testing::ValuesIn(kColours),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ConstructionColour, aRightClickSetsAConfirmedColourOtherThanBlack)
{
    open(kHorizontal);
    if (GetParam().chosen) {
        prompts.answerNextColour(*GetParam().chosen);
    } else {
        prompts.cancelNextColour();
    }
    rightClick(kHorizontal, 4);
    QList<int32_t> expected = oldColours;
    expected[3] = GetParam().faceColour;
    EXPECT_EQ(colours(kHorizontal.bar), expected);
    EXPECT_EQ(texts(kHorizontal.bar), oldTexts);
    endConstruction(kHorizontal.bar, SaveAnswer::Yes);
    // The file is checked as well as the button, because a confirmed black must not reach the disk
    // either.
    EXPECT_EQ(colourFile(), crlf(colourLines(expected)));
    EXPECT_EQ(prompts.asked(), (PromptList{Prompt::colour(), saveQuestion()}));
}

TEST_F(ConstructionBarTest, twoSavesGiveByteIdenticalFiles)
{
    open(kHorizontal);
    // Starts and ends with a space, so trimming on saving or on loading would show.
    edit(kHorizontal, 1, EditorAnswer::okWithText(QStringLiteral(" Θέλω νερό ")));
    prompts.answerNextColour(rgbValue(255, 0, 0));
    rightClick(kHorizontal, 1);
    endConstruction(kHorizontal.bar, SaveAnswer::Yes);
    const QByteArray labels = labelFile();
    const QByteArray colourBytes = colourFile();
    QStringList expectedTexts = oldTexts;
    expectedTexts[0] = QStringLiteral(" Θέλω νερό ");
    EXPECT_EQ(labels, crlf(expectedTexts));
    // Spells the bytes out instead of using crlf, so an error in the encoder that both sides
    // shared would still be caught.
    EXPECT_TRUE(labels.startsWith(" \xC8\xDD\xEB\xF9 \xED\xE5\xF1\xFC \r\n")) << "Windows-1253";

    // The second construction changes nothing but still answers Yes, so what was read back must be
    // written as the same bytes.
    open(kHorizontal);
    endConstruction(kHorizontal.bar, SaveAnswer::Yes);
    EXPECT_EQ(labelFile(), labels);
    EXPECT_EQ(colourFile(), colourBytes);
    EXPECT_EQ(setFile(), crlf(oldPictures));
}

TEST_F(ConstructionBarTest, mySaveWritesWhatTheButtonsHoldAndSaysItSucceeded)
{
    ConstructionBar& bar = open(kVertical);
    // Sets the lowest 32-bit value directly on the button, past the colour dialog. It must be
    // written as -2147483648, which shows that the full signed range is kept.
    button(kVertical.bar, 10)->setFaceColour(static_cast<int32_t>(0x80000000u));
    EXPECT_TRUE(bar.MySave());
    QList<int32_t> expected = oldColours;
    expected[9] = INT32_MIN;
    EXPECT_EQ(colourFile(), crlf(colourLines(expected)));
    EXPECT_TRUE(colourFile().endsWith("-2147483648\r\n"));
    EXPECT_TRUE(bar.isVisible()) << "MySave alone does not close the window";
}

TEST_P(EachConstructionBar, noAtTheQuestionLeavesTheFilesAndReopensTheBarWithTheOldContents)
{
    const BarCase& c = GetParam();
    // Copies of the real bytes, taken before the window opens, are what the files must still equal
    // after No.
    const QByteArray labels = labelFile();
    const QByteArray colourBytes = colourFile();
    open(c);
    edit(c, 1, EditorAnswer::okWithText(QStringLiteral("Νερό")));
    prompts.answerNextColour(255);
    rightClick(c, 1);
    endConstruction(c.bar, SaveAnswer::No);
    EXPECT_EQ(labelFile(), labels);
    EXPECT_EQ(colourFile(), colourBytes);
    EXPECT_FALSE(isLoaded(c.bar));
    EXPECT_EQ(visibleWindows(), QStringList{c.useModeBar});
    EXPECT_EQ(texts(c.useModeBar), oldTexts);
    EXPECT_EQ(colours(c.useModeBar), oldColours);
}

TEST_P(EachConstructionBar, ctrlShiftRLosesTheChangesWithoutAQuestion)
{
    const BarCase& c = GetParam();
    standInFor({c.resizeWindow});
    const QByteArray labels = labelFile();
    open(c);
    edit(c, 1, EditorAnswer::okWithText(QStringLiteral("Νερό")));
    pressKey(c.bar, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    EXPECT_EQ(prompts.asked(), PromptList{editor(oldTexts.at(0))}) << "no save question";
    EXPECT_EQ(laterModeLoads, QStringList{c.resizeWindow});
    EXPECT_EQ(visibleWindows(), QStringList{c.resizeWindow});
    EXPECT_FALSE(isLoaded(c.bar));
    EXPECT_EQ(labelFile(), labels);
    // Opening the window again shows that the edit is not kept in memory either.
    open(c);
    EXPECT_EQ(texts(c.bar), oldTexts);
}

struct ReturnCase {
    const char* name;
    QString supportsScanning;
    // Which bar reopens: "use", "scanning" or "" for none.
    const char* opens;
};

void PrintTo(const ReturnCase& c, std::ostream* out)
{
    *out << c.name;
}

const ReturnCase kReturns[] = {
    {"ToTheUseModeBar", QStringLiteral("0"), "use"},
    {"ToTheScanningBar", QStringLiteral("1"), "scanning"},
    {"ToNoBar", QStringLiteral("2"), ""},
};

// Each of the two windows is run with each of the three modes, which makes six tests.
class ConstructionReturn : public ConstructionBarTest,
                           public ::testing::WithParamInterface<std::tuple<BarCase, ReturnCase>> {};

INSTANTIATE_TEST_SUITE_P(ConstructionBar, ConstructionReturn,
                         ::testing::Combine(::testing::Values(kHorizontal, kVertical),
                                            ::testing::ValuesIn(kReturns)),
                         [](const auto& info) {
                             // Joins both names, as in DialogHorC_ToTheUseModeBar. The window's
                             // name alone would occur three times, and test names must be unique.
                             return std::get<0>(info.param).bar.toStdString() + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(ConstructionReturn, ctrlCReturnsToTheBarOfTheHostsModeOfUse)
{
    const auto& [c, r] = GetParam();
    // Written before the window opens. The values 0, 1 and 2 of SupportsScanning lead to the
    // use-mode bar, the scanning bar and no bar at all.
    writeLines(
        QStringLiteral("Settings.ini"),
        {QStringLiteral("[General]"), QStringLiteral("SupportsScanning=") + r.supportsScanning});
    open(c);
    // No is answered, so the way back is seen apart from any saving.
    endConstruction(c.bar, SaveAnswer::No);
    const QString opens = QString::fromLatin1(r.opens);
    QStringList expected;
    if (opens == QLatin1String("use")) {
        expected << c.useModeBar;
    } else if (opens == QLatin1String("scanning")) {
        expected << c.scanningBar;
    }
    EXPECT_EQ(visibleWindows(), expected);
    EXPECT_FALSE(isLoaded(c.bar));
}

struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

// Near misses of the two commands make up much of the table: Ctrl+C with one modifier more or
// without Ctrl, and Ctrl+Shift+R with Alt added or without Shift. They show that modifiers are
// matched exactly. The rest are keys that other windows or a focused button could react to.
const KeyCase kKeysWithoutCommand[] = {
    {"Escape", Qt::Key_Escape, Qt::NoModifier},
    {"CtrlShiftC", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier},
    {"CtrlAltC", Qt::Key_C, Qt::ControlModifier | Qt::AltModifier},
    {"AltC", Qt::Key_C, Qt::AltModifier},
    {"PlainC", Qt::Key_C, Qt::NoModifier},
    {"CtrlR", Qt::Key_R, Qt::ControlModifier},
    {"CtrlAltShiftR", Qt::Key_R, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier},
    {"CtrlL", Qt::Key_L, Qt::ControlModifier},
    {"CtrlShiftL", Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier},
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"Enter", Qt::Key_Enter, Qt::KeypadModifier},
    {"Space", Qt::Key_Space, Qt::NoModifier},
    {"F1", Qt::Key_F1, Qt::NoModifier},
};

class ConstructionKeysWithoutCommand : public ConstructionBarTest,
                                       public ::testing::WithParamInterface<KeyCase> {};

INSTANTIATE_TEST_SUITE_P(ConstructionBar, ConstructionKeysWithoutCommand,
                         ::testing::ValuesIn(kKeysWithoutCommand),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ConstructionKeysWithoutCommand, leaveTheWindowAsItIs)
{
    standInFor({kHorizontal.resizeWindow});
    open(kHorizontal);
    // QPointer turns null when its widget is destroyed, so the comparison below also notices a
    // window that was closed and built again under the same name.
    const QPointer<QWidget> widget = loaded(kHorizontal.bar).widget();
    // With the focus on a button, Return, Enter and Space would press it if the window let them,
    // and the editor prompt would show up in the record.
    button(kHorizontal.bar, 2)->takeFocus();
    pressKey(kHorizontal.bar, GetParam().key, GetParam().modifiers);
    settle();
    EXPECT_EQ(loaded(kHorizontal.bar).widget(), widget.data());
    EXPECT_EQ(visibleWindows(), QStringList{kHorizontal.bar});
    EXPECT_EQ(captionLayouts(kHorizontal.bar), QList<int16_t>(10, itButton::kPictureWithLabel));
    EXPECT_TRUE(prompts.asked().isEmpty());
    EXPECT_TRUE(laterModeLoads.isEmpty());
    EXPECT_TRUE(context().notices().openKinds().isEmpty());
}

TEST_F(ConstructionBarTest, aTextOfSeveralLinesIsSavedOnOneLine)
{
    open(kHorizontal);
    edit(kHorizontal, 2, EditorAnswer::okWithText(QStringLiteral("Θέλω\nνερό\n\nτώρα")));
    // On the button each typed line feed becomes CR LF, so the text still has its lines until it
    // is saved.
    EXPECT_EQ(button(kHorizontal.bar, 2)->Text(), QStringLiteral("Θέλω\r\nνερό\r\n\r\nτώρα"));
    endConstruction(kHorizontal.bar, SaveAnswer::Yes);
    QStringList expected = oldTexts;
    // Each line break becomes one space, so the two breaks in a row leave two spaces. Written as
    // they are, the breaks would push the texts of buttons 3 to 10 down to wrong lines.
    expected[1] = QStringLiteral("Θέλω νερό  τώρα");
    EXPECT_EQ(labelFile(), crlf(expected));
    EXPECT_EQ(texts(kHorizontal.useModeBar), expected) << "the following buttons keep their lines";
}

struct LosingCase {
    const char* name;
    // Button numbers, counted from 1, with the text to type, in the order of typing.
    QList<std::pair<int, QString>> edits;
    QString message;
};

void PrintTo(const LosingCase& c, std::ostream* out)
{
    *out << c.name;
}

// The second row types into 7, 4 and 5, but the message names 4 and 7: the numbers are sorted, and
// button 5 is left out because Windows-1253 has the euro sign. The wording also changes between
// one button and several.
const LosingCase kLosing[] = {
    {"OneButton",
     {{4, QStringLiteral("Νερό ш")}},
     QStringLiteral("Το κείμενο του κουμπιού 4 έχει χαρακτήρες που δεν μπορούν να "
                    "αποθηκευτούν· θα γραφτούν ως «?».")},
    {"TwoButtons",
     {{7, QStringLiteral("水")}, {4, QStringLiteral("Νερό ш")}, {5, QStringLiteral("Ψωμί €")}},
     QStringLiteral("Τα κείμενα των κουμπιών 4, 7 έχουν χαρακτήρες που δεν μπορούν να "
                    "αποθηκευτούν· θα γραφτούν ως «?».")},
};

class ConstructionLosingCharacters : public ConstructionBarTest,
                                     public ::testing::WithParamInterface<LosingCase> {};

INSTANTIATE_TEST_SUITE_P(ConstructionBar, ConstructionLosingCharacters,
                         ::testing::ValuesIn(kLosing),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ConstructionLosingCharacters, areToldBeforeTheSaveAndWrittenAsQuestionMarks)
{
    open(kHorizontal);
    QStringList expected = oldTexts;
    PromptList asked;
    for (const auto& [k, text] : GetParam().edits) {
        edit(kHorizontal, k, EditorAnswer::okWithText(text));
        // Encoding and decoding again gives the text as the file will hold it, with a question
        // mark for each character the code page lacks.
        expected[k - 1] = cp1253::decode(cp1253::encode(text).bytes);
        asked << editor(oldTexts.at(k - 1));
    }
    endConstruction(kHorizontal.bar, SaveAnswer::Yes);
    // The warning comes after the save question, and the save then goes ahead without asking
    // again.
    asked << saveQuestion() << Prompt::message(GetParam().message, kTitle);
    EXPECT_EQ(prompts.asked(), asked);
    EXPECT_EQ(labelFile(), crlf(expected));
    // Holds for both rows, since each types the same text into button 4. The bytes are spelled out
    // so that the question mark is checked independently of the encoder.
    EXPECT_TRUE(labelFile().contains("\xCD\xE5\xF1\xFC ?\r\n")) << "Νερό ш";
    EXPECT_EQ(visibleWindows(), QStringList{kHorizontal.useModeBar}) << "the save went on";
}

TEST_F(ConstructionBarTest, aLabelFileThatCannotBeWrittenIsToldAndTheWindowStaysOpen)
{
    QFile::remove(nativeFile(kLabelFile));
    // A folder of that name can be neither read nor written as a file, so the window opens without
    // texts and the save fails.
    QDir(base()).mkpath(kLabelFile); // a folder where the label file should be
    const QByteArray colourBytes = colourFile();
    open(kHorizontal);
    edit(kHorizontal, 1, EditorAnswer::okWithText(QStringLiteral("Νερό")));
    endConstruction(kHorizontal.bar, SaveAnswer::Yes);

    // Editor, save question, failure message. The assertion guards the access to the third record
    // below.
    ASSERT_EQ(prompts.asked().size(), 3);
    const Prompt& told = prompts.asked().at(2);
    EXPECT_EQ(told.kind, Prompt::Kind::Message);
    EXPECT_EQ(told.title, kTitle);
    EXPECT_TRUE(told.text.startsWith(kSaveFailed)) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(nativeFile(kLabelFile))) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(QLatin1String("folder"))) << "the reason";
    EXPECT_TRUE(QFileInfo(nativeFile(kLabelFile)).isDir());
    // Labels are written first, and their failure ends the save before the colours are touched.
    EXPECT_EQ(colourFile(), colourBytes) << "the colour file is not begun";
    EXPECT_EQ(visibleWindows(), QStringList{kHorizontal.bar}) << "the window stays open";
    EXPECT_EQ(button(kHorizontal.bar, 1)->Text(), QStringLiteral("Νερό"));

    // Once the file can be written, the same changes go out.
    QDir(nativeFile(kLabelFile)).removeRecursively();
    endConstruction(kHorizontal.bar, SaveAnswer::Yes);
    // The nine empty lines come from opening the window when no labels could be read; only button
    // 1 has been given a text since.
    EXPECT_EQ(labelFile(), crlf(QStringList{QStringLiteral("Νερό")} + QStringList(9, QString())));
    EXPECT_EQ(visibleWindows(), QStringList{kHorizontal.useModeBar});
}

struct FailingWriteCase {
    const char* name;
    // Which write fails, counted from 1. Labels are the first write of a save and colours the
    // second.
    int failingWrite;
    QString namedFile;
    // True where the failure comes after the labels: they then hold the new text although the save
    // as a whole failed.
    bool labelsWritten;
};

void PrintTo(const FailingWriteCase& c, std::ostream* out)
{
    *out << c.name;
}

const FailingWriteCase kFailingWrites[] = {
    {"LabelFile", 1, QStringLiteral("\\Dialog Sets\\Halven\\Urgent.set.lab"), false},
    {"ColourFile", 2, QStringLiteral("\\Dialog Sets\\Halven\\Urgent.set.col"), true},
};

class ConstructionFailingWrite : public ConstructionBarTest,
                                 public ::testing::WithParamInterface<FailingWriteCase> {};

INSTANTIATE_TEST_SUITE_P(ConstructionBar, ConstructionFailingWrite,
                         ::testing::ValuesIn(kFailingWrites),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ConstructionFailingWrite, keepsTheUnwrittenFileWholeAndTheWindowOpen)
{
    WriteLog writes;
    writes.failingWrite = GetParam().failingWrite;
    // The log is shared with the file system put in here, and so is its target: the test sets the
    // failing write now and moves it later. It therefore has to stay alive as long as writes may
    // happen, and must be registered before the window opens.
    registerFailingFileSystem(context().hostComponents, writes);
    const QByteArray labels = labelFile();
    const QByteArray colourBytes = colourFile();
    ConstructionBar& bar = open(kVertical);
    edit(kVertical, 1, EditorAnswer::okWithText(QStringLiteral("Νερό")));
    prompts.answerNextColour(255);
    rightClick(kVertical, 1);
    // Called directly first, which shows that MySave itself reports the failure and returns false.
    EXPECT_FALSE(bar.MySave());
    const Prompt told =
        Prompt::message(kSaveFailed + QStringLiteral("The file \"%1\" could not be written: No "
                                                     "space left on device.")
                                          .arg(componentPath(GetParam().namedFile)),
                        kTitle);
    EXPECT_EQ(prompts.messages(), QStringList{told.text}) << "MySave alone tells it";

    // The same file fails again at Ctrl+C.
    writes.failingWrite = writes.writes + GetParam().failingWrite;
    // The target set above is relative to the writes already counted. For the colour row it is the
    // second write from now, so the labels go out again and the colours fail again.
    endConstruction(kVertical.bar, SaveAnswer::Yes);
    // The same message appears twice, once from the direct call and once after the save question.
    EXPECT_EQ(prompts.asked(),
              (PromptList{editor(oldTexts.at(0)), Prompt::colour(), told, saveQuestion(), told}));
    QStringList newTexts = oldTexts;
    newTexts[0] = QStringLiteral("Νερό");
    // What a failed save leaves depends on how far it came: old labels if the first write failed,
    // new ones if only the colours did. The colour file keeps its old bytes in both rows.
    EXPECT_EQ(labelFile(), GetParam().labelsWritten ? crlf(newTexts) : labels);
    EXPECT_EQ(colourFile(), colourBytes);
    EXPECT_EQ(setFile(), crlf(oldPictures));
    EXPECT_EQ(visibleWindows(), QStringList{kVertical.bar});
    EXPECT_EQ(button(kVertical.bar, 1)->faceColour(), 255);
}

// Drops on the vertical window: the concept comes from its picture-selection window.
TEST_F(ConstructionBarTest, aDroppedPictureIsShownAndWrittenIntoItsSetFileLineOnly)
{
    QStringList setLines = oldPictures;
    setLines << QStringLiteral("  line 11 is kept  ") << QString();
    writeLines(kSetFile, setLines);
    StandInPictureWindow& source =
        pictureWindow(kVertical.pictureWindow, QStringLiteral("\\Glossaria\\nero.png"));
    open(kVertical);
    dropOn(kVertical.bar, 2);
    EXPECT_EQ(button(kVertical.bar, 2)->picturePath(), source.picPath);
    for (int k = 1; k <= 10; ++k) {
        if (k != 2) {
            EXPECT_TRUE(button(kVertical.bar, k)->picturePath().isEmpty()) << k;
        }
    }
    // ButtonSavePaths is indexed by button number, so button 2 is at(2), whereas its line in the
    // set file is setLines[1].
    EXPECT_EQ(state().ButtonSavePaths.at(2), QStringLiteral("\\Glossaria\\nero.png"));
    EXPECT_EQ(texts(kVertical.bar), oldTexts) << "a drop changes no text";
    EXPECT_EQ(colours(kVertical.bar), oldColours) << "nor a colour";
    EXPECT_TRUE(prompts.asked().isEmpty());

    endConstruction(kVertical.bar, SaveAnswer::Yes);
    setLines[1] = QStringLiteral("\\Glossaria\\nero.png");
    EXPECT_EQ(setFile(), crlf(setLines));
    EXPECT_EQ(labelFile(), crlf(oldTexts));
    // The use-mode bar has read the saved line and turned the relative path into a full one.
    EXPECT_EQ(button(kVertical.useModeBar, 2)->picturePath(),
              componentPath(QStringLiteral("\\Glossaria\\nero.png")))
        << "the bar shows the dropped picture";
}

// Bytes the carer never touched are the carer's, or another program's: a save writes them back
// as they were, undefined bytes, lone line feeds and all.
TEST_F(ConstructionBarTest, aSaveWritesBackTheBytesOfEveryLineThatDidNotChange)
{
    QByteArray set;
    for (int k = 1; k <= 10; ++k) {
        set += k == 5 ? QByteArray("h\xAA\xD2lp.svg\r\n")
                      : "\\Glossaria\\" + QByteArray::number(k) + ".png\r\n";
    }
    // The tail has a line feed without a carriage return in its middle. Splitting it there and
    // joining with CR LF would add a byte.
    set += "extra line \xAA kept\xD2\nand one more\r\n";
    writeFile(kSetFile, set);
    QByteArray labels;
    for (int k = 1; k <= 10; ++k) {
        labels += k == 3 ? QByteArray("\xCD\xE5\xF1\xFC \x98\xFF\r\n")
                         : cp1253::encode(QStringLiteral("Ανάγκη %1").arg(k)).bytes + "\r\n";
    }
    writeFile(kLabelFile, labels);
    pictureWindow(kVertical.pictureWindow, QStringLiteral("\\Glossaria\\nero.png"));
    open(kVertical);
    // The drop and the edit are on different buttons, so one line changes in the set file and
    // another in the label file.
    dropOn(kVertical.bar, 1);
    edit(kVertical, 7, EditorAnswer::okWithText(QStringLiteral("Νερό")));

    endConstruction(kVertical.bar, SaveAnswer::Yes);

    EXPECT_TRUE(prompts.messages().isEmpty()) << "nothing is lost, so nothing is told";
    QByteArray expectedSet = set;
    // Only the first line matches: the tenth has 10.png after the backslash, not 1.png. Everything
    // else in the expected bytes stays as it was written above.
    expectedSet.replace("\\Glossaria\\1.png", "\\Glossaria\\nero.png");
    EXPECT_EQ(setFile(), expectedSet);
    QByteArray expectedLabels = labels;
    expectedLabels.replace(cp1253::encode(QStringLiteral("Ανάγκη 7")).bytes,
                           cp1253::encode(QStringLiteral("Νερό")).bytes);
    EXPECT_EQ(labelFile(), expectedLabels);
}

// Typed as a letter and its accent, as some input methods send them, or in a form the code page
// lacks but whose composed form it has: written composed, with no warning.
TEST_F(ConstructionBarTest, textsAreComposedBeforeTheyAreSavedSoOnlyWhatCannotBeHeldIsWarnedOf)
{
    open(kHorizontal);
    // The typed side uses escapes because these forms look the same as the saved ones on screen.
    // In the first row an omicron and a combining accent, two code points, must be saved as the
    // single letter that the code page has.
    const struct {
        int button;
        QString typed;
        QString saved;
    } rows[] = {
        {1, QStringLiteral("Νερο\u0301"), QStringLiteral("Νερό")},
        {2, QStringLiteral("Τι\u037E"), QStringLiteral("Τι;")},
        {3, QStringLiteral("α\u0387β"), QStringLiteral("α·β")},
        {4, QStringLiteral("\u1F71"), QStringLiteral("ά")},
        {5, QStringLiteral("\u1FBB"), QStringLiteral("Ά")},
    };
    QStringList expected = oldTexts;
    for (const auto& row : rows) {
        edit(kHorizontal, row.button, EditorAnswer::okWithText(row.typed));
        expected[row.button - 1] = row.saved;
    }
    endConstruction(kHorizontal.bar, SaveAnswer::Yes);
    // No message means that the check for characters that cannot be stored looks at the composed
    // text, not at what was typed.
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'\n').toStdString();
    EXPECT_EQ(labelFile(), crlf(expected));
}

TEST_F(ConstructionBarTest, aShortSetFileIsPaddedUpToTheDroppedLine)
{
    writeLines(kSetFile,
               {QStringLiteral("\\Glossaria\\a.png"), QStringLiteral("\\Glossaria\\b.png")});
    pictureWindow(kVertical.pictureWindow, QStringLiteral("\\Glossaria\\nero.png"));
    open(kVertical);
    dropOn(kVertical.bar, 5);
    endConstruction(kVertical.bar, SaveAnswer::Yes);
    EXPECT_EQ(setFile(),
              crlf({QStringLiteral("\\Glossaria\\a.png"), QStringLiteral("\\Glossaria\\b.png"),
                    QString(), QString(), QStringLiteral("\\Glossaria\\nero.png")}));
}

TEST_F(ConstructionBarTest, aMissingSetFileIsNotCreatedButTextsAndColoursAreSaved)
{
    pictureWindow(kVertical.pictureWindow, QStringLiteral("\\Glossaria\\nero.png"));
    open(kVertical);
    // Removed after the window has opened and before the drop, so the save finds no set file into
    // which it could put the dropped picture.
    ASSERT_TRUE(QFile::remove(nativeFile(kSetFile)));
    dropOn(kVertical.bar, 1);
    edit(kVertical, 3, EditorAnswer::okWithText(QStringLiteral("Νερό")));
    // The save must go on past the absent set file: the labels and colours below are still
    // written.
    endConstruction(kVertical.bar, SaveAnswer::Yes);
    EXPECT_FALSE(fileExists(kSetFile));
    QStringList expected = oldTexts;
    expected[2] = QStringLiteral("Νερό");
    EXPECT_EQ(labelFile(), crlf(expected));
    EXPECT_EQ(colourFile(), crlf(colourLines(oldColours)));
}

struct FailedDropCase {
    const char* name;
    // The picture the selection window offers; empty: no such window.
    QString picture;
    // A good drop on the same button first.
    bool goodDropFirst;
};

void PrintTo(const FailedDropCase& c, std::ostream* out)
{
    *out << c.name;
}

const FailedDropCase kFailedDrops[] = {
    {"PictureFileMissing", QStringLiteral("\\Glossaria\\missing.png"), false},
    {"NoConceptChosenYet", QString(), false},
    {"AfterAGoodDrop", QStringLiteral("\\Glossaria\\missing.png"), true},
    {"PixelsCutShort", QStringLiteral("\\Glossaria\\cut.png"), false},
};

class ConstructionFailedDrop : public ConstructionBarTest,
                               public ::testing::WithParamInterface<FailedDropCase> {};

INSTANTIATE_TEST_SUITE_P(ConstructionBar, ConstructionFailedDrop, ::testing::ValuesIn(kFailedDrops),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ConstructionFailedDrop, isToldAndLeavesTheSetFileLine)
{
    const FailedDropCase& c = GetParam();
    StandInPictureWindow* source = nullptr;
    if (!c.picture.isEmpty()) {
        // Begins with a picture that loads, which the row with an earlier good drop needs.
        source = &pictureWindow(kVertical.pictureWindow, QStringLiteral("\\Glossaria\\nero.png"));
    }
    open(kVertical);
    if (c.goodDropFirst) {
        dropOn(kVertical.bar, 4);
    }
    // Switches the source to the row's picture only now, after any good drop, so the second drop
    // is the one that fails.
    if (source != nullptr) {
        source->picPath = componentPath(c.picture);
        source->savePath = c.picture;
    }
    dropOn(kVertical.bar, 4);
    EXPECT_EQ(prompts.asked(), PromptList{Prompt::message(kPictureNotLoaded)})
        << "a message with no title of its own";
    // Empty in the row without a selection window, as there is then no path to take.
    EXPECT_EQ(state().ButtonSavePaths.at(4), c.picture) << "the save path is taken all the same";
    // The button holds the path of the picture that failed, even after a good drop, so a filled
    // path does not mean that a picture is shown.
    EXPECT_EQ(button(kVertical.bar, 4)->picturePath(),
              c.picture.isEmpty() ? QString() : componentPath(c.picture));
    endConstruction(kVertical.bar, SaveAnswer::Yes);
    // Also true after a good drop: the failed one that follows cancels it, and the line keeps the
    // old picture instead of taking either new one.
    EXPECT_EQ(setFile(), crlf(oldPictures));
}

TEST_F(ConstructionBarTest, theHorizontalWindowTakesNoDrops)
{
    // A picture is on offer, so the refusal comes from the window and not from an empty source.
    pictureWindow(kHorizontal.pictureWindow, QStringLiteral("\\Glossaria\\nero.png"));
    open(kHorizontal);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_FALSE(button(kHorizontal.bar, k)->acceptDrops()) << k;
    }
    dropOn(kHorizontal.bar, 2);
    EXPECT_TRUE(button(kHorizontal.bar, 2)->picturePath().isEmpty());
    EXPECT_TRUE(state().ButtonSavePaths.at(2).isEmpty());
    EXPECT_TRUE(prompts.asked().isEmpty());
    endConstruction(kHorizontal.bar, SaveAnswer::Yes);
    EXPECT_EQ(setFile(), crlf(oldPictures));
}

TEST_F(ConstructionBarTest, nothingIsWrittenWithoutASet)
{
    QDir(nativeFile(kSetFolder)).removeRecursively();
    // The folder is made again but left empty, so there is a place to write to and no set to
    // write.
    QDir(base()).mkpath(kSetFolder);
    ConstructionBar& bar = open(kHorizontal);
    // Without a set the path stops at the folder and has no file name.
    EXPECT_TRUE(bar.HalvenFile.endsWith(QLatin1String("\\Dialog Sets\\Halven\\")));
    edit(kHorizontal, 1, EditorAnswer::okWithText(QStringLiteral("Νερό")));
    // Having nothing to save counts as success, so the closing below goes on to the use-mode bar.
    EXPECT_TRUE(bar.MySave());
    endConstruction(kHorizontal.bar, SaveAnswer::Yes);
    // Hidden entries are included, so a leftover temporary file would be noticed too.
    EXPECT_TRUE(QDir(nativeFile(kSetFolder))
                    .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_EQ(visibleWindows(), QStringList{kHorizontal.useModeBar});
}

// The host's automation answers instead of the screen.
class RecordingHostPrompts : public HostPrompts {
public:
    explicit RecordingHostPrompts(QStringList& log)
        : m_log(log)
    {
    }
    bool answerYesNo(const QString& text, const QString& title) override
    {
        m_log << QStringLiteral("yes/no: %1 | %2").arg(text, title);
        // Always yes, so a test that uses this class and presses Ctrl+C goes through with the
        // save.
        return true;
    }
    std::optional<int32_t> chooseColour() override
    {
        m_log << QStringLiteral("colour");
        return 255;
    }
    void acknowledge(const QString& text, const QString& title) override
    {
        m_log << QStringLiteral("ok: %1 | %2").arg(text, title);
    }
    std::optional<QString> editText(const QString& caption) override
    {
        m_log << QStringLiteral("editor: %1").arg(caption);
        // The line break lets the saved file show that a host's text is treated like a typed one:
        // it becomes a space.
        return QStringLiteral("Νερό\nτώρα");
    }

private:
    // A reference to the test's own list, which must outlive every call made through this object.
    QStringList& m_log;
};

TEST_F(ConstructionBarTest, aHostThatInstalledItsAnswersIsAskedInsteadOfTheScreen)
{
    QStringList hostLog;
    installHostPrompts(std::make_unique<RecordingHostPrompts>(hostLog));
    open(kVertical);
    clickButton(kVertical.bar, 1);
    rightClick(kVertical, 1);
    // No selection window is registered, so this drop fails and makes the window send its message
    // to the host.
    dropOn(kVertical.bar, 2);
    // The key is pressed directly, since no answer is to be queued for the screen; the host gives
    // it.
    pressKey(kVertical.bar, Qt::Key_C, Qt::ControlModifier);
    settle();
    // The order is that of the actions above: click, right click, drop, key. The picture message
    // has no title, so its entry ends right after the separator.
    EXPECT_EQ(
        hostLog,
        (QStringList{QStringLiteral("editor: ") + kEditorCaption, QStringLiteral("colour"),
                     QStringLiteral("ok: ") + kPictureNotLoaded + QStringLiteral(" | "),
                     QStringLiteral("yes/no: ") + kSaveQuestion + QStringLiteral(" | ") + kTitle}));
    QStringList expected = oldTexts;
    expected[0] = QStringLiteral("Νερό τώρα");
    EXPECT_EQ(labelFile(), crlf(expected));
    EXPECT_TRUE(colourFile().startsWith("255\r\n"));
    EXPECT_EQ(visibleWindows(), QStringList{kVertical.useModeBar});
}

TEST_F(ConstructionBarTest, aHostWithoutAnAnswerStopsTheHandlerWithANotice)
{
    // Only the question and the editor throw; colour and acknowledgement still answer as in the
    // base class.
    class Unanswered : public RecordingHostPrompts {
    public:
        using RecordingHostPrompts::RecordingHostPrompts;
        bool answerYesNo(const QString& /*text*/, const QString& /*title*/) override
        {
            throw Error(QStringLiteral("no answer for the question"));
        }
        std::optional<QString> editText(const QString& /*caption*/) override
        {
            throw Error(QStringLiteral("no answer for the editor"));
        }
    };
    QStringList hostLog;
    installHostPrompts(std::make_unique<Unanswered>(hostLog));
    const QByteArray labels = labelFile();
    open(kHorizontal);
    clickButton(kHorizontal.bar, 1);
    EXPECT_FALSE(isLoaded(QStringLiteral("Editor"))) << "the editor is not left half open";
    EXPECT_EQ(texts(kHorizontal.bar), oldTexts);
    pressKey(kHorizontal.bar, Qt::Key_C, Qt::ControlModifier);
    settle();
    // One notice for each handler that was stopped, named after it: the click on the button left
    // "edit" and Ctrl+C left "key". The second came although the first was still open.
    EXPECT_EQ(context().notices().openKinds(),
              (QStringList{QStringLiteral("edit"), QStringLiteral("key")}));
    // An unanswered save question counts neither as yes nor as no: the window stays open and the
    // labels are not written.
    EXPECT_EQ(visibleWindows(), QStringList{kHorizontal.bar});
    EXPECT_EQ(labelFile(), labels);
}

} // namespace
} // namespace halvenrow
