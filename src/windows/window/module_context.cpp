/*
 * Keeps one current context behind a static pointer, through which free functions reach the
 * windows, notices and prompts. The constructor sets the pointer and release() clears it, so
 * lookups work in between and throw outside.
 */
#include "window/module_context.h"

#include "window/component_translator.h"
#include "window/failure_notices.h"
#include "window/prompts.h"

#include <halvenrow/error.h>

#include <QCoreApplication>
#include <QEvent>

namespace halvenrow {

namespace {
ModuleContext* g_current = nullptr;
}

ModuleContext::ModuleContext()
    : m_translator(installComponentTranslator())
    , m_notices(std::make_unique<FailureNotices>())
    , m_prompts(std::make_unique<QtPrompts>())
{
    g_current = this;
}

ModuleContext::~ModuleContext()
{
    // Controls unloaded from inside their own handlers are still waiting to be deleted.
    if (QCoreApplication::instance() != nullptr) {
        // Done here, while the members still exist for whatever the deleted controls reach.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void ModuleContext::release()
{
    g_current = nullptr;
}

FailureNotices& ModuleContext::notices()
{
    return *m_notices;
}

Prompts& ModuleContext::prompts()
{
    return *m_prompts;
}

void ModuleContext::setPrompts(std::unique_ptr<Prompts> prompts)
{
    // The replaced object is destroyed here, so don't keep a reference from prompts() across this
    // call.
    m_prompts = prompts != nullptr ? std::move(prompts) : std::make_unique<QtPrompts>();
}

ModuleContext& moduleContext()
{
    if (g_current == nullptr) {
        throw Error(QStringLiteral("The component is not loaded."));
    }
    return *g_current;
}

WindowRegistry& windowRegistry()
{
    return moduleContext().windows;
}

} // namespace halvenrow
