// Saves that fail part-way, run through the carer's keys and the resize window's close box: every
// file is either as it was or wholly new, the carer is told which file failed, and the person's
// work is kept: the construction window stays open with its changes, the bar comes back.

#include "bar/it_button.h"
#include "common/cp1253.h"
#include "common/failure_notices.h"
#include "common/prompts.h"
#include "construction/construction_bar.h"
#include "fakes/failing_file_system.h"
#include "support/bad_input_fixture.h"
#include "support/construction_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <functional>

namespace halvenrow {
namespace {

using testing::FileTree;
using testing::kColourFile;
using testing::kHorizontalBar;
using testing::kLabelFile;
using testing::kSetFile;
using testing::kSetFolder;
using testing::numberedColours;
using testing::numberedTexts;
using testing::PrintTo;
using testing::WriteLog;

const QString kConstruction = kHorizontalConstructionBar.name;
const QString kSaveFailed = QStringLiteral("Η αποθήκευση δεν ολοκληρώθηκε.\n");

class FailingSaveTest : public testing::BadInputTest {
public:
    void makeFolder(const QString& relative) const { ASSERT_TRUE(QDir(base()).mkpath(relative)); }
    void remove(const QString& relative) const { ASSERT_TRUE(QFile::remove(nativeFile(relative))); }
    void removeFolder(const QString& relative) const
    {
        ASSERT_TRUE(QDir(nativeFile(relative)).removeRecursively());
    }
    void failWrite(int n) { m_writes.failingWrite = n; }
    void registerFailingFiles() { registerFailingFileSystem(context().hostComponents, m_writes); }
    void registerFailingIni() { registerFailingIniEditor(context().hostComponents, m_writes); }

protected:
    FailingSaveTest()
    {
        writeStartup(kHorizontalBar);
        writeLines(kSetFile, numberedTexts(QStringLiteral("\\Glossaria\\picture")));
        writeLines(kLabelFile, numberedTexts(QStringLiteral("Ανάγκη")));
        writeLines(kColourFile, numberedColours());
    }

    // The construction window as the carer opens it from the bar, with a changed text and a
    // changed colour.
    void changeTheBarInConstruction()
    {
        ASSERT_EQ(startActivate(), std::nullopt);
        auto* construction = context().windows.get<ConstructionBar>(kConstruction);
        ASSERT_NE(construction, nullptr);
        construction->show();
        loaded(kHorizontalBar).unload();
        prompts.answerNextEditor(EditorAnswer::okWithText(QStringLiteral("Νερό")));
        clickButton(kConstruction, 1);
        prompts.answerNextColour(255);
        itButton* second = button(kConstruction, 2);
        activate(second->window());
        QTest::mouseClick(second, Qt::RightButton);
    }

