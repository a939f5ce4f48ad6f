#pragma once

// Recording stand-ins for the host's components. Every call lands in one shared log, in order,
// so a test compares the whole sequence.

#include <halvenrow/host.h>
#include <halvenrow/host_components.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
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

// How a whole host component fails, as a host may get it wrong.
enum class HostFault {
    None,
    NotRegistered,
    FactoryGivesNothing,
    FactoryThrowsError,
    FactoryThrowsForeign, // a standard exception that is not the component's Error
    FactoryThrowsOdd,     // something that is no exception class at all: an int
    MethodThrowsError,    // every method of the component
    MethodThrowsForeign,
    MethodThrowsOdd,
};

// Every way a component fails.
extern const std::array<HostFault, 8> kHostFaults;

// The host components the fakes stand in for: sentence, INI, virtual keyboard, identifiers.
extern const std::array<QString, 4> kHostComponentNames;

const char* faultName(HostFault fault);

inline void PrintTo(HostFault fault, std::ostream* out)
{
    *out << faultName(fault);
}

// What the fakes record, and how they fail on request.
class HostLog {
public:
    Calls calls;
    // Methods that throw instead of recording ("Communicate", "VKPressed", …).
    QStringList failing;
    // Faults of whole components by name; see setHostFault.
    QHash<QString, HostFault> faults;
    int instancesCreated = 0;
    QString identifierPrefix = QStringLiteral("id:");

    void record(const QString& method, const QStringList& arguments);
    // A method of a component: fails as the component's fault says, else records.
    void recordFor(const QString& component, const QString& method, const QStringList& arguments);
    Calls callsOf(const QString& method) const;
};

// Registers a recording sentence component, virtual-keyboard component and identifier service.
void registerRecordingHost(HostComponents& components, HostLog& log);

// Makes one host component fail: its registration taken away, its factory failing or every
// method failing. The INI component, which is the component's own unless the host replaces it,
// is replaced by one that fails so and otherwise does what the component's own does. None gives
// the component back as registerRecordingHost (for the INI component: the module) registered it.
void setHostFault(HostComponents& components, HostLog& log, const QString& component,
                  HostFault fault);

} // namespace halvenrow::testing
