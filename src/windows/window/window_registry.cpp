/*
 * Creates windows by name on first request through registered factories and hands the same object
 * to later requests. Lookup goes through the creation-ordered list first and the factory table
 * second; a name with no result ends in an Error that carries it.
 */
#include "window/window_registry.h"

#include <halvenrow/error.h>

namespace halvenrow {

WindowRegistry::WindowRegistry() = default;

WindowRegistry::~WindowRegistry()
{
    // Later windows may refer to earlier ones while they close.
    while (!m_windows.empty()) {
        // A vector promises no order when it destroys its elements, so they are removed from the
        // back by hand.
        m_windows.pop_back();
    }
}

void WindowRegistry::registerFactory(QStringView name, Factory factory)
{
    m_factories.insert(name.toString(), std::move(factory));
}

Window& WindowRegistry::created(QStringView name)
{
    if (Window* window = existing(name)) {
        return *window;
    }
    const auto factory = m_factories.constFind(name.toString());
    if (factory == m_factories.constEnd()) {
        throw Error(QStringLiteral("There is no window \"%1\".").arg(name));
    }
    std::unique_ptr<Window> window = (*factory)();
    if (window == nullptr) {
        throw Error(QStringLiteral("The window \"%1\" could not be created.").arg(name));
    }
    // Added only once the factory has succeeded, so a failed attempt leaves no entry behind.
    m_windows.push_back({name.toString(), std::move(window)});
    return *m_windows.back().window;
}

void WindowRegistry::throwOfAnotherClass(QStringView name)
{
    throw Error(QStringLiteral("The window \"%1\" is not of the kind asked for.").arg(name));
}

Window* WindowRegistry::existing(QStringView name) const
{
    for (const Entry& entry : m_windows) {
        if (entry.name == name) {
            return entry.window.get();
        }
    }
    return nullptr;
}

QList<Window*> WindowRegistry::windows() const
{
    QList<Window*> result;
    for (const Entry& entry : m_windows) {
        result.append(entry.window.get());
    }
    return result;
}

} // namespace halvenrow
