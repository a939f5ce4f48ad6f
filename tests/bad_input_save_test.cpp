// Saves that fail part-way, run through the carer's keys and the resize window's close box: every
// file is either as it was or wholly new, the carer is told which file failed, and the person's
// work is kept: the construction window stays open with its changes, the bar comes back.

#include "codec/cp1253.h"
#include "construction/construction_bar.h"
#include "controls/it_button.h"
#include "dialogset/dialog_set_save.h"
#include "editor_answer.h"
#include "fakes/failing_file_system.h"
#include "support/bad_input_fixture.h"
#include "support/construction_fixture.h"
#include "support/full_disk.h"
#include "window/failure_notices.h"
#include "window/prompts.h"

#include <halvenrow/error.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <functional>
#include <sys/stat.h>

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

// By name, not from the traits: another file's globals may not be made yet when this one is.
const QString kConstruction = QStringLiteral("DialogHorC");
const QString kSaveFailed = QStringLiteral("Η αποθήκευση δεν ολοκληρώθηκε.\n");

class FailingSaveTest : public testing::BadInputTest {
public:
    using BadInputTest::nativeFile;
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
        context().windows.get<ConstructionBar>(kConstruction).show();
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
    // Never replaced by a save, nor followed to what it names.
    {"FifoAtTheLabelFile",
     [](FailingSaveTest& t) {
         t.remove(kLabelFile);
         ASSERT_EQ(::mkfifo(QFile::encodeName(t.nativeFile(kLabelFile)).constData(), 0600), 0);
     },
     kLabelFile, false},
    {"LinkToADeviceAtTheLabelFile",
     [](FailingSaveTest& t) {
         t.remove(kLabelFile);
         ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), t.nativeFile(kLabelFile)));
     },
     kLabelFile, false},
    {"DanglingLinkAtTheColourFile",
     [](FailingSaveTest& t) {
         t.remove(kColourFile);
         ASSERT_TRUE(
             QFile::link(t.nativeFile(QStringLiteral("nowhere")), t.nativeFile(kColourFile)));
     },
     kColourFile, true},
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

// --- A full disk -------------------------------------------------------------------------------

// Each child test runs only inside the full-disk child, which FullDisk starts for it.
class FullDiskChild : public FailingSaveTest {
protected:
    static bool runsHere()
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return testing::isFullDiskChildFor(QString::fromLatin1(test->test_suite_name()) + u'.' +
                                           QString::fromLatin1(test->name()));
    }

    QStringList openNotices()
    {
        FailureNotices& notices = context().notices();
        QStringList told;
        for (const QString& kind : notices.openKinds()) {
            told << notices.messageOf(kind);
        }
        return told;
    }

    // What the carer was told names the file and the disk's reason.
    static void expectToldOf(const QStringList& told, const QString& fileName)
    {
        ASSERT_FALSE(told.isEmpty());
        for (const QString& message : told) {
            EXPECT_TRUE(message.contains(fileName)) << message.toStdString();
            EXPECT_TRUE(message.contains(testing::fullDiskReason())) << message.toStdString();
        }
    }
};

#define RUN_ONLY_ON_THE_FULL_DISK()                                                                \
    if (!runsHere()) {                                                                             \
        GTEST_SKIP() << "runs in the full-disk test's child";                                      \
    }

TEST_F(FullDiskChild, theConstructionSaveKeepsEveryFileAndTheWindowWithItsChanges)
{
    RUN_ONLY_ON_THE_FULL_DISK();
    changeTheBarInConstruction();
    testing::fillTheDisk();
    const FileTree before = baseTree();

    prompts.answerNext(SaveAnswer::Yes);
    pressKey(kConstruction, Qt::Key_C, Qt::ControlModifier);
    settle();

    ASSERT_EQ(prompts.messages().size(), 1);
    expectToldOf(prompts.messages(), QStringLiteral("Urgent.set.lab"));
    EXPECT_TRUE(prompts.messages().value(0).startsWith(kSaveFailed));
    EXPECT_EQ(baseTree(), before) << "no file changed, none left behind";
    EXPECT_EQ(visibleWindows(), QStringList{kConstruction});
    EXPECT_EQ(button(kConstruction, 1)->Text(), QStringLiteral("Νερό"));
    EXPECT_EQ(button(kConstruction, 2)->faceColour(), 255);
}

