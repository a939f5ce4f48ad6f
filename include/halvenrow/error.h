#pragma once

#include <halvenrow/halvenrow_export.h>

#include <QString>

#include <stdexcept>

namespace halvenrow {

// A failure that travels to whoever started the call: the host's call, or a window's event
// handler, which shows it to the person.
class HALVENROW_EXPORT Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace halvenrow
