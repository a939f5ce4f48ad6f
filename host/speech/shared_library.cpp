/*
 * Opens a library with dlopen and looks up its functions with dlsym; the first failure is kept as
 * text, and later failed lookups return null without replacing it.
 */
#include "shared_library.h"

#include <dlfcn.h>

namespace halvenrow::host {

// Both names are kept as pointers, not copied, so they must outlive the object, as string literals
// do.
SharedLibrary::SharedLibrary(const char* soname, const char* package)
    : m_soname(soname)
    , m_package(package)
    , m_handle(dlopen(soname, RTLD_NOW | RTLD_LOCAL))
{
    if (m_handle == nullptr) {
        m_error = QStringLiteral("%1 cannot be loaded (package %2): %3")
                      .arg(QLatin1String(soname), QLatin1String(package),
                           QString::fromLocal8Bit(dlerror()));
    }
}

void* SharedLibrary::symbol(const char* name)
{
    if (m_handle == nullptr) {
        return nullptr;
    }
    void* address = dlsym(m_handle, name);
    if (address == nullptr && m_error.isEmpty()) {
        m_error = QStringLiteral("%1 has no %2 (package %3)")
                      .arg(QLatin1String(m_soname), QLatin1String(name), QLatin1String(m_package));
    }
    return address;
}

} // namespace halvenrow::host