// The label and colour files fit in what is left, the set file with its long tail does not.
TEST_F(FullDiskChild, aPictureSaveKeepsTheSetFileByteForByte)
{
    RUN_ONLY_ON_THE_FULL_DISK();
    QByteArray set;
    for (int k = 1; k <= 10; ++k) {
        set += "\\Glossaria\\picture" + QByteArray::number(k) + ".png\r\n";
    }
    for (int k = 0; k < 4000; ++k) {
        set += "a line of another program, kept as it stands \xAA\xD2\r\n";
    }
    writeFile(kSetFile, set);
    DialogSetContent content;
    content.texts.fill(QStringLiteral("Νερό"));
    content.pictures.at(0) = QStringLiteral("\\Glossaria\\new.png");
    testing::fillTheDisk(64 * 1024);

    QStringList told;
    try {
        saveDialogSet(componentPath(QStringLiteral("\\Dialog Sets\\Halven\\Urgent.set")), content);
    } catch (const Error& error) {
        told << error.message();
    }
    expectToldOf(told, QStringLiteral("Urgent.set\""));
    EXPECT_EQ(readFile(kSetFile), set);
    EXPECT_TRUE(readFile(kLabelFile).startsWith(cp1253::encode(QStringLiteral("Νερό")).bytes));
    EXPECT_EQ(QDir(nativeFile(kSetFolder)).entryList(QDir::Files | QDir::Hidden).size(), 3)
        << "no temporary file left behind";
}

TEST_F(FullDiskChild, theResizeWindowsRectangleKeepsTheSettingsFileAndBringsTheBarBack)
{
    RUN_ONLY_ON_THE_FULL_DISK();
    ASSERT_EQ(startActivate(), std::nullopt);
    configure(QStringLiteral("Resize"));
    ASSERT_EQ(visibleWindows(), QStringList{QStringLiteral("DialogHorR")});
    const FileTree before = baseTree();
    testing::fillTheDisk();

    close(QStringLiteral("DialogHorR"));

    const QStringList told = openNotices();
    expectToldOf(told, QStringLiteral("Halven.ini"));
    EXPECT_EQ(baseTree(), before);
    EXPECT_EQ(visibleWindows(), QStringList{kHorizontalBar});
}

TEST_F(FullDiskChild, theSelectionFormsChoiceKeepsTheSettingsFileAndTheFormCloses)
{
    RUN_ONLY_ON_THE_FULL_DISK();
    writeFile(QStringLiteral("Halven.ini"), "[Config]\r\nActiveForm=Not\r\n");
    ASSERT_EQ(startActivate(), std::nullopt);
    ASSERT_EQ(visibleWindows(), QStringList{testing::kConfigForm});
    const FileTree before = baseTree();
    testing::fillTheDisk();

    clickControl(testing::kConfigForm, QStringLiteral("OptHor"));
    clickControl(testing::kConfigForm, QStringLiteral("CmdRun"));
    settle();

    const QStringList told = openNotices();
    // The choice, and the form's rectangle as it closes.
    expectToldOf(told, QStringLiteral("Halven.ini"));
    EXPECT_EQ(baseTree(), before);
    EXPECT_EQ(visibleWindows(), QStringList{kHorizontalBar}) << "the form closed, the bar is up";
}

// Every save on a file system that is really full: nothing is replaced by an empty or partial
// file, the carer is told, and the person keeps a bar.
class FullDisk : public ::testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(
    BadInput, FullDisk,
    ::testing::Values("theConstructionSaveKeepsEveryFileAndTheWindowWithItsChanges",
                      "aPictureSaveKeepsTheSetFileByteForByte",
                      "theResizeWindowsRectangleKeepsTheSettingsFileAndBringsTheBarBack",
                      "theSelectionFormsChoiceKeepsTheSettingsFileAndTheFormCloses"),
    [](const auto& info) { return std::string(info.param); });

TEST_P(FullDisk, isToldAndLosesNothing)
{
    const std::optional<QString> failure =
        testing::runOnAFullDisk(QStringLiteral("FullDiskChild.") + QLatin1String(GetParam()));
    EXPECT_EQ(failure, std::nullopt) << failure.value_or(QString()).toStdString();
}

} // namespace
} // namespace halvenrow
