#pragma once

#include <QString>

namespace halvenrow {

// Maps a path in the component's form (the base directory followed by a relative part with
// backslashes, as stored in the files) to a native path. The base directory prefix is kept
// as it is; backslashes in the rest become separators, doubled separators count once. When the
// exact path does not exist, each component of the rest is matched case-insensitively against
// the folder that holds it, as on the platform these files come from; a component with no match
// (a file about to be created) is kept as written. With an empty base directory (the current
// directory was removed) a relative part that begins with a backslash stays relative.
QString nativePath(const QString& componentPath, const QString& baseDirectory);

} // namespace halvenrow
