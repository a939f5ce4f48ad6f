#pragma once

// The names of the component's windows: each window is registered, found and created under its
// name, and every place that opens or closes a window names it from here.

#include "units/orientation.h"

#include <QStringView>

#include <array>

namespace halvenrow {

// The windows of one orientation, and the settings section whose rectangle all its bar windows
// open at.
struct OrientationWindows {
    QStringView useModeBar;
    QStringView scanningBar;
    QStringView constructionBar;
    QStringView resizeBar;
    QStringView pictureSelection;
    QStringView languageSelection;
    QStringView geometrySection;
};

inline constexpr OrientationWindows kHorizontalWindows{
    u"DialogHorA",   u"DialogHorS",   u"DialogHorC",    u"DialogHorR",
    u"SelectPicHor", u"SelectBarHor", u"DialogHorSize",
};

inline constexpr OrientationWindows kVerticalWindows{
    u"DialogVerA",   u"DialogVerS",   u"DialogVerC",    u"DialogVerR",
    u"SelectPicVer", u"SelectBarVer", u"DialogVerSize",
};

constexpr const OrientationWindows& windowsOf(Orientation orientation)
{
    return forOrientation(orientation, kHorizontalWindows, kVerticalWindows);
}

inline constexpr std::array<Orientation, 2> kOrientations{Orientation::Horizontal,
                                                          Orientation::Vertical};

// The windows that belong to no orientation: the start-up form and the spoken-text editor.
inline constexpr QStringView kConfigFormWindow = u"Config";
inline constexpr QStringView kEditorWindow = u"Editor";

// Whether the name is that of a use-mode bar, of either orientation; compared exactly.
bool isUseModeBar(QStringView name);

} // namespace halvenrow
