/*
 * Drives the picture-selection window and the construction window behind it through their widgets,
 * and checks what they show, what the user was asked and which bytes reach the label, colour and
 * set files. The fixture puts a sample lexicon into the base directory, and a test opens the
 * construction window first and the picture window in front of it. Choosing a row sets the preview
 * and the window's two paths, a drop on the construction window takes the picture from there, and
 * Save or closing writes the files. Answers to prompts are queued before the action that asks for
 * them. Settings, language and lexicon have to be in place before the window opens, because it
 * reads them as it loads.
 */
#include "editor_answer.h"
#include "picture_selection/picture_selection.h"

#include "codec/cp1253.h"
#include "construction/construction_bar.h"
#include "controls/it_button.h"
#include "fakes/failing_file_system.h"
#include "support/construction_fixture.h"
#include "support/damaged_lexicon.h"
#include "support/event_counter.h"
#include "support/fake_lexicon_reader.h"
#include "support/pictures.h"
#include "support/sample_lexicon.h"
#include "support/x11_pointer.h"
#include "units/twip_rect.h"
#include "window/failure_notices.h"
#include "window/units.h"

#include "host_prompts.h"
#include "inspection.h"
#include <halvenrow/error.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>

namespace halvenrow {
namespace {

using namespace halvenrow::testing;

const QString kCaption = QStringLiteral("Korvane: Επεξεργασία Πινάκων Επιλογής Εννοιών");
// Only the beginning of the message. The details after the line break differ with the failure, so
// the tests compare with startsWith() and look for the file's name separately.
const QString kSaveFailed = QStringLiteral("Η αποθήκευση δεν ολοκληρώθηκε.\n");
const QString kLexicon = QStringLiteral("Glossaria/DBUL.MDB");

// The save question as the prompts record it, with text and title, so that a test can compare the
// whole list of what was asked and in which order.
Prompt saveQuestion()
{
    return Prompt::question(kSaveQuestionText, kConstructionTitle);
}

// The bytes a file of these lines holds: each line in Windows-1253 and ended by CR LF, the last
// one too. The lines a and b give "a\r\nb\r\n", and an empty list gives no bytes at all.
QByteArray crlf(const QStringList& lines)
{
    QByteArray content;
    for (const QString& line : lines) {
        content += cp1253::encode(line).bytes + "\r\n";
    }
    return content;
}

// The words of symbol language 1 of the sample lexicon, each as the list shows it.
QStringList sampleLanguage1Entries()
{
    QStringList entries;
    for (const QString& word : kSampleLanguage1Words) {
        entries.append(listEntryFor(word));
    }
    return entries;
}

const QStringList kSampleLanguage1 = sampleLanguage1Entries();

// What the two picture-selection windows differ in: the windows of their orientation.
struct OrientationCase {
    QString pictures;
    QString constructionBar;
    // Closing the picture window leads to this bar when SupportsScanning is 0, and to scanningBar
    // when it is 1.
    QString useModeBar;
    QString scanningBar;
};

// GoogleTest finds this overload through the argument's namespace and prints the window's name for
// a failing parameter, where it would otherwise dump the raw bytes of the struct.
void PrintTo(const OrientationCase& c, std::ostream* out)
{
    *out << c.pictures.toStdString();
}

const OrientationCase kHorizontal{QStringLiteral("SelectPicHor"), QStringLiteral("DialogHorC"),
                                  QStringLiteral("DialogHorA"), QStringLiteral("DialogHorS")};
const OrientationCase kVertical{QStringLiteral("SelectPicVer"), QStringLiteral("DialogVerC"),
                                QStringLiteral("DialogVerA"), QStringLiteral("DialogVerS")};

// The picture-selection window over a base directory with the shipped sample lexicon and its
// pictures, and the construction window of its orientation open behind it.
class PictureSelectionTest : public ConstructionTest {
protected:
    PictureSelectionTest()
    {
        writeSettings({QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")});
        writeStandardSet();
        copyTree(QStringLiteral(HALVENROW_SAMPLE_DIR "/Glossaria"), nativeFile("Glossaria"));
        // Language 1 is the one kSampleLanguage1 describes. A test that wants another language
        // sets it before open(), since the window takes the language over when it loads.
        state().VisLangID = 1;
    }

    static void copyTree(const QString& from, const QString& to)
    {
        QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString source = files.next();
            // The path below the source folder is kept: Symbols/A/nero.gif under from becomes
            // Symbols/A/nero.gif under to. Its folder has to be made first, because QFile::copy()
            // creates none.
            const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
            QDir().mkpath(QFileInfo(target).absolutePath());
            ASSERT_TRUE(QFile::copy(source, target)) << target.toStdString();
        }
    }

    // One of the lexicon fixtures in place of the sample's database.
    void useLexicon(const char* name) const
    {
        // QFile::copy() does not overwrite an existing file, so the sample's database has to go
        // before the fixture can take its place.
        QFile::remove(nativeFile(kLexicon));
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(HALVENROW_TEST_DATA "/lexicon/%1/DBUL.MDB").arg(QLatin1String(name)),
            nativeFile(kLexicon)));
    }

    void setSupportsScanning(const QString& value) const
    {
        writeLines(QStringLiteral("Settings.ini"),
                   {QStringLiteral("[General]"), QStringLiteral("SupportsScanning=") + value});
    }

    // The construction window and the picture window in front of it, as OK of the language
    // window leaves them.
    PictureSelection& open(const OrientationCase& c)
    {
        openConstruction(c.constructionBar);
        return showPictures(c);
    }

    // Also called again after a click on the construction window, to bring the picture window back
    // to the front. The returned object can still be read after its widget has closed, which one
    // of the tests below does.
    PictureSelection& showPictures(const OrientationCase& c)
    {
        auto& window = context().windows.get<PictureSelection>(c.pictures);
        window.show();
        activate(window.widget());
        return window;
    }

    QListWidget* list(const OrientationCase& c) const
    {
        // Looked up afresh on each call, so that no pointer to the list of a closed window is kept
        // when a test opens the window a second time.
        return loaded(c.pictures).widget()->findChild<QListWidget*>(QStringLiteral("List1"));
    }

    QStringList entries(const OrientationCase& c) const
    {
        QStringList texts;
        for (int row = 0; row < list(c)->count(); ++row) {
            texts << list(c)->item(row)->text();
        }
        return texts;
    }

    QStringList selected(const OrientationCase& c) const
    {
        // Collects every selected row, so comparing the result with a list of one text also shows
        // that no second row is selected.
        QStringList texts;
        for (const QListWidgetItem* item : list(c)->selectedItems()) {
            texts << item->text();
        }
        return texts;
    }

    itButton* preview(const OrientationCase& c) const { return button(c.pictures, 1); }

    // The row's place in the viewport, scrolled into view first.
    QRect rowRect(const OrientationCase& c, const QString& text) const
    {
        QListWidget* concepts = list(c);
        const QList<QListWidgetItem*> found = concepts->findItems(text, Qt::MatchExactly);
        // With no such row, or with two of the same text, a click could not be said to mean this
        // word. The function returns a value, so it throws where ASSERT could not be used, and
        // GoogleTest reports the exception as a failure.
        if (found.size() != 1) {
            throw std::runtime_error("no single row " + text.toStdString());
        }
        // The scrolling has to come first: visualItemRect() gives the place in the viewport at
        // this moment, and scrolling afterwards would move the row away from it.
        concepts->scrollToItem(found.first());
        return concepts->visualItemRect(found.first());
    }

