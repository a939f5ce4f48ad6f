#pragma once

#include "common/window.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace halvenrow {

// One object per window class, created at its first use and kept for the component's life.
// Windows that a later build adds register a factory under their name; opening a name that has
// no factory finds nothing, so callers skip it.
class WindowRegistry {
public:
    using Factory = std::function<std::unique_ptr<Window>()>;

    WindowRegistry();
    ~WindowRegistry();
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;

    void registerFactory(const QString& name, Factory factory);

    // The window object, created on first use; nullptr when no such window exists.
    Window* find(const QString& name);
    // The window object only if it was created already.
    Window* existing(const QString& name) const;

    template <class T> T* get(const QString& name) { return dynamic_cast<T*>(find(name)); }

    // Every window object created so far, in creation order.
    QList<Window*> windows() const;

private:
    QHash<QString, Factory> m_factories;
    std::vector<std::unique_ptr<Window>> m_windows;
};

} // namespace halvenrow
