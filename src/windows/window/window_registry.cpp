#include "window/window_registry.h"

namespace halvenrow {

WindowRegistry::WindowRegistry() = default;

WindowRegistry::~WindowRegistry()
{
    // Later windows may refer to earlier ones while they close.
    while (!m_windows.empty()) {
        m_windows.pop_back();
    }
}

void WindowRegistry::registerFactory(const QString& name, Factory factory)
{
    m_factories.insert(name, std::move(factory));
}

Window* WindowRegistry::find(const QString& name)
{
    if (Window* window = existing(name)) {
        return window;
    }
    const auto factory = m_factories.constFind(name);
    if (factory == m_factories.constEnd()) {
        return nullptr;
    }
    std::unique_ptr<Window> window = (*factory)();
    if (window == nullptr) {
        return nullptr;
    }
    m_windows.push_back({name, std::move(window)});
    return m_windows.back().window.get();
}

Window* WindowRegistry::existing(const QString& name) const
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
