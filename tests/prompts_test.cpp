/*
 * Opens the Qt dialogs behind askSaveQuestion and prompts(), and checks their texts, buttons,
 * icons and answers as a user would meet them. Where a dialog is expected, the test first gives
 * whenModal a function that inspects and answers it, and only then makes the call that opens it,
 * because that call returns only with the answer. Values seen inside the dialog are checked in
 * that function, and the returned answer after it. One test depends on a GNOME theme under X and
 * is skipped elsewhere. The last one installs a host's answers, which replace the dialogs until
 * they are removed.
 */
#include "window/prompts.h"

#include "support/modal.h"
#include "support/module_fixture.h"

#include "host_prompts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QColorDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace halvenrow {
namespace {

using testing::whenModal;

// The text must match in full, including the & that marks the mnemonic: "&Εντάξει" does not find a
// button labelled "Εντάξει". Gives null when no button matches.
QAbstractButton* findButton(QWidget& window, const char* text)
{
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->text() == QString::fromUtf8(text)) {
            return button;
        }
    }
    return nullptr;
}

// The questions as they appear on the screen.
class QtPromptsOnScreen : public testing::ModuleTest {};

// Throws for any other kind of window, so callers can use the reference without a null check.
QMessageBox& messageBox(QWidget& modal)
{
    auto* box = qobject_cast<QMessageBox*>(&modal);
    if (box == nullptr) {
        throw std::runtime_error("the modal window is no message box");
    }
    return *box;
}

TEST_F(QtPromptsOnScreen, theSaveQuestionHasYesAndNoWithYesTheDefault)
{
    whenModal([](QWidget& modal) {
        QMessageBox& box = messageBox(modal);
        EXPECT_EQ(box.text(), QStringLiteral("Θέλετε να αποθηκεύσετε τις αλλαγές;"));
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Korvane: Εργαλείο Κατασκευής Πινάκων"));
        EXPECT_EQ(box.icon(), QMessageBox::Question);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
        // defaultButton() gives a QPushButton and button() a QAbstractButton; the cast lets the
        // two pointers be compared as one type.
        EXPECT_EQ(static_cast<QAbstractButton*>(box.defaultButton()), box.button(QMessageBox::Yes));
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ναι"));
        EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("Ό&χι"));
        QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton);
    });
    EXPECT_EQ(askSaveQuestion(), SaveAnswer::No);

    // The key goes to the box itself and not to a button, so the answer depends on which button is
    // the default.
    whenModal([](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Return); });
    EXPECT_EQ(askSaveQuestion(), SaveAnswer::Yes) << "Enter takes the default";
}

TEST_F(QtPromptsOnScreen, aMessageHasOkAloneAndTheTitleGiven)
{
    whenModal([](QWidget& modal) {
        QMessageBox& box = messageBox(modal);
        EXPECT_EQ(box.text(), QStringLiteral("The picture file can't be loaded."));
        // An empty title stays empty; no application name is put in its place.
        EXPECT_TRUE(box.windowTitle().isEmpty());
        EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("Εντάξει"));
        QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
    });
    prompts().showMessage(QStringLiteral("The picture file can't be loaded."), QString(),
                          MessageIcon::None);

    whenModal([](QWidget& modal) {
        EXPECT_EQ(messageBox(modal).icon(), QMessageBox::Critical);
        EXPECT_EQ(modal.windowTitle(), QStringLiteral("Korvane: Σφάλμα"));
        // Closes the window without a click. With OK as its only button, a message box takes that
        // button as its escape button, so closing is allowed and the call returns.
        modal.close();
    });
    prompts().showMessage(QStringLiteral("…"), QStringLiteral("Korvane: Σφάλμα"),
                          MessageIcon::Critical);
}

TEST_F(QtPromptsOnScreen, theColourDialogStartsBlackAndGivesTheConfirmedColour)
{
    whenModal([](QWidget& modal) {
        auto* dialog = qobject_cast<QColorDialog*>(&modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->currentColor(), QColor(Qt::black));
        dialog->setCurrentColor(QColor(255, 0, 0));
        dialog->accept();
    });
    // Red is in the lowest byte of the value: (255, 0, 0) gives 255, where Qt's own RGB order
    // would give 0xFF0000.
    EXPECT_EQ(prompts().chooseColour(), std::optional<int32_t>(255));

    // The colour is changed before the dialog is rejected, so a result that merely read the
    // current colour would show up here.
    whenModal([](QWidget& modal) {
        qobject_cast<QColorDialog*>(&modal)->setCurrentColor(QColor(1, 2, 3));
        qobject_cast<QColorDialog*>(&modal)->reject();
    });
    EXPECT_EQ(prompts().chooseColour(), std::nullopt);
}

// What the carer reads in the colour dialog, in the order the dialog lays it out.
QStringList visibleTexts(QWidget& dialog)
{
    QStringList texts;
    // findChildren lists each widget before its own children, which gives the expected lists a
    // fixed order.
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        if (!child->isVisible()) {
            continue;
        }
        // Labels with nothing but white space are left out. Buttons are listed whatever their
        // text.
        if (const auto* label = qobject_cast<QLabel*>(child);
            label != nullptr && !label->text().trimmed().isEmpty()) {
            texts << label->text();
        } else if (const auto* button = qobject_cast<QAbstractButton*>(child)) {
            texts << button->text();
        }
    }
    return texts;
}

