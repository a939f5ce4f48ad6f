/*
 * Creates host components by name and turns what they throw into an Error with readable words.
 * HostComponents looks up a factory by name, runs it and refuses a null result. The guarded
 * overloads wrap a host's object in a class with the same interface, whose methods forward through
 * call to guard, where exceptions are sorted and reworded. The wrapper owns the host's object and
 * keeps the name only for messages.
 */
#include <halvenrow/host_components.h>

#include <exception>
#include <utility>

namespace halvenrow {

namespace {

// The words of what a host component threw that is not an Error, when it has any.
QString reasonOf(const std::exception_ptr& failure)
{
    // Rethrowing is the way to learn the type behind an exception_ptr. The pointer must not be
    // null; both users pass std::current_exception() from inside a handler, where an exception is
    // active.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        // Something thrown that is no std::exception carries no text to show. The empty result
        // makes withReason end its sentence with a full stop.
        return {};
    }
}

// Finishes a message that must come without its own punctuation: "... failed in VKInit" becomes
// "... failed in VKInit: disk full" with the reason "disk full", and "... failed in VKInit." with
// none.
QString withReason(const QString& what, const std::exception_ptr& failure)
{
    const QString reason = reasonOf(failure);
    return reason.isEmpty() ? what + QLatin1Char('.') : what + QStringLiteral(": ") + reason;
}

// Runs one method of a host component. An Error is already told in words meant for whoever
// started the call (the component's own INI names the file) and travels on unchanged; anything
// else leaves as an Error naming the component and the method.
template <class Body> auto guard(const QString& name, const char* method, Body&& body)
{
    try {
        // Returning the result of a void call is allowed, so this one line serves methods with and
        // without a result.
        return std::forward<Body>(body)();
    } catch (const Error&) {
        // Must stand before the catch-all, which would otherwise wrap an Error a second time. A
        // bare throw passes on the same object, so a type derived from Error is kept too.
        throw;
    } catch (...) {
        // Both arguments go into one arg call, which fills the places in a single pass: a name
        // that itself contains "%2" is not expanded.
        throw Error(withReason(QStringLiteral("The host component \"%1\" failed in %2")
                                   .arg(name, QLatin1String(method)),
                               std::current_exception()));
    }
}

// What the guards of the four host interfaces share: the host's object and its name.
template <class Interface> class Guard : public Interface {
public:
    // Takes over the host's object, which must not be null: host() dereferences it without a
    // check.
    Guard(std::unique_ptr<Interface> host, QString name)
        : m_host(std::move(host))
        , m_name(std::move(name))
    {
    }

protected:
    // Overrides run their body through this so that the component's name is added in one place.
    // The method text is only for the message and has to be kept in step with the override by
    // hand.
    template <class Body> auto call(const char* method, Body&& body)
    {
        return guard(m_name, method, std::forward<Body>(body));
    }
    Interface& host() { return *m_host; }

private:
    std::unique_ptr<Interface> m_host;
    QString m_name;
};

class GuardedSentence : public Guard<Sentence> {
public:
    using Guard::Guard;
    void Communicate(QString& text, QVariant& sender) override
    {
        // The references go straight through, so what the component writes into text and sender
        // reaches the caller, including changes made before it threw. Capturing by reference is
        // enough because the body runs before call returns.
        call("Communicate", [&] { host().Communicate(text, sender); });
    }
};

class GuardedIniEditor : public Guard<IniEditor> {
public:
    using Guard::Guard;
    void setIniFileName(const QString& path) override
    {
        call("setIniFileName", [&] { host().setIniFileName(path); });
    }
    QString ProfileGetItem(const QString& section, const QString& key,
                           const QString& defaultValue) override
    {
        return call("ProfileGetItem",
                    [&] { return host().ProfileGetItem(section, key, defaultValue); });
    }
    void ProfileSaveItem(const QString& section, const QString& key, const QString& value) override
    {
        call("ProfileSaveItem", [&] { host().ProfileSaveItem(section, key, value); });
    }
};

// The parameters are passed on as references, not copies, so the host can change kind, items and
// identifier for the caller.
class GuardedVKEventClass : public Guard<VKEventClass> {
public:
    using Guard::Guard;
    void VKInit(int16_t& kind, QString& items, QString& identifier) override
    {
        call("VKInit", [&] { host().VKInit(kind, items, identifier); });
    }
    void VKRemoveMe(QString& identifier) override
    {
        call("VKRemoveMe", [&] { host().VKRemoveMe(identifier); });
    }
    void VKPressed(QString& identifier) override
    {
        call("VKPressed", [&] { host().VKPressed(identifier); });
    }
    void VKShowScanner(QString& identifier) override
    {
        call("VKShowScanner", [&] { host().VKShowScanner(identifier); });
    }
    void VKGoNext(QString& identifier) override
    {
        call("VKGoNext", [&] { host().VKGoNext(identifier); });
    }
};

class GuardedIdentifierService : public Guard<IdentifierService> {
public:
    using Guard::Guard;
    QString identifierFor(QString& componentName) override
    {
        return call("identifierFor", [&] { return host().identifierFor(componentName); });
    }
};

} // namespace

// The overload is picked by the interface type of the pointer. A new host interface needs its own
// Guard subclass, with each method forwarded through call, and its own overload here.
std::unique_ptr<Sentence> guarded(std::unique_ptr<Sentence> component, const QString& name)
{
    return std::make_unique<GuardedSentence>(std::move(component), name);
}

std::unique_ptr<IniEditor> guarded(std::unique_ptr<IniEditor> component, const QString& name)
{
    return std::make_unique<GuardedIniEditor>(std::move(component), name);
}

std::unique_ptr<VKEventClass> guarded(std::unique_ptr<VKEventClass> component, const QString& name)
{
    return std::make_unique<GuardedVKEventClass>(std::move(component), name);
}

std::unique_ptr<IdentifierService> guarded(std::unique_ptr<IdentifierService> component,
                                           const QString& name)
{
    return std::make_unique<GuardedIdentifierService>(std::move(component), name);
}

// A second registration under the same name replaces the first factory, as insert does on Qt's
// maps.
void HostComponents::registerFactory(const QString& name, Factory factory)
{
    m_factories.insert(name, std::move(factory));
}

// Only the factory is dropped; components created from it earlier belong to their holders and are
// not touched. An unknown name is ignored.
void HostComponents::unregisterFactory(const QString& name)
{
    m_factories.remove(name);
}

bool HostComponents::isRegistered(const QString& name) const
{
    return m_factories.contains(name);
}

// Callers never receive null: an unknown name, a factory that throws and a factory that returns
// nothing all end in an Error.
std::unique_ptr<HostComponent> HostComponents::createComponent(const QString& name) const
{
    const auto factory = m_factories.constFind(name);
    if (factory == m_factories.constEnd()) {
        throw Error(QStringLiteral("The host component \"%1\" is not registered.").arg(name));
    }
    std::unique_ptr<HostComponent> component;
    try {
        component = (*factory)();
    } catch (const Error&) {
        throw;
    } catch (...) {
        throw Error(
            withReason(QStringLiteral("The host component \"%1\" could not be created").arg(name),
                       std::current_exception()));
    }
    // A null result has no exception to quote, so the message is the one withReason would give
    // without a reason.
    if (component == nullptr) {
        throw Error(QStringLiteral("The host component \"%1\" could not be created.").arg(name));
    }
    return component;
}

} // namespace halvenrow
