/*
 * Owns the component's shared context: the constructor fills it with the component's factories and
 * windows, and the accessors return references into it that must not outlive the Module.
 */
#include <halvenrow/component.h>

#include "common/module_context.h"
#include "shell/component_catalog.h"

namespace halvenrow {

Module::Module()
    : m_context(std::make_unique<ModuleContext>())
{
    registerOwnHostComponents(m_context->hostComponents);
    registerWindows(m_context->windows);
}

Module::~Module()
{
    // Reset explicitly, because a member would otherwise be destroyed only after release() had
    // run.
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

ModuleContext& Module::context()
{
    return *m_context;
}

} // namespace halvenrow
