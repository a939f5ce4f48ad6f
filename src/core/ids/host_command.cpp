#include "ids/host_command.h"

#include <array>

namespace halvenrow {

namespace {

struct CommandText {
    QStringView text;
    HostCommand command;
};

constexpr std::array<CommandText, 6> kCommands{{
    {u"Resize", HostCommand::Resize},
    {u"End Tellarium", HostCommand::EndTellarium},
    {u"Show Label", HostCommand::ShowLabel},
    {u"Not Show Label", HostCommand::NotShowLabel},
    {u"Visible", HostCommand::Visible},
    {u"Invisible", HostCommand::Invisible},
}};

} // namespace

std::optional<HostCommand> parseHostCommand(QStringView data)
{
    for (const CommandText& each : kCommands) {
        if (data == each.text) {
            return each.command;
        }
    }
    return std::nullopt;
}

} // namespace halvenrow
