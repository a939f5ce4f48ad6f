#pragma once

#include "window/window.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

namespace halvenrow {

// One object per window class, created at its first use and kept for the component's life.
// Asking for a window that cannot be had is a failure that names the window: a command that
// opens nothing would leave the person in front of a key that does nothing.
class WindowRegistry {
public:
    using Factory = std::function<std::unique_ptr<Window>()>;

    WindowRegistry();
    ~WindowRegistry();
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;

    void registerFactory(QStringView name, Factory factory);

    // The window object, created on first use. Throws Error naming the window when there is no
    // window of that name (no factory, or a factory that gives nothing) or when it is not a T.
    template <class T = Window> T& get(QStringView name)
    {
        if (auto* window = dynamic_cast<T*>(&created(name))) {
            return *window;
        }
        throwOfAnotherClass(name);
    }

    // The window object only if it was created already; nullptr otherwise. Never creates one.
    Window* existing(QStringView name) const;

    // Every window object created so far, in creation order.
    QList<Window*> windows() const;

private:
    struct Entry {
        QString name; // the registered name, which finds the object whatever it calls itself
        std::unique_ptr<Window> window;
    };

    Window& created(QStringView name);
    [[noreturn]] static void throwOfAnotherClass(QStringView name);

    QHash<QString, Factory> m_factories;
    std::vector<Entry> m_windows;
};

} // namespace halvenrow
