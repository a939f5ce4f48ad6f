/*
 * Answers a component's modal questions from a queue and keeps a record of what was asked.
 * Questions go through take(), which hands out the front answer if it is of the matching kind,
 * while messages are only recorded and use up no answer. The script has to match exactly: a
 * question too many fails in take(), and an answer too many fails in the destructor.
 */
#include "fakes/scripted_prompts.h"
#include "editor_answer.h"

#include "window/module_context.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <memory>

namespace halvenrow::testing {

namespace {

const char* kindName(Prompt::Kind kind)
{
    switch (kind) {
    case Prompt::Kind::Question:
        return "question";
    case Prompt::Kind::Message:
        return "message";
    case Prompt::Kind::Colour:
        return "colour dialog";
    case Prompt::Kind::Editor:
        return "editor";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

} // namespace

// GoogleTest finds this function by argument-dependent lookup, so a failed comparison shows a
// prompt as question("text", "title").
void PrintTo(const Prompt& prompt, std::ostream* out)
{
    *out << kindName(prompt.kind) << "(\"" << prompt.text.toStdString() << "\", \""
         << prompt.title.toStdString() << "\")";
}

ScriptedPrompts::~ScriptedPrompts()
{
    EXPECT_TRUE(m_answers.isEmpty())
        << m_answers.size() << " scripted answer(s) were never asked for";
}

void ScriptedPrompts::answerNext(SaveAnswer answer)
{
    m_answers.append(answer);
}

void ScriptedPrompts::answerNextColour(int32_t colour)
{
    m_answers.append(ColourAnswer{colour});
}

void ScriptedPrompts::cancelNextColour()
{
    // A cancel is an answer that holds no colour; it takes its place in the queue, unlike a
    // missing answer, which fails the test.
    m_answers.append(ColourAnswer{std::nullopt});
}

void ScriptedPrompts::answerNextEditor(EditorAnswer answer)
{
    m_answers.append(std::move(answer));
}

QStringList ScriptedPrompts::messages() const
{
    QStringList texts;
    for (const Prompt& prompt : m_asked) {
        if (prompt.kind == Prompt::Kind::Message) {
            texts << prompt.text;
        }
    }
    return texts;
}

// Records the prompt before looking at the answers, so asked() also shows the questions that went
// wrong. An answer of another kind stays at the front of the queue and is tried again for the next
// question.
template <class T> std::optional<T> ScriptedPrompts::take(const Prompt& prompt)
{
    m_asked.append(prompt);
    if (m_answers.isEmpty()) {
        ADD_FAILURE() << "unanswered " << ::testing::PrintToString(prompt);
        return std::nullopt;
    }
    if (!std::holds_alternative<T>(m_answers.first())) {
        ADD_FAILURE() << "the component asked " << ::testing::PrintToString(prompt)
                      << " but the next scripted answer is for another kind of question";
        return std::nullopt;
    }
    return std::get<T>(m_answers.takeFirst());
}

SaveAnswer ScriptedPrompts::askYesNo(const QString& text, const QString& title)
{
    return take<SaveAnswer>(Prompt::question(text, title)).value_or(SaveAnswer::No);
}

std::optional<int32_t> ScriptedPrompts::chooseColour()
{
    const std::optional<ColourAnswer> answer = take<ColourAnswer>(Prompt::colour());
    // Two levels of optional become one: neither a missing answer nor a scripted cancel gives a
    // colour.
    return answer ? answer->colour : std::nullopt;
}

void ScriptedPrompts::showMessage(const QString& text, const QString& title, MessageIcon /*icon*/)
{
    m_asked.append(Prompt::message(text, title));
}

void ScriptedPrompts::runEditor(QDialog& editor)
{
    // Read before the answer is played, so that the record holds the text the editor opened with.
    // An editor without this box is recorded with an empty text.
    const auto* box = editor.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    // Raw, so that a no-break space is recorded as one; lines separated by "\n".
    const QString openedWith =
        box != nullptr
            ? box->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
            : QString();
    const std::optional<EditorAnswer> answer =
        take<EditorAnswer>(Prompt::editor(editor.windowTitle(), openedWith));
    playEditorAnswer(editor, answer.value_or(EditorAnswer::close()));
    EXPECT_FALSE(editor.isVisible()) << "the editor stayed open after its scripted answer";
}

ScriptedPrompts& installScriptedPrompts(ModuleContext& context)
{
    auto scripted = std::make_unique<ScriptedPrompts>();
    // Taken before the pointer is moved away; the object itself stays where it is, so the
    // reference holds for as long as the object lives.
    ScriptedPrompts& installed = *scripted;
    context.setPrompts(std::move(scripted));
    return installed;
}

} // namespace halvenrow::testing
