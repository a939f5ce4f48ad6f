#pragma once

#include "module/module_state.h"

#include <halvenrow/host_components.h>

#include <QString>

#include <chrono>
#include <optional>

namespace halvenrow {

// What the services of the loaded component hold: the module-wide state, the host components
// and the choice of the lexicon reader. Only one exists at a time; it is the base of the loaded
// component's context.
class ModuleServices {
public:
    ModuleServices();
    ~ModuleServices();
    ModuleServices(const ModuleServices&) = delete;
    ModuleServices& operator=(const ModuleServices&) = delete;

    // The program that reads the lexicon and how long one read may take, where a test or the host
    // chose them; nothing: the reader beside the component's library, and its usual limit.
    const std::optional<QString>& lexiconReader() const { return m_lexiconReader; }
    void setLexiconReader(std::optional<QString> program);
    std::optional<std::chrono::milliseconds> lexiconTimeLimit() const { return m_lexiconTimeLimit; }
    void setLexiconTimeLimit(std::optional<std::chrono::milliseconds> limit);

    ModuleState state;
    HostComponents hostComponents;

private:
    std::optional<QString> m_lexiconReader;
    std::optional<std::chrono::milliseconds> m_lexiconTimeLimit;
};

// The services of the component now loaded; throws Error when none is.
ModuleServices& moduleServices();
// The same, or nullptr when no component is loaded.
ModuleServices* loadedModuleServices();
// Shorthands.
ModuleState& moduleState();
HostComponents& hostComponents();

} // namespace halvenrow
