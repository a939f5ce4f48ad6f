#pragma once

#include <QString>

namespace halvenrow::host {

// The per-user copy of the shipped sample, made on first use: running the bar writes settings
// and dialog sets, so it never runs on the source tree or an installed folder. Empty, with the
// reason in error, when it cannot be made.
QString userSampleBase(QString* error);

} // namespace halvenrow::host