TEST_F(QtPromptsOnScreen, theColourDialogIsGreek)
{
    whenModal([](QWidget& modal) {
        EXPECT_EQ(modal.windowTitle(), QStringLiteral("Επιλογή χρώματος"));
        // The extra parentheses keep the macro from taking the commas of the braced list as
        // separators between its arguments.
        EXPECT_EQ(visibleTexts(modal),
                  (QStringList{"&Βασικά χρώματα", "Επιλογή χρώματος από την &οθόνη",
                               "Π&ροσαρμοσμένα χρώματα", "Προσ&θήκη στα προσαρμοσμένα χρώματα",
                               "&Απόχρωση:", "&Κορεσμός:", "&Φωτεινότητα:", "Κόκκ&ινο:",
                               "&Πράσινο:", "&Μπλε:", "&HTML:", "Εντάξει", "Ακύρωση"}));
        // The menus of its fields too.
        QStringList menu;
        // createStandardContextMenu hands the menu over to its caller, so it is deleted here.
        const std::unique_ptr<QMenu> fieldMenu(
            modal.findChild<QLineEdit*>()->createStandardContextMenu());
        for (const QAction* action : fieldMenu->actions()) {
            if (!action->isSeparator()) {
                // An action's text can carry its shortcut after a tab, as in "&Αναίρεση\tCtrl+Z";
                // only the part before the tab is compared.
                menu << action->text().section(u'\t', 0, 0);
            }
        }
        EXPECT_EQ(menu, (QStringList{"&Αναίρεση", "Ε&πανάληψη", "Απο&κοπή", "Αντι&γραφή",
                                     "Επικό&λληση", "Διαγραφή", "Επιλογή όλων"}));
        qobject_cast<QColorDialog*>(&modal)->reject();
    });
    EXPECT_EQ(prompts().chooseColour(), std::nullopt);
}

TEST_F(QtPromptsOnScreen, pickingAColourFromTheScreenIsExplainedInGreek)
{
    whenModal([](QWidget& modal) {
        QAbstractButton* pick = findButton(modal, "Επιλογή χρώματος από την &οθόνη");
        ASSERT_NE(pick, nullptr);
        QTest::mouseClick(pick, Qt::LeftButton);
        // Reads the dialog afresh at each call, because the explanation appears only once picking
        // has begun. An empty string means it is not there yet.
        const auto explanation = [&modal] {
            for (const QString& text : visibleTexts(modal)) {
                if (text.startsWith(QStringLiteral("Δείκτης στο "))) {
                    return text;
                }
            }
            return QString();
        };
        // Keeps handling events while it waits, for at most two seconds, so the dialog can update
        // its label.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !explanation().isEmpty(); }, 2000));
        EXPECT_TRUE(explanation().endsWith(QStringLiteral("\nΠατήστε ESC για ακύρωση")))
            << explanation().toStdString();
        QTest::keyClick(&modal, Qt::Key_Escape); // ends the picking, not the dialog
        EXPECT_TRUE(modal.isVisible());
        qobject_cast<QColorDialog*>(&modal)->reject();
    });
    EXPECT_EQ(prompts().chooseColour(), std::nullopt);
}

// On a GNOME desktop Qt takes the standard buttons' texts from its GNOME theme. Run under
// tests/x11/run-under-xvfb with XDG_CURRENT_DESKTOP=GNOME.
class QtPromptsOnAGnomeDesktop : public testing::ModuleTest {
protected:
    // A skip in SetUp also keeps the test body from running, so on other platforms or desktops the
    // test counts as skipped and not as failed.
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb") ||
            !qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("GNOME"))) {
            GTEST_SKIP() << "needs an X server and XDG_CURRENT_DESKTOP=GNOME";
        }
    }
};

// The mnemonics tell the two sources of text apart: here "Ακ&ύρωση", in the plain dialog
// "Ακύρωση". The Yes and No of the save question must read the same under both.
TEST_F(QtPromptsOnAGnomeDesktop, theButtonsAreGreekToo)
{
    whenModal([](QWidget& modal) {
        EXPECT_NE(findButton(modal, "&Εντάξει"), nullptr);
        EXPECT_NE(findButton(modal, "Ακ&ύρωση"), nullptr);
        qobject_cast<QColorDialog*>(&modal)->reject();
    });
    EXPECT_EQ(prompts().chooseColour(), std::nullopt);

    whenModal([](QWidget& modal) {
        QMessageBox& box = messageBox(modal);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ναι"));
        EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("Ό&χι"));
        QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton);
    });
    EXPECT_EQ(askSaveQuestion(), SaveAnswer::No);
}

// Fixed answers that need no window. The 7 stands out from the 255 and the empty result that the
// dialog tests expect.
class NoAnswers : public HostPrompts {
public:
    bool answerYesNo(const QString&, const QString&) override { return false; }
    std::optional<int32_t> chooseColour() override { return 7; }
    void acknowledge(const QString&, const QString&) override {}
    std::optional<QString> editText(const QString&) override { return std::nullopt; }
};

// No whenModal is set up here, so both answers have to come from the installed object without a
// dialog.
TEST_F(QtPromptsOnScreen, hostAnswersTakeTheirPlaceUntilTheyAreRemoved)
{
    installHostPrompts(std::make_unique<NoAnswers>());
    EXPECT_EQ(askSaveQuestion(), SaveAnswer::No);
    EXPECT_EQ(prompts().chooseColour(), std::optional<int32_t>(7));
    installHostPrompts(nullptr);
    // The type is checked instead of a prompt being opened, which would wait for an answer.
    EXPECT_NE(dynamic_cast<QtPrompts*>(&prompts()), nullptr);
}

} // namespace
} // namespace halvenrow
