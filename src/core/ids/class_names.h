#pragma once

// The qualified names by which a host creates the component's public classes.

#include <QStringView>

namespace halvenrow {

inline constexpr QStringView kActivateClass = u"Halvenrow.Activate";
inline constexpr QStringView kPublisherClass = u"Halvenrow.Publisher";
inline constexpr QStringView kScannableHorClass = u"Halvenrow.ScannableHor";
inline constexpr QStringView kScannableVerClass = u"Halvenrow.ScannableVer";

} // namespace halvenrow
