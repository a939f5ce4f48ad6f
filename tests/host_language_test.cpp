/*
 * Checks which language hostLocale derives from three locale settings. Each row of a table becomes
 * a test of its own, which hands over the row's three texts and compares the language of the
 * result.
 */
#include "host_language.h"

#include <gtest/gtest.h>

namespace halvenrow::host {
namespace {

struct LocaleCase {
    const char* name;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    // Only the language counts, not the territory: en_GB and en_US both satisfy English.
    QLocale::Language expected;
};

// The host stands in for a Greek platform; the first locale variable set chooses, as in C.
const LocaleCase kLocales[] = {
    {"nothingSet", "", "", "", QLocale::Greek},
    {"cLocale", "", "", "C", QLocale::Greek},
    {"posixLocale", "", "", "POSIX", QLocale::Greek},
    {"cWithACharacterSet", "", "", "C.UTF-8", QLocale::Greek},
    {"greek", "", "", "el_GR.UTF-8", QLocale::Greek},
    {"english", "", "", "en_US.UTF-8", QLocale::English},
    {"messagesBeforeLang", "", "en_GB.UTF-8", "el_GR.UTF-8", QLocale::English},
    {"allBeforeMessages", "el_GR.UTF-8", "en_GB.UTF-8", "en_US.UTF-8", QLocale::Greek},
    {"cForAllIsThePlatformsGreek", "C", "", "en_US.UTF-8", QLocale::Greek},
    {"anotherLanguage", "", "", "de_DE.UTF-8", QLocale::German},
};

class HostLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(HostLocale, followsTheLocaleVariables)
{
    const LocaleCase& c = GetParam();
    EXPECT_EQ(hostLocale(QString::fromLatin1(c.lcAll), QString::fromLatin1(c.lcMessages),
                         QString::fromLatin1(c.lang))
                  .language(),
              c.expected);
}

// The row's name becomes the last part of the test's name, so GoogleTest needs it to be unique and
// free of blanks and hyphens.
INSTANTIATE_TEST_SUITE_P(HostLanguage, HostLocale, ::testing::ValuesIn(kLocales),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halvenrow::host
