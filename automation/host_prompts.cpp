/*
 * Adapts a host's answers to the component's own prompt interface: each question is passed to the
 * host's object and the result comes back in the component's types. The adapter owns that object
 * and is itself handed over to automation_access.
 */
#include "host_prompts.h"

#include "automation_access.h"
#include "editor_answer.h"
#include "window/prompts.h"

#include <QDialog>

namespace halvenrow {

namespace {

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

    void showMessage(const QString& text, const QString& title, MessageIcon /*icon*/) override
    {
        m_host->acknowledge(text, title);
    }

    void runEditor(QDialog& editor) override
    {
        const std::optional<QString> text = m_host->editText(editor.windowTitle());
        // An empty text is still an answer and ends with OK; only nullopt cancels.
        playEditorAnswer(editor, text ? EditorAnswer::okWithText(*text) : EditorAnswer::cancel());
    }

private:
    std::unique_ptr<HostPrompts> m_host;
};

} // namespace

void installHostPrompts(std::unique_ptr<HostPrompts> hostPrompts)
{
    // Null must not be wrapped: the adapter's methods use the host's object without a check.
    if (hostPrompts == nullptr) {
        automation_access::installPrompts(nullptr);
        return;
    }
    automation_access::installPrompts(std::make_unique<HostPromptsAdapter>(std::move(hostPrompts)));
}

} // namespace halvenrow
