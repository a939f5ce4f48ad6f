#include "module/component_paths.h"

#include "support/module_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace halvenrow {
namespace {

class NativePath : public ::testing::Test {
protected:
    NativePath()
    {
        for (const char* file : {"Dialog Sets/Halven/a.set", "Glossaria/Λέξεις/Νερό.gif", "A", "a",
                                 "DBUL.MDB", "ΛΟΓΟΣ/x", "Sets/other.set", "sets/only.set"}) {
            const QString path = m_base.filePath(QString::fromUtf8(file));
            QDir().mkpath(QFileInfo(path).path());
            QFile(path).open(QIODevice::WriteOnly);
        }
    }

    QString base() const { return m_base.path(); }
    QString map(const QString& relative) const { return nativePath(base() + relative, base()); }

    QTemporaryDir m_base;
};

TEST_F(NativePath, mapsTheRelativePartToTheFilesOnDisk)
{
    struct Row {
        QString relative;
        QString native;
    };
    const QList<Row> rows = {
        {"\\Dialog Sets\\Halven\\a.set", "/Dialog Sets/Halven/a.set"},
        {"\\dialog sets\\HALVEN\\a.set", "/Dialog Sets/Halven/a.set"},
        {"\\DIALOG SETS\\halven\\A.SET", "/Dialog Sets/Halven/a.set"},
        // A file about to be created keeps the name it was given.
        {"\\dialog sets\\halven\\New.set.lab", "/Dialog Sets/Halven/New.set.lab"},
        // Below a missing folder nothing can match: the rest is kept as written.
        {"\\dialog sets\\Missing\\HALVEN\\a.set", "/Dialog Sets/Missing/HALVEN/a.set"},
        {"\\glossaria\\ΛΈΞΕΙΣ\\νερό.GIF", "/Glossaria/Λέξεις/Νερό.gif"},
        {"\\λογος\\X", "/ΛΟΓΟΣ/x"},
        // Doubled separators count once, forward slashes separate too.
        {"\\\\DBUL.MDB", "/DBUL.MDB"},
        {"\\Dialog Sets//Halven\\\\a.set", "/Dialog Sets/Halven/a.set"},
        {"/dialog sets/halven/a.set", "/Dialog Sets/Halven/a.set"},
        // A folder path with a trailing separator names the folder.
        {"\\Dialog Sets\\Halven\\", "/Dialog Sets/Halven"},
        {"", ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(map(row.relative), base() + row.native) << row.relative.toStdString();
    }
}

TEST_F(NativePath, prefersTheExactNameWhenSeveralDifferOnlyInCase)
{
    EXPECT_EQ(map("\\A"), base() + "/A");
    EXPECT_EQ(map("\\a"), base() + "/a");
    // Also for a folder on the way to a file that is found only ignoring case.
    EXPECT_EQ(map("\\sets\\ONLY.SET"), base() + "/sets/only.set");
    EXPECT_EQ(map("\\Sets\\OTHER.set"), base() + "/Sets/other.set");
}

TEST_F(NativePath, keepsTheBaseDirectoryAsWritten)
{
    // The base is not looked up again, however it is spelled.
    const QString spelled = base() + "/./";
    EXPECT_EQ(nativePath(spelled + "\\dbul.mdb", spelled), spelled + "DBUL.MDB");
    const QString missingBase = base() + "/Elsewhere";
    EXPECT_EQ(nativePath(missingBase + "\\dialog sets\\x", missingBase),
              missingBase + "/dialog sets/x");
}

TEST_F(NativePath, mapsAPathOutsideTheBaseFromTheRoot)
{
    const QString other = base() + "/Dialog Sets";
    EXPECT_EQ(nativePath(base() + "\\dbul.mdb", other), base() + "/DBUL.MDB");
    // Sharing the base's first characters does not put a path below it.
    EXPECT_EQ(nativePath(base() + "/Dialog Sets Old\\x", other), base() + "/Dialog Sets Old/x");
}

TEST_F(NativePath, keepsARelativePartRelativeWithoutABaseDirectory)
{
    // Never below the root, where a removed base directory would put the component's files.
    EXPECT_EQ(nativePath("\\Halven.ini", QString()), "Halven.ini");
    EXPECT_EQ(nativePath("\\Dialog Sets\\Halven\\a.set", QString()), "Dialog Sets/Halven/a.set");
    // A native absolute path is still one.
    EXPECT_EQ(nativePath(base() + "\\DBUL.MDB", QString()), base() + "/DBUL.MDB");
}

class ModuleNativePath : public testing::ModuleTest {};

TEST_F(ModuleNativePath, usesTheModuleBaseDirectory)
{
    writeFile("Dialog Sets/Halven/b.set", "");
    EXPECT_EQ(nativePath(componentPath("\\DIALOG SETS\\Halven\\B.set")),
              nativeFile("Dialog Sets/Halven/b.set"));
}

} // namespace
} // namespace halvenrow
