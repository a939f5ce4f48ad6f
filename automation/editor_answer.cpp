/*
 * Plays a scripted answer on an editor dialog. The dialog is shown, the optional text goes to its
 * text box as key events, and then a button is clicked or the dialog is closed. Controls are
 * looked up only when they are needed, so a missing button is reported after the typing has been
 * done.
 */
#include "editor_answer.h"

#include <halvenrow/error.h>

#include <QAbstractButton>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTest>

namespace halvenrow {

namespace {

// Searches by class as well as by name: a control of another class under that name also ends in
// Error.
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
            if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                text.at(i + 1) == QLatin1Char('\n')) {
                ++i;
            }
            QTest::keyClick(&box, Qt::Key_Return);
            continue;
        }
        QString typed(c);
        // A lone half fails this test and is sent as it stands; the size check comes before the
        // look at the next unit.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            typed += text.at(++i);
        }
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, typed, Qt::NoModifier);
    }
}

} // namespace

void playEditorAnswer(QDialog& editor, const EditorAnswer& answer)
{
    editor.show();
    // Tests whether a text was given, not whether it has characters: an empty one still enters
    // here.
    if (answer.typed) {
        auto& box = editorControl<QPlainTextEdit>(editor, QStringLiteral("Text1"));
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
        // This goes through the dialog's close event, like a click on the close box.
        editor.close();
        break;
    }
}

} // namespace halvenrow
