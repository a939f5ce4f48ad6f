#pragma once

#include <QString>

#include <stdexcept>

namespace halvenrow::reader {

// What is wrong with the file, as the end of a sentence that names it ("is empty").
class Fault : public std::runtime_error {
public:
    explicit Fault(const QString& what)
        : std::runtime_error(what.toStdString())
        , m_what(what)
    {
    }
    const QString& complaint() const { return m_what; }

private:
    QString m_what;
};

[[noreturn]] inline void fail(const QString& what)
{
    throw Fault(what);
}

} // namespace halvenrow::reader
