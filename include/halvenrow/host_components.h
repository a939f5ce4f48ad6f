#pragma once

#include <halvenrow/error.h>
#include <halvenrow/host.h>

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace halvenrow {

// Creates host components by name, a new instance for every use. The host registers its
// factories before it creates the component's classes; a name registered again replaces the
// earlier factory.
class HostComponents {
public:
    using Factory = std::function<std::unique_ptr<HostComponent>()>;

    void registerFactory(const QString& name, Factory factory);
    void unregisterFactory(const QString& name);
    bool isRegistered(const QString& name) const;

    // Throws Error when the name is not registered, the factory fails or gives nothing, or the
    // component does not implement Interface.
    template <class Interface> std::unique_ptr<Interface> create(const QString& name) const
    {
        std::unique_ptr<HostComponent> component = createComponent(name);
        auto* typed = dynamic_cast<Interface*>(component.get());
        if (typed == nullptr) {
            throw Error(QStringLiteral("The host component \"%1\" does not offer the expected "
                                       "interface.")
                            .arg(name));
        }
        component.release();
        return std::unique_ptr<Interface>(typed);
    }

private:
    std::unique_ptr<HostComponent> createComponent(const QString& name) const;

    QHash<QString, Factory> m_factories;
};

} // namespace halvenrow
