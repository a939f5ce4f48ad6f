/*
 * Ties names to the code that builds the component's objects. The two register functions fill the
 * registries with factories, so nothing is built until a name is asked for, while createObject
 * builds a public class at once from a fixed table. A new window or public class needs its entry
 * here before it can be found by name.
 */
#include "component_catalog.h"

#include "bar/use_mode_bar.h"
#include "config_form.h"
#include "construction/construction_bar.h"
#include "construction/editor.h"
#include "file_system/file_system_object.h"
#include "ids/class_names.h"
#include "ids/window_names.h"
#include "ini_component/ini_editor.h"
#include "language/language_bar.h"
#include "picture_selection/picture_selection.h"
#include "resize/resize_bar.h"
#include "scanning/scanning_bar.h"
#include "window/window_registry.h"

#include <halvenrow/activate.h>
#include <halvenrow/component.h>
#include <halvenrow/host_components.h>
#include <halvenrow/publisher.h>
#include <halvenrow/scannable.h>

#include <array>
#include <functional>

namespace halvenrow {

namespace {

template <class Component> HostComponents::Factory newEveryTime()
{
    return [] { return std::make_unique<Component>(); };
}

// A row of the table createObject searches. The plain function pointer is filled from
// construct<Class>, which gives each class the same signature by returning it as its
// ComponentObject base.
struct PublicClass {
    QStringView name;
    std::unique_ptr<ComponentObject> (*create)();
};

template <class Class> std::unique_ptr<ComponentObject> construct()
{
    return std::make_unique<Class>();
}

// The array size must equal the number of rows. A spare slot would hold an empty name and a null
// create, and an empty qualifiedName would match it and call through null.
const std::array<PublicClass, 4> kPublicClasses{{
    {kActivateClass, &construct<Activate>},
    {kPublisherClass, &construct<Publisher>},
    {kScannableHorClass, &construct<ScannableHor>},
    {kScannableVerClass, &construct<ScannableVer>},
}};

} // namespace

void registerOwnHostComponents(HostComponents& components)
{
    components.registerFactory(kIniComponent, newEveryTime<IniEditorComponent>());
    components.registerFactory(kFileSystemComponent, newEveryTime<FileSystemService>());
}

void registerWindows(WindowRegistry& windows)
{
    windows.registerFactory(kConfigFormWindow, [] { return std::make_unique<ConfigForm>(); });
    windows.registerFactory(kEditorWindow, [] { return std::make_unique<Editor>(); });
    // Each factory captures o by value because it runs after this loop has ended; a reference to
    // the loop variable would dangle by then.
    for (const Orientation o : kOrientations) {
        const OrientationWindows& names = windowsOf(o);
        windows.registerFactory(names.useModeBar, [o] { return std::make_unique<UseModeBar>(o); });
        windows.registerFactory(names.scanningBar,
                                [o] { return std::make_unique<ScanningBar>(o); });
        windows.registerFactory(names.constructionBar,
                                [o] { return std::make_unique<ConstructionBar>(o); });
        windows.registerFactory(names.resizeBar, [o] { return std::make_unique<ResizeBar>(o); });
        windows.registerFactory(names.pictureSelection,
                                [o] { return std::make_unique<PictureSelection>(o); });
        windows.registerFactory(names.languageSelection,
                                [o] { return std::make_unique<LanguageBar>(o); });
    }
}

// The comparison is exact and case-sensitive, and a name without a match throws Error. Creation
// has visible effects: the constructors of Activate and the scannable classes already show a
// window.
std::unique_ptr<ComponentObject> createObject(const QString& qualifiedName)
{
    for (const PublicClass& publicClass : kPublicClasses) {
        if (qualifiedName == publicClass.name) {
            return publicClass.create();
        }
    }
    throw Error(QStringLiteral("The component has no class \"%1\".").arg(qualifiedName));
}

} // namespace halvenrow
