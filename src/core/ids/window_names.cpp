#include "ids/window_names.h"

#include <algorithm>

namespace halvenrow {

bool isUseModeBar(QStringView name)
{
    return std::any_of(kOrientations.begin(), kOrientations.end(),
                       [name](Orientation o) { return windowsOf(o).useModeBar == name; });
}

} // namespace halvenrow
