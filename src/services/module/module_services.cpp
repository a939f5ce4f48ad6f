/*
 * Makes the one live ModuleServices reachable through a file-wide pointer, set by its constructor
 * and cleared by its destructor. The accessors throw while it is null, except
 * loadedModuleServices, which returns it as it is.
 */
#include "module/module_services.h"

#include <halvenrow/error.h>

namespace halvenrow {

namespace {
ModuleServices* g_current = nullptr;
}

ModuleServices::ModuleServices()
{
    // Throwing here keeps the first instance registered: no destructor runs for an object whose
    // constructor threw.
    if (g_current != nullptr) {
        throw Error(QStringLiteral("The component is already loaded."));
    }
    g_current = this;
}

ModuleServices::~ModuleServices()
{
    g_current = nullptr;
}

void ModuleServices::setLexiconReader(std::optional<QString> program)
{
    m_lexiconReader = std::move(program);
}

void ModuleServices::setLexiconTimeLimit(std::optional<std::chrono::milliseconds> limit)
{
    m_lexiconTimeLimit = limit;
}

ModuleServices* loadedModuleServices()
{
    return g_current;
}

ModuleServices& moduleServices()
{
    if (g_current == nullptr) {
        throw Error(QStringLiteral("The component is not loaded."));
    }
    return *g_current;
}

ModuleState& moduleState()
{
    return moduleServices().state;
}

HostComponents& hostComponents()
{
    return moduleServices().hostComponents;
}

} // namespace halvenrow
