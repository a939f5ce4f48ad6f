#pragma once

// Every modal question the component asks goes through one Prompts object of the loaded
// component: on the screen it is a Qt box or dialog; a test or a host's automation installs one
// that answers from a script, so nothing ever waits on a person who is not there.

#include <QString>

#include <cstdint>
#include <optional>

class QDialog;

namespace halvenrow {

enum class SaveAnswer { Yes, No };

enum class MessageIcon { None, Warning, Critical };

inline const QString kConstructionTitle = QStringLiteral("Korvane: Εργαλείο Κατασκευής Πινάκων");
inline const QString kSaveQuestionText = QStringLiteral("Θέλετε να αποθηκεύσετε τις αλλαγές;");

class Prompts {
public:
    virtual ~Prompts() = default;

    // A question with a question icon and the buttons Yes and No, Yes the default.
    virtual SaveAnswer askYesNo(const QString& text, const QString& title) = 0;
    // The common colour dialog, not given a colour to start from: the confirmed colour as
    // red + 256 × green + 65536 × blue, nothing when it was cancelled.
    virtual std::optional<int32_t> chooseColour() = 0;
    // A message box with an OK button alone; an empty title gives it none of its own.
    virtual void showMessage(const QString& text, const QString& title, MessageIcon icon) = 0;
    // Shows the editor window modally and returns when it has closed.
    virtual void runEditor(QDialog& editor) = 0;
};

// The questions on the screen.
class QtPrompts : public Prompts {
public:
    SaveAnswer askYesNo(const QString& text, const QString& title) override;
    std::optional<int32_t> chooseColour() override;
    void showMessage(const QString& text, const QString& title, MessageIcon icon) override;
    void runEditor(QDialog& editor) override;
};

// The Prompts of the component now loaded; throws Error when none is.
Prompts& prompts();

// The construction's save question.
SaveAnswer askSaveQuestion();

} // namespace halvenrow
