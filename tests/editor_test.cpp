/*
 * Opens the text editor window modally, works its controls and checks what it leaves behind: the
 * flag test, which tells whether the last opening ended with OK, and mytext, the last accepted
 * text. showModal() returns only when the editor has been ended, so the steps to take inside must
 * be set up before the call. EditorOnScreen does this with whenModal() and real key presses and
 * clicks, while EditorEnding queues scripted answers. Both fields are read after the window has
 * gone.
 */
#include "construction/editor.h"
#include "editor_answer.h"

#include "support/construction_fixture.h"
#include "support/modal.h"
#include "window/units.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace halvenrow {
namespace {

using namespace halvenrow::testing;

const QString kEditor = QStringLiteral("Editor");

// Positions and sizes go through different conversions, so the expected rectangles are built the
// same way as the design units are meant: two values as a point, two as an extent.
QRect twipRect(float left, float top, float width, float height)
{
    return {twipsToPixelsX(left), twipsToPixelsY(top), twipSizeToPixelsX(width),
            twipSizeToPixelsY(height)};
}

// Types text into the focused control as key presses, Greek included.
void type(QWidget& window, const QString& text)
{
    for (const QChar c : text) {
        // Greek letters have no key code of their own here, so the character travels as the text
        // of the event. The focus is looked up for each character, and the window must have a
        // focused control.
        QTest::sendKeyEvent(QTest::Click, window.focusWidget(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
}

QPlainTextEdit& textBox(QWidget& editor)
{
    auto* box = editor.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    if (box == nullptr) {
        // Throwing names the missing control in the test result, and callers can use the reference
        // without a check.
        throw std::runtime_error("the editor has no Text1");
    }
    return *box;
}

QPushButton& pushButton(QWidget& editor, const char* name)
{
    auto* found = editor.findChild<QPushButton*>(QLatin1String(name));
    if (found == nullptr) {
        throw std::runtime_error(std::string("the editor has no ") + name);
    }
    return *found;
}

// The editor on the screen, with the Qt prompts: every modal loop is real.
class EditorOnScreen : public ModuleTest {
protected:
    // Fetched by key on each call; test and mytext are still there after the window has been
    // unloaded.
    Editor& editor() { return context().windows.get<Editor>(kEditor); }
};

TEST_F(EditorOnScreen, looksAsDesigned)
{
    QWidget* window = editor().widget();
    // An ASSERT because the checks below dereference the pointer.
    ASSERT_NE(qobject_cast<QDialog*>(window), nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvane: Κείμενο Εκφώνησης"));
    const Qt::WindowFlags flags = window->windowFlags();
    // Qt::Tool is made of several bits it shares with other window types, so the whole type part
    // is compared instead of testing a single flag.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window->size(), QSize(twipSizeToPixelsX(4575), twipSizeToPixelsY(1830)));

    QPlainTextEdit& text = textBox(*window);
    EXPECT_EQ(text.geometry(), twipRect(120, 120, 4335, 975));
    EXPECT_EQ(text.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(text.toPlainText().isEmpty());
    QPushButton& ok = pushButton(*window, "OK");
    QPushButton& cancel = pushButton(*window, "Cancel");
    EXPECT_EQ(ok.text(), QStringLiteral("&OK"));
    EXPECT_EQ(ok.geometry(), twipRect(480, 1200, 1215, 495));
    EXPECT_EQ(cancel.text(), QStringLiteral("Cancel"));
    EXPECT_EQ(cancel.geometry(), twipRect(2520, 1200, 1215, 495));
    for (QPushButton* button : {&ok, &cancel}) {
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
        // Qt makes push buttons in a dialog autoDefault unless told otherwise, and Enter could
        // then press one of them.
        EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
    }
}

TEST_F(EditorOnScreen, tabGoesFromTheTextToOkToCancel)
{
    whenModal([](QWidget& modal) {
        EXPECT_EQ(modal.focusWidget(), &textBox(modal)) << "the text box comes first";
        QTest::keyClick(modal.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(modal.focusWidget(), &pushButton(modal, "OK"));
        QTest::keyClick(modal.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(modal.focusWidget(), &pushButton(modal, "Cancel"));
        EXPECT_TRUE(textBox(modal).toPlainText().isEmpty()) << "Tab went into the text";
        // Ends the modal loop; without it showModal() below would not return.
        QTest::mouseClick(&pushButton(modal, "Cancel"), Qt::LeftButton);
    });
    editor().showModal({});
    EXPECT_FALSE(editor().test);
}

TEST_F(EditorOnScreen, startsWithNothingAccepted)
{
    EXPECT_FALSE(editor().test);
    EXPECT_TRUE(editor().mytext.isEmpty());
}

// Enter must reach the text box and Escape must not reject the dialog, which is what a QDialog
// does by itself. The typed line break comes back as CR LF, and the blanks at both ends are kept.
TEST_F(EditorOnScreen, enterStartsANewLineEscapeDoesNothingAndOkAcceptsTheText)
{
    whenModal([](QWidget& modal) {
        type(modal, QStringLiteral(" Θέλω"));
        QTest::keyClick(modal.focusWidget(), Qt::Key_Return);
        type(modal, QStringLiteral("νερό "));
        QTest::keyClick(modal.focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(modal.isVisible()) << "Escape closed the editor";
        QTest::mouseClick(&pushButton(modal, "OK"), Qt::LeftButton);
    });
    editor().showModal({});
    EXPECT_TRUE(editor().test);
    EXPECT_EQ(editor().mytext, QStringLiteral(" Θέλω\r\nνερό "));
    EXPECT_FALSE(editor().isLoaded());
}

TEST_F(EditorOnScreen, altOIsOk)
{
    whenModal([](QWidget& modal) {
        type(modal, QStringLiteral("Ψωμί"));
        QTest::keyClick(modal.focusWidget(), Qt::Key_O, Qt::AltModifier);
        // A button answers its access key with an animated click.
        const QPointer<QWidget> editor(&modal); // the OK handler unloads and deletes it
        // The click takes effect only after the animation, so the event loop has to run here. The
        // null check comes first because a deleted editor can't be asked whether it is visible.
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor == nullptr || !editor->isVisible(); }));
    });
    editor().showModal({});
    EXPECT_TRUE(editor().test);
    EXPECT_EQ(editor().mytext, QStringLiteral("Ψωμί"));
}

TEST_F(EditorOnScreen, opensWithTheGivenTextAllSelectedSoTypingReplacesIt)
{
    whenModal([](QWidget& modal) {
        QPlainTextEdit& box = textBox(modal);
        // The box holds the CR LF of the given text as a single line feed.
        EXPECT_EQ(box.toPlainText(), QStringLiteral("Θέλω\nνερό"));
        // Qt reports a line break inside a selection as U+2029, not as a line feed.
        EXPECT_EQ(box.textCursor().selectedText(), QStringLiteral("Θέλω\u2029νερό"))
            << "all of it, both lines";
        EXPECT_EQ(modal.focusWidget(), &box);
        // The first letter replaces the whole selection and the other three follow it.
        type(modal, QStringLiteral("Ψωμί"));
        QTest::mouseClick(&pushButton(modal, "OK"), Qt::LeftButton);
    });
    editor().showModal(QStringLiteral("Θέλω\r\nνερό"));
    EXPECT_TRUE(editor().test);
    EXPECT_EQ(editor().mytext, QStringLiteral("Ψωμί"));
}

// One wrong letter is mended where it is, the rest kept as it was.
TEST_F(EditorOnScreen, theArrowKeysLeaveTheSelectionToMendOneLetter)
{
    // The text has eight characters and the missing letter belongs at position 6, between ν and ρ.
    // From the end that is two steps left, from the start six steps right. The first key only
    // drops the selection at one end.
    const struct {
        const char* name;
        Qt::Key first;
        Qt::Key then;
        int steps;
    } rows[] = {
        {"Right goes to the end", Qt::Key_Right, Qt::Key_Left, 2},
        {"Left goes to the start", Qt::Key_Left, Qt::Key_Right, 6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        whenModal([&row](QWidget& modal) {
            QWidget* box = &textBox(modal);
            QTest::keyClick(box, row.first);
            for (int i = 0; i < row.steps; ++i) {
                QTest::keyClick(box, row.then);
            }
            type(modal, QStringLiteral("ε"));
            QTest::mouseClick(&pushButton(modal, "OK"), Qt::LeftButton);
        });
        // A no-break space stays one: a text mended elsewhere keeps it.
        editor().showModal(QStringLiteral("Θέλω\u00A0νρό"));
        EXPECT_TRUE(editor().test);
        // Qt's toPlainText() turns a no-break space into an ordinary one, so a text taken over
        // from there would not pass.
        EXPECT_EQ(editor().mytext, QStringLiteral("Θέλω\u00A0νερό"));
    }
}

// The text as the host or the label file gave it, which the box may hold otherwise.
TEST_F(EditorOnScreen, okOnTheTextAsItOpenedGivesBackTheVeryTextAndCancelNothing)
{
    // Line feed alone, carriage return alone, CR LF, outer blanks, a tab and a no-break space. An
    // edited text comes back with CR LF, but one accepted without a change must return exactly as
    // given, so a lone line feed stays one.
    const QString texts[] = {
        QStringLiteral("Νερό"),
        QStringLiteral(" Θέλω νερό  "),
        QStringLiteral("Θέλω\nνερό"),
        QStringLiteral("Θέλω\rνερό"),
        QStringLiteral("Θέλω\r\nνερό\r\n"),
        QStringLiteral("Ένα\u00A0δύο\tτρία"),
        QString(),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        whenModal(
            [](QWidget& modal) { QTest::mouseClick(&pushButton(modal, "OK"), Qt::LeftButton); });
        editor().showModal(text);
        EXPECT_TRUE(editor().test);
        EXPECT_EQ(editor().mytext, text);

        whenModal([](QWidget& modal) {
            // Typed so that Cancel has something to throw away; mytext must still be what OK
            // accepted just before.
            type(modal, QStringLiteral("Ψωμί"));
            QTest::mouseClick(&pushButton(modal, "Cancel"), Qt::LeftButton);
        });
        editor().showModal(text);
        EXPECT_FALSE(editor().test);
        EXPECT_EQ(editor().mytext, text) << "the text accepted before stays readable";
    }
}

TEST_F(EditorOnScreen, everyOpeningShowsOnlyItsOwnTextAndTheCloseBoxIsCancel)
{
    whenModal([](QWidget& modal) {
        type(modal, QStringLiteral("Νερό"));
        QTest::mouseClick(&pushButton(modal, "OK"), Qt::LeftButton);
    });
    editor().showModal({});
    whenModal([](QWidget& modal) {
        EXPECT_EQ(textBox(modal).toPlainText(), QStringLiteral("Ψωμί"));
        type(modal, QStringLiteral("Γάλα"));
        // Closing the window counts as Cancel: the typed "Γάλα" is dropped, test becomes false and
        // mytext keeps "Νερό" from the first opening, not the "Ψωμί" this one started with.
        modal.close();
    });
    editor().showModal(QStringLiteral("Ψωμί"));
    EXPECT_FALSE(editor().test);
    EXPECT_EQ(editor().mytext, QStringLiteral("Νερό")) << "the earlier text stays readable";
    whenModal([](QWidget& modal) {
        EXPECT_TRUE(textBox(modal).toPlainText().isEmpty()) << "nothing of the last opening";
        modal.close();
    });
    editor().showModal({});
}

// Endings answered from a script, through the real controls, over the text the editor opened
// with.
struct EndingCase {
    const char* name;
    QString openedWith;
    // One answer for each opening, played in order; test and mytext are the values expected after
    // the last one.
    QList<EditorAnswer> answers;
    bool test;
    QString mytext;
};

void PrintTo(const EndingCase& c, std::ostream* out)
{
    *out << c.name;
}

const QString kOpened = QStringLiteral("Θέλω νερό");

// Cancel and close reset test but leave mytext alone, so after an earlier OK it is still "Νερό",
// and without one it is empty even if the editor opened with a text. OK on an emptied box is a
// real answer with an empty text, unlike OK on an untouched box, which returns the text it opened
// with.
const EndingCase kEndings[] = {
    {"OkWithAnEmptyBox", {}, {EditorAnswer::okWithText({})}, true, {}},
    {"OkKeepsBlanks",
     {},
     {EditorAnswer::okWithText(QStringLiteral("  Νερό  "))},
     true,
     QStringLiteral("  Νερό  ")},
    {"OkWithSeveralLines",
     {},
     {EditorAnswer::okWithText(QStringLiteral("Θέλω\nνερό\n"))},
     true,
     QStringLiteral("Θέλω\r\nνερό\r\n")},
    {"CancelAfterOk",
     {},
     {EditorAnswer::okWithText(QStringLiteral("Νερό")), EditorAnswer::cancel()},
     false,
     QStringLiteral("Νερό")},
    {"CloseAfterOk",
     {},
     {EditorAnswer::okWithText(QStringLiteral("Νερό")), EditorAnswer::close()},
     false,
     QStringLiteral("Νερό")},
    {"TypedThenCancelled",
     {},
     {EditorAnswer{EditorAnswer::Ending::Cancel, QStringLiteral("Ψωμί")}},
     false,
     {}},
    {"OkAfterCancel",
     {},
     {EditorAnswer::cancel(), EditorAnswer::okWithText(QStringLiteral("Ψωμί"))},
     true,
     QStringLiteral("Ψωμί")},
    {"OkOnTheOpenedText", kOpened, {EditorAnswer::okUnchanged()}, true, kOpened},
    {"TypingReplacesTheOpenedText",
     kOpened,
     {EditorAnswer::okWithText(QStringLiteral("Ψωμί"))},
     true,
     QStringLiteral("Ψωμί")},
    {"DeleteErasesTheOpenedText", kOpened, {EditorAnswer::okWithText({})}, true, {}},
    {"CancelOnTheOpenedText",
     kOpened,
     {EditorAnswer{EditorAnswer::Ending::Cancel, QStringLiteral("Ψωμί")}},
     false,
     {}},
};

// Takes the scripted prompts from ConstructionTest, so no whenModal() step is needed to end the
// editor.
class EditorEnding : public ConstructionTest, public ::testing::WithParamInterface<EndingCase> {};

INSTANTIATE_TEST_SUITE_P(Editor, EditorEnding, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(EditorEnding, setsTestAndMytext)
{
    const EndingCase& c = GetParam();
    // The same object serves all the openings of a case, which is how CancelAfterOk can see the
    // text accepted before.
    auto* editor = &context().windows.get<Editor>(kEditor);
    for (const EditorAnswer& answer : c.answers) {
        // Queued before showModal(), which uses up the answer before it returns.
        prompts.answerNextEditor(answer);
        editor->showModal(c.openedWith);
        EXPECT_FALSE(editor->isVisible());
    }
    EXPECT_EQ(editor->test, c.test);
    EXPECT_EQ(editor->mytext, c.mytext);
    // One prompt for each answer, each showing the text passed to that opening and not the one
    // accepted last.
    EXPECT_EQ(prompts.asked(),
              PromptList(c.answers.size(), Prompt::editor(kEditorCaption, c.openedWith)));
}

} // namespace
} // namespace halvenrow