    // A left click on the row, in the list's viewport where the carer clicks.
    void clickRow(const OrientationCase& c, const QString& text)
    {
        const QRect row = rowRect(c, text);
        activate(list(c)->window());
        // The event goes straight to the viewport and so reaches the list even when the drag label
        // lies over the row. Tests about that label use mouseOnWindow() instead.
        QTest::mouseClick(list(c)->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    }

    // The mouse at a point of the list's viewport, sent to the window as the window system sends
    // it: the window finds the control under the pointer, whatever lies above the list there.
    void mouseOnWindow(QTest::MouseAction action, const OrientationCase& c, QPoint inViewport,
                       Qt::MouseButton mouseButton = Qt::LeftButton)
    {
        QWidget* window = list(c)->window();
        // The event is handed to the native window, so the point has to be mapped from the
        // viewport to the window's own coordinates.
        QTest::mouseEvent(action, window->windowHandle(), mouseButton, Qt::NoModifier,
                          list(c)->viewport()->mapTo(window, inViewport));
    }

    void pressListKey(const OrientationCase& c, Qt::Key key)
    {
        activate(list(c)->window());
        QTest::keyClick(list(c), key);
    }

    // The close box, the save question answered first.
    void closePictures(const OrientationCase& c, SaveAnswer answer)
    {
        // The question comes up while close() is still running, so the answer has to be waiting
        // before the call.
        prompts.answerNext(answer);
        loaded(c.pictures).widget()->close();
        settle();
    }

    // The full path in the component's form, with backslashes below the base directory. PicPath()
    // is compared with this form, while SavePath() holds only the part from \Glossaria on.
    QString picture(const QString& relative) const
    {
        return componentPath(QStringLiteral("\\Glossaria\\") + relative);
    }

    QByteArray labelFile() const { return readFile(kLabelFile); }
    QByteArray colourFile() const { return readFile(kColourFile); }
    QByteArray setFile() const { return readFile(kSetFile); }

    // The texts and pictures the standard set starts with, one for each button. The lists count
    // from 0 and the buttons from 1, so button 3 has its text at oldTexts.at(2).
    const QStringList oldTexts = numberedTexts(QStringLiteral("Ανάγκη"));
    const QStringList oldPictures = numberedTexts(QStringLiteral("\\Glossaria\\picture"));
};

// The parameter comes in through WithParamInterface because TestWithParam is itself derived from
// Test, and the fixture already is one.
class EachPictureSelection : public PictureSelectionTest,
                             public ::testing::WithParamInterface<OrientationCase> {};

// The window's name serves as the test's name suffix. GoogleTest allows only letters, digits and
// underscores there, and the suffixes have to differ.
INSTANTIATE_TEST_SUITE_P(PictureSelection, EachPictureSelection,
                         ::testing::Values(kHorizontal, kVertical),
                         [](const auto& info) { return info.param.pictures.toStdString(); });

// What stands where: twips relative to the window, or to the frame for the frame's labels.
struct ControlCase {
    const char* name;
    TwipRect place;
};

// Each place is left, top, width and height. Label2 and Label3 count from Frame1: Label2 at 360 in
// a frame at 2640 stands 3000 twips below the window's top, just above Text1 at 3360, which counts
// from the window.
const ControlCase kControls[] = {
    {"List1", {2400, 120, 2535, 7275}}, {"itButton1", {0, 120, 2235, 2295}},
    {"Label1", {120, 2520, 2055, 495}}, {"Frame1", {0, 2640, 2295, 4215}},
    {"Label2", {120, 360, 1695, 255}},  {"Label3", {120, 2640, 1815, 255}},
    {"Text1", {120, 3360, 2055, 735}},  {"Text2", {120, 4080, 1935, 1095}},
    {"Text3", {120, 5640, 1935, 1095}}, {"Save", {0, 6960, 2295, 495}},
};

// Positions and sizes are converted by different functions, so the expected rectangle has to use
// the same pair. Converting the right and bottom edges instead could differ by a pixel through
// rounding.
QRect pixels(const TwipRect& rect)
{
    return {twipsToPixelsX(rect.left), twipsToPixelsY(rect.top), twipSizeToPixelsX(rect.width),
            twipSizeToPixelsY(rect.height)};
}

TEST_P(EachPictureSelection, opensAsASizableToolWindowWithItsControlsInTheirDesignPlaces)
{
    const OrientationCase& c = GetParam();
    QWidget* window = open(c).widget();
    EXPECT_EQ(window->windowTitle(), kCaption);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // QWidget::size() leaves out the frame the window manager draws, so this compares the inside
    // of the window alone.
    EXPECT_EQ(window->size(), QSize(twipSizeToPixelsX(5010), twipSizeToPixelsY(7575)))
        << "the client area";
    for (const ControlCase& control : kControls) {
        const auto* found = window->findChild<QWidget*>(QLatin1String(control.name));
        ASSERT_NE(found, nullptr) << control.name;
        EXPECT_EQ(found->geometry(), pixels(control.place)) << control.name;
    }
    // geometry() counts from the parent, so the places checked above mean what the table says only
    // if these two labels really are children of the frame.
    EXPECT_EQ(window->findChild<QLabel*>("Label2")->parentWidget()->objectName(), "Frame1");
    EXPECT_EQ(window->findChild<QLabel*>("Label3")->parentWidget()->objectName(), "Frame1");
    // A picture button keeps its own twips, which is what the automation channel reports.
    EXPECT_EQ(inspection::query(c.pictures, QStringLiteral("itButton1"),
                                {QStringLiteral("left"), QStringLiteral("top"),
                                 QStringLiteral("width"), QStringLiteral("height")}),
              (QJsonObject{{QStringLiteral("left"), 0},
                           {QStringLiteral("top"), 120},
                           {QStringLiteral("width"), 2235},
                           {QStringLiteral("height"), 2295}}));

    // Resizing keeps every control where it was designed.
    window->resize(window->width() + 200, window->height() + 100);
    // The same table again after the window has grown: a layout that stretched or moved a control
    // with the window would show here.
    for (const ControlCase& control : kControls) {
        EXPECT_EQ(window->findChild<QWidget*>(QLatin1String(control.name))->geometry(),
                  pixels(control.place))
            << control.name;
    }
}

TEST_P(EachPictureSelection, showsTheInstructionsAndTheSaveButton)
{
    const OrientationCase& c = GetParam();
    QWidget* window = open(c).widget();
    // The texts as stored, CR LF between the lines and at the end.
    const QString text1 = QStringLiteral(
        "1. Με τα βελάκια ή με το \r\nποντίκι επιλέξτε την \r\nέννοια που θέλετε.\r\n");
    const QString text2 = QStringLiteral(
        "2. Σύρατε με το ποντίκι \r\n(με πατημένο το \r\nαριστερό πλήκτρο) και \r\nτοποθετήστε τη "
        "λέξη στη \r\nθέση που επιθυμείτε.\r\n");
    const QString text3 = QStringLiteral("Δείχνοντας το σύμβολο που επιθυμείτε στον πίνακα "
                                         "επιλογής, πατίστε δεξί πλήκτρο και επιλέξετε χρώμα\r\n");
    // Turns the box's plain text back into the stored form. The document keeps one line feed for
    // each line end, so putting CR LF in its place lets the shown text be compared with the whole
    // original, the closing line end included.
    const auto shown = [window](const char* name) {
        // A text box shows a CR LF pair as one line break.
        return window->findChild<QPlainTextEdit*>(QLatin1String(name))
            ->toPlainText()
            .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    };
    EXPECT_EQ(shown("Text1"), text1);
    EXPECT_EQ(shown("Text2"), text2);
    EXPECT_EQ(shown("Text3"), text3);
    EXPECT_EQ(window->findChild<QPlainTextEdit*>("Text2")->document()->blockCount(), 6)
        << "five lines and the empty one after the last CR LF";
    EXPECT_EQ(window->findChild<QGroupBox*>("Frame1")->title(), QStringLiteral("Οδηγίες"));
    EXPECT_EQ(window->findChild<QLabel*>("Label2")->text(), QStringLiteral("Επιλογή Συμβόλου:"));
    EXPECT_EQ(window->findChild<QLabel*>("Label3")->text(), QStringLiteral("Επιλογή Χρώματος:"));
    EXPECT_TRUE(window->findChild<QLabel*>("Label1")->text().isEmpty());
    EXPECT_EQ(window->findChild<QPushButton*>("Save")->text(), QStringLiteral("&Αποθήκευση"));
    EXPECT_TRUE(preview(c)->Text().isEmpty());
    EXPECT_TRUE(preview(c)->picturePath().isEmpty());
    // QWidget::focusWidget() asks the window which of its children holds its focus, so the answer
    // does not depend on whether the window is active on the desktop.
    EXPECT_EQ(window->focusWidget(), list(c)) << "the list has the focus";
}

TEST_P(EachPictureSelection, everyTextShowsWholeWithoutScrolling)
{
    const OrientationCase& c = GetParam();
    QWidget* window = open(c).widget();
    // Pending events are handled first, so that the measurements below are taken after any layout
    // work still waiting in the queue.
    QApplication::processEvents();
    for (const char* name : {"Text1", "Text2", "Text3"}) {
        auto* box = window->findChild<QPlainTextEdit*>(QLatin1String(name));
        EXPECT_FALSE(box->verticalScrollBar()->isVisible()) << name;
        EXPECT_FALSE(box->horizontalScrollBar()->isVisible()) << name;
        // Without a lower limit, a font shrunk until everything fits would pass all the other
        // checks and still be too small to read.
        EXPECT_GE(box->font().pointSizeF(), 6.0) << name << ": still readable";
        // Every character of the text lies inside the box, none of its words broken.
        const QString text = box->toPlainText();
        const QRect shown = box->viewport()->rect();
        QTextCursor cursor(box->document());
        // Each text ends in a line break, and the loop stops before that last character. Every
        // earlier cursor position has to lie inside the visible part of the box.
        for (int position = 0; position < text.size() - 1; ++position) {
            cursor.setPosition(position);
            const QRect at = box->cursorRect(cursor);
            EXPECT_TRUE(shown.contains(at)) << name << " at " << position;
            // Two neighbouring letters belong to one word, so their cursor rectangles must have
            // the same top. A different top means that the line was wrapped between them.
            if (position > 0 && text.at(position - 1).isLetter() && text.at(position).isLetter()) {
                cursor.setPosition(position - 1);
                EXPECT_EQ(box->cursorRect(cursor).top(), at.top())
                    << name << ": a word broken at " << position;
            }
        }
    }
    for (const char* name : {"Label2", "Label3"}) {
        const auto* label = window->findChild<QLabel*>(QLatin1String(name));
        // The size hint is the room the label needs for its whole text, so a hint larger than the
        // label would mean that the text is cut off.
        EXPECT_LE(label->sizeHint().width(), label->width()) << name;
        EXPECT_LE(label->sizeHint().height(), label->height()) << name;
    }
    const auto* save = window->findChild<QPushButton*>("Save");
    EXPECT_LE(save->sizeHint().width(), save->width());
}

TEST_P(EachPictureSelection, listsTheWordsOfTheChosenLanguageInGreekOrderWithNothingSelected)
{
    const OrientationCase& c = GetParam();
    PictureSelection& pictures = open(c);
    EXPECT_EQ(entries(c), kSampleLanguage1);
    // With no row selected there is no picture yet, so both paths are empty as well, and a
    // readable lexicon leads to no message.
    EXPECT_TRUE(selected(c).isEmpty());
    EXPECT_TRUE(pictures.PicPath().isEmpty());
    EXPECT_TRUE(pictures.SavePath().isEmpty());
    EXPECT_TRUE(prompts.asked().isEmpty());
}

// Choosing a word with the mouse: what the preview and the public variables then hold.
struct ChoiceCase {
    const char* name;
    QString word;
    // Relative to the lexicon folder; nothing: the previous picture stays.
    std::optional<QString> picture;
};

void PrintTo(const ChoiceCase& c, std::ostream* out)
{
    *out << c.name;
}

// In the rows with a picture, the path is what the click has to produce. The last three words have
// none for different reasons: one is shown only up to its dollar sign, one has an empty picture
// entry and one has no picture entry. All three are expected to behave alike and leave the
// previous picture standing.
const ChoiceCase kChoices[] = {
    {"AWord", QStringLiteral("νερό"), QStringLiteral("Symbols\\A\\nero.gif")},
    {"OfTwoPicturesTheOneThatSortsFirst", QStringLiteral("σπίτι"),
     QStringLiteral("Symbols\\A\\oikia.gif")},
    {"WithAnApostrophe", QStringLiteral("σ'αγαπώ"), QStringLiteral("Symbols\\A\\sagapo.gif")},
    {"OfTwoConcepts", QStringLiteral("γλώσσα"), QStringLiteral("Symbols\\A\\glossa.gif")},
    {"WithABlank", QStringLiteral("αναπηρικό αμαξίδιο"),
     QStringLiteral("Symbols\\A\\amaxidio.gif")},
    {"CutAtItsDollarSign", QStringLiteral("δολάριο (US"), std::nullopt},
    {"WithANullPicture", QStringLiteral("καρέκλα"), std::nullopt},
    {"WithoutAPictureRow", QStringLiteral("παιχνίδι"), std::nullopt},
};

class PictureChoice
    : public PictureSelectionTest,
      public ::testing::WithParamInterface<std::tuple<OrientationCase, ChoiceCase>> {};

// Two orientations with eight choices each give sixteen tests, and each name is made of the window
// and the choice, such as SelectPicHor_AWord.
INSTANTIATE_TEST_SUITE_P(PictureSelection, PictureChoice,
                         ::testing::Combine(::testing::Values(kHorizontal, kVertical),
                                            ::testing::ValuesIn(kChoices)),
                         [](const auto& info) {
                             return std::get<0>(info.param).pictures.toStdString() + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(PictureChoice, aClickOnARowShowsItsWordAndPictureOrKeepsThePreviousPicture)
{
    const auto& [o, c] = GetParam();
    PictureSelection& pictures = open(o);
    // A concept with a picture first, so that a word without one has something to keep.
    clickRow(o, QStringLiteral("ψωμί"));
    const QString before = picture(QStringLiteral("Symbols\\A\\psomi.gif"));
    // Asserted, because the cases without a picture compare with this path: had the first click
    // set nothing, they could not tell a kept picture from one that was never there.
    ASSERT_EQ(pictures.PicPath(), before);

    clickRow(o, c.word);
    EXPECT_EQ(selected(o), QStringList{c.word});
    // The word on the preview follows the selection in every case, even where the picture does
    // not, so text and picture may belong to different words.
    EXPECT_EQ(preview(o)->Text(), c.word);
    const QString expected = c.picture ? picture(*c.picture) : before;
    EXPECT_EQ(preview(o)->picturePath(), expected);
    EXPECT_EQ(pictures.PicPath(), expected);
    // SavePath() is the same path without the base directory in front, which is the form the set
    // file stores.
    EXPECT_EQ(pictures.SavePath(), expected.mid(base().size()));
    EXPECT_TRUE(pictures.SavePath().startsWith(QLatin1String("\\Glossaria\\Symbols\\A\\")));
    EXPECT_TRUE(prompts.asked().isEmpty());
}

TEST_F(PictureSelectionTest, aWordWithoutAPictureChosenFirstLeavesThePathsEmpty)
{
    PictureSelection& pictures = open(kVertical);
    // The counterpart to the kept picture: no picture was chosen before, so there is nothing to
    // keep. The word appears on the preview while both paths stay empty.
    clickRow(kVertical, QStringLiteral("παιχνίδι"));
    EXPECT_EQ(preview(kVertical)->Text(), QStringLiteral("παιχνίδι"));
    EXPECT_TRUE(preview(kVertical)->picturePath().isEmpty());
    EXPECT_TRUE(pictures.PicPath().isEmpty());
    EXPECT_TRUE(pictures.SavePath().isEmpty());
}

TEST_F(PictureSelectionTest, thePreviewShowsThePictureFile)
{
    open(kVertical);
    // The face without word or picture, taken before the click, is what the later image is
    // compared with pixel by pixel.
    const QImage empty = preview(kVertical)->grab().toImage();
    clickRow(kVertical, QStringLiteral("σπίτι"));
    // The second image is taken only once the pictures are ready; an earlier one might still show
    // the face without its picture.
    ASSERT_TRUE(testing::waitForPictures());
    const QImage shown = preview(kVertical)->grab().toImage();
    // The word alone would change only the label's rows: the picture fills the face above.
    int changed = 0;
    for (int y = 0; y < shown.height() / 2; ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            changed += shown.pixel(x, y) != empty.pixel(x, y) ? 1 : 0;
        }
    }
    // Only the upper half is counted, and more than a twentieth of the whole face has to change
    // there. On a face of 100 by 100 pixels, that means over 500 of the 5000 pixels looked at.
    EXPECT_GT(changed, shown.width() * shown.height() / 20);
}

TEST_P(EachPictureSelection, theArrowKeysChooseEveryRowOnTheWay)
{
    const OrientationCase& c = GetParam();
    PictureSelection& pictures = open(c);
    // The first Down of a list with nothing selected chooses its first row.
    pressListKey(c, Qt::Key_Down);
    EXPECT_EQ(selected(c), QStringList{kSampleLanguage1.first()});
    EXPECT_EQ(preview(c)->Text(), kSampleLanguage1.first());
    EXPECT_EQ(pictures.PicPath(), picture(QStringLiteral("Symbols\\A\\amaxidio.gif")));

    // Starts at 1 because the first Down has already chosen row 0. Each further Down has to update
    // the preview, so no row on the way is skipped.
    for (qsizetype row = 1; row < kSampleLanguage1.size(); ++row) {
        pressListKey(c, Qt::Key_Down);
        EXPECT_EQ(preview(c)->Text(), kSampleLanguage1.at(row)) << row;
        if (kSampleLanguage1.at(row) == QStringLiteral("σπίτι")) {
            EXPECT_EQ(pictures.PicPath(), picture(QStringLiteral("Symbols\\A\\oikia.gif")));
            EXPECT_EQ(pictures.SavePath(), QStringLiteral("\\Glossaria\\Symbols\\A\\oikia.gif"));
        }
    }
    EXPECT_EQ(pictures.PicPath(), picture(QStringLiteral("Symbols\\A\\psomi.gif")));

    // Up from the last row, onto σταμάτα and σπίτι.
    for (int step = 0; step < 13; ++step) {
        // From the last row, thirteen steps up lead to σταμάτα. σπίτι stands directly above it, so
        // one more step tests that going up updates the paths just as going down does.
        pressListKey(c, Qt::Key_Up);
    }
    EXPECT_EQ(preview(c)->Text(), QStringLiteral("σταμάτα"));
    EXPECT_EQ(pictures.PicPath(), picture(QStringLiteral("Symbols\\A\\stamata.gif")));
    pressListKey(c, Qt::Key_Up);
    EXPECT_EQ(selected(c), QStringList{QStringLiteral("σπίτι")});
    EXPECT_EQ(preview(c)->picturePath(), picture(QStringLiteral("Symbols\\A\\oikia.gif")));
    EXPECT_EQ(pictures.SavePath(), QStringLiteral("\\Glossaria\\Symbols\\A\\oikia.gif"));
}

// The label lies above the list, on the row pressed last: the next press there must still
// reach the list, or the concept just chosen could not be dragged.
TEST_P(EachPictureSelection, aPressOnTheListPutsTheDragLabelOnThePressedRowAndGoesThroughIt)
{
    const OrientationCase& c = GetParam();
    QWidget* window = open(c).widget();
    const auto* label = window->findChild<QLabel*>("Label1");
    // The place the label should take: as wide as the list, one text line high and centred on the
    // height of the press. With a text height of 16, a press at 100 puts its top at 92.
    const auto onRowAt = [&](QPoint pressed) {
        const QRect listPlace = list(c)->geometry();
        const int textHeight = QFontMetrics(window->font()).height();
        const int pressedY = list(c)->viewport()->mapTo(window, pressed).y();
        return QRect(listPlace.left(), pressedY - textHeight / 2, listPlace.width(), textHeight);
    };
    const QRect row = rowRect(c, QStringLiteral("κρύο"));
    // Both buttons are tried at two points 2 pixels apart, so the label has to move with each
    // press. A label that swallowed the second press would stay where the first one put it.
    for (const Qt::MouseButton mouseButton : {Qt::LeftButton, Qt::RightButton}) {
        // The second press falls on the label the first one placed.
        for (const QPoint pressed : {row.center(), row.center() + QPoint(0, 2)}) {
            mouseOnWindow(QTest::MousePress, c, pressed, mouseButton);
            mouseOnWindow(QTest::MouseRelease, c, pressed, mouseButton);
            EXPECT_EQ(label->geometry(), onRowAt(pressed)) << mouseButton << " at " << pressed.y();
        }
        EXPECT_TRUE(label->text().isEmpty());
    }
    // A press soon after a click comes as a double click, and counts as a press.
    const QPoint again = row.center() - QPoint(0, 2);
    // The point lies 2 pixels above the centre, where none of the earlier presses fell, so the
    // label has to move once more for the check to hold.
    QTest::mouseDClick(list(c)->viewport(), Qt::LeftButton, Qt::NoModifier, again);
    EXPECT_EQ(label->geometry(), onRowAt(again));
    QTest::mouseRelease(list(c)->viewport(), Qt::LeftButton, Qt::NoModifier, again);
    EXPECT_EQ(selected(c), QStringList{QStringLiteral("κρύο")});
}

// The drop takes the concept chosen last, so the press that begins a drag must choose it first.
TEST_P(EachPictureSelection, aPressOnAnotherRowChoosesItBeforeItIsReleased)
{
    const OrientationCase& c = GetParam();
    PictureSelection& pictures = open(c);
    clickRow(c, QStringLiteral("ψωμί"));
    const QPoint pressed = rowRect(c, QStringLiteral("σπίτι")).center();
    mouseOnWindow(QTest::MousePress, c, pressed);
    // Checked between press and release: the selection, the preview and the path must already have
    // changed, because a drag starts from this state before the button comes up.
    EXPECT_EQ(selected(c), QStringList{QStringLiteral("σπίτι")});
    EXPECT_EQ(preview(c)->Text(), QStringLiteral("σπίτι"));
    EXPECT_EQ(pictures.PicPath(), picture(QStringLiteral("Symbols\\A\\oikia.gif")));
    mouseOnWindow(QTest::MouseRelease, c, pressed);
}

// Before the pointer has gone far enough for a drag, it may slip onto the next row; the row
// pressed stays the one chosen, since it is the one the drag will drop.
TEST_P(EachPictureSelection, thePressedRowStaysChosenWhenThePointerSlipsBeforeTheDrag)
{
    const OrientationCase& c = GetParam();
    PictureSelection& pictures = open(c);
    const QRect row = rowRect(c, QStringLiteral("σπίτι"));
    // Next to the row's lower edge, so that 4 pixels down are enough to reach the next row.
    const QPoint pressed(row.center().x(), row.bottom() - 1);
    const QPoint slipped = pressed + QPoint(0, 4);
    // These two conditions make the case what it is: the slip has to be shorter than the drag
    // distance and still end on another row. With another style or font the test stops here rather
    // than testing something else.
    ASSERT_LT(4, QApplication::startDragDistance()) << "the slip would begin a drag";
    ASSERT_EQ(list(c)->itemAt(slipped)->text(), QStringLiteral("σταμάτα")) << "the next row";
    mouseOnWindow(QTest::MousePress, c, pressed);
    mouseOnWindow(QTest::MouseMove, c, slipped);
    EXPECT_EQ(selected(c), QStringList{QStringLiteral("σπίτι")});
    EXPECT_EQ(pictures.PicPath(), picture(QStringLiteral("Symbols\\A\\oikia.gif")));
    mouseOnWindow(QTest::MouseRelease, c, slipped);
    EXPECT_EQ(selected(c), QStringList{QStringLiteral("σπίτι")});
}

// Drops on the vertical construction window take the concept chosen last here.
TEST_F(PictureSelectionTest, aDropGivesTheButtonTheChosenPictureAndSaveWritesItsSetLineOnly)
{
    PictureSelection& pictures = open(kVertical);
    clickRow(kVertical, QStringLiteral("σπίτι"));
    // The drop itself carries no picture path from the test; the button gets what the picture
    // window holds as chosen.
    dropOn(kVertical.constructionBar, 2);
    EXPECT_EQ(button(kVertical.constructionBar, 2)->picturePath(),
              picture(QStringLiteral("Symbols\\A\\oikia.gif")));
    EXPECT_EQ(state().ButtonSavePaths.at(2), QStringLiteral("\\Glossaria\\Symbols\\A\\oikia.gif"));
    // The other nine buttons must still be without a picture, as a drop concerns only the button
    // it falls on.
    for (int k = 1; k <= 10; ++k) {
        if (k != 2) {
            EXPECT_TRUE(button(kVertical.constructionBar, k)->picturePath().isEmpty()) << k;
        }
    }
    // A word without a picture chosen next: the next drop still gives the house.
    clickRow(kVertical, QStringLiteral("καρέκλα"));
    dropOn(kVertical.constructionBar, 5);
    EXPECT_EQ(button(kVertical.constructionBar, 5)->picturePath(), pictures.PicPath());
    EXPECT_EQ(state().ButtonSavePaths.at(5), QStringLiteral("\\Glossaria\\Symbols\\A\\oikia.gif"));
    EXPECT_EQ(texts(kVertical.constructionBar), oldTexts) << "a drop changes no text";

    const QByteArray labels = labelFile();
    const QByteArray colours = colourFile();
    clickControl(kVertical.pictures, QStringLiteral("Save"));
    QStringList setLines = oldPictures;
    setLines[1] = QStringLiteral("\\Glossaria\\Symbols\\A\\oikia.gif");
    setLines[4] = QStringLiteral("\\Glossaria\\Symbols\\A\\oikia.gif");
    EXPECT_EQ(setFile(), crlf(setLines));
    EXPECT_EQ(labelFile(), labels);
    EXPECT_EQ(colourFile(), colours);
    EXPECT_TRUE(prompts.asked().isEmpty()) << "Save asks nothing";
    EXPECT_EQ(visibleWindows(), (QStringList{kVertical.constructionBar, kVertical.pictures}));
}

TEST_P(EachPictureSelection, saveWritesTheConstructionWithoutAQuestionAndTwiceGivesTheSameFiles)
{
    const OrientationCase& c = GetParam();
    // The log is left without a failing write, so here it only records which files are written and
    // in which order.
    WriteLog writes;
    registerFailingFileSystem(context().hostComponents, writes);
    open(c);
    // The text of button 3 is changed first, so that the saved label file differs from the one the
    // test began with and the write can be seen in it.
    prompts.answerNextEditor(EditorAnswer::okWithText(QStringLiteral("Θέλω νερό")));
    clickButton(c.constructionBar, 3);
    showPictures(c);
    clickControl(c.pictures, QStringLiteral("Save"));
    QStringList expected = oldTexts;
    expected[2] = QStringLiteral("Θέλω νερό");
    EXPECT_EQ(labelFile(), crlf(expected));
    const QByteArray labels = labelFile();
    const QByteArray colours = colourFile();
    const QByteArray set = setFile();

    clickControl(c.pictures, QStringLiteral("Save"));
    EXPECT_EQ(labelFile(), labels);
    EXPECT_EQ(colourFile(), colours);
    EXPECT_EQ(setFile(), set);
    const QString label = componentPath(QStringLiteral("\\Dialog Sets\\Halven\\Urgent.set.lab"));
    const QString colour = componentPath(QStringLiteral("\\Dialog Sets\\Halven\\Urgent.set.col"));
    // The label file comes before the colour file, both times. The tests that make a write fail by
    // its number depend on this order: 1 is the label file and 2 the colour file.
    EXPECT_EQ(writes.paths, (QStringList{label, colour, label, colour})) << "written twice";
    EXPECT_EQ(prompts.asked(), PromptList{Prompt::editor(kEditorCaption, oldTexts.at(2))})
        << "no question";
    EXPECT_EQ(visibleWindows(), (QStringList{c.constructionBar, c.pictures}));
}

TEST_P(EachPictureSelection, theSaveButtonsAccessKeySavesToo)
{
    const OrientationCase& c = GetParam();
    WriteLog writes;
    registerFailingFileSystem(context().hostComponents, writes);
    open(c);
    // The access key is the letter after the ampersand in the button's caption, the Greek capital
    // Alpha and not the Latin A that looks the same.
    pressKey(c.pictures, 0x391 /* Α */, Qt::AltModifier);
    // A button answers its access key with an animated click.
    EXPECT_TRUE(QTest::qWaitFor([&writes] { return writes.paths.size() == 2; }))
        << "the label and colour files";
    EXPECT_TRUE(prompts.asked().isEmpty());
}

TEST_F(PictureSelectionTest, aSaveButtonThatCannotWriteIsToldAndBothWindowsStay)
{
    WriteLog writes;
    // The first write of a save is the label file. When it fails, its old content has to remain,
    // and the message is all that changes for the user.
    writes.failingWrite = 1;
    registerFailingFileSystem(context().hostComponents, writes);
    const QByteArray labels = labelFile();
    open(kVertical);
    clickControl(kVertical.pictures, QStringLiteral("Save"));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().first().startsWith(kSaveFailed));
    EXPECT_EQ(labelFile(), labels);
    EXPECT_EQ(visibleWindows(), (QStringList{kVertical.constructionBar, kVertical.pictures}));
}

// Closing the window ends the construction.
struct CloseCase {
    const char* name;
    // Yes writes the construction to the files before the bar opens, and No leaves them as they
    // were.
    SaveAnswer answer;
    QString supportsScanning;
    // The bar that reopens: "use" or "scanning".
    const char* opens;
};

void PrintTo(const CloseCase& c, std::ostream* out)
{
    *out << c.name;
}

// Both answers with both settings. The answer decides what the files hold, the setting decides
// which bar opens, and neither may influence the other.
const CloseCase kCloses[] = {
    {"NoToTheUseModeBar", SaveAnswer::No, QStringLiteral("0"), "use"},
    {"NoToTheScanningBar", SaveAnswer::No, QStringLiteral("1"), "scanning"},
    {"YesToTheUseModeBar", SaveAnswer::Yes, QStringLiteral("0"), "use"},
    {"YesToTheScanningBar", SaveAnswer::Yes, QStringLiteral("1"), "scanning"},
};

class PictureClose : public PictureSelectionTest,
                     public ::testing::WithParamInterface<std::tuple<OrientationCase, CloseCase>> {
};

INSTANTIATE_TEST_SUITE_P(PictureSelection, PictureClose,
                         ::testing::Combine(::testing::Values(kHorizontal, kVertical),
                                            ::testing::ValuesIn(kCloses)),
                         [](const auto& info) {
                             return std::get<0>(info.param).pictures.toStdString() + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(PictureClose, asksTheSaveQuestionClosesTheConstructionAndReturnsToTheBar)
{
    const auto& [o, c] = GetParam();
    setSupportsScanning(c.supportsScanning);
    const QByteArray labels = labelFile();
    const QByteArray colours = colourFile();
    open(o);
    // A changed text makes the two answers distinguishable: after Yes the label file and the bar
    // show Νερό on button 1, after No the old text.
    prompts.answerNextEditor(EditorAnswer::okWithText(QStringLiteral("Νερό")));
    clickButton(o.constructionBar, 1);
    showPictures(o);
    // The picture is chosen but not dropped on a button, so the set file has to stay the same even
    // when the answer is Yes.
    clickRow(o, QStringLiteral("σπίτι"));
    closePictures(o, c.answer);

    EXPECT_EQ(prompts.asked(),
              (PromptList{Prompt::editor(kEditorCaption, oldTexts.at(0)), saveQuestion()}));
    QStringList saved = oldTexts;
    saved[0] = QStringLiteral("Νερό");
    EXPECT_EQ(labelFile(), c.answer == SaveAnswer::Yes ? crlf(saved) : labels);
    EXPECT_EQ(colourFile(), colours);
    EXPECT_EQ(setFile(), crlf(oldPictures));
    EXPECT_FALSE(isLoaded(o.pictures));
    EXPECT_FALSE(isLoaded(o.constructionBar));
    // The field is a char pointer, and == on two pointers would compare addresses, so both sides
    // are wrapped to compare the text.
    const QString bar =
        QLatin1String(c.opens) == QLatin1String("use") ? o.useModeBar : o.scanningBar;
    EXPECT_EQ(visibleWindows(), QStringList{bar});
    // The bar shows what is on disk after the close, so the edited text appears there only if it
    // was saved.
    EXPECT_EQ(texts(bar), c.answer == SaveAnswer::Yes ? saved : oldTexts);
}

TEST_F(PictureSelectionTest, closingWithYesWritesTheDroppedPictureIntoTheSetFile)
{
    open(kVertical);
    clickRow(kVertical, QStringLiteral("νερό"));
    dropOn(kVertical.constructionBar, 7);
    closePictures(kVertical, SaveAnswer::Yes);
    QStringList setLines = oldPictures;
    setLines[6] = QStringLiteral("\\Glossaria\\Symbols\\A\\nero.gif");
    EXPECT_EQ(setFile(), crlf(setLines));
    EXPECT_EQ(visibleWindows(), QStringList{kVertical.useModeBar});
    EXPECT_EQ(button(kVertical.useModeBar, 7)->picturePath(),
              picture(QStringLiteral("Symbols\\A\\nero.gif")));
}

TEST_P(EachPictureSelection, aSaveThatFailsAtClosingIsToldAndKeepsBothWindowsAndNoBar)
{
    const OrientationCase& c = GetParam();
    open(c);
    QFile::remove(nativeFile(kLabelFile));
    QDir(base()).mkpath(kLabelFile); // a folder where the label file should be
    const QByteArray colours = colourFile();
    prompts.answerNextEditor(EditorAnswer::okWithText(QStringLiteral("Νερό")));
    clickButton(c.constructionBar, 1);
    showPictures(c);
    clickRow(c, QStringLiteral("σπίτι"));
    // A QPointer becomes null when its widget is deleted. The comparison below therefore fails if
    // the window was closed and built anew, even if the new one had the same address.
    const QPointer<QWidget> pictureWidget = loaded(c.pictures).widget();
    closePictures(c, SaveAnswer::Yes);

    // The three prompts are the editor for the text, the save question and the message about the
    // failure, in this order.
    ASSERT_EQ(prompts.asked().size(), 3);
    EXPECT_EQ(prompts.asked().at(1), saveQuestion());
    const Prompt& told = prompts.asked().at(2);
    EXPECT_EQ(told.kind, Prompt::Kind::Message);
    EXPECT_TRUE(told.text.startsWith(kSaveFailed)) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(nativeFile(kLabelFile))) << told.text.toStdString();
    // The label file is written first, so its failure ends the save before the colour file is
    // touched.
    EXPECT_EQ(colourFile(), colours);
    EXPECT_EQ(loaded(c.pictures).widget(), pictureWidget.data()) << "the same window stays";
    EXPECT_EQ(visibleWindows(), (QStringList{c.constructionBar, c.pictures}));
    EXPECT_EQ(button(c.constructionBar, 1)->Text(), QStringLiteral("Νερό"));
    EXPECT_EQ(preview(c)->Text(), QStringLiteral("σπίτι")) << "nothing chosen is lost";
    EXPECT_EQ(entries(c), kSampleLanguage1);

    // Once the file can be written, closing again saves and ends the construction.
    QDir(nativeFile(kLabelFile)).removeRecursively();
    // The second close goes through the same question. The edited text was kept in the
    // construction window, so it reaches the file now and is not lost through the first failure.
    closePictures(c, SaveAnswer::Yes);
    EXPECT_EQ(labelFile(), crlf(QStringList{QStringLiteral("Νερό")} + oldTexts.mid(1)));
    EXPECT_EQ(visibleWindows(), QStringList{c.useModeBar});
}

TEST_F(PictureSelectionTest, aFailingColourFileAtClosingKeepsTheWindowsToo)
{
    WriteLog writes;
    // The label file is the first write and succeeds, the colour file is the second and fails. A
    // save that is only half done still has to keep the windows open.
    writes.failingWrite = 2;
    registerFailingFileSystem(context().hostComponents, writes);
    open(kVertical);
    closePictures(kVertical, SaveAnswer::Yes);
    EXPECT_EQ(prompts.messages().size(), 1);
    // value(0) gives an empty string if there is no message, so the check fails without reading
    // past the end of the list.
    EXPECT_TRUE(prompts.messages().value(0).contains(QLatin1String("Urgent.set.col")));
    EXPECT_EQ(visibleWindows(), (QStringList{kVertical.constructionBar, kVertical.pictures}));
}

TEST_P(EachPictureSelection, closingAfterTheConstructionEndedAsksAgainAndRewritesTheSameFiles)
{
    const OrientationCase& c = GetParam();
    WriteLog writes;
    registerFailingFileSystem(context().hostComponents, writes);
    open(c);
    prompts.answerNextEditor(EditorAnswer::okWithText(QStringLiteral("Νερό")));
    clickButton(c.constructionBar, 4);
    // Ends the construction from its own window, which saves and opens the use-mode bar. The
    // picture window stays open on its own, and the rest of the test closes it in that state.
    endConstruction(c.constructionBar, SaveAnswer::Yes);
    ASSERT_EQ(visibleWindows(), (QStringList{c.useModeBar, c.pictures}));
    const QPointer<QWidget> bar = loaded(c.useModeBar).widget();
    const QByteArray labels = labelFile();
    const QByteArray colours = colourFile();
    // The writes made when the construction ended are forgotten, so that the count below covers
    // only those made by closing the picture window.
    writes.paths.clear();

    closePictures(c, SaveAnswer::Yes);
    EXPECT_EQ(prompts.asked(), (PromptList{Prompt::editor(kEditorCaption, oldTexts.at(3)),
                                           saveQuestion(), saveQuestion()}));
    EXPECT_EQ(writes.paths.size(), 2) << "the label and colour files are written again";
    EXPECT_EQ(labelFile(), labels);
    EXPECT_EQ(colourFile(), colours);
    EXPECT_TRUE(labels.startsWith(cp1253::encode(QStringLiteral("Ανάγκη 1")).bytes));
    EXPECT_TRUE(labels.contains(cp1253::encode(QStringLiteral("\r\nΝερό\r\n")).bytes));
    EXPECT_EQ(visibleWindows(), QStringList{c.useModeBar}) << "the only bar";
    // The bar was already open. Closing the picture window must find that one, and the QPointer
    // would show a bar that had been closed and built again.
    EXPECT_EQ(loaded(c.useModeBar).widget(), bar.data()) << "not opened a second time";
    EXPECT_FALSE(isLoaded(c.constructionBar));
}

// A host's automation that has no answer for the question.
class UnansweredQuestion : public HostPrompts {
public:
    // Only this question ends in an error. The other prompts return without a choice, so whatever
    // the test sees comes from the unanswered save question.
    bool answerYesNo(const QString& /*text*/, const QString& /*title*/) override
    {
        throw Error(QStringLiteral("no answer for the question"));
    }
    std::optional<int32_t> chooseColour() override { return std::nullopt; }
    void acknowledge(const QString& /*text*/, const QString& /*title*/) override {}
    std::optional<QString> editText(const QString& /*caption*/) override { return std::nullopt; }
};

TEST_F(PictureSelectionTest, aQuestionNobodyAnswersKeepsTheWindowsAndOpensNoBar)
{
    const QByteArray labels = labelFile();
    open(kVertical);
    clickRow(kVertical, QStringLiteral("σπίτι"));
    installHostPrompts(std::make_unique<UnansweredQuestion>());
    // Closed directly and not through closePictures(), which would queue an answer for prompts
    // that are no longer the ones installed.
    loaded(kVertical.pictures).widget()->close();
    settle();
    // The error does not leave the close as an exception: it is kept as a notice of the kind
    // "close", and the windows, the chosen word and the label file stay as they were.
    EXPECT_EQ(context().notices().openKinds(), QStringList{QStringLiteral("close")});
    EXPECT_EQ(visibleWindows(), (QStringList{kVertical.constructionBar, kVertical.pictures}));
    EXPECT_EQ(preview(kVertical)->Text(), QStringLiteral("σπίτι"));
    EXPECT_EQ(labelFile(), labels);
}

// A lexicon that cannot be read: the carer is told once, and the window still ends the
// construction.
struct BadLexiconCase {
    const char* name;
    // Prepares the base directory's lexicon file.
    void (*prepare)(const QString& file);
};

void PrintTo(const BadLexiconCase& c, std::ostream* out)
{
    *out << c.name;
}

const BadLexiconCase kBadLexicons[] = {
    {"Missing", [](const QString& file) { QFile::remove(file); }},
    {"AFolder",
     [](const QString& file) {
         // The file has to be removed first, since no folder can be made under a name that a file
         // already has.
         QFile::remove(file);
         QDir().mkpath(file);
     }},
    {"NotADatabase",
     [](const QString& file) {
         QFile out(file);
         ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
         out.write("ILID,LangID,Literal\r\n101,4,nero\r\n");
     }},
    {"CutShort",
     [](const QString& file) {
         QFile out(file);
         // ReadWrite keeps the content, where WriteOnly alone would empty the file. The resize
         // then leaves the true first 4096 bytes, so the file begins like a database and breaks
         // off.
         ASSERT_TRUE(out.open(QIODevice::ReadWrite));
         ASSERT_TRUE(out.resize(4096));
     }},
};

class BadLexicon : public PictureSelectionTest,
                   public ::testing::WithParamInterface<BadLexiconCase> {};

INSTANTIATE_TEST_SUITE_P(PictureSelection, BadLexicon, ::testing::ValuesIn(kBadLexicons),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(BadLexicon, isToldOnceNamingTheFileAndLeavesTheListEmpty)
{
    // The lexicon is spoiled before the window opens, since it is read while the window loads.
    GetParam().prepare(nativeFile(kLexicon));
    PictureSelection& pictures = open(kVertical);
    ASSERT_EQ(prompts.messages().size(), 1) << "one message";
    EXPECT_TRUE(prompts.messages().first().contains(QLatin1String("DBUL.MDB")))
        << prompts.messages().first().toStdString();
    EXPECT_TRUE(prompts.messages().first().contains(nativeFile(kLexicon)))
        << "the file as it is on disk";
    EXPECT_TRUE(entries(kVertical).isEmpty());
    EXPECT_EQ(visibleWindows(), (QStringList{kVertical.constructionBar, kVertical.pictures}));

    // Nothing to choose: keys and clicks on the empty list change nothing.
    pressListKey(kVertical, Qt::Key_Down);
    QTest::mouseClick(list(kVertical)->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    EXPECT_TRUE(preview(kVertical)->Text().isEmpty());
    EXPECT_TRUE(pictures.PicPath().isEmpty());
    dropOn(kVertical.constructionBar, 1);
    // The first message came from loading and the second comes from the drop, which has no picture
    // to give. The count stays at 2 through the closing below.
    EXPECT_EQ(prompts.messages().size(), 2) << "the drop of no picture is told";

    closePictures(kVertical, SaveAnswer::No);
    EXPECT_EQ(visibleWindows(), QStringList{kVertical.useModeBar});
    EXPECT_FALSE(isLoaded(kVertical.constructionBar));
    EXPECT_EQ(prompts.messages().size(), 2) << "closing tells nothing more";
}

// A damaged copy of the sample, as a tester made it: the message names the file and the
// table, the window shows nothing of the file, and nothing of it reaches the set file.
class PictureSelectionSeenDamage
    : public PictureSelectionTest,
      public ::testing::WithParamInterface<std::tuple<OrientationCase, SeenDamage>> {};

INSTANTIATE_TEST_SUITE_P(PictureSelection, PictureSelectionSeenDamage,
                         ::testing::Combine(::testing::Values(kHorizontal, kVertical),
                                            ::testing::ValuesIn(seenDamage())),
                         [](const auto& info) {
                             return std::get<0>(info.param).pictures.toStdString() + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(PictureSelectionSeenDamage, isToldNamingFileAndTableShowsNothingAndSavesNothingOfIt)
{
    const auto& [o, d] = GetParam();
    // Replaces the sample's database in the base directory, while the pictures beside it remain.
    // An empty preview is therefore due to the lexicon and not to missing pictures.
    writeFile(kLexicon, d.bytes());
    PictureSelection& pictures = open(o);
    // The whole list is compared, so a second message or a different wording fails the test too.
    // Each kind of damage brings the complaint that follows the file's name.
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("The lexicon \"%1\" %2")
                              .arg(QDir::toNativeSeparators(nativeFile(kLexicon)), d.complaint)});
    EXPECT_TRUE(entries(o).isEmpty());
    pressListKey(o, Qt::Key_Down);
    QTest::mouseClick(list(o)->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    EXPECT_TRUE(preview(o)->Text().isEmpty());
    EXPECT_TRUE(preview(o)->picturePath().isEmpty());
    EXPECT_TRUE(pictures.PicPath().isEmpty());
    EXPECT_TRUE(pictures.SavePath().isEmpty());

    const QByteArray set = setFile();
    // The drop is tried on the vertical construction window only, and so the count of messages is
    // checked only there.
    if (o.pictures == kVertical.pictures) {
        dropOn(o.constructionBar, 4);
        EXPECT_TRUE(state().ButtonSavePaths.at(4).isEmpty()) << "the drop takes no picture";
        EXPECT_EQ(prompts.messages().size(), 2) << "and says so";
    }
    closePictures(o, SaveAnswer::Yes);
    // Even with Yes the set file keeps its bytes, since no button was given a picture that could
    // be written.
    EXPECT_EQ(setFile(), set);
    EXPECT_EQ(visibleWindows(), QStringList{o.useModeBar});
}

// A lexicon reader that crashes, hangs or answers wrongly is told like a lexicon that cannot be
// read, and the window still ends the construction.
class PictureReaderFault
    : public PictureSelectionTest,
      public ::testing::WithParamInterface<std::tuple<OrientationCase, ReaderFaultCase>> {};

INSTANTIATE_TEST_SUITE_P(PictureSelection, PictureReaderFault,
                         ::testing::Combine(::testing::Values(kHorizontal, kVertical),
                                            ::testing::ValuesIn(readerFaults())),
                         [](const auto& info) {
                             return std::get<0>(info.param).pictures.toStdString() + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(PictureReaderFault, isToldOnceLeavesTheListEmptyAndClosingReturnsToTheBar)
{
    const auto& [o, f] = GetParam();
    const FakeLexiconReader reader(f.script);
    // Installed before the window opens, so that the very first reading of the lexicon already
    // goes through the fake reader. The object lives until the end of the test, and its path is
    // part of some of the expected messages.
    reader.install(context());
    open(o);
    EXPECT_EQ(prompts.messages(), QStringList{f.message(nativeFile(kLexicon), reader.path())});
    EXPECT_TRUE(entries(o).isEmpty());
    EXPECT_EQ(visibleWindows(), (QStringList{o.constructionBar, o.pictures}));

    closePictures(o, SaveAnswer::No);
    EXPECT_EQ(visibleWindows(), QStringList{o.useModeBar});
    EXPECT_FALSE(isLoaded(o.constructionBar));
    EXPECT_EQ(prompts.messages().size(), 1) << "closing tells nothing more";
}

TEST_F(PictureSelectionTest, theLanguageIsTheOneChosenWhenTheWindowLoaded)
{
    useLexicon("edge-order");
    // Languages 3 and 1 of this lexicon have five words and three, so the length of the list is
    // enough to show which of them was loaded.
    state().VisLangID = 3;
    PictureSelection& pictures = open(kVertical);
    EXPECT_EQ(entries(kVertical), (QStringList{"βοήθεια", "νερό", "πονάω", "τουαλέτα", "φαγητό"}));

    // Read at load only: a language chosen meanwhile changes nothing until the next load.
    state().VisLangID = 1;
    // πονάω is a word of language 3 only. That it can still be chosen shows that the open window
    // goes on with the language it was loaded with.
    clickRow(kVertical, QStringLiteral("πονάω"));
    EXPECT_EQ(preview(kVertical)->Text(), QStringLiteral("πονάω"));
    EXPECT_TRUE(pictures.SavePath().startsWith(QLatin1String("\\Glossaria\\")));
    EXPECT_EQ(entries(kVertical).size(), 5);
    closePictures(kVertical, SaveAnswer::No);

    // The second load reads the language again and builds the list from scratch, without the
    // earlier selection.
    open(kVertical);
    EXPECT_EQ(entries(kVertical), (QStringList{"νερό", "τουαλέτα", "φαγητό"}));
    EXPECT_TRUE(selected(kVertical).isEmpty());
    EXPECT_FALSE(pictures.SavePath().isEmpty()) << "the public variables outlive the window";
}

TEST_F(PictureSelectionTest, aLanguageWithoutConceptsGivesAnEmptyListAndNoMessage)
{
    // No word belongs to language 9. An empty result from a readable lexicon is not an error,
    // unlike the unreadable files above, which also leave the list empty but bring a message.
    state().VisLangID = 9;
    open(kVertical);
    EXPECT_TRUE(entries(kVertical).isEmpty());
    EXPECT_TRUE(prompts.asked().isEmpty());
}

// The whole road from the use-mode bar.
TEST_F(PictureSelectionTest, ctrlCOnTheBarThenOkOpensThePicturesOfTheMarkedLanguage)
{
    writeSettings({QStringLiteral("[Config]"), QStringLiteral("ActiveForm=DialogVerA"),
                   QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")});
    // No language is chosen yet, so the 2 checked further down can only come from the option
    // marked in the language window.
    state().VisLangID = 0;
    createActivate();
    ASSERT_EQ(visibleWindows(), QStringList{kVertical.useModeBar});
    pressKey(kVertical.useModeBar, Qt::Key_C, Qt::ControlModifier);
    settle();
    EXPECT_EQ(visibleWindows(),
              (QStringList{kVertical.constructionBar, QStringLiteral("SelectBarVer")}));
    auto* second = loaded(QStringLiteral("SelectBarVer"))
                       .widget()
                       ->findChild<QRadioButton*>(QStringLiteral("Opt2"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(), QStringLiteral("Σύμβολα Β"));
    QTest::mouseClick(second, Qt::LeftButton);
    clickControl(QStringLiteral("SelectBarVer"), QStringLiteral("OK"));
    settle();

    EXPECT_EQ(state().VisLangID, 2);
    EXPECT_EQ(visibleWindows(), (QStringList{kVertical.constructionBar, kVertical.pictures}));
    EXPECT_EQ(entries(kVertical).size(), 57);
    EXPECT_TRUE(entries(kVertical).contains(QStringLiteral("καφές")));
    EXPECT_TRUE(selected(kVertical).isEmpty());
    clickRow(kVertical, QStringLiteral("σπίτι"));
    // The same word has another picture in each language: here Symbols\B\spiti.gif, and
    // Symbols\A\oikia.gif in language 1. The path therefore shows that the marked language also
    // governs the pictures.
    EXPECT_EQ(preview(kVertical)->picturePath(), picture(QStringLiteral("Symbols\\B\\spiti.gif")));
    dropOn(kVertical.constructionBar, 1);
    closePictures(kVertical, SaveAnswer::Yes);
    EXPECT_EQ(visibleWindows(), QStringList{kVertical.useModeBar});
    EXPECT_EQ(button(kVertical.useModeBar, 1)->picturePath(),
              picture(QStringLiteral("Symbols\\B\\spiti.gif")));
    EXPECT_EQ(prompts.asked(), PromptList{saveQuestion()});
}

TEST_F(PictureSelectionTest, okWithoutAMarkedLanguageOpensTheFirstLanguage)
{
    writeSettings({QStringLiteral("[Config]"), QStringLiteral("ActiveForm=DialogHorA"),
                   QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")});
    // With 0 no language is marked in advance, and the test presses OK without marking one. The
    // list that opens has to be that of language 1.
    state().VisLangID = 0;
    createActivate();
    pressKey(kHorizontal.useModeBar, Qt::Key_C, Qt::ControlModifier);
    settle();
    clickControl(QStringLiteral("SelectBarHor"), QStringLiteral("OK"));
    settle();
    EXPECT_EQ(visibleWindows(), (QStringList{kHorizontal.constructionBar, kHorizontal.pictures}));
    EXPECT_EQ(entries(kHorizontal), kSampleLanguage1);
}

// The drag under a real window system: an X server with a window manager, the pointer moved
// and pressed through the server as a person's mouse, the window system's own drag and drop.
// Run by tests/x11/run-under-xvfb.
class PictureSelectionX11 : public PictureSelectionTest {
protected:
    void SetUp() override
    {
        // xcb is Qt's platform for X11. On any other one the skip in SetUp() also keeps the test's
        // body from running.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs an X server with a window manager (tests/x11/run-under-xvfb)";
        }
        ASSERT_TRUE(PointerScript::available()) << "xdotool (scripts/install-deps installs it)";
    }

    // The vertical construction window and the picture window beside it, apart, so that each
    // point lies in the one window meant.
    void openSideBySide()
    {
        QWidget* pictures = open(kVertical).widget();
        QWidget* bar = loaded(kVertical.constructionBar).widget();
        bar->move(20, 20);
        pictures->move(300, 20);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));
        // The window manager carries out a move in its own time and may change it, so both
        // positions are waited for. Points on the screen worked out earlier would miss the
        // windows.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return bar->pos() == QPoint(20, 20) && pictures->pos() == QPoint(300, 20); },
            5000))
            << "the window manager did not place the windows apart";
        activate(pictures);
    }

    // rowRect() may scroll the list, which shifts points worked out before. The points stay valid
    // together only for rows that are all in view at once.
    QPoint onScreen(const OrientationCase& c, const QString& row) const
    {
        return list(c)->viewport()->mapToGlobal(rowRect(c, row).center());
    }

    // One pointer command as a list of words. The callers append further ones such as a click, so
    // that move and click are given in one step.
    static QStringList moveTo(QPoint global)
    {
        return {QStringLiteral("mousemove"), QString::number(global.x()),
                QString::number(global.y())};
    }
};

struct X11DragCase {
    const char* name;
    // When this differs from dragged, another row is selected as the drag begins, and the press
    // itself has to change the choice.
    QString chosenFirst;
    QString dragged;
    QString picture;
    // Whether the press that begins the drag comes after the double-click time.
    bool pauseBeforeDrag;
};

void PrintTo(const X11DragCase& c, std::ostream* out)
{
    *out << c.name;
}

// Rows near the top, all in view at once.
const X11DragCase kX11Drags[] = {
    {"TheRowJustChosen", QStringLiteral("γάλα"), QStringLiteral("γάλα"),
     QStringLiteral("Symbols\\A\\gala.gif"), true},
    {"TheRowJustChosenAtOnce", QStringLiteral("γάλα"), QStringLiteral("γάλα"),
     QStringLiteral("Symbols\\A\\gala.gif"), false},
    {"ARowNotSelected", QStringLiteral("αντίο"), QStringLiteral("βοήθεια"),
     QStringLiteral("Symbols\\A\\voitheia.gif"), true},
    {"ARowNotSelectedAtOnce", QStringLiteral("αντίο"), QStringLiteral("βοήθεια"),
     QStringLiteral("Symbols\\A\\voitheia.gif"), false},
};

class PictureSelectionX11Drag : public PictureSelectionX11,
                                public ::testing::WithParamInterface<X11DragCase> {};

INSTANTIATE_TEST_SUITE_P(PictureSelectionX11, PictureSelectionX11Drag,
                         ::testing::ValuesIn(kX11Drags),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PictureSelectionX11Drag, theDraggedRowsConceptIsDroppedOnTheButton)
{
    const X11DragCase& c = GetParam();
    openSideBySide();
    QWidget* window = loaded(kVertical.pictures).widget();
    itButton* target = button(kVertical.constructionBar, 2);
    // All points are worked out before the pointer moves, while the windows and the list still
    // stand as they were opened.
    const QPoint chosen = onScreen(kVertical, c.chosenFirst);
    const QPoint dragged = onScreen(kVertical, c.dragged);
    const QPoint clickedAfter = onScreen(kVertical, QStringLiteral("γεια"));
    const QPoint onButton = target->mapToGlobal(target->rect().center());
    // A second press soon after a click at the same place is a double click.
    const EventCounter presses(list(kVertical)->viewport(),
                               {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick});
    const EventCounter dragMoves(target, {QEvent::DragMove});
    const EventCounter drops(target, {QEvent::Drop});
    // Long enough between the click and the press for them to be two clicks, or short enough to
    // make a double click of them.
    const QString pause = QString::number(
        c.pauseBeforeDrag ? (QApplication::doubleClickInterval() + 200) / 1000.0 : 0.0);

    // Each step has its pointer commands, a name for the failure text and a condition that shows
    // it has taken effect. With a double-click time of 400 ms, the pause before the drag is 0.6 s,
    // or 0 where the press should form a double click. The counter takes both kinds of press, so 2
    // is right in either case.
    PointerScript script;
    script
        .run(moveTo(chosen) << QStringLiteral("click") << QStringLiteral("1"), "the row chosen",
             [&] { return selected(kVertical) == QStringList{c.chosenFirst}; })
        .run(QStringList{QStringLiteral("sleep"), pause} + moveTo(dragged)
                 << QStringLiteral("mousedown") << QStringLiteral("1"),
             "the press on the list", [&] { return presses.count() == 2; })
        // Far enough for a drag, still on the row.
        .run(moveTo(dragged - QPoint(20, 0)), "a drag",
             [&] { return window->findChild<QDrag*>() != nullptr; })
        .run(moveTo(onButton), "the drag over the button", [&] { return dragMoves.count() > 0; })
        .run({QStringLiteral("mouseup"), QStringLiteral("1")}, "the drop",
             [&] { return drops.count() == 1; })
        // Nothing of the drag stays behind: the list answers the next click.
        .run(moveTo(clickedAfter) << QStringLiteral("click") << QStringLiteral("1"),
             "the next click choosing its row",
             [&] { return selected(kVertical) == QStringList{QStringLiteral("γεια")}; });
    script.play();

    EXPECT_TRUE(script.failure().isEmpty()) << script.failure().toStdString();
    // The picture must be that of the dragged row, which in two of the cases is not the row chosen
    // before.
    EXPECT_EQ(target->picturePath(), picture(c.picture));
    EXPECT_EQ(state().ButtonSavePaths.at(2), QStringLiteral("\\Glossaria\\") + c.picture);
    EXPECT_EQ(drops.count(), 1);
    EXPECT_TRUE(prompts.asked().isEmpty());
}

} // namespace
} // namespace halvenrow
