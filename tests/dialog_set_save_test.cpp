/*
 * Checks how a dialog set is saved over existing files: labels go to a ".lab" file, colours to a
 * ".col" file and picture paths into lines of the set file itself. The fixture first writes old
 * versions of the three files and fills a content object with new values; each test then calls
 * saveDialogSet and compares the bytes on disk with the old or new lines. A file system that logs
 * writes, and can fail a chosen one, shows the order labels, colours, set file and that a failure
 * ends the save. Two helpers that work on text alone are tested without files.
 */
#include "dialogset/dialog_set_save.h"

#include "codec/cp1253.h"
#include "fakes/failing_file_system.h"
#include "support/construction_fixture.h"

#include <halvenrow/error.h>

#include <gtest/gtest.h>

#include <QDir>

namespace halvenrow {
namespace {

using namespace halvenrow::testing;

// Gives the exact bytes expected on disk. The last line gets its line end too, so "a" and "b"
// become "a\r\nb\r\n", while an empty list gives an empty file.
QByteArray crlf(const QStringList& lines)
{
    QByteArray content;
    for (const QString& line : lines) {
        content += cp1253::encode(line).bytes + "\r\n";
    }
    return content;
}

// Entries not given stay empty. More than ten texts would make at() throw.
std::array<QString, 10> tenTexts(const QStringList& texts)
{
    std::array<QString, 10> result;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        result.at(static_cast<std::size_t>(i)) = texts.at(i);
    }
    return result;
}

struct LineCase {
    const char* name;
    QString text;
    QString line;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.name;
}

const LineCase kLines[] = {
    {"CrLf", QStringLiteral("Θέλω\r\nνερό"), QStringLiteral("Θέλω νερό")},
    {"Lf", QStringLiteral("Θέλω\nνερό"), QStringLiteral("Θέλω νερό")},
    {"Cr", QStringLiteral("Θέλω\rνερό"), QStringLiteral("Θέλω νερό")},
    {"EachBreakOneSpace", QStringLiteral("a\r\n\r\nb\n\rc"), QStringLiteral("a  b  c")},
    {"BreaksAtTheEdges", QStringLiteral("\r\nνερό\n"), QStringLiteral(" νερό ")},
    {"BlanksKept", QStringLiteral("  Νερό  "), QStringLiteral("  Νερό  ")},
    {"Empty", QString(), QString()},
};

class LabelLine : public ::testing::TestWithParam<LineCase> {};

INSTANTIATE_TEST_SUITE_P(DialogSetSave, LabelLine, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(LabelLine, replacesEveryLineBreakByOneSpace)
{
    EXPECT_EQ(labelLine(GetParam().text), GetParam().line);
}

TEST(DialogSetSave, buttonsLosingCharactersAreTheOnesTheCodePageCannotHold)
{
    const std::array<QString, 10> texts = tenTexts({QStringLiteral("Νερό"),
                                                    QStringLiteral("€ «»"),
                                                    QStringLiteral("ш"),
                                                    {},
                                                    {},
                                                    {},
                                                    QStringLiteral("a😀"),
                                                    {},
                                                    {},
                                                    QStringLiteral("Ψωμί\r\nτώρα")});
    // Buttons are numbered from 1: the texts at indexes 2 and 6 are reported as 3 and 7. The line
    // break in the tenth text does not count as a loss.
    EXPECT_EQ(buttonsLosingCharacters(texts), (QList<int>{3, 7}));
    EXPECT_TRUE(buttonsLosingCharacters(tenTexts({})).isEmpty());
}

class DialogSetWriting : public ConstructionTest {
protected:
    DialogSetWriting()
    {
        writeLines(kSetFile, m_setLines);
        writeLines(kLabelFile, numberedTexts(QStringLiteral("Παλιό")));
        writeLines(kColourFile, numberedColours());
        for (std::size_t i = 0; i < 10; ++i) {
            content.texts.at(i) = QStringLiteral("Νέο %1").arg(i + 1);
            content.colours.at(i) = static_cast<int32_t>(i);
        }
        // Blanks at both ends and a line break in one label: the break must become a space and the
        // outer blanks must survive, as newLabels expects.
        content.texts.at(0) = QStringLiteral(" Θέλω\r\nνερό ");
        content.colours.at(1) = 255;
        // All bits set is -1 as a signed 32-bit value, and the colour file must hold it as "-1",
        // not as 4294967295.
        content.colours.at(2) = static_cast<int32_t>(0xFFFFFFFFu);
        // Only the fifth picture is set, so only the line at index 4 of the set file may change.
        content.pictures.at(4) = QStringLiteral("\\Glossaria\\nero.png");
    }

    QString setPath() const
    {
        return componentPath(QStringLiteral("\\Dialog Sets\\Halven\\Urgent.set"));
    }

    QStringList newLabels() const
    {
        QStringList labels{QStringLiteral(" Θέλω νερό ")};
        for (int k = 2; k <= 10; ++k) {
            labels << QStringLiteral("Νέο %1").arg(k);
        }
        return labels;
    }
    QByteArray newColours() const
    {
        return "0\r\n255\r\n-1\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n";
    }
    // Every other line is expected as it was, including the one after the tenth with its trailing
    // blank.
    QStringList newSetLines() const
    {
        QStringList lines = m_setLines;
        lines[4] = QStringLiteral("\\Glossaria\\nero.png");
        return lines;
    }

    DialogSetContent content;
    // Initialised before the constructor body runs, which already writes these lines to the set
    // file.
    const QStringList m_setLines = numberedTexts(QStringLiteral("\\Glossaria\\picture")) +
                                   QStringList{QStringLiteral("after the tenth ")};
};

TEST_F(DialogSetWriting, writesLabelsColoursAndPictureLinesAsTheLoaderReadsThem)
{
    saveDialogSet(setPath(), content);
    EXPECT_EQ(readFile(kLabelFile), crlf(newLabels()));
    EXPECT_EQ(readFile(kColourFile), newColours());
    EXPECT_EQ(readFile(kSetFile), crlf(newSetLines()));
    // Hidden files are listed too, so a leftover with a dot name would also be noticed.
    const QStringList files = QDir(nativeFile(kSetFolder)).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files, (QStringList{"Urgent.set", "Urgent.set.col", "Urgent.set.lab"}))
        << "no temporary file is left";
}

TEST_F(DialogSetWriting, withoutPicturesTheSetFileIsNotTouched)
{
    content.pictures = {};
    WriteLog writes;
    registerFailingFileSystem(context().hostComponents, writes);
    saveDialogSet(setPath(), content);
    // The log holds just these two paths in this order, which shows that the set file was not even
    // rewritten with the same content.
    EXPECT_EQ(writes.paths, (QStringList{setPath() + ".lab", setPath() + ".col"}));
    EXPECT_EQ(readFile(kSetFile), crlf(m_setLines));
}

TEST_F(DialogSetWriting, aMissingSetFileIsNotCreated)
{
    // The content still has a picture for the fifth line, so the save has a reason to write the
    // set file and must leave it out because it is missing.
    QFile::remove(nativeFile(kSetFile));
    saveDialogSet(setPath(), content);
    EXPECT_FALSE(fileExists(kSetFile));
    EXPECT_EQ(readFile(kLabelFile), crlf(newLabels()));
}

// failingWrite counts writes from 1, and the two flags tell which files must hold new content
// after the failure.
struct FailureCase {
    const char* name;
    int failingWrite;
    const char* failingFile;
    bool labelsWritten;
    bool coloursWritten;
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

const FailureCase kFailures[] = {
    {"LabelFile", 1, ".lab", false, false},
    {"ColourFile", 2, ".col", true, false},
};

class DialogSetWriteFailure : public DialogSetWriting,
                              public ::testing::WithParamInterface<FailureCase> {};

INSTANTIATE_TEST_SUITE_P(DialogSetSave, DialogSetWriteFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DialogSetWriteFailure, stopsAtTheFileLeavingItAndTheFollowingOnesAsTheyWere)
{
    const FailureCase& c = GetParam();
    WriteLog writes;
    writes.failingWrite = c.failingWrite;
    registerFailingFileSystem(context().hostComponents, writes);
    // The old bytes are read before the save, as the comparisons below need them.
    const QByteArray oldLabels = readFile(kLabelFile);
    const QByteArray oldColours = readFile(kColourFile);
    const QByteArray oldSet = readFile(kSetFile);
    try {
        saveDialogSet(setPath(), content);
        // Not fatal, so the checks on the files still run when no error was thrown.
        ADD_FAILURE() << "the save did not fail";
    } catch (const Error& error) {
        // The closing quote directly follows the extension, so the message must name the exact
        // file that failed and not merely the set.
        const QString named =
            QStringLiteral("\"%1%2\"").arg(setPath(), QLatin1String(c.failingFile));
        EXPECT_TRUE(error.message().contains(named)) << error.message().toStdString();
    }
    EXPECT_EQ(writes.writes, c.failingWrite) << "nothing is attempted after the failure";
    // With the first write failing all three files keep their old bytes; with the second failing
    // the labels are already new and stay so, as nothing is rolled back.
    EXPECT_EQ(readFile(kLabelFile), c.labelsWritten ? crlf(newLabels()) : oldLabels);
    EXPECT_EQ(readFile(kColourFile), c.coloursWritten ? newColours() : oldColours);
    EXPECT_EQ(readFile(kSetFile), oldSet);
}

} // namespace
} // namespace halvenrow
