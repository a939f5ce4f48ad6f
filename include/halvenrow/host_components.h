#pragma once

#include <halvenrow/halvenrow_export.h>

#include <halvenrow/error.h>
#include <halvenrow/host.h>

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace halvenrow {

// What a host component throws reaches the component's code as an Error: the host's own Error
// as it is, anything else (another exception, or no exception class at all) as an Error naming
// the component and the method, so no caller meets a foreign exception and the person's notice
// says what failed. The component's own file-system service throws nothing but Error.
HALVENROW_EXPORT std::unique_ptr<Sentence> guarded(std::unique_ptr<Sentence> component,
                                                   const QString& name);
HALVENROW_EXPORT std::unique_ptr<IniEditor> guarded(std::unique_ptr<IniEditor> component,
                                                    const QString& name);
HALVENROW_EXPORT std::unique_ptr<VKEventClass> guarded(std::unique_ptr<VKEventClass> component,
                                                       const QString& name);
HALVENROW_EXPORT std::unique_ptr<IdentifierService>
guarded(std::unique_ptr<IdentifierService> component, const QString& name);
inline std::unique_ptr<FileSystemObject> guarded(std::unique_ptr<FileSystemObject> component,
                                                 const QString&)
{
    return component;
}

// Creates host components by name, a new instance for every use. The host registers its
// factories before it creates the component's classes; a name registered again replaces the
// earlier factory.
class HALVENROW_EXPORT HostComponents {
public:
    using Factory = std::function<std::unique_ptr<HostComponent>()>;

    void registerFactory(const QString& name, Factory factory);
    void unregisterFactory(const QString& name);
    bool isRegistered(const QString& name) const;

    // Throws Error when the name is not registered, the factory fails (the host's Error as it
    // is, anything else naming the component) or gives nothing, or the component does not
    // implement Interface.
    template <class Interface> std::unique_ptr<Interface> create(const QString& name) const
    {
        std::unique_ptr<HostComponent> component = createComponent(name);
        auto* typed = dynamic_cast<Interface*>(component.get());
        if (typed == nullptr) {
            throw Error(QStringLiteral("The host component \"%1\" does not offer the expected "
                                       "interface.")
                            .arg(name));
        }
        // The typed pointer owns the component from here.
        return guarded(std::unique_ptr<Interface>(dynamic_cast<Interface*>(component.release())),
                       name);
    }

private:
    std::unique_ptr<HostComponent> createComponent(const QString& name) const;

    QHash<QString, Factory> m_factories;
};

} // namespace halvenrow
