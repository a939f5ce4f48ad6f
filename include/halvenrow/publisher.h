#pragma once

#include <halvenrow/halvenrow_export.h>

#include <halvenrow/component.h>

#include <QString>
#include <QVariant>

namespace halvenrow {

inline const QString kPublisherClsid = QStringLiteral("{187BEF5A-1E7B-4F82-9952-55B48E45D23A}");

// Hands a chosen text to the host's sentence component, with this class's identifier as the
// sender. Public so that the host can create it too.
class HALVENROW_EXPORT Publisher : public ComponentObject {
public:
    // A new "Interface.Sentence" for every call; its failure is the failure of this call. The
    // result is always empty.
    QVariant Publish(const QString& text);

private:
    QVariant m_senderIdentifier;
};

} // namespace halvenrow
