#include "component_catalog.h"

#include "bar/use_mode_bar.h"
#include "window/window_registry.h"
#include "construction/construction_bar.h"
#include "construction/editor.h"
#include "picture_selection/picture_selection.h"
#include "language/language_bar.h"
#include "resize/resize_bar.h"
#include "scanning/scanning_bar.h"
#include "config_form.h"
#include "file_system/file_system_object.h"
#include "ini_component/ini_editor.h"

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

struct PublicClass {
    const char* name;
    std::unique_ptr<ComponentObject> (*create)();
};

template <class Class> std::unique_ptr<ComponentObject> construct()
{
    return std::make_unique<Class>();
}

const std::array<PublicClass, 4> kPublicClasses{{
    {"Halvenrow.Activate", &construct<Activate>},
    {"Halvenrow.Publisher", &construct<Publisher>},
    {"Halvenrow.ScannableHor", &construct<ScannableHor>},
    {"Halvenrow.ScannableVer", &construct<ScannableVer>},
}};

} // namespace

void registerOwnHostComponents(HostComponents& components)
{
    components.registerFactory(kIniComponent, newEveryTime<IniEditorComponent>());
    components.registerFactory(kFileSystemComponent, newEveryTime<FileSystemService>());
}

void registerWindows(WindowRegistry& windows)
{
    windows.registerFactory(QStringLiteral("Config"), [] { return std::make_unique<ConfigForm>(); });
    windows.registerFactory(kHorizontalUseModeBar.name,
                            [] { return std::make_unique<UseModeBar>(kHorizontalUseModeBar); });
    windows.registerFactory(kVerticalUseModeBar.name,
                            [] { return std::make_unique<UseModeBar>(kVerticalUseModeBar); });
    for (const ResizeBarTraits* traits : {&kHorizontalResizeBar, &kVerticalResizeBar}) {
        windows.registerFactory(traits->name,
                                [traits] { return std::make_unique<ResizeBar>(*traits); });
    }
    for (const ScanningBarTraits* traits : {&kHorizontalScanningBar, &kVerticalScanningBar}) {
        windows.registerFactory(traits->name,
                                [traits] { return std::make_unique<ScanningBar>(*traits); });
    }
    for (const ConstructionBarTraits* traits :
         {&kHorizontalConstructionBar, &kVerticalConstructionBar}) {
        windows.registerFactory(traits->name,
                                [traits] { return std::make_unique<ConstructionBar>(*traits); });
    }
    windows.registerFactory(QStringLiteral("Editor"), [] { return std::make_unique<Editor>(); });
    for (const PictureSelectionTraits* traits :
         {&kHorizontalPictureSelection, &kVerticalPictureSelection}) {
        windows.registerFactory(traits->name,
                                [traits] { return std::make_unique<PictureSelection>(*traits); });
    }
    for (const LanguageBarTraits* traits : {&kHorizontalLanguageBar, &kVerticalLanguageBar}) {
        windows.registerFactory(traits->name,
                                [traits] { return std::make_unique<LanguageBar>(*traits); });
    }
}

std::unique_ptr<ComponentObject> createObject(const QString& qualifiedName)
{
    for (const PublicClass& publicClass : kPublicClasses) {
        if (qualifiedName == QLatin1String(publicClass.name)) {
            return publicClass.create();
        }
    }
    throw Error(QStringLiteral("The component has no class \"%1\".").arg(qualifiedName));
}

} // namespace halvenrow
