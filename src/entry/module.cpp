/*
 * Owns the component's context and fills it with the component's own factories, then lets the host
 * add components and its program folder.
 */
#include <halvenrow/component.h>

#include "component_catalog.h"
#include "window/module_context.h"

namespace halvenrow {

Module::Module()
    : m_context(std::make_unique<ModuleContext>())
{
    registerOwnHostComponents(m_context->hostComponents);
    registerWindows(m_context->windows);
}

Module::~Module()
{
    // Reset by hand because a member is otherwise destroyed after the destructor's body, which
    // would be after release().
    m_context.reset();
    ModuleContext::release();
}

HostComponents& Module::hostComponents()
{
    return m_context->hostComponents;
}

void Module::setHostProgramFolder(const QString& folder)
{
    m_context->state.HostProgramFolder = folder;
}

} // namespace halvenrow
