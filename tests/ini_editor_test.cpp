/*
 * Tests the INI component against real files in the fixture's folder: a test writes bytes, reads
 * or saves a value, then compares raw bytes and often the folder listing, so a changed line end or
 * an extra file shows up. Editors come from editorFor, which must set the file name before a read
 * or save can work. Failing saves are expected to throw Error and leave the content as it was.
 */
#include "ini_component/ini_editor.h"

#include "support/module_fixture.h"

#include <halvenrow/error.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <functional>

namespace halvenrow {
namespace {

class IniEditorTest : public testing::ModuleTest {
protected:
    // A new instance for every access sequence, as the component uses the host's.
    IniEditorComponent editorFor(const QString& relative) const
    {
        IniEditorComponent editor;
        editor.setIniFileName(componentPath(relative));
        return editor;
    }

    // Hidden entries are included so that a leftover hidden file fails the comparison too. Sorting
    // by name keeps the list comparable whatever order the file system returns.
    QStringList baseEntries() const
    {
        return QDir(base()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    // Expects action to throw Error whose message names the file.
    static void expectErrorNamingFile(const std::function<void()>& action, const QString& file)
    {
        try {
            action();
            // Reached only when action returns normally. An exception of another type is not
            // caught here and fails the test through gtest.
            ADD_FAILURE() << "no Error thrown";
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().contains(file)) << error.message().toStdString();
        }
    }
};

TEST_F(IniEditorTest, missingFileGivesTheDefaultAndStaysMissing)
{
    IniEditorComponent editor = editorFor("\\Halven.ini");
    EXPECT_EQ(editor.ProfileGetItem("Config", "ActiveForm", ""), "");
    EXPECT_EQ(editor.ProfileGetItem("Config", "ActiveForm", "fallback"), "fallback");
    // Reading must not create the file as a side effect, even after two calls.
    EXPECT_TRUE(baseEntries().isEmpty());
}

TEST_F(IniEditorTest, readsValuesOfAnExistingFile)
{
    writeFile("Halven.ini", "[Parametrs]\r\nLabel=No\r\n[DialogHorSize]\r\nLeft=1200\r\n");
    IniEditorComponent editor = editorFor("\\Halven.ini");
    EXPECT_EQ(editor.ProfileGetItem("Parametrs", "Label", ""), "No");
    EXPECT_EQ(editor.ProfileGetItem("DialogHorSize", "Left", ""), "1200");
    EXPECT_EQ(editor.ProfileGetItem("DialogHorSize", "Top", "none"), "none");
}

TEST_F(IniEditorTest, findsTheFileWhateverTheCaseOfItsName)
{
    // The name on disk is upper case and the requested one is mixed. On a case-sensitive file
    // system a save under the requested spelling would add a second file, which the listing would
    // show.
    writeFile("SETTINGS.INI", "[General]\r\nSupportsScanning=1\r\n");
    IniEditorComponent editor = editorFor("\\Settings.ini");
    EXPECT_EQ(editor.ProfileGetItem("General", "SupportsScanning", ""), "1");
    editor.ProfileSaveItem("General", "SupportsScanning", "0");
    EXPECT_EQ(baseEntries(), QStringList{"SETTINGS.INI"});
    EXPECT_EQ(readFile("SETTINGS.INI"), "[General]\r\nSupportsScanning=0\r\n");
}

TEST_F(IniEditorTest, saveCreatesAMissingFile)
{
    editorFor("\\Halven.ini").ProfileSaveItem("Config", "ActiveForm", "DialogHorA");
    EXPECT_EQ(readFile("Halven.ini"), "[Config]\r\nActiveForm=DialogHorA\r\n");
    EXPECT_EQ(baseEntries(), QStringList{"Halven.ini"});
}

TEST_F(IniEditorTest, saveChangesOneLineAndKeepsTheRest)
{
    // The final comment has no line end, so the comparison also catches one being appended. Left
    // exists and is replaced where it stands; Top is new and goes after Left, the last key of its
    // section, and before the comment.
    const QByteArray before = "; shared with the host\r\n[Config]\r\nActiveForm=Not\r\n"
                              "[ConfigFormSize]\r\nHeight=3000\r\nLeft=10\r\n; end";
    writeFile("Halven.ini", before);
    IniEditorComponent editor = editorFor("\\Halven.ini");
    editor.ProfileSaveItem("ConfigFormSize", "Left", "1440");
    editor.ProfileSaveItem("ConfigFormSize", "Top", "720");
    EXPECT_EQ(readFile("Halven.ini"),
              "; shared with the host\r\n[Config]\r\nActiveForm=Not\r\n"
              "[ConfigFormSize]\r\nHeight=3000\r\nLeft=1440\r\nTop=720\r\n; end");
}

TEST_F(IniEditorTest, greekValueIsStoredInTheCodePageAndReadBack)
{
    editorFor("\\Halven.ini").ProfileSaveItem("Text", "Word", "Νερό");
    // Four letters give four bytes in the code page, where UTF-8 would need eight.
    EXPECT_EQ(readFile("Halven.ini"), "[Text]\r\nWord=\xcd\xe5\xf1\xfc\r\n");
    EXPECT_EQ(editorFor("\\Halven.ini").ProfileGetItem("text", "WORD", ""), "Νερό");
}

TEST_F(IniEditorTest, everyCallSeesTheFileAsItIsNow)
{
    IniEditorComponent editor = editorFor("\\Halven.ini");
    writeFile("Halven.ini", "[Config]\r\nActiveForm=Not\r\n");
    EXPECT_EQ(editor.ProfileGetItem("Config", "ActiveForm", ""), "Not");
    // The host changes the file between two calls of one access sequence.
    writeFile("Halven.ini", "[Config]\r\nActiveForm=DialogVerA\r\nOther=1\r\n");
    EXPECT_EQ(editor.ProfileGetItem("Config", "ActiveForm", ""), "DialogVerA");
    // The save has to start from the host's latest content: built on the first read, it would lose
    // Other=1.
    editor.ProfileSaveItem("Config", "ActiveForm", "DialogHorA");
    EXPECT_EQ(readFile("Halven.ini"), "[Config]\r\nActiveForm=DialogHorA\r\nOther=1\r\n");
}

TEST_F(IniEditorTest, folderAtTheFilesPathFailsToSaveReadsAsNoKeysAndChangesNothing)
{
    ASSERT_TRUE(QDir(base()).mkdir("Halven.ini"));
    IniEditorComponent editor = editorFor("\\Halven.ini");
    expectErrorNamingFile([&] { editor.ProfileSaveItem("Config", "ActiveForm", "Not"); },
                          "Halven.ini");
    // The same folder that makes a save throw counts as a file without keys when read, so the
    // default comes back.
    EXPECT_EQ(editor.ProfileGetItem("Config", "ActiveForm", "fallback"), "fallback");
    EXPECT_EQ(baseEntries(), QStringList{"Halven.ini"});
    EXPECT_TRUE(QFileInfo(nativeFile("Halven.ini")).isDir());
    EXPECT_TRUE(QDir(nativeFile("Halven.ini")).isEmpty());
}

TEST_F(IniEditorTest, valueTheFileCannotHoldFailsAndLeavesTheFileAsItWas)
{
    const QByteArray before = "[Config]\r\nActiveForm=Not\r\n";
    writeFile("Halven.ini", before);
    // The character has no place in code page 1253. The two checks below show that the old bytes
    // survive and that no half-written file is left beside them.
    expectErrorNamingFile(
        [&] { editorFor("\\Halven.ini").ProfileSaveItem("Config", "ActiveForm", "水"); },
        "Halven.ini");
    EXPECT_EQ(readFile("Halven.ini"), before);
    EXPECT_EQ(baseEntries(), QStringList{"Halven.ini"});
}

TEST_F(IniEditorTest, useBeforeTheFileNameIsSetFails)
{
    writeFile("Halven.ini", "[Config]\r\nActiveForm=Not\r\n");
    IniEditorComponent editor;
    EXPECT_THROW(editor.ProfileGetItem("Config", "ActiveForm", ""), Error);
    EXPECT_THROW(editor.ProfileSaveItem("Config", "ActiveForm", "DialogHorA"), Error);
    EXPECT_EQ(readFile("Halven.ini"), "[Config]\r\nActiveForm=Not\r\n");
}

} // namespace
} // namespace halvenrow
