#pragma once

// The commands a host sends through Configuration_Configure.

#include <QStringView>

#include <optional>

namespace halvenrow {

enum class HostCommand { Resize, EndTellarium, ShowLabel, NotShowLabel, Visible, Invisible };

// The command the text names, compared exactly, case included; nothing for any other text, which
// the components ignore.
std::optional<HostCommand> parseHostCommand(QStringView data);

} // namespace halvenrow
