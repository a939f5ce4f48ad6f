/*
 * Puts the component's modal questions to whichever Prompts object the module context holds.
 * QtPrompts shows real boxes and dialogs, while HostPromptsAdapter passes each question to a
 * host's HostPrompts and turns the reply into the same result types. For editors the adapter goes
 * through playEditorAnswer, which works the window with simulated keys and clicks, so the editor's
 * own handlers run as they would for a person. installHostPrompts switches to a host's answers,
 * and callers reach the current object through prompts().
 */
#include "common/prompts.h"

#include "common/module_context.h"
#include "common/units.h"

#include <halvenrow/error.h>
#include <halvenrow/prompts_api.h>

#include <QAbstractButton>
#include <QColorDialog>
#include <QDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

namespace halvenrow {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Searches the editor's whole widget tree by object name and type; a control of that name but
// another type counts as missing.
template <class Control> Control& editorControl(QDialog& editor, const QString& name)
{
    auto* control = editor.findChild<Control*>(name);
    if (control == nullptr) {
        throw Error(QStringLiteral("The editor has no control \"%1\".").arg(name));
    }
    return *control;
}

// One key press per character, Enter for each line break (CR LF counts once); a character
// outside the Basic Multilingual Plane goes as one key with both halves of its text.
void typeInto(QPlainTextEdit& box, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // "a" CR LF "b" makes three key presses, whereas LF CR makes two Enters, since only CR
            // followed by LF is one break.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == '\n') {
                ++i;
            }
            QTest::keyClick(&box, Qt::Key_Return);
            continue;
        }
        QString typed(c);
        // U+1F600 is stored as D83D DE00: both halves go in one event, as neither is a character
        // alone. An unpaired half is sent as it stands.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            typed += text.at(++i);
        }
        // The text box inserts the event's text, so letters without a key code of their own, such
        // as Greek ones, can be typed too.
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, typed, Qt::NoModifier);
    }
}

// The host's answers in the place of the boxes.
class HostPromptsAdapter : public Prompts {
public:
    explicit HostPromptsAdapter(std::unique_ptr<HostPrompts> host)
        : m_host(std::move(host))
    {
    }

    SaveAnswer askYesNo(const QString& text, const QString& title) override
    {
        return m_host->answerYesNo(text, title) ? SaveAnswer::Yes : SaveAnswer::No;
    }

    std::optional<int32_t> chooseColour() override { return m_host->chooseColour(); }

    // The icon is dropped, as acknowledge takes only the text and the title.
    void showMessage(const QString& text, const QString& title, MessageIcon /*icon*/) override
    {
        m_host->acknowledge(text, title);
    }

    void runEditor(QDialog& editor) override
    {
        const std::optional<QString> text = m_host->editText(editor.windowTitle());
        // An empty text is still an answer: it erases the box and presses OK. Only the absence of
        // a text cancels. The host is told the window title alone, not the text the editor holds.
        playEditorAnswer(editor, text ? EditorAnswer::okWithText(*text) : EditorAnswer::cancel());
    }

private:
    std::unique_ptr<HostPrompts> m_host;
};

} // namespace

void playEditorAnswer(QDialog& editor, const EditorAnswer& answer)
{
    // Shown without exec(), which would block here before anything could be typed.
    editor.show();
    if (answer.typed) {
        auto& box = editorControl<QPlainTextEdit>(editor, QStringLiteral("Text1"));
        // Both branches rely on the editor having selected all its text on opening: the first key
        // then replaces it. Typing an empty text would send no key and leave the old text, hence
        // Delete.
        if (answer.typed->isEmpty()) {
            QTest::keyClick(&box, Qt::Key_Delete);
        } else {
            typeInto(box, *answer.typed);
        }
    }
    switch (answer.ending) {
    case EditorAnswer::Ending::Ok:
        QTest::mouseClick(&editorControl<QAbstractButton>(editor, QStringLiteral("OK")),
                          Qt::LeftButton);
        break;
    case EditorAnswer::Ending::Cancel:
        QTest::mouseClick(&editorControl<QAbstractButton>(editor, QStringLiteral("Cancel")),
                          Qt::LeftButton);
        break;
    case EditorAnswer::Ending::Close:
        // Takes the window's close event rather than a button's click handler.
        editor.close();
        break;
    }
}

SaveAnswer QtPrompts::askYesNo(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // Anything but Yes counts as No, so dismissing the box with Escape does not save.
    return box.exec() == QMessageBox::Yes ? SaveAnswer::Yes : SaveAnswer::No;
}

std::optional<int32_t> QtPrompts::chooseColour()
{
    // Black to start from, as the platform's dialog does: confirming it unchanged gives 0,
    // which the construction takes as no choice.
    QColorDialog dialog{QColor(Qt::black)};
    // Nothing, rather than 0, stands for a cancelled dialog, because 0 is also the value of black.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return colourValue(dialog.selectedColor());
}

void QtPrompts::showMessage(const QString& text, const QString& title, MessageIcon icon)
{
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok);
    box.exec();
}

void QtPrompts::runEditor(QDialog& editor)
{
    // The dialog's result code is not passed on; the caller has to learn the outcome from the
    // editor itself.
    editor.exec();
}

// Looked up at each call instead of being kept, so newly installed prompts answer from the next
// question on.
Prompts& prompts()
{
    return moduleContext().prompts();
}

SaveAnswer askSaveQuestion()
{
    return prompts().askYesNo(kSaveQuestionText, kConstructionTitle);
}

void installHostPrompts(std::unique_ptr<HostPrompts> hostPrompts)
{
    ModuleContext& context = moduleContext();
    // Null must not be wrapped: the adapter calls its host without checking and would fail at the
    // first question.
    if (hostPrompts == nullptr) {
        context.setPrompts(nullptr);
        return;
    }
    context.setPrompts(std::make_unique<HostPromptsAdapter>(std::move(hostPrompts)));
}

} // namespace halvenrow
