#include "fakes/recording_host.h"

#include <halvenrow/error.h>

namespace halvenrow::testing {

void HostLog::record(const QString& method, const QStringList& arguments)
{
    if (failing.contains(method)) {
        throw Error(QStringLiteral("%1 failed in the host").arg(method));
    }
    calls.append(Call{method, arguments});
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
        m_log.record(QStringLiteral("Communicate"), {text, sender.toString()});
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
        m_log.record(QStringLiteral("VKInit"), {QString::number(kind), items, identifier});
    }
    void VKRemoveMe(QString& identifier) override
    {
        m_log.record(QStringLiteral("VKRemoveMe"), {identifier});
    }
    void VKPressed(QString& identifier) override
    {
        m_log.record(QStringLiteral("VKPressed"), {identifier});
    }
    void VKShowScanner(QString& identifier) override
    {
        m_log.record(QStringLiteral("VKShowScanner"), {identifier});
    }
    void VKGoNext(QString& identifier) override
    {
        m_log.record(QStringLiteral("VKGoNext"), {identifier});
    }

private:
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
        m_log.record(QStringLiteral("identifierFor"), {componentName});
        return m_log.identifierPrefix + componentName;
    }

private:
    HostLog& m_log;
};

template <class Component> HostComponents::Factory counting(HostLog& log)
{
    return [&log]() -> std::unique_ptr<HostComponent> {
        ++log.instancesCreated;
        return std::make_unique<Component>(log);
    };
}

} // namespace

void registerRecordingHost(HostComponents& components, HostLog& log)
{
    components.registerFactory(kSentenceComponent, counting<RecordingSentence>(log));
    components.registerFactory(kVirtualKeyboardComponent, counting<RecordingVirtualKeyboard>(log));
    components.registerFactory(kIdentifierServiceClsid, counting<RecordingIdentifierService>(log));
}

} // namespace halvenrow::testing
