#pragma once

#include "common/module_state.h"
#include "common/window_registry.h"

#include <halvenrow/host_components.h>

namespace halvenrow {

class FailureNotices;
class Prompts;

// Everything the loaded component holds: module-wide state, the windows and the host components.
// Owned by Module, never in static storage, so it is torn down before the QApplication.
class ModuleContext {
public:
    ModuleContext();
    ~ModuleContext();
    ModuleContext(const ModuleContext&) = delete;
    ModuleContext& operator=(const ModuleContext&) = delete;

    FailureNotices& notices();
    // Where every modal question goes: the Qt boxes and dialogs unless a test or the host's
    // automation installed other answers; nullptr brings the Qt ones back.
    Prompts& prompts();
    void setPrompts(std::unique_ptr<Prompts> prompts);
    // Called by the owner once the context is destroyed.
    static void release();

    // Declared in this order so that the windows go first and can still reach the rest.
    ModuleState state;
    HostComponents hostComponents;

private:
    std::unique_ptr<FailureNotices> m_notices;
    std::unique_ptr<Prompts> m_prompts;

public:
    WindowRegistry windows;
};

// The context of the component now loaded; throws Error when none is.
ModuleContext& moduleContext();
// Shorthands.
ModuleState& moduleState();
WindowRegistry& windowRegistry();
HostComponents& hostComponents();

} // namespace halvenrow
