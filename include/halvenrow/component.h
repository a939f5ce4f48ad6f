#pragma once

#include <halvenrow/halvenrow_export.h>

#include <halvenrow/host_components.h>

#include <QString>

#include <memory>

namespace halvenrow {

class ModuleContext;

// A public class of the component, created by the host by its qualified name. The host reaches
// its interfaces (Configuration, clsScannerEventClass, Publisher) with dynamic_cast.
class HALVENROW_EXPORT ComponentObject {
public:
    virtual ~ComponentObject() = default;
};

// The loaded component: its module-wide state, its windows and the host components it may
// create. Create one after the QApplication and destroy it before; only one exists at a time.
class HALVENROW_EXPORT Module {
public:
    Module();
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // The host registers its components here before it creates any public class.
    HostComponents& hostComponents();

    // The folder of the host program, where shared pictures such as "scanout.gif" lie.
    void setHostProgramFolder(const QString& folder);

private:
    std::unique_ptr<ModuleContext> m_context;
};

// Creates a public class by its qualified name ("Halvenrow.Activate", "Halvenrow.Publisher",
// "Halvenrow.ScannableHor", "Halvenrow.ScannableVer"). Throws Error for an unknown name and
// passes on the failure of the class's creation.
HALVENROW_EXPORT std::unique_ptr<ComponentObject> createObject(const QString& qualifiedName);

} // namespace halvenrow
