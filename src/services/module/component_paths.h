#pragma once

#include "files/paths.h"

#include <QString>

namespace halvenrow {

// nativePath with the module's BaseDirectory.
QString nativePath(const QString& componentPath);

} // namespace halvenrow
