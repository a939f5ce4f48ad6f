#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace halvenrow {

// The module-wide variables: they live as long as the component is loaded.
struct ModuleState {
    // The process's current directory when the last Activate, ScannableHor or ScannableVer was
    // created; every file path is this followed by a relative part beginning with a backslash.
    QString BaseDirectory;
    // The use-mode bar that Activate's commands act on: "DialogHorA", "DialogVerA" or empty.
    QString CurrentBar;
    // Dialog-set file names of the last folder scan, slots 1 to 10; slot 0 is never used.
    std::array<QString, 11> SetNames;
    QString HorComponentId;
    QString VerComponentId;
    // The chosen symbol language; 0 until one is chosen.
    int16_t VisLangID = 0;
    // Save paths of pictures dropped on the vertical construction bar, slots 1 to 10.
    std::array<QString, 11> ButtonSavePaths;
    // The host program's folder, where "scanout.gif" lies.
    QString HostProgramFolder;
};

} // namespace halvenrow
