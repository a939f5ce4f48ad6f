#pragma once

#include "window/window.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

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

    // The window object, created on first use; nullptr when no such window exists (no factory,
    // or a factory that gives nothing).
    Window* find(const QString& name);
    // The window object only if it was created already.
    Window* existing(const QString& name) const;

    template <class T> T* get(const QString& name) { return dynamic_cast<T*>(find(name)); }

    // Every window object created so far, in creation order.
    QList<Window*> windows() const;

private:
    struct Entry {
        QString name; // the registered name, which finds the object whatever it calls itself
        std::unique_ptr<Window> window;
    };

    QHash<QString, Factory> m_factories;
    std::vector<Entry> m_windows;
};

} // namespace halvenrow
