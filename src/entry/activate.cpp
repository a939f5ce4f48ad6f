/*
 * Starts the component and then obeys the host's text commands. Creating an Activate shows either
 * the bar stored as the start-up choice or the form that asks for one. Commands then act on the
 * window named in ModuleState::CurrentBar, which is set here or by ConfigForm::run. Until that
 * name is a use-mode bar's, commands other than EndTellarium do nothing.
 */
#include <halvenrow/activate.h>

#include "bar/use_mode_bar.h"
#include "files/native_file.h"
#include "ids/host_command.h"
#include "ids/window_names.h"
#include "settings/settings.h"
#include "window/module_context.h"

namespace halvenrow {

namespace {

QString storedStartupChoice()
{
    const std::unique_ptr<IniEditor> ini = hostComponents().create<IniEditor>(kIniComponent);
    ini->setIniFileName(basePath(kOwnSettingsFile));
    // A missing file gives an empty choice, as the empty default does for a missing entry, and the
    // constructor then shows the form.
    if (!fileExists(basePath(kOwnSettingsFile))) {
        return {};
    }
    return ini->ProfileGetItem(kStartupChoiceSection, kStartupChoiceKey, QString());
}

} // namespace

Activate::Activate()
{
    ModuleState& state = moduleState();
    state.BaseDirectory = currentDirectory();
    EnsureOwnSettingsFile();
    const QString choice = storedStartupChoice();
    if (isUseModeBar(choice)) {
        state.CurrentBar = choice;
        windowRegistry().get(choice).show();
        return;
    }
    // "Not", empty, a missing settings file or anything else.
    windowRegistry().get(kConfigFormWindow).show();
}

void Activate::Configuration_Configure(const QString& data, const QString& /*PubID*/)
{
    const std::optional<HostCommand> command = parseHostCommand(data);
    if (!command) {
        return;
    }
    // Comes before the CurrentBar check, so it unloads the bars of every orientation whichever one
    // is current, even when none is. An orientation for which existing() gives null is skipped.
    if (*command == HostCommand::EndTellarium) {
        for (const Orientation orientation : kOrientations) {
            if (Window* bar = windowRegistry().existing(windowsOf(orientation).useModeBar)) {
                bar->unload();
            }
        }
        return;
    }
    const QString& currentBar = moduleState().CurrentBar;
    if (!isUseModeBar(currentBar)) {
        return; // no bar started yet
    }
    auto& bar = windowRegistry().get<UseModeBar>(currentBar);
    switch (*command) {
    case HostCommand::Resize:
        // Shown before the bar goes: a resize window that fails to load leaves the bar.
        bar.giveWayToResizeWindow();
        break;
    case HostCommand::ShowLabel:
        bar.MyLabelVis();
        break;
    case HostCommand::NotShowLabel:
        bar.MyLabelNonVis();
        break;
    case HostCommand::Visible:
        bar.show();
        break;
    case HostCommand::Invisible:
        bar.hide();
        break;
    case HostCommand::EndTellarium:
        break; // whatever the bar, above
    }
}

} // namespace halvenrow
