/*
 * Keeps factories by name and makes host components from them on request.
 */
#include <halvenrow/host_components.h>

namespace halvenrow {

void HostComponents::registerFactory(const QString& name, Factory factory)
{
    m_factories.insert(name, std::move(factory));
}

void HostComponents::unregisterFactory(const QString& name)
{
    m_factories.remove(name);
}

bool HostComponents::isRegistered(const QString& name) const
{
    return m_factories.contains(name);
}

// Runs the factory anew on each call and hands ownership to the caller. The result is never null:
// an unknown name and a factory that returns nothing both end in an Error.
std::unique_ptr<HostComponent> HostComponents::createComponent(const QString& name) const
{
    const auto factory = m_factories.constFind(name);
    if (factory == m_factories.constEnd()) {
        throw Error(QStringLiteral("The host component \"%1\" is not registered.").arg(name));
    }
    std::unique_ptr<HostComponent> component = (*factory)();
    if (component == nullptr) {
        throw Error(QStringLiteral("The host component \"%1\" could not be created.").arg(name));
    }
    return component;
}

} // namespace halvenrow
