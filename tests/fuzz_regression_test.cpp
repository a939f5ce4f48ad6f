/*
 * Runs each fuzz check over the stored input files, one parameterised test per target. A target's
 * name picks its folder under both roots, each file is read whole and passed to check(), and the
 * strings that returns are the violations, none meaning a pass.
 */
#include "support/fuzz_checks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <ostream>
#include <string>

namespace halvenrow {
namespace {

// The fuzz targets' checks over their seeds and over every input that once failed them, so the
// ordinary test run keeps each fixed fault fixed.
struct FuzzTarget {
    // Serves as folder name and as test name suffix, so it must keep to letters, digits and
    // underscores.
    const char* name;
    QStringList (*check)(const QByteArray& input);
};

void PrintTo(const FuzzTarget& target, std::ostream* out)
{
    *out << target.name;
}

class FuzzInputs : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzInputs, keepEveryInvariant)
{
    const FuzzTarget& target = GetParam();
    int inputs = 0;
    for (const QString& folder : {QStringLiteral(HALVENROW_FUZZ_CORPUS "/%1"),
                                  QStringLiteral(HALVENROW_TEST_DATA "/fuzz/%1")}) {
        const QDir dir(folder.arg(QLatin1StringView(target.name)));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            // An unreadable file ends this target's run, whereas the violations below are reported
            // file by file and the loop goes on.
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QStringList violations = target.check(file.readAll());
            EXPECT_TRUE(violations.isEmpty())
                << file.fileName().toStdString() << ": "
                << violations.join(QStringLiteral("; ")).toStdString();
            ++inputs;
        }
    }
    // Counted over both folders, since an absent or empty one just lists no files; without this a
    // wrong path would pass with nothing checked.
    EXPECT_GT(inputs, 0) << "no seeds for " << target.name;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, FuzzInputs,
                         ::testing::Values(FuzzTarget{"line_file", fuzz::checkLineFile},
                                           FuzzTarget{"ini", fuzz::checkIni},
                                           FuzzTarget{"dialog_set", fuzz::checkDialogSet},
                                           FuzzTarget{"lexicon", fuzz::checkLexiconFile},
                                           FuzzTarget{"lexicon_answer", fuzz::checkLexiconAnswer}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halvenrow
