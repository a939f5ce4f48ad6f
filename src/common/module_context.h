#pragma once

#include "common/module_state.h"
#include "common/window_registry.h"

#include <halvenrow/host_components.h>

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QTranslator;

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
    // The program that reads the lexicon and how long one read may take, where a test or the host
    // chose them; nothing: the reader beside the component's library, and its usual limit.
    const std::optional<QString>& lexiconReader() const { return m_lexiconReader; }
    void setLexiconReader(std::optional<QString> program);
    std::optional<std::chrono::milliseconds> lexiconTimeLimit() const { return m_lexiconTimeLimit; }
    void setLexiconTimeLimit(std::optional<std::chrono::milliseconds> limit);
    // Called by the owner once the context is destroyed.
    static void release();

    // Declared in this order so that the windows go first and can still reach the rest.
    ModuleState state;
    HostComponents hostComponents;

private:
    // Made before the windows and gone after them: Qt's texts in them are Greek throughout.
    std::unique_ptr<QTranslator> m_translator;
    std::unique_ptr<FailureNotices> m_notices;
    std::unique_ptr<Prompts> m_prompts;
    std::optional<QString> m_lexiconReader;
    std::optional<std::chrono::milliseconds> m_lexiconTimeLimit;

public:
    WindowRegistry windows;
};

// The context of the component now loaded; throws Error when none is.
ModuleContext& moduleContext();
// The same, or nullptr when no component is loaded.
ModuleContext* loadedModuleContext();
// Shorthands.
ModuleState& moduleState();
WindowRegistry& windowRegistry();
HostComponents& hostComponents();

} // namespace halvenrow
