#include <halvenrow/activate.h>

#include "bar/use_mode_bar.h"
#include "window/module_context.h"
#include "files/native_file.h"
#include "settings/settings.h"

namespace halvenrow {

namespace {

const QString kHorizontalBar = QStringLiteral("DialogHorA");
const QString kVerticalBar = QStringLiteral("DialogVerA");

void showWindow(const QString& name)
{
    if (Window* window = windowRegistry().find(name)) {
        window->show();
    }
}

QString storedStartupChoice()
{
    const std::unique_ptr<IniEditor> ini = hostComponents().create<IniEditor>(kIniComponent);
    ini->setIniFileName(basePath(kOwnSettingsFile));
    if (!fileExists(basePath(kOwnSettingsFile))) {
        return {};
    }
    return ini->ProfileGetItem(QStringLiteral("Config"), QStringLiteral("ActiveForm"), QString());
}

} // namespace

Activate::Activate()
{
    ModuleState& state = moduleState();
    state.BaseDirectory = currentDirectory();
    EnsureOwnSettingsFile();
    const QString choice = storedStartupChoice();
    if (choice == kHorizontalBar || choice == kVerticalBar) {
        state.CurrentBar = choice;
        showWindow(choice);
        return;
    }
    // "Not", empty, a missing settings file or anything else.
    showWindow(QStringLiteral("Config"));
}

void Activate::Configuration_Configure(const QString& data, const QString& /*PubID*/)
{
    const QString& bar = moduleState().CurrentBar;
    if (data == QLatin1String("End Tellarium")) {
        for (const QString& name : {kHorizontalBar, kVerticalBar}) {
            if (Window* window = windowRegistry().existing(name)) {
                window->unload();
            }
        }
        return;
    }
    if (bar != kHorizontalBar && bar != kVerticalBar) {
        return;
    }
    auto* useModeBar = windowRegistry().get<UseModeBar>(bar);
    if (useModeBar == nullptr) {
        return;
    }
    if (data == QLatin1String("Resize")) {
        Window* resizeWindow = windowRegistry().find(
            bar == kVerticalBar ? QStringLiteral("DialogVerR") : QStringLiteral("DialogHorR"));
        if (resizeWindow != nullptr) {
            // Shown before the bar goes: a resize window that fails to load leaves the bar.
            resizeWindow->show();
            useModeBar->unload();
        }
    } else if (data == QLatin1String("Show Label")) {
        useModeBar->MyLabelVis();
    } else if (data == QLatin1String("Not Show Label")) {
        useModeBar->MyLabelNonVis();
    } else if (data == QLatin1String("Visible")) {
        useModeBar->show();
    } else if (data == QLatin1String("Invisible")) {
        useModeBar->hide();
    }
}

} // namespace halvenrow