    WriteLog m_writes;
};

// --- The construction window's save ------------------------------------------------------------

struct ConstructionFailureCase {
    const char* name;
    // Breaks the save after the window has loaded the set.
    std::function<void(FailingSaveTest&)> breakTheSave;
    // The file the message names, relative to the base directory.
    QString namedFile;
    // Whether the label file was replaced before the failure.
    bool labelsWritten;
};

const ConstructionFailureCase kConstructionFailures[] = {
    {"FolderAtTheLabelFile",
     [](FailingSaveTest& t) {
         t.remove(kLabelFile);
         t.makeFolder(kLabelFile);
     },
     kLabelFile, false},
    {"FolderAtTheColourFile",
     [](FailingSaveTest& t) {
         t.remove(kColourFile);
         t.makeFolder(kColourFile);
     },
     kColourFile, true},
    // Taken away after the load, as by a carer tidying up or a removed stick: not made again.
    {"DialogSetFolderRemoved", [](FailingSaveTest& t) { t.removeFolder(kSetFolder); }, kLabelFile,
     false},
    {"FirstWriteFails",
     [](FailingSaveTest& t) {
         t.registerFailingFiles();
         t.failWrite(1);
     },
     kLabelFile, false},
    {"SecondWriteFails",
     [](FailingSaveTest& t) {
         t.registerFailingFiles();
         t.failWrite(2);
     },
     kColourFile, true},
};

class ConstructionSaveFailure : public FailingSaveTest,
                                public ::testing::WithParamInterface<ConstructionFailureCase> {};

INSTANTIATE_TEST_SUITE_P(BadInput, ConstructionSaveFailure,
                         ::testing::ValuesIn(kConstructionFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ConstructionSaveFailure, keepsEveryFileWholeTellsTheFileAndKeepsTheWindowWithItsChanges)
{
    const ConstructionFailureCase& row = GetParam();
    changeTheBarInConstruction();
    row.breakTheSave(*this);
    const FileTree before = baseTree();

    prompts.answerNext(SaveAnswer::Yes);
    pressKey(kConstruction, Qt::Key_C, Qt::ControlModifier);
    settle();

    const QStringList told = prompts.messages();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().startsWith(kSaveFailed)) << told.front().toStdString();
    EXPECT_TRUE(told.front().contains(QFileInfo(row.namedFile).fileName()))
        << told.front().toStdString();

    // Every file is as it was, but for a label file written whole before the failure.
    FileTree expected = before;
    if (row.labelsWritten) {
        QStringList labels = numberedTexts(QStringLiteral("Ανάγκη"));
        labels[0] = QStringLiteral("Νερό");
        QByteArray bytes;
        for (const QString& label : labels) {
            bytes += cp1253::encode(label).bytes + "\r\n";
        }
        expected.files[kLabelFile] = bytes;
    }
    EXPECT_EQ(baseTree(), expected);

    EXPECT_EQ(visibleWindows(), QStringList{kConstruction});
    EXPECT_EQ(button(kConstruction, 1)->Text(), QStringLiteral("Νερό"));
    EXPECT_EQ(button(kConstruction, 2)->faceColour(), 255);
}

// --- The resize window's rectangle -------------------------------------------------------------

struct ResizeFailureCase {
    const char* name;
    int failingWrite;
};

// The rectangle is stored as four values, each its own write of the settings file.
const ResizeFailureCase kResizeFailures[] = {
    {"FirstValue", 1},
    {"ThirdValue", 3},
};

class ResizeSaveFailure : public FailingSaveTest,
                          public ::testing::WithParamInterface<ResizeFailureCase> {};

INSTANTIATE_TEST_SUITE_P(BadInput, ResizeSaveFailure, ::testing::ValuesIn(kResizeFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ResizeSaveFailure, keepsTheSettingsFileWholeTellsItAndBringsTheBarBack)
{
    ASSERT_EQ(startActivate(), std::nullopt);
    configure(QStringLiteral("Resize"));
    ASSERT_EQ(visibleWindows(), QStringList{QStringLiteral("DialogHorR")});
    registerFailingIni();
    failWrite(GetParam().failingWrite);

    close(QStringLiteral("DialogHorR"));

    FailureNotices& notices = context().notices();
    ASSERT_EQ(notices.openKinds().size(), 1);
    const QString told = notices.messageOf(notices.openKinds().front());
    EXPECT_TRUE(told.contains(QStringLiteral("Halven.ini"))) << told.toStdString();
    // The values before the failing one are stored, each write whole; the file still reads.
    const QByteArray stored = readFile(QStringLiteral("Halven.ini"));
    EXPECT_TRUE(stored.startsWith("[Config]\r\nActiveForm=DialogHorA\r\n")) << stored.toStdString();
    EXPECT_TRUE(stored.endsWith("\r\n")) << stored.toStdString();
    EXPECT_EQ(storedValue(QStringLiteral("DialogHorSize"), QStringLiteral("Top")), QString());
    // The person is not left without a bar.
    EXPECT_EQ(visibleWindows(), QStringList{kHorizontalBar});
}

} // namespace
} // namespace halvenrow
