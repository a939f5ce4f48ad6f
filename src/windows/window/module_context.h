#pragma once

#include "module/module_services.h"
#include "window/window_registry.h"

#include <memory>

class QTranslator;

namespace halvenrow {

class FailureNotices;
class Prompts;

// Everything the loaded component holds: its services, the windows, the failure notices and the
// answers to its questions. Owned by Module, never in static storage, so it is torn down before
// the QApplication.
class ModuleContext : public ModuleServices {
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

private:
    // Made before the windows and gone after them: Qt's texts in them are Greek throughout.
    std::unique_ptr<QTranslator> m_translator;
    std::unique_ptr<FailureNotices> m_notices;
    std::unique_ptr<Prompts> m_prompts;

public:
    // Declared last so that the windows go first and can still reach the rest.
    WindowRegistry windows;
};

// The context of the component now loaded; throws Error when none is.
ModuleContext& moduleContext();
// Shorthand.
WindowRegistry& windowRegistry();

} // namespace halvenrow
