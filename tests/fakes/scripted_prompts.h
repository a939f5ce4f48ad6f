#pragma once

// Modal questions answered from a script: a test queues the answers in the order the component
// will ask, and every question asked is recorded so the test compares them. A question without
// a queued answer fails the test at once and gets the answer that changes least (No, Cancel,
// the close box); nothing ever waits on exec().

#include "editor_answer.h"
#include "window/prompts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <ostream>
#include <variant>

namespace halvenrow {
class ModuleContext;
} // namespace halvenrow

namespace halvenrow::testing {

struct Prompt {
    enum class Kind { Question, Message, Colour, Editor };

    Kind kind;
    QString text;
    QString title;

    friend bool operator==(const Prompt&, const Prompt&) = default;

    static Prompt question(QString text, QString title)
    {
        return {Kind::Question, std::move(text), std::move(title)};
    }
    static Prompt message(QString text, QString title = {})
    {
        return {Kind::Message, std::move(text), std::move(title)};
    }
    static Prompt colour() { return {Kind::Colour, {}, {}}; }
    // The editor is recorded with the text its box opened with, and its caption as title.
    static Prompt editor(QString caption, QString openedWith = {})
    {
        return {Kind::Editor, std::move(openedWith), std::move(caption)};
    }
};
using PromptList = QList<Prompt>;

void PrintTo(const Prompt& prompt, std::ostream* out);

class ScriptedPrompts : public Prompts {
public:
    ~ScriptedPrompts() override;

    void answerNext(SaveAnswer answer);
    void answerNextColour(int32_t colour);
    void cancelNextColour();
    void answerNextEditor(EditorAnswer answer);

    // Every question asked so far, in order; messages are acknowledged with OK at once.
    const PromptList& asked() const { return m_asked; }
    // The messages' texts alone.
    QStringList messages() const;

    SaveAnswer askYesNo(const QString& text, const QString& title) override;
    std::optional<int32_t> chooseColour() override;
    void showMessage(const QString& text, const QString& title, MessageIcon icon) override;
    void runEditor(QDialog& editor) override;

private:
    struct ColourAnswer {
        std::optional<int32_t> colour;
    };
    using Answer = std::variant<SaveAnswer, ColourAnswer, EditorAnswer>;

    // The next answer if it is of the asked kind; otherwise a test failure and nothing.
    template <class T> std::optional<T> take(const Prompt& prompt);

    QList<Answer> m_answers;
    PromptList m_asked;
};

// Gives the component's questions to a new script, which the context owns.
ScriptedPrompts& installScriptedPrompts(ModuleContext& context);

} // namespace halvenrow::testing
