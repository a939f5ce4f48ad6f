/*
 * Answers the component's questions with modal Qt dialogs, each blocking in exec() until it
 * closes. The free functions go through the loaded context instead, so installed answers replace
 * these dialogs without a change in the callers.
 */
#include "window/prompts.h"

#include "window/module_context.h"
#include "window/units.h"

#include <QColorDialog>
#include <QDialog>
#include <QMessageBox>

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

} // namespace

SaveAnswer QtPrompts::askYesNo(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // Any result but Yes counts as No, a dismissed box included.
    return box.exec() == QMessageBox::Yes ? SaveAnswer::Yes : SaveAnswer::No;
}

std::optional<int32_t> QtPrompts::chooseColour()
{
    // Black to start from, as the platform's dialog does: confirming it unchanged gives 0,
    // which the construction takes as no choice.
    QColorDialog dialog{QColor(Qt::black)};
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // Red 10, green 20, blue 30 gives 10 + 5120 + 1966080 = 1971210.
    return colourValue(dialog.selectedColor());
}

void QtPrompts::showMessage(const QString& text, const QString& title, MessageIcon icon)
{
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok);
    box.exec();
}

void QtPrompts::runEditor(QDialog& editor)
{
    // The dialog's result is dropped: an outcome must be read from the editor itself.
    editor.exec();
}

Prompts& prompts()
{
    return moduleContext().prompts();
}

SaveAnswer askSaveQuestion()
{
    return prompts().askYesNo(kSaveQuestionText, kConstructionTitle);
}

} // namespace halvenrow
