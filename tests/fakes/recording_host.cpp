/*
 * Builds fake host components that write their calls to one HostLog and fail when that log says
 * so. A factory made by counting looks up its component's fault each time it runs, then fails or
 * creates a fake holding a reference to the log. The recording fakes pass their calls through
 * recordFor, which applies a method fault first and then leaves the rest to record. The INI fake
 * only applies faults and otherwise forwards to a real IniEditorComponent. The log must outlive
 * the factories and the fakes.
 */
#include "fakes/recording_host.h"

#include "ini_component/ini_editor.h"

#include <halvenrow/error.h>

#include <stdexcept>

namespace halvenrow::testing {

// HostFault::None is left out, so a loop over this array meets failing cases only. A new
// enumerator has to be added here by hand, and the array size with it.
const std::array<HostFault, 8> kHostFaults{
    HostFault::NotRegistered,        HostFault::FactoryGivesNothing, HostFault::FactoryThrowsError,
    HostFault::FactoryThrowsForeign, HostFault::FactoryThrowsOdd,    HostFault::MethodThrowsError,
    HostFault::MethodThrowsForeign,  HostFault::MethodThrowsOdd,
};

const std::array<QString, 4> kHostComponentNames{
    kSentenceComponent, kIniComponent, kVirtualKeyboardComponent, kIdentifierServiceClsid};

const char* faultName(HostFault fault)
{
    // There is no default label, so compilers that warn about unhandled enumerators can point out
    // a missing name. The final return serves values outside the enumeration.
    switch (fault) {
    case HostFault::None:
        return "None";
    case HostFault::NotRegistered:
        return "NotRegistered";
    case HostFault::FactoryGivesNothing:
        return "FactoryGivesNothing";
    case HostFault::FactoryThrowsError:
        return "FactoryThrowsError";
    case HostFault::FactoryThrowsForeign:
        return "FactoryThrowsForeign";
    case HostFault::FactoryThrowsOdd:
        return "FactoryThrowsOdd";
    case HostFault::MethodThrowsError:
        return "MethodThrowsError";
    case HostFault::MethodThrowsForeign:
        return "MethodThrowsForeign";
    case HostFault::MethodThrowsOdd:
        return "MethodThrowsOdd";
    }
    return "?";
}

namespace {

// An int does not derive from std::exception, so a handler for that class does not catch it; only
// catch (...) or a handler for int does.
constexpr int kOddThrow = 7;

// A host's Error names its component in the host's own words; the other throws name nothing,
// so a test sees that the component names it.
void throwAs(HostFault fault, const QString& component, const QString& what)
{
    switch (fault) {
    case HostFault::FactoryThrowsError:
    case HostFault::MethodThrowsError:
        throw Error(QStringLiteral("%1 failed in the host's %2").arg(what, component));
    case HostFault::FactoryThrowsForeign:
    case HostFault::MethodThrowsForeign:
        throw std::runtime_error(what.toStdString() + " broke in the host");
    case HostFault::FactoryThrowsOdd:
    case HostFault::MethodThrowsOdd:
        throw kOddThrow;
    // Faults that are not throws return normally. The callers here sort those out first, so they
    // reach this function only with a throwing fault.
    default:
        break;
    }
}

bool isMethodFault(HostFault fault)
{
    return fault == HostFault::MethodThrowsError || fault == HostFault::MethodThrowsForeign ||
           fault == HostFault::MethodThrowsOdd;
}

} // namespace

void HostLog::record(const QString& method, const QStringList& arguments)
{
    // Matches the method name alone, whichever component it belongs to. The throw comes before the
    // append, so a failed call leaves no entry in calls.
    if (failing.contains(method)) {
        throw Error(QStringLiteral("%1 failed in the host").arg(method));
    }
    calls.append(Call{method, arguments});
}

void HostLog::recordFor(const QString& component, const QString& method,
                        const QStringList& arguments)
{
    // A component without an entry counts as None. Factory faults are passed over here too, so an
    // instance that already exists goes on recording. A method fault wins over the failing list,
    // because record is not reached.
    if (const HostFault fault = faults.value(component, HostFault::None); isMethodFault(fault)) {
        throwAs(fault, component, method);
    }
    record(method, arguments);
}

Calls HostLog::callsOf(const QString& method) const
{
    Calls result;
    for (const Call& call : calls) {
        if (call.method == method) {
            result.append(call);
        }
    }
    return result;
}

namespace {

class RecordingSentence : public Sentence {
public:
    explicit RecordingSentence(HostLog& log)
        : m_log(log)
    {
    }
    void Communicate(QString& text, QVariant& sender) override
    {
        // toString gives an empty string for a sender that QVariant cannot convert to text, so
        // such senders look alike in the log.
        m_log.recordFor(kSentenceComponent, QStringLiteral("Communicate"),
                        {text, sender.toString()});
    }

private:
    HostLog& m_log;
};

class RecordingVirtualKeyboard : public VKEventClass {
public:
    explicit RecordingVirtualKeyboard(HostLog& log)
        : m_log(log)
    {
    }
    void VKInit(int16_t& kind, QString& items, QString& identifier) override
    {
        record(QStringLiteral("VKInit"), {QString::number(kind), items, identifier});
    }
    void VKRemoveMe(QString& identifier) override
    {
        record(QStringLiteral("VKRemoveMe"), {identifier});
    }
    void VKPressed(QString& identifier) override
    {
        record(QStringLiteral("VKPressed"), {identifier});
    }
    void VKShowScanner(QString& identifier) override
    {
        record(QStringLiteral("VKShowScanner"), {identifier});
    }
    void VKGoNext(QString& identifier) override
    {
        record(QStringLiteral("VKGoNext"), {identifier});
    }

private:
    // Adds the component name that recordFor needs to look up the fault, so the methods above pass
    // only their own name and arguments.
    void record(const QString& method, const QStringList& arguments)
    {
        m_log.recordFor(kVirtualKeyboardComponent, method, arguments);
    }

