/*
 * Registers a factory for sentence components that pass each text they receive, with the sender as
 * a string, to one handler.
 */
#include "sentence_component.h"

#include <halvenrow/host_components.h>

namespace halvenrow::host {

namespace {

class SentenceComponent : public Sentence {
public:
    explicit SentenceComponent(SentenceHandler handler)
        : m_handler(std::move(handler))
    {
    }

    void Communicate(QString& text, QVariant& sender) override
    {
        m_handler(text, sender.toString());
    }

private:
    SentenceHandler m_handler;
};

} // namespace

void registerSentence(HostComponents& components, SentenceHandler handler)
{
    components.registerFactory(kSentenceComponent, [handler = std::move(handler)] {
        // Copies the handler instead of moving it, so the factory can run again.
        return std::make_unique<SentenceComponent>(handler);
    });
}

} // namespace halvenrow::host
