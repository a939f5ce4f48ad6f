/*
 * Resolves component paths against the loaded module's BaseDirectory, and throws when none is
 * loaded.
 */
#include "module/component_paths.h"

#include "module/module_services.h"

namespace halvenrow {

QString nativePath(const QString& componentPath)
{
    return nativePath(componentPath, moduleState().BaseDirectory);
}

} // namespace halvenrow
