#pragma once

#include "host_prompts.h"

#include <QJsonObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace halvenrow::host {

// One answer a script queued for the component's next modal question or dialog.
struct ScriptAnswer {
    enum class Kind { Yes, No, Ok, Cancel, Colour, Text };
    Kind kind = Kind::Ok;
    int32_t colour = 0;
    QString text;

    // "yes", "no", "ok", "cancel", "colour N", "text \"…\"" (\n in the text is a line break);
    // throws Error for anything else.
    static ScriptAnswer parse(const QString& words);
};

using AnswerQueue = std::deque<ScriptAnswer>;

// The component's questions answered from the script's queue. Each question is reported as an
// event first; one without a fitting answer is an error event, and the component's handler
// stops there, so nothing is decided that the script did not say.
class ScriptAnswers : public HostPrompts {
public:
    using Report = std::function<void(const QJsonObject&)>;

    ScriptAnswers(std::shared_ptr<AnswerQueue> queue, Report report);

    bool answerYesNo(const QString& text, const QString& title) override;
    std::optional<int32_t> chooseColour() override;
    void acknowledge(const QString& text, const QString& title) override;
    std::optional<QString> editText(const QString& caption) override;

private:
    // The next answer if it is one of the kinds the question takes; throws Error otherwise.
    ScriptAnswer take(const QString& question, std::initializer_list<ScriptAnswer::Kind> kinds);

    std::shared_ptr<AnswerQueue> m_queue;
    Report m_report;
};

} // namespace halvenrow::host