    HostLog& m_log;
};

class RecordingIdentifierService : public IdentifierService {
public:
    explicit RecordingIdentifierService(HostLog& log)
        : m_log(log)
    {
    }
    QString identifierFor(QString& componentName) override
    {
        m_log.recordFor(kIdentifierServiceClsid, QStringLiteral("identifierFor"), {componentName});
        // Reached only if the call was recorded without a throw. With the default prefix, a
        // component named "Grid" gets "id:Grid".
        return m_log.identifierPrefix + componentName;
    }

private:
    HostLog& m_log;
};

// A host's INI component that fails as its fault says and otherwise is the component's own.
// Its calls are not recorded: the other fakes' sequences stay as they were.
class FaultyIniEditor : public IniEditor {
public:
    explicit FaultyIniEditor(HostLog& log)
        : m_log(log)
    {
    }
    void setIniFileName(const QString& path) override
    {
        // The fault check comes before the forwarding in each method, so a failing call never
        // touches the real component.
        fail(QStringLiteral("setIniFileName"));
        m_own.setIniFileName(path);
    }
    QString ProfileGetItem(const QString& section, const QString& key,
                           const QString& defaultValue) override
    {
        fail(QStringLiteral("ProfileGetItem"));
        return m_own.ProfileGetItem(section, key, defaultValue);
    }
    void ProfileSaveItem(const QString& section, const QString& key, const QString& value) override
    {
        fail(QStringLiteral("ProfileSaveItem"));
        m_own.ProfileSaveItem(section, key, value);
    }

private:
    void fail(const QString& method) const
    {
        // Without an explicit default, value() gives a value-initialised HostFault, which is None
        // as the first enumerator. Only the component's fault is consulted, so names in
        // HostLog::failing have no effect on INI methods.
        if (const HostFault fault = m_log.faults.value(kIniComponent); isMethodFault(fault)) {
            throwAs(fault, kIniComponent, method);
        }
    }

    HostLog& m_log;
    IniEditorComponent m_own;
};

// Counts every instance and fails as the component's factory fault says.
template <class Component> HostComponents::Factory counting(HostLog& log, const QString& name)
{
    // The name is copied because the factory outlives this call, while the log is shared by
    // reference so that later changes to its faults are seen. The return type is spelled out
    // because nullptr and make_unique would otherwise deduce different types.
    return [&log, name]() -> std::unique_ptr<HostComponent> {
        const HostFault fault = log.faults.value(name, HostFault::None);
        if (fault == HostFault::FactoryGivesNothing) {
            return nullptr;
        }
        if (fault == HostFault::FactoryThrowsError || fault == HostFault::FactoryThrowsForeign ||
            fault == HostFault::FactoryThrowsOdd) {
            throwAs(fault, name, QStringLiteral("Creation"));
        }
        // Reached only when creation is not meant to fail, so factory faults leave the count
        // unchanged.
        ++log.instancesCreated;
        return std::make_unique<Component>(log);
    };
}

} // namespace

// The log itself is not reset: calls and faults already in it stay, and the new factories obey
// those faults.
void registerRecordingHost(HostComponents& components, HostLog& log)
{
    components.registerFactory(kSentenceComponent,
                               counting<RecordingSentence>(log, kSentenceComponent));
    components.registerFactory(kVirtualKeyboardComponent,
                               counting<RecordingVirtualKeyboard>(log, kVirtualKeyboardComponent));
    components.registerFactory(kIdentifierServiceClsid,
                               counting<RecordingIdentifierService>(log, kIdentifierServiceClsid));
}

void setHostFault(HostComponents& components, HostLog& log, const QString& component,
                  HostFault fault)
{
    // Replaces any earlier fault of this component. Recording fakes that already exist read the
    // log on each call, so a method fault reaches them as well.
    log.faults.insert(component, fault);
    if (fault == HostFault::NotRegistered) {
        components.unregisterFactory(component);
    } else if (component == kSentenceComponent) {
        // Registering again is what brings a component back after NotRegistered took its factory
        // away; changing the fault in the log would not be enough.
        components.registerFactory(component, counting<RecordingSentence>(log, component));
    } else if (component == kVirtualKeyboardComponent) {
        components.registerFactory(component, counting<RecordingVirtualKeyboard>(log, component));
    } else if (component == kIdentifierServiceClsid) {
        components.registerFactory(component, counting<RecordingIdentifierService>(log, component));
    } else if (component == kIniComponent && fault == HostFault::None) {
        // With no fault the plain INI component is created directly, so it does not add to
        // instancesCreated, while a FaultyIniEditor does.
        components.registerFactory(component,
                                   [] { return std::make_unique<IniEditorComponent>(); });
    } else if (component == kIniComponent) {
        components.registerFactory(component, counting<FaultyIniEditor>(log, component));
    }
}

} // namespace halvenrow::testing
