/*
 * Sends a text through a newly created Sentence component and returns an empty QVariant.
 */
#include <halvenrow/publisher.h>

#include "module/module_services.h"

#include <halvenrow/host.h>

namespace halvenrow {

QVariant Publisher::Publish(const QString& text)
{
    m_senderIdentifier = kPublisherClsid;
    // Communicate may change its arguments, so it gets a copy.
    QString message = text;
    const std::unique_ptr<Sentence> sentence =
        hostComponents().create<Sentence>(kSentenceComponent);
    sentence->Communicate(message, m_senderIdentifier);
    return {};
}

} // namespace halvenrow
