// Bad inputs of the base directory and the two settings files, run through the host's entry
// points: whatever lies there, a bar or the selection form opens, the bar speaks, and no file is
// lost, changed or added where nothing should be written.

#include "controls/it_button.h"
#include "resize/resize_bar.h"
#include "support/bad_input_fixture.h"
#include "support/window_rect.h"
#include "window/failure_notices.h"
#include "window/module_context.h"
#include "window/window.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace halvenrow {
namespace {

using testing::FileTree;
using testing::fileTreeOf;
using testing::garbageBytes;
using testing::kConfigForm;
using testing::kHorizontalBar;
using testing::kHorizontalScanning;
using testing::kHorizontalScanningBar;
using testing::numberedTexts;
using testing::PrintTo;
using testing::Rectangle;
using testing::rectangleOf;

const QString kLabel4 = QStringLiteral("Ανάγκη 4");

// A literal with the NUL bytes in it, all of them.
template <std::size_t N> QByteArray bytesOf(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

// Table rows print as their names.
class BadBaseTest : public testing::BadInputTest {
protected:
    BadBaseTest() { writeLabels(numberedTexts(QStringLiteral("Ανάγκη"))); }

    FailureNotices& notices() { return context().notices(); }
};

// --- The base directory ------------------------------------------------------------------------

// The host's current directory, captured as the base directory, has gone by the time the
// component starts: removed, or replaced by a file or by a link to nowhere.
struct MissingBaseCase {
    const char* name;
    std::function<void(const QString& path)> replace;
};

const MissingBaseCase kMissingBases[] = {
    {"Removed", [](const QString&) {}},
    {"FileInItsPlace",
     [](const QString& path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write("[Config]\r\nActiveForm=DialogHorA\r\n");
     }},
    {"DanglingLink",
     [](const QString& path) { ASSERT_TRUE(QFile::link(path + ".nowhere", path)); }},
};

class MissingBase : public BadBaseTest, public ::testing::WithParamInterface<MissingBaseCase> {
protected:
    // Makes the current directory a folder of the base, then takes that folder away.
    void loseTheCurrentDirectory()
    {
        const QString gone = base() + QStringLiteral("/Gone");
        ASSERT_TRUE(QDir().mkdir(gone));
        ASSERT_TRUE(QDir::setCurrent(gone));
        ASSERT_TRUE(QDir().rmdir(gone));
        GetParam().replace(gone);
        m_before = baseTree();
    }

    // Nothing was written below the base, nor at the file system's root, where the files of an
    // empty base directory would land if its relative parts were taken as absolute paths.
    void expectNothingWritten() const
    {
        EXPECT_EQ(baseTree(), m_before);
        for (const char* rootEntry : {"/Halven.ini", "/Dialog Sets", "/Settings.ini"}) {
            EXPECT_FALSE(QFileInfo::exists(QString::fromLatin1(rootEntry))) << rootEntry;
        }
    }

    FileTree m_before;
};

INSTANTIATE_TEST_SUITE_P(BadInput, MissingBase, ::testing::ValuesIn(kMissingBases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(MissingBase, activateShowsTheSelectionFormAndWritesNothing)
{
    loseTheCurrentDirectory();
    EXPECT_EQ(startActivate(), std::nullopt);
    EXPECT_EQ(visibleWindows(), QStringList{kConfigForm});
    expectNothingWritten();
}

TEST_P(MissingBase, aScannableComponentShowsItsBarInTheDesignStateAndWritesNothing)
{
    loseTheCurrentDirectory();
    createScannable(kHorizontalScanning);
    EXPECT_EQ(visibleWindows(), QStringList{kHorizontalScanningBar});
    EXPECT_EQ(button(kHorizontalScanningBar, 4)->Text(), QString());
    expectNothingWritten();
}

// --- The component's own settings file ---------------------------------------------------------

// Halven.ini opening the horizontal bar with labels shown, followed by more lines.
QByteArray startingTheBar(const QByteArray& more = {})
{
    return "[Config]\r\nActiveForm=DialogHorA\r\n[Parametrs]\r\nLabel=Yes\r\n" + more;
}

QByteArray storedRectangle(const QByteArray& height, const QByteArray& left, const QByteArray& top,
                           const QByteArray& width)
{
    return startingTheBar("[DialogHorSize]\r\nHeight=" + height + "\r\nLeft=" + left +
                          "\r\nTop=" + top + "\r\nWidth=" + width + "\r\n");
}

struct OwnSettingsCase {
    const char* name;
    QByteArray content;
    // The window that opens; for the bar, the text its fourth button speaks and the rectangle
    // (nothing: the designed size, placed by the window system).
    QString shown;
    QString spoken;
    std::optional<Rectangle> rectangle;
};

// Long, but within the largest settings file that is read.
const QByteArray kHalfMegabyte(512 << 10, 'D');

const OwnSettingsCase kOwnSettings[] = {
    {"BinaryBytes", garbageBytes(4096), kConfigForm, {}, {}},
    {"BinaryAroundTheKeys",
     garbageBytes(512, 7) + "\r\n" + startingTheBar(garbageBytes(512, 9)),
     kHorizontalBar,
     kLabel4,
     {}},
    // A file that a power cut left full of zeros.
    {"NulBytesOnly", QByteArray(4096, '\0'), kConfigForm, {}, {}},
    {"NulAfterTheLines",
     bytesOf("[Config]\0\r\nActiveForm=DialogHorA\r\n[Parametrs]\r\nLabel=Yes\0\r\n"),
     kHorizontalBar,
     kLabel4,
     {}},
    {"NulInTheValue", bytesOf("[Config]\r\nActiveForm=Dialog\0HorA\r\n"), kConfigForm, {}, {}},
    {"NoSections", "ActiveForm=DialogHorA\r\nLabel=Yes\r\n", kConfigForm, {}, {}},
    {"HeaderNeverClosed", "[Config\r\nActiveForm=DialogHorA\r\n", kConfigForm, {}, {}},
    // The keys below the broken header belong to the section before it.
    {"GeometryHeaderNeverClosed",
     startingTheBar("[DialogHorSize\r\nHeight=900\r\nLeft=15\r\nTop=15\r\nWidth=4500\r\n"),
     kHorizontalBar,
     kLabel4,
     {}},
    {"HalfMegabyteStartupValue",
     "[Config]\r\nActiveForm=" + kHalfMegabyte + "\r\n",
     kConfigForm,
     {},
     {}},
    // Any text but "No" shows the labels.
    {"HalfMegabyteLabelValue",
     "[Config]\r\nActiveForm=DialogHorA\r\n[Parametrs]\r\nLabel=" + kHalfMegabyte,
     kHorizontalBar,
     kLabel4,
     {}},
    {"HalfMegabyteSectionName",
     "[" + kHalfMegabyte + "]\r\nx=y\r\n" + startingTheBar(),
     kHorizontalBar,
     kLabel4,
     {}},
    {"HalfMegabyteLineWithoutLineEnd",
     startingTheBar() + kHalfMegabyte,
     kHorizontalBar,
     kLabel4,
     {}},
    // Larger than any settings file: it holds no keys, as a file that cannot be read, and is
    // never read whole at every access.
    {"LargerThanAnySettingsFile", startingTheBar() + QByteArray(1 << 20, ';'), kConfigForm, {}, {}},
    {"SeveralMegabytesOfCommentsInFewLines",
     QByteArray(4 << 20, ';').replace(QByteArray(64, ';'), ";\r\n") + startingTheBar(),
     kHorizontalBar,
     kLabel4,
     {}},
    {"SeveralMegabytesOfGarbage", garbageBytes(4 << 20, 3), kConfigForm, {}, {}},
    {"GeometryNotNumbers",
     storedRectangle("abc", "12px", "0x1F", "1,5"),
     kHorizontalBar,
     kLabel4,
     {}},
    {"GeometryNotFinite",
     storedRectangle("nan", "inf", "-inf", "1e39"),
     kHorizontalBar,
     kLabel4,
     {}},
    {"GeometryBeyondSixteenBits", storedRectangle("1815", "0", "0", "40000"), kHorizontalBar,
     kLabel4, Rectangle{1815, 0, 0, 40000}},
    {"GeometryNegativePosition", storedRectangle("1815", "-1500", "-300", "9180"), kHorizontalBar,
     kLabel4, Rectangle{1815, -1500, -300, 9180}},
    // A bar without area, or larger than any window can be, could be neither seen nor reached:
    // the designed size stays, as for a rectangle that is no number.
    {"GeometryNegativeSize",
     storedRectangle("-1815", "0", "0", "-9180"),
     kHorizontalBar,
     kLabel4,
     {}},
    {"GeometryZeroSize", storedRectangle("0", "0", "0", "0"), kHorizontalBar, kLabel4, {}},
    {"GeometryBeyondTheWindowSystem",
     storedRectangle("1e9", "0", "0", "1e9"),
     kHorizontalBar,
     kLabel4,
     {}},
};

class OwnSettings : public BadBaseTest, public ::testing::WithParamInterface<OwnSettingsCase> {};

INSTANTIATE_TEST_SUITE_P(BadInput, OwnSettings, ::testing::ValuesIn(kOwnSettings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(OwnSettings, openTheStoredChoiceOrTheSelectionFormAndStayAsTheyWere)
{
    const OwnSettingsCase& row = GetParam();
    writeFile(QStringLiteral("Halven.ini"), row.content);
    const FileTree before = baseTree();

    EXPECT_EQ(startActivate(), std::nullopt);
    EXPECT_EQ(visibleWindows(), QStringList{row.shown});
    if (row.shown == kHorizontalBar) {
        const Rectangle rectangle = rectangleOf(loaded(kHorizontalBar));
        if (row.rectangle) {
            EXPECT_EQ(rectangle, *row.rectangle);
        } else {
            EXPECT_EQ(rectangle.width, 9180);
            EXPECT_EQ(rectangle.height, 1815);
        }
        EXPECT_EQ(spokenBy(kHorizontalBar, 4), QStringList{row.spoken});
    }
    EXPECT_EQ(baseTree(), before);
}

// A folder where the file should be: the file cannot be read, and no file may be made there.
TEST_F(BadBaseTest, aFolderNamedLikeTheOwnSettingsFileOpensTheSelectionFormAndStaysAFolder)
{
    ASSERT_TRUE(QDir(base()).mkdir(QStringLiteral("Halven.ini")));
    const FileTree before = baseTree();
    EXPECT_EQ(startActivate(), std::nullopt);
    EXPECT_EQ(visibleWindows(), QStringList{kConfigForm});
    EXPECT_EQ(baseTree(), before);
}

// --- Something other than a file at a settings path ---------------------------------------------

// What the path holds, as lstat tells it: a replaced FIFO or link would read differently.
QString whatStandsAt(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(bytes.constData(), &info) != 0) {
        return QStringLiteral("nothing");
    }
    if (S_ISLNK(info.st_mode)) {
        return QStringLiteral("link to ") + QFile::symLinkTarget(path);
    }
    return QStringLiteral("mode %1, %2 bytes").arg(info.st_mode, 0, 8).arg(info.st_size);
}

// A device of the test's own where the test may make one, so that a fault replaces nothing of
// the machine's; otherwise the machine's own.
QString deviceIn(const QString& folder, const char* name, unsigned minor, const char* machines)
{
    if (::geteuid() != 0) {
        return QString::fromLatin1(machines);
    }
    const QString node = folder + u'/' + QLatin1String(name);
    EXPECT_EQ(::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, minor)), 0);
    return node;
}

struct NotAFileCase {
    const char* name;
    // Puts it at the path; elsewhere is a folder outside the base directory.
    std::function<void(const QString& path, const QString& elsewhere)> place;
};

const NotAFileCase kNotAFile[] = {
    {"Fifo",
     [](const QString& path, const QString&) {
         ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
     }},
    {"LinkToItself",
     [](const QString& path, const QString&) { ASSERT_TRUE(QFile::link(path, path)); }},
    {"DanglingLink",
     [](const QString& path, const QString& elsewhere) {
         ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/nowhere"), path));
     }},
    {"LinkToADeviceElsewhere",
     [](const QString& path, const QString& elsewhere) {
         ASSERT_TRUE(QFile::link(deviceIn(elsewhere, "null", 3, "/dev/null"), path));
     }},
    // Endless to read.
    {"LinkToZeros",
     [](const QString& path, const QString& elsewhere) {
         ASSERT_TRUE(QFile::link(deviceIn(elsewhere, "zero", 5, "/dev/zero"), path));
     }},
};

class SomethingElseAtASettingsFile : public BadBaseTest,
                                     public ::testing::WithParamInterface<NotAFileCase> {
protected:
    // Places the row's thing at the base directory's file and notes what stands where.
    void place(const QString& relative)
    {
        m_path = nativeFile(relative);
        GetParam().place(m_path, m_elsewhere.path());
        m_before = whatStandsAt(m_path);
        m_elsewhereBefore = fileTreeOf(m_elsewhere.path());
    }
    void expectItStandsAsItWas() const
    {
        EXPECT_EQ(whatStandsAt(m_path), m_before);
        EXPECT_EQ(fileTreeOf(m_elsewhere.path()), m_elsewhereBefore) << "nothing made elsewhere";
        EXPECT_FALSE(QFileInfo::exists(m_elsewhere.filePath(QStringLiteral("nowhere"))));
        for (const char* device : {"null", "zero"}) {
            const QString node = m_elsewhere.filePath(QLatin1String(device));
            struct stat info {};
            if (::lstat(QFile::encodeName(node).constData(), &info) == 0) {
                EXPECT_TRUE(S_ISCHR(info.st_mode)) << device << " is still a device";
            }
        }
    }

    QTemporaryDir m_elsewhere;
    QString m_path;
    QString m_before;
    FileTree m_elsewhereBefore;
};

INSTANTIATE_TEST_SUITE_P(BadInput, SomethingElseAtASettingsFile, ::testing::ValuesIn(kNotAFile),
                         [](const auto& info) { return std::string(info.param.name); });

// The file is not there to be read or written: the selection form opens, its Run starts the bar,
// and nothing replaces what stands at the path or what it links to.
TEST_P(SomethingElseAtASettingsFile, atTheOwnSettingsFileTheSelectionFormOpensAndStartsTheBar)
{
    place(QStringLiteral("Halven.ini"));
    EXPECT_EQ(startActivate(), std::nullopt);
    EXPECT_EQ(visibleWindows(), QStringList{kConfigForm});
    clickControl(kConfigForm, QStringLiteral("OptHor"));
    clickControl(kConfigForm, QStringLiteral("CmdRun"));
    settle();
    EXPECT_EQ(visibleWindows(), QStringList{kHorizontalBar});
    EXPECT_TRUE(notices().openKinds().isEmpty()) << notices().openKinds().join(u' ').toStdString();
    expectItStandsAsItWas();
}

// Read as holding no settings, at once: a FIFO never keeps the bar waiting for a writer.
TEST_P(SomethingElseAtASettingsFile, atTheHostsSettingsFileTheResizeWindowReturnsToTheUseModeBar)
{
    writeStartup(kHorizontalBar);
    place(QStringLiteral("Settings.ini"));
    ASSERT_EQ(startActivate(), std::nullopt);
    configure(QStringLiteral("Resize"));
    EXPECT_EQ(resizeBar(QStringLiteral("DialogHorR"))->DirectedScanning, 0);
    close(QStringLiteral("DialogHorR"));
    EXPECT_EQ(visibleWindows(), QStringList{kHorizontalBar});
    EXPECT_EQ(spokenBy(kHorizontalBar, 4), QStringList{kLabel4});
    expectItStandsAsItWas();
}

// --- The host's settings file ------------------------------------------------------------------

struct HostSettingsCase {
    const char* name;
    // Nothing: no Settings.ini at all.
    std::optional<QByteArray> content;
    // The resize window's mode after its load, and the bar its close returns to.
    int16_t directedScanning;
    QString returnsTo;
};

QByteArray hostSettings(const QByteArray& supportsScanning, const QByteArray& directedScanning)
{
    return "[General]\r\nSupportsScanning=" + supportsScanning +
           "\r\n[Scanner]\r\nDirectedScanning=" + directedScanning + "\r\n";
}

const HostSettingsCase kHostSettings[] = {
    {"Absent", std::nullopt, 0, kHorizontalBar},
    {"Valid", hostSettings("1", "1"), 1, kHorizontalScanningBar},
    {"BinaryBytes", garbageBytes(4096, 5), 0, kHorizontalBar},
    {"NulBytesOnly", QByteArray(4096, '\0'), 0, kHorizontalBar},
    // A number followed by a NUL is no number.
    {"NulInTheValues",
     bytesOf("[General]\r\nSupportsScanning=1\0\r\n[Scanner]\r\nDirectedScanning=1\0\r\n"), 0,
     kHorizontalBar},
    {"NoSections", "SupportsScanning=1\r\nDirectedScanning=1\r\n", 0, kHorizontalBar},
    {"HeadersNeverClosed", "[General\r\nSupportsScanning=1\r\n[Scanner\r\nDirectedScanning=1\r\n",
     0, kHorizontalBar},
    {"HalfMegabyteValues", hostSettings(QByteArray(256 << 10, '1'), QByteArray(256 << 10, '1')), 0,
     kHorizontalBar},
    {"NotNumbers", hostSettings("yes", "on"), 0, kHorizontalBar},
    {"BeyondSixteenBits", hostSettings("1", "65537"), 0, kHorizontalScanningBar},
    // A mode outside the table lays out nothing and the resize window keeps its design places.
    {"NegativeMode", hostSettings("0", "-1"), -1, kHorizontalBar},
    {"GarbageAroundTheKeys",
     garbageBytes(256 << 10, 11) + "\r\n" + hostSettings("1", "1") + garbageBytes(256 << 10, 13), 1,
     kHorizontalScanningBar},
    // Larger than any settings file: it holds no keys, as a file that cannot be read.
    {"LargerThanAnySettingsFile", hostSettings("1", "1") + garbageBytes(1 << 20, 17), 0,
     kHorizontalBar},
};

class HostSettings : public BadBaseTest, public ::testing::WithParamInterface<HostSettingsCase> {};

INSTANTIATE_TEST_SUITE_P(BadInput, HostSettings, ::testing::ValuesIn(kHostSettings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(HostSettings, leaveTheResizeWindowAMeaningAndReturnToABarWithoutChangingTheFile)
{
    const HostSettingsCase& row = GetParam();
    if (row.content) {
        writeFile(QStringLiteral("Settings.ini"), *row.content);
    }
    writeStartup(kHorizontalBar);
    ASSERT_EQ(startActivate(), std::nullopt);
    const QByteArray hostFile = readFile(QStringLiteral("Settings.ini"));

    configure(QStringLiteral("Resize"));
    EXPECT_EQ(resizeBar(QStringLiteral("DialogHorR"))->DirectedScanning, row.directedScanning);
    close(QStringLiteral("DialogHorR"));

    EXPECT_EQ(visibleWindows(), QStringList{row.returnsTo});
    EXPECT_EQ(readFile(QStringLiteral("Settings.ini")), hostFile);
    EXPECT_EQ(fileExists(QStringLiteral("Settings.ini")), row.content.has_value());
    EXPECT_TRUE(notices().openKinds().isEmpty()) << notices().openKinds().join(u' ').toStdString();
}

// A folder where the host's file should be gives no setting, like a missing file, and stays.
TEST_F(BadBaseTest, aFolderNamedLikeTheHostsSettingsFileReturnsToTheUseModeBar)
{
    ASSERT_TRUE(QDir(base()).mkdir(QStringLiteral("Settings.ini")));
    writeStartup(kHorizontalBar);
    ASSERT_EQ(startActivate(), std::nullopt);
    const FileTree before = baseTree();

    configure(QStringLiteral("Resize"));
    close(QStringLiteral("DialogHorR"));

    EXPECT_EQ(visibleWindows(), QStringList{kHorizontalBar});
    EXPECT_TRUE(notices().openKinds().isEmpty()) << notices().openKinds().join(u' ').toStdString();
    EXPECT_EQ(spokenBy(kHorizontalBar, 4), QStringList{kLabel4});
    FileTree after = baseTree();
    after.files.remove(QStringLiteral("Halven.ini")); // the resize window stores its rectangle
    FileTree expected = before;
    expected.files.remove(QStringLiteral("Halven.ini"));
    EXPECT_EQ(after, expected);
}

} // namespace
} // namespace halvenrow
