/*
 * Answers the component's prompts from a script instead of a person. ScriptAnswer::parse turns a
 * command's words into an answer, and the overrides of ScriptAnswers consume answers from the
 * front of a queue they share with whoever holds the other pointer to it. Each override reports
 * its prompt before it looks at the queue. Nothing here waits, so an answer has to be queued
 * before its prompt comes up.
 */
#include "script_answers.h"

#include <halvenrow/error.h>

#include <algorithm>

namespace halvenrow::host {

namespace {

QString unquoted(QString text)
{
    text = text.trimmed();
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    // Trimming comes before this, so spaces inside the quotes survive.
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"')) {
        text = text.mid(1, text.size() - 2);
    }
    return text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

} // namespace

ScriptAnswer ScriptAnswer::parse(const QString& words)
{
    const QString trimmed = words.trimmed();
    const QString kind = trimmed.section(u' ', 0, 0);
    // Takes everything after the first space, so a text with several words stays whole.
    const QString rest = trimmed.section(u' ', 1);
    if (kind == QLatin1String("yes")) {
        return {Kind::Yes, 0, {}};
    }
    if (kind == QLatin1String("no")) {
        return {Kind::No, 0, {}};
    }
    if (kind == QLatin1String("ok")) {
        return {Kind::Ok, 0, {}};
    }
    if (kind == QLatin1String("cancel")) {
        return {Kind::Cancel, 0, {}};
    }
    if (kind == QLatin1String("colour")) {
        bool ok = false;
        const int colour = rest.trimmed().toInt(&ok);
        if (!ok) {
            throw Error(QStringLiteral("colour takes a number (red + 256 × green + 65536 × blue)"));
        }
        return {Kind::Colour, colour, {}};
    }
    if (kind == QLatin1String("text")) {
        return {Kind::Text, 0, unquoted(rest)};
    }
    throw Error(QStringLiteral("answer takes yes, no, ok, cancel, colour N or text \"…\""));
}

ScriptAnswers::ScriptAnswers(std::shared_ptr<AnswerQueue> queue, Report report)
    : m_queue(std::move(queue))
    , m_report(std::move(report))
{
}

// Looks only at the front of the queue and never searches further back. On a mismatch the answer
// stays: with Ok in front, a yes/no question throws and Ok is still there for the next prompt.
ScriptAnswer ScriptAnswers::take(const QString& question,
                                 std::initializer_list<ScriptAnswer::Kind> kinds)
{
    // Emptiness is tested first because front() on an empty deque is undefined.
    if (m_queue->empty() ||
        std::find(kinds.begin(), kinds.end(), m_queue->front().kind) == kinds.end()) {
        const QString reason =
            QStringLiteral("no fitting answer queued for the %1 (queue one with answer)")
                .arg(question);
        // Reported before the throw, so the event goes out whatever the caller does with the
        // exception.
        m_report({{QStringLiteral("event"), QStringLiteral("error")},
                  {QStringLiteral("command"), QString()},
                  {QStringLiteral("reason"), reason}});
        throw Error(reason);
    }
    // Copied before pop_front destroys the element.
    ScriptAnswer answer = m_queue->front();
    m_queue->pop_front();
    return answer;
}

bool ScriptAnswers::answerYesNo(const QString& text, const QString& title)
{
    m_report({{QStringLiteral("event"), QStringLiteral("question")},
              {QStringLiteral("text"), text},
              {QStringLiteral("title"), title}});
    // take lets only Yes or No through, so false means the script said no, not that an answer was
    // lacking.
    return take(QStringLiteral("question"), {ScriptAnswer::Kind::Yes, ScriptAnswer::Kind::No})
               .kind == ScriptAnswer::Kind::Yes;
}

std::optional<int32_t> ScriptAnswers::chooseColour()
{
    m_report({{QStringLiteral("event"), QStringLiteral("dialog")},
              {QStringLiteral("kind"), QStringLiteral("colour")}});
    const ScriptAnswer answer = take(QStringLiteral("colour dialog"),
                                     {ScriptAnswer::Kind::Colour, ScriptAnswer::Kind::Cancel});
    // Cancel becomes an empty optional, which keeps it apart from colour 0, a valid choice of
    // black.
    if (answer.kind == ScriptAnswer::Kind::Cancel) {
        return std::nullopt;
    }
    return answer.colour;
}

void ScriptAnswers::acknowledge(const QString& text, const QString& title)
{
    m_report({{QStringLiteral("event"), QStringLiteral("message")},
              {QStringLiteral("text"), text},
              {QStringLiteral("title"), title}});
    // A message only needs its OK: an answer queued for it is taken, none is needed.
    if (!m_queue->empty() && m_queue->front().kind == ScriptAnswer::Kind::Ok) {
        m_queue->pop_front();
    }
}

std::optional<QString> ScriptAnswers::editText(const QString& caption)
{
    m_report({{QStringLiteral("event"), QStringLiteral("dialog")},
              {QStringLiteral("kind"), QStringLiteral("editor")},
              {QStringLiteral("caption"), caption}});
    const ScriptAnswer answer =
        take(QStringLiteral("editor"), {ScriptAnswer::Kind::Text, ScriptAnswer::Kind::Cancel});
    if (answer.kind == ScriptAnswer::Kind::Cancel) {
        return std::nullopt;
    }
    // An empty text is still a value, distinct from the empty optional of Cancel.
    return answer.text;
}

} // namespace halvenrow::host
