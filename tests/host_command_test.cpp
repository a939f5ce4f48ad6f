/*
 * Checks that parseHostCommand turns the exact text of a command into its HostCommand and gives
 * std::nullopt for the other texts in the table: another case, a blank too many or too few, a part
 * of a command, Greek or nothing.
 */
#include "ids/host_command.h"

#include <gtest/gtest.h>

#include <QString>

#include <optional>
#include <ostream>

namespace halvenrow {
namespace {

struct CommandCase {
    const char* name;
    const char16_t* text;
    std::optional<HostCommand> expected;
};

void PrintTo(const CommandCase& c, std::ostream* out)
{
    *out << c.name;
}

const CommandCase kCommands[] = {
    {"Resize", u"Resize", HostCommand::Resize},
    {"EndTellarium", u"End Tellarium", HostCommand::EndTellarium},
    {"ShowLabel", u"Show Label", HostCommand::ShowLabel},
    {"NotShowLabel", u"Not Show Label", HostCommand::NotShowLabel},
    {"Visible", u"Visible", HostCommand::Visible},
    {"Invisible", u"Invisible", HostCommand::Invisible},
    {"LowerCase", u"visible", std::nullopt},
    {"UpperCase", u"RESIZE", std::nullopt},
    {"TrailingBlank", u"Show Label ", std::nullopt},
    {"LeadingBlank", u" Invisible", std::nullopt},
    {"WithoutTheBlank", u"EndTellarium", std::nullopt},
    {"PartOfACommand", u"Show", std::nullopt},
    {"Empty", u"", std::nullopt},
    {"Greek", u"Εμφάνιση", std::nullopt},
};

class HostCommandText : public ::testing::TestWithParam<CommandCase> {};

// The case's name becomes part of the test's name, so it must be unique and free of blanks, as in
// "EndTellarium" for "End Tellarium".
INSTANTIATE_TEST_SUITE_P(HostCommand, HostCommandText, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(HostCommandText, namesItsCommandExactlyOrNone)
{
    // No length is passed, so fromUtf16 reads up to the terminating zero and keeps outer blanks.
    EXPECT_EQ(parseHostCommand(QString::fromUtf16(GetParam().text)), GetParam().expected);
}

} // namespace
} // namespace halvenrow
