#pragma once

// Recording stand-ins for the host's components. Every call lands in one shared log, in order,
// so a test compares the whole sequence.

#include <halvenrow/host.h>
#include <halvenrow/host_components.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <ostream>

namespace halvenrow::testing {

struct Call {
    QString method;
    QStringList arguments;
    friend bool operator==(const Call&, const Call&) = default;
};
using Calls = QList<Call>;

inline void PrintTo(const Call& call, std::ostream* out)
{
    *out << call.method.toStdString() << "(" << call.arguments.join(", ").toStdString() << ")";
}

// What the fakes record, and how they fail on request.
class HostLog {
public:
    Calls calls;
    // Methods that throw instead of recording ("Communicate", "VKPressed", …).
    QStringList failing;
    int instancesCreated = 0;
    QString identifierPrefix = QStringLiteral("id:");

    void record(const QString& method, const QStringList& arguments);
    Calls callsOf(const QString& method) const;
};

// Registers a recording sentence component, virtual-keyboard component and identifier service.
void registerRecordingHost(HostComponents& components, HostLog& log);

} // namespace halvenrow::testing
