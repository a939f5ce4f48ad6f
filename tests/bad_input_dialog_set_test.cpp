// Bad dialog sets and pictures, run through the host's Activate and the carer's construction
// window: the bar opens with what can be read, speaks what its buttons show, and no file is
// created, changed or removed, inside the base directory or outside it.

#include "codec/cp1253.h"
#include "construction/construction_bar.h"
#include "controls/it_button.h"
#include "editor_answer.h"
#include "files/line_file.h"
#include "support/bad_input_fixture.h"
#include "support/byte_names.h"
#include "support/construction_fixture.h"
#include "support/pictures.h"
#include "window/prompts.h"
#include "window/window.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <functional>
#include <limits>
#include <optional>

namespace halvenrow {
namespace {

using testing::FileTree;
using testing::garbageBytes;
using testing::gifClaiming;
using testing::kColourFile;
using testing::kHorizontalBar;
using testing::kLabelFile;
using testing::kSetFile;
using testing::kSetFolder;
using testing::numberedTexts;
using testing::pngClaiming;
using testing::pngOfOneColour;
using testing::PrintTo;

const QString kHorizontalConstruction = QStringLiteral("DialogHorC");

template <std::size_t N> QByteArray bytesOf(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

// Lines with CR LF, as the files are written.
QByteArray crlf(const QList<QByteArray>& lines)
{
    QByteArray content;
    for (const QByteArray& line : lines) {
        content += line + "\r\n";
    }
    return content;
}

QList<QByteArray> numberedLines(const QByteArray& prefix, int count)
{
    QList<QByteArray> lines;
    for (int k = 1; k <= count; ++k) {
        lines << prefix + QByteArray::number(k);
    }
    return lines;
}

QByteArray redPng()
{
    return testing::pngOf(QSize(8, 8), Qt::red);
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool isRed(const QColor& c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// What a set in the dialog-set folder holds; nothing: no such file.
struct SetFiles {
    std::optional<QByteArray> set;
    std::optional<QByteArray> labels;
    std::optional<QByteArray> colours;
};

class BadDialogSetTest : public testing::BadInputTest {
public:
    // What the rows arrange, below the base directory.
    void put(const QString& relative, const QByteArray& bytes) const { writeFile(relative, bytes); }
    void makeFolder(const QString& relative) const { ASSERT_TRUE(QDir(base()).mkpath(relative)); }
    // Named by bytes that need not be UTF-8; the folders on the way are made.
    void putByBytes(const QByteArray& relative, const QByteArray& bytes) const
    {
        const qsizetype slash = relative.lastIndexOf('/');
        if (slash > 0) {
            makeFolder(QString::fromLatin1(relative.first(slash)));
        }
        testing::writeByBytes(QFile::encodeName(base()) + '/' + relative, bytes);
    }
    void makeFifo(const QString& relative) const
    {
        ASSERT_EQ(::mkfifo(QFile::encodeName(nativeFile(relative)).constData(), 0600), 0);
    }
    void makeLink(const QString& relative, const QString& target) const
    {
        ASSERT_TRUE(QFile::link(target, nativeFile(relative)));
    }
    void writeSetFiles(const SetFiles& files) const
    {
        put(kSetFile, files.set.value_or(QByteArray()));
        if (files.labels) {
            put(kLabelFile, *files.labels);
        }
        if (files.colours) {
            put(kColourFile, *files.colours);
        }
    }

protected:
    // The colour of a button that no colour line reached.
    static int32_t designColour()
    {
        const itButton fresh;
        return fresh.faceColour();
    }

    QStringList texts(const QString& bar) const
    {
        QStringList result;
        for (int k = 1; k <= 10; ++k) {
            result << button(bar, k)->Text();
        }
        return result;
    }

    QList<int32_t> colours(const QString& bar) const
    {
        QList<int32_t> result;
        for (int k = 1; k <= 10; ++k) {
            result << button(bar, k)->faceColour();
        }
        return result;
    }

    // Whether button k draws a red picture, once decoded: every picture these tests give is red,
    // no face is.
    bool showsPicture(const QString& bar, int k) const
    {
        EXPECT_TRUE(testing::waitForPictures());
        const QImage look = button(bar, k)->grab().toImage();
        for (int y = 0; y < look.height(); y += 2) {
            for (int x = 0; x < look.width(); x += 2) {
                if (isRed(look.pixelColor(x, y))) {
                    return true;
                }
            }
        }
        return false;
    }

    // Halven.ini must start the bar (writeStartup).
    void startTheBar()
    {
        ASSERT_EQ(startActivate(), std::nullopt);
        ASSERT_EQ(visibleWindows(), QStringList{kHorizontalBar});
    }
};

// --- The dialog-set folder and its files --------------------------------------------------------

struct DialogSetCase {
    const char* name;
    std::function<void(const BadDialogSetTest&)> arrange;
    // Texts and colours of the first buttons after the load (nothing: that button's design
    // colour); the buttons after them keep their design state.
    QList<QByteArray> texts;
    QList<std::optional<int32_t>> colours;
};

const QList<QByteArray> kLabels = numberedLines("Need ", 10);
const QList<QByteArray> kColourLines = numberedLines("100", 10); // 1001 … 10010
const QList<std::optional<int32_t>> kColours{1001, 1002, 1003, 1004, 1005,
                                             1006, 1007, 1008, 1009, 10010};
const QByteArray kMegabyteLine(1 << 20, 'x');
const QByteArray kGarbageLine = garbageBytes(4096, 2).replace('\n', ' ');

// clang-format off
const DialogSetCase kDialogSets[] = {
    {"FolderMissing", [](const BadDialogSetTest&) {}, {}, {}},
    {"FolderIsAFile", [](const BadDialogSetTest& t) { t.put("Dialog Sets/Halven", "x"); }, {}, {}},
    {"ParentFolderIsAFile", [](const BadDialogSetTest& t) { t.put("Dialog Sets", "x"); }, {}, {}},
    {"EmptyFolder", [](const BadDialogSetTest& t) { t.makeFolder(kSetFolder); }, {}, {}},
    // The label and colour files of a set are no set themselves.
    {"OnlyLabelAndColourFiles",
     [](const BadDialogSetTest& t) {
         t.put(kLabelFile, crlf(kLabels));
         t.put(kColourFile, crlf(kColourLines));
     },
     {}, {}},
    // Without a set the set path names the folder: the files named only ".lab" and ".col" are
    // no set's files.
    {"FilesNamedOnlyByTheExtensions",
     [](const BadDialogSetTest& t) {
         t.put(kSetFolder + QStringLiteral(".lab"), crlf(kLabels));
         t.put(kSetFolder + QStringLiteral(".col"), crlf(kColourLines));
     },
     {}, {}},
    // A folder or a FIFO named like a set is listed as no file, and never opened.
    {"ASetThatIsAFolder",
     [](const BadDialogSetTest& t) {
         t.makeFolder(kSetFile);
         t.put(kLabelFile, crlf(kLabels));
     },
     {}, {}},
    {"ASetThatIsAFifo",
     [](const BadDialogSetTest& t) {
         t.makeFolder(kSetFolder);
         t.makeFifo(kSetFile);
         t.put(kLabelFile, crlf(kLabels));
     },
     {}, {}},
    {"LabelAndColourFilesThatAreFifos",
     [](const BadDialogSetTest& t) {
         t.put(kSetFile, {});
         t.makeFifo(kLabelFile);
         t.makeFifo(kColourFile);
     },
     {}, {}},
    {"EmptyFiles", [](const BadDialogSetTest& t) { t.writeSetFiles({{}, {""}, {""}}); }, {}, {}},
    {"FewerThanTenLines",
     [](const BadDialogSetTest& t) {
         t.writeSetFiles({crlf({"\\a.png"}), crlf(kLabels.first(3)), crlf(kColourLines.first(2))});
     },
     kLabels.first(3), kColours.first(2)},
    {"MoreThanTenLines",
     [](const BadDialogSetTest& t) {
         t.writeSetFiles({{}, crlf(numberedLines("Need ", 15)), crlf(numberedLines("100", 15))});
     },
     kLabels, kColours},
    {"NoLineEndAtAll",
     [](const BadDialogSetTest& t) { t.writeSetFiles({{}, {"Need 1"}, {"1001"}}); },
     {"Need 1"}, {1001}},
    // Only LF ends a line; the CRs stay in the label, and the colour line is no number.
    {"LoneCarriageReturns",
     [](const BadDialogSetTest& t) {
         t.writeSetFiles({{}, {"Need 1\rNeed 2\r"}, {"1001\r1002\r"}});
     },
     {"Need 1\rNeed 2\r"}, {std::nullopt}},
    // A line is kept up to the longest that is read; the rest of it is passed over.
    {"MegabyteLines",
     [](const BadDialogSetTest& t) {
         t.writeSetFiles({crlf({"\\" + kMegabyteLine}), crlf({kMegabyteLine, "Need 2"}),
                          crlf({QByteArray(1 << 20, '7'), "1002"})});
     },
     {kMegabyteLine.first(kLongestLine), "Need 2"}, {std::nullopt, 1002}},
    // One line of every byte: the label shows it as the code page reads it.
    {"BinaryGarbageWithoutLineEnds",
     [](const BadDialogSetTest& t) {
         t.writeSetFiles({kGarbageLine, kGarbageLine, kGarbageLine});
     },
     {kGarbageLine}, {std::nullopt}},
    {"NulBytes",
     [](const BadDialogSetTest& t) {
         t.writeSetFiles({QByteArray(64, '\0'), bytesOf("Need\0 1\r\n\0\r\n"),
                          bytesOf("1001\0\r\n\0\r\n1003\r\n")});
     },
     {bytesOf("Need\0 1"), bytesOf("\0")}, {std::nullopt, std::nullopt, 1003}},
};
// clang-format on

class DialogSets : public BadDialogSetTest, public ::testing::WithParamInterface<DialogSetCase> {
protected:
    QStringList expectedTexts() const
    {
        QStringList expected(10, QString());
        for (qsizetype i = 0; i < GetParam().texts.size(); ++i) {
            expected[i] = cp1253::decode(GetParam().texts.at(i));
        }
        return expected;
    }

    QList<int32_t> expectedColours() const
    {
        QList<int32_t> expected(10, designColour());
        for (qsizetype i = 0; i < GetParam().colours.size(); ++i) {
            expected[i] = GetParam().colours.at(i).value_or(designColour());
        }
        return expected;
    }
};

INSTANTIATE_TEST_SUITE_P(BadInput, DialogSets, ::testing::ValuesIn(kDialogSets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DialogSets, openTheBarsWithTheLinesThatCanBeReadAndChangeNoFile)
{
    writeStartup(kHorizontalBar);
    GetParam().arrange(*this);
    const FileTree before = baseTree();

    startTheBar();
    EXPECT_EQ(texts(kHorizontalBar), expectedTexts());
    EXPECT_EQ(colours(kHorizontalBar), expectedColours());
    EXPECT_EQ(spokenBy(kHorizontalBar, 4), QStringList{expectedTexts().at(3)});
    EXPECT_EQ(baseTree(), before);

    // The carer's window loads the same lines and, when its changes are not saved, writes nothing.
    context().windows.get<ConstructionBar>(kHorizontalConstruction).show();
    EXPECT_EQ(texts(kHorizontalConstruction), expectedTexts());
    EXPECT_EQ(colours(kHorizontalConstruction), expectedColours());
    prompts.answerNext(SaveAnswer::No);
    pressKey(kHorizontalConstruction, Qt::Key_C, Qt::ControlModifier);
    settle();
    EXPECT_EQ(baseTree(), before);
}

// --- Colour lines ------------------------------------------------------------------------------

struct ColourLineCase {
    const char* name;
    QByteArray line;
    // Nothing: the button keeps its design colour.
    std::optional<int32_t> colour;
};

const ColourLineCase kColourLineCases[] = {
    {"Negative", "-1", -1},
    {"Smallest", "-2147483648", std::numeric_limits<int32_t>::min()},
    // Kept as given, so that a save writes it back; the face shows the low 24 bits.
    {"AboveTwentyFourBits", "16777216", 16777216},
    {"Largest", "2147483647", std::numeric_limits<int32_t>::max()},
    {"BeyondThirtyTwoBits", "4294967296", std::nullopt},
    {"BeyondSignedThirtyTwoBits", "2147483648", std::nullopt},
    {"BelowSignedThirtyTwoBits", "-2147483649", std::nullopt},
    {"TwentyDigits", "99999999999999999999", std::nullopt},
    {"Blanks", "  255  ", 255},
    {"Empty", "", std::nullopt},
    {"Letters", "red", std::nullopt},
    {"BasicHexForm", "&HFF&", std::nullopt},
    {"CHexForm", "0xFF", std::nullopt},
    {"HtmlHexForm", "#FF0000", std::nullopt},
    {"Exponent", "1e3", std::nullopt},
    {"Fraction", "25.5", std::nullopt},
    {"TwoNumbers", "255 255", std::nullopt},
    {"NulAfterTheNumber", bytesOf("255\0"), std::nullopt},
    {"NulBetweenDigits",
     bytesOf("25\0"
             "5"),
     std::nullopt},
};

class ColourLines : public BadDialogSetTest,
                    public ::testing::WithParamInterface<ColourLineCase> {};

INSTANTIATE_TEST_SUITE_P(BadInput, ColourLines, ::testing::ValuesIn(kColourLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ColourLines, colourTheirButtonOnlyWhenTheyAreSignedThirtyTwoBitDecimals)
{
    writeStartup(kHorizontalBar);
    QList<QByteArray> lines = kColourLines;
    lines[0] = GetParam().line;
    writeSetFiles({{}, crlf(kLabels), crlf(lines)});
    const FileTree before = baseTree();

    startTheBar();
    QList<int32_t> expected = {designColour(), 1002, 1003, 1004, 1005,
                               1006,           1007, 1008, 1009, 10010};
    expected[0] = GetParam().colour.value_or(designColour());
    EXPECT_EQ(colours(kHorizontalBar), expected);
    EXPECT_EQ(spokenBy(kHorizontalBar, 1), QStringList{QStringLiteral("Need 1")});
    EXPECT_EQ(baseTree(), before);
}

// --- Pictures ----------------------------------------------------------------------------------

struct PictureCase {
    const char* name;
    // Puts what the row needs below the base directory or in the folder outside it, and gives
    // the set-file line of button 1.
    std::function<QByteArray(const BadDialogSetTest&, const QTemporaryDir& outside)> arrange;
    bool shown;
};

QByteArray svgClaiming(int width, int height)
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%2'>"
                          "<rect width='%1' height='%2' fill='#ff0000'/></svg>")
        .arg(width)
        .arg(height)
        .toLatin1();
}

// A line naming a file through the parent of the base directory.
QByteArray outsideLine(const QTemporaryDir& outside, const QByteArray& file)
{
    return "\\..\\" + QFile::encodeName(QDir(outside.path()).dirName()) + "\\" + file;
}

// A line climbing far above the base directory to an absolute path.
QByteArray climbingTo(const QByteArray& absolute)
{
    QByteArray line;
    for (int i = 0; i < 12; ++i) {
        line += "\\..";
    }
    return line + QByteArray(absolute).replace('/', '\\');
}

using Arranged = const BadDialogSetTest&;
using Outside = const QTemporaryDir&;

// clang-format off
const PictureCase kPictures[] = {
    {"ReadableInside", [](Arranged t, Outside) {
         t.put("Pictures/red.png", redPng());
         return QByteArray("\\Pictures\\red.png"); }, true},
    // Copied byte for byte from the platform these files come from, undefined bytes and all.
    {"NamedInTheCodePage", [](Arranged t, Outside) {
         t.putByBytes("Pictures/h\xAA\xD2lp.png", redPng());
         return QByteArray("\\Pictures\\h\xAA\xD2lp.png"); }, true},
    {"Absent", [](Arranged, Outside) { return QByteArray("\\Pictures\\missing.png"); }, false},
    {"Empty", [](Arranged, Outside) { return QByteArray(); }, false},
    {"AFolder", [](Arranged, Outside) { return QByteArray("\\Dialog Sets"); }, false},
    {"TheBaseItself", [](Arranged, Outside) { return QByteArray("\\"); }, false},
    {"ATextFile", [](Arranged t, Outside) {
         t.put("notes.png", "Ανάγκη: νερό, φαγητό\r\n");
         return QByteArray("\\notes.png"); }, false},
    {"TheSetFileItself", [](Arranged, Outside) {
         return QByteArray("\\Dialog Sets\\Halven\\Urgent.set"); }, false},
    {"ATruncatedPicture", [](Arranged t, Outside) {
         t.put("cut.png", redPng().left(40));
         return QByteArray("\\cut.png"); }, false},
    {"BinaryGarbage", [](Arranged t, Outside) {
         t.put("garbage.gif", garbageBytes(4096, 21));
         return QByteArray("\\garbage.gif"); }, false},
    {"GarbageNamedSvg", [](Arranged t, Outside) {
         t.put("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"><rect");
         return QByteArray("\\broken.svg"); }, false},
    // Shown if it is a readable picture, wherever it lies; nothing else is done with it.
    {"ReadableOutside", [](Arranged, Outside outside) {
         QFile file(outside.filePath("red.png"));
         EXPECT_TRUE(file.open(QIODevice::WriteOnly));
         file.write(redPng());
         return outsideLine(outside, "red.png"); }, true},
    {"AbsentOutside", [](Arranged, Outside outside) {
         return outsideLine(outside, "missing.png"); }, false},
    {"SystemFileOutside", [](Arranged, Outside) { return climbingTo("/etc/passwd"); }, false},
    // A device or a FIFO would keep a reader waiting or reading without end.
    {"ADevice", [](Arranged, Outside) { return climbingTo("/dev/zero"); }, false},
    {"AFifo", [](Arranged t, Outside) {
         t.makeFifo("pipe.png");
         return QByteArray("\\pipe.png"); }, false},
    // A link is what it leads to.
    {"ALinkToAPicture", [](Arranged t, Outside) {
         t.put("Pictures/red.png", redPng());
         t.makeLink("red-link.png", "Pictures/red.png");
         return QByteArray("\\red-link.png"); }, true},
    {"ALinkToAFifo", [](Arranged t, Outside) {
         t.makeFifo("pipe.png");
         t.makeLink("pipe-link.png", "pipe.png");
         return QByteArray("\\pipe-link.png"); }, false},
    {"ALinkToNothing", [](Arranged t, Outside) {
         t.makeLink("gone.png", "missing.png");
         return QByteArray("\\gone.png"); }, false},
    // The line is always taken below the base directory.
    {"AbsolutePath", [](Arranged, Outside outside) {
         QFile file(outside.filePath("red.png"));
         EXPECT_TRUE(file.open(QIODevice::WriteOnly));
         file.write(redPng());
         return QFile::encodeName(outside.filePath("red.png")); }, false},
    {"DrivePath", [](Arranged, Outside) { return QByteArray("C:\\Pictures\\red.png"); }, false},
    // Headers claiming more pixels than the image reader's allocation limit allows are refused
    // before anything is allocated.
    {"PngClaiming40000Square", [](Arranged t, Outside) {
         t.put("huge.png", pngClaiming(40000, 40000));
         return QByteArray("\\huge.png"); }, false},
    {"PngClaimingTheLargestSize", [](Arranged t, Outside) {
         t.put("huge.png", pngClaiming(0x7FFFFFFF, 0x7FFFFFFF));
         return QByteArray("\\huge.png"); }, false},
    {"PngClaimingOneEndlessRow", [](Arranged t, Outside) {
         t.put("huge.png", pngClaiming(0x7FFFFFFF, 1));
         return QByteArray("\\huge.png"); }, false},
    {"GifClaiming40000Square", [](Arranged t, Outside) {
         t.put("huge.gif", gifClaiming(40000, 40000));
         return QByteArray("\\huge.gif"); }, false},
    {"GifClaimingTheLargestSize", [](Arranged t, Outside) {
         t.put("huge.gif", gifClaiming(65535, 65535));
         return QByteArray("\\huge.gif"); }, false},
    // A real picture far larger than its button, within the limit: decoded at the button's size.
    {"APngOf5600Square", [](Arranged t, Outside) {
         t.put("huge.png", pngOfOneColour(5600, 5600, qRgb(255, 0, 0)));
         return QByteArray("\\huge.png"); }, true},
    // Its header is whole, its pixels end half way: it shows nothing once decoded.
    {"APngCutInItsPixels", [](Arranged t, Outside) {
         const QByteArray whole = pngOfOneColour(5600, 5600, qRgb(255, 0, 0));
         t.put("cut.png", whole.left(whole.size() / 2));
         return QByteArray("\\cut.png"); }, false},
    // A vector picture is drawn at the button's size, whatever size it claims.
    {"SvgClaiming40000Square", [](Arranged t, Outside) {
         t.put("huge.svg", svgClaiming(40000, 40000));
         return QByteArray("\\huge.svg"); }, true},
};
// clang-format on

class Pictures : public BadDialogSetTest, public ::testing::WithParamInterface<PictureCase> {
protected:
    QTemporaryDir m_outside;
};

INSTANTIATE_TEST_SUITE_P(BadInput, Pictures, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Pictures, areShownOnlyWhenTheyAreReadablePicturesAndAreNeverWritten)
{
    ASSERT_GT(QImageReader::allocationLimit(), 0) << "the image reader's limit is in force";
    writeStartup(kHorizontalBar);
    put(QStringLiteral("red.png"), redPng());
    const QByteArray line = GetParam().arrange(*this, m_outside);
    writeSetFiles({crlf({line, "\\red.png"}), crlf(kLabels), {}});
    const FileTree before = baseTree();
    const FileTree outsideBefore = testing::fileTreeOf(m_outside.path());
    const QByteArray systemFile = contentOf(QStringLiteral("/etc/passwd"));

    startTheBar();
    EXPECT_EQ(showsPicture(kHorizontalBar, 1), GetParam().shown);
    EXPECT_TRUE(showsPicture(kHorizontalBar, 2)) << "the next button's picture";
    EXPECT_EQ(spokenBy(kHorizontalBar, 1), QStringList{QStringLiteral("Need 1")});
    EXPECT_EQ(baseTree(), before);
    EXPECT_EQ(testing::fileTreeOf(m_outside.path()), outsideBefore);
    EXPECT_EQ(contentOf(QStringLiteral("/etc/passwd")), systemFile);
}

// Ten pictures of 5600 × 5600 pixels: the bar opens and answers at once, and each picture appears
// once it is decoded in the background. How long that takes and how little memory it needs is
// the benchmarks' matter.
TEST_F(BadDialogSetTest, tenHugePicturesOpenTheBarAtOnceAndAppearWhenDecoded)
{
    writeStartup(kHorizontalBar);
    const QByteArray huge = pngOfOneColour(5600, 5600, qRgb(255, 0, 0));
    QList<QByteArray> lines;
    for (int k = 1; k <= 10; ++k) {
        const QByteArray name = "huge" + QByteArray::number(k) + ".png";
        put(QString::fromLatin1("Pictures/" + name), huge);
        lines << "\\Pictures\\" + name;
    }
    writeSetFiles({crlf(lines), crlf(kLabels), {}});

    startTheBar();
    EXPECT_EQ(spokenBy(kHorizontalBar, 4), QStringList{QStringLiteral("Need 4")})
        << "pressed without waiting for the pictures";
    ASSERT_TRUE(testing::waitForPictures(60000));
    for (int k = 1; k <= 10; ++k) {
        EXPECT_TRUE(showsPicture(kHorizontalBar, k)) << k;
    }
}

// --- Sets named in the code page ---------------------------------------------------------------

// Copied byte for byte from a disk of the platform these files come from, as an archive without
// name conversion keeps them: the names are Windows-1253, not UTF-8.
class CodePageNames : public BadDialogSetTest {
protected:
    QByteArray inTheSetFolder(const QByteArray& name) const
    {
        return QFile::encodeName(nativeFile(kSetFolder)) + name;
    }
    void putSetFile(const QByteArray& name, const QList<QByteArray>& lines) const
    {
        putByBytes(kSetFolder.toLatin1() + name, crlf(lines));
    }
};

TEST_F(CodePageNames, areListedSortedAmongTheOtherSetsLoadedAndSavedByTheirOwnBytes)
{
    writeStartup(kHorizontalBar);
    makeFolder(kSetFolder);
    const QByteArray needs = "\xC1\xED\xDC\xE3\xEA\xE5\xF2.set"; // Ανάγκες.set
    putSetFile(needs, {});
    putSetFile(needs + ".lab", kLabels);
    putSetFile(needs + ".col", kColourLines);
    // In UTF-8, and after it by name: not the set that is loaded.
    put(kSetFolder + QStringLiteral("Βοήθεια.set"), {});
    put(kSetFolder + QStringLiteral("Βοήθεια.set.lab"), crlf({"Help 1"}));

    startTheBar();
    EXPECT_EQ(state().SetNames.at(1), QStringLiteral("Ανάγκες.set"));
    EXPECT_EQ(state().SetNames.at(2), QStringLiteral("Βοήθεια.set"));
    EXPECT_EQ(spokenBy(kHorizontalBar, 4), QStringList{QStringLiteral("Need 4")});
    EXPECT_EQ(colours(kHorizontalBar).at(9), 10010);

    context().windows.get<ConstructionBar>(kHorizontalConstruction).show();
    prompts.answerNextEditor(EditorAnswer::okWithText(QStringLiteral("Νερό")));
    clickButton(kHorizontalConstruction, 1);
    prompts.answerNext(SaveAnswer::Yes);
    pressKey(kHorizontalConstruction, Qt::Key_C, Qt::ControlModifier);
    settle();

    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'\n').toStdString();
    QList<QByteArray> saved = kLabels;
    saved[0] = cp1253::encode(QStringLiteral("Νερό")).bytes;
    EXPECT_EQ(testing::readByBytes(inTheSetFolder(needs + ".lab")), crlf(saved));
    EXPECT_FALSE(QFileInfo::exists(nativeFile(kSetFolder + QStringLiteral("Ανάγκες.set.lab"))))
        << "no second label file under a UTF-8 name";
}

} // namespace
} // namespace halvenrow
