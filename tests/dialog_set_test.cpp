/*
 * Runs openDialogSet on ten real buttons against set files written below a base directory and
 * compares what the buttons then hold. A set is a picture file with a ".lab" and a ".col" file
 * beside it, where line k belongs to button k. Each test writes its files and, where needed, the
 * "Label" setting first, may mark the buttons with values no set contains, then loads and reads
 * back texts, pictures, layouts and colours. The names found in the folder end up in the module
 * state, which outlives a single load. The helpers that pick set names and parse colour lines are
 * also tested alone, without buttons.
 */
#include "bar/bar_dialog_set.h"
#include "bar/use_mode_bar.h"
#include "construction/construction_bar.h"
#include "dialogset/dialog_set.h"
#include "dialogset/dialog_set_files.h"
#include "scanning/scanning_bar.h"

#include "codec/cp1253.h"
#include "controls/it_button.h"
#include "file_system/file_system_object.h"
#include "support/module_fixture.h"
#include "support/pictures.h"

#include <halvenrow/error.h>
#include <halvenrow/host.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace halvenrow {
namespace {

// Relative to the base directory and with forward slashes, for writing the files; setPath() builds
// the backslash form that the loader returns.
const QString kFolder = QStringLiteral("Dialog Sets/Halven/");
const QString kBefore = QStringLiteral("before");
// Must differ from both kPictureOnly and kPictureWithLabel, or a layout left alone could not be
// told from one that was set.
constexpr int16_t kBeforeLayout = 3;
constexpr int32_t kBeforeColour = 4242;
const QString kBeforePicture = QStringLiteral("\\before.png");

// "<prefix> 1" … "<prefix> count".
QStringList numbered(const QString& prefix, int count = 10)
{
    QStringList lines;
    for (int k = 1; k <= count; ++k) {
        lines << QStringLiteral("%1 %2").arg(prefix).arg(k);
    }
    return lines;
}

QStringList pictureLines(const QString& prefix, int count = 10)
{
    QStringList lines;
    for (int k = 1; k <= count; ++k) {
        // The lines start with a backslash because a picture line is appended directly to the base
        // directory, as fullPictures() does for the expected values.
        lines << QStringLiteral("\\Glossaria\\Halven\\%1%2.png").arg(prefix).arg(k);
    }
    return lines;
}

QStringList colourLines(int first, int count = 10)
{
    QStringList lines;
    // colourLines(100) gives "100" to "109", the text form of what numbers(100) expects on the
    // buttons.
    for (int k = 0; k < count; ++k) {
        lines << QString::number(first + k);
    }
    return lines;
}

// A reader that fails at one of its lines, as a read error half-way through a file would.
class FailingReader : public TextReader {
public:
    // failingLine counts from 1. With 6, five calls to ReadLine() pass through and the sixth
    // throws; with 0 the counter goes straight to -1 and no line fails.
    FailingReader(std::unique_ptr<TextReader> reader, int failingLine)
        : m_reader(std::move(reader))
        , m_linesLeft(failingLine)
    {
    }
    QString ReadLine() override
    {
        if (--m_linesLeft == 0) {
            // Thrown before the wrapped reader is asked, so the failing line is not consumed.
            throw Error(QStringLiteral("The disk failed."));
        }
        return m_reader->ReadLine();
    }
    // The end of the stream is still that of the real file, so a loader that checks it first
    // reaches the failing line only if the file is long enough.
    bool AtEndOfStream() const override { return m_reader->AtEndOfStream(); }
    void Close() override { m_reader->Close(); }

private:
    std::unique_ptr<TextReader> m_reader;
    int m_linesLeft;
};

// What the loaders open, and which file fails at which line.
struct FileWatch {
    // Paths in the order they were asked for, including one whose opening then fails, because the
    // path is noted before the file is opened.
    QStringList opened;
    // Compared with the end of the path: ".set" hits the picture file but not "a.set.lab" or
    // "a.set.col".
    QString failingSuffix;
    int failingLine = 0;
};

// The component's own file-system service under a watch.
class WatchedFileSystem : public FileSystemService {
public:
    explicit WatchedFileSystem(FileWatch& watch)
        : m_watch(watch)
    {
    }
    std::unique_ptr<TextReader> OpenTextFileForReading(const QString& path) override
    {
        m_watch.opened << path;
        std::unique_ptr<TextReader> reader = FileSystemService::OpenTextFileForReading(path);
        // The test for an empty suffix is needed because endsWith() accepts an empty string for an
        // ordinary path, which would wrap each file that is opened.
        if (!m_watch.failingSuffix.isEmpty() && path.endsWith(m_watch.failingSuffix)) {
            return std::make_unique<FailingReader>(std::move(reader), m_watch.failingLine);
        }
        return reader;
    }

private:
    // Belongs to the fixture, so the service may be used only while the fixture lives, and changes
    // a test makes between two loads are seen at once.
    FileWatch& m_watch;
};

// Ten buttons of a bar and a base directory to write dialog sets into.
class DialogSetTest : public testing::ModuleTest {
protected:
    DialogSetTest()
    {
        for (itButton*& button : m_buttons) {
            // The bar is the parent of the buttons, so Qt deletes them with it and the raw
            // pointers in m_buttons own nothing.
            button = new itButton(&m_bar);
        }
    }

    const BarButtons& buttons() const { return m_buttons; }
    // Counts from 1 like the lines of the files: button(1) is element 0. For k = 0 the index wraps
    // to a huge value and at() throws.
    itButton& button(int k) const { return *m_buttons.at(static_cast<std::size_t>(k - 1)); }

    void writeSetFile(const QString& name, const QStringList& lines) const
    {
        writeLines(kFolder + name, lines);
    }
    // A set with its label and colour files.
    void writeSet(const QString& name, const QStringList& pictures, const QStringList& labels,
                  const QStringList& colours) const
    {
        // The label and colour file names are the full set name plus an extension, so "a.set" goes
        // with "a.set.lab" and "a.set.col". Empty lists give files without lines, not missing
        // files.
        writeSetFile(name, pictures);
        writeSetFile(name + QStringLiteral(".lab"), labels);
        writeSetFile(name + QStringLiteral(".col"), colours);
    }
    void removeSetFile(const QString& name) const { QFile::remove(nativeFile(kFolder + name)); }
    // "Parametrs"/"Label"; nullptr removes the settings file.
    void setLabelSetting(const char* value) const
    {
        if (value == nullptr) {
            QFile::remove(nativeFile(QStringLiteral("Halven.ini")));
            return;
        }
        // An empty value still writes the line "Label=", which is a different case from having no
        // settings file.
        writeLines(QStringLiteral("Halven.ini"),
                   {QStringLiteral("[Parametrs]"), QStringLiteral("Label=") + value});
    }
    QString setPath(const QString& name) const
    {
        return componentPath(QStringLiteral("\\Dialog Sets\\Halven\\") + name);
    }
    // Call it before the load to be watched. The returned reference stays connected to the
    // service, so the failing file can be changed from one load to the next.
    FileWatch& watchFiles()
    {
        module().hostComponents().registerFactory(
            kFileSystemComponent, [this] { return std::make_unique<WatchedFileSystem>(m_watch); });
        return m_watch;
    }

    // A text, layout, colour and picture that no loader writes, so every change shows.
    void markButtons() const
    {
        for (itButton* b : m_buttons) {
            b->setText(kBefore);
            b->setCaptionLayout(kBeforeLayout);
            b->setFaceColour(kBeforeColour);
            b->setPicture(base() + kBeforePicture);
        }
    }

    // One entry for each button in bar order, so comparing the whole list also proves that line k
    // went to button k and not to a neighbour.
    QStringList texts() const
    {
        QStringList result;
        for (const itButton* b : m_buttons) {
            result << b->Text();
        }
        return result;
    }
    QStringList pictures() const
    {
        QStringList result;
        for (const itButton* b : m_buttons) {
            result << b->picturePath();
        }
        return result;
    }
    std::vector<int16_t> layouts() const
    {
        std::vector<int16_t> result;
        for (const itButton* b : m_buttons) {
            result.push_back(b->captionLayout());
        }
        return result;
    }
    std::vector<int32_t> colours() const
    {
        std::vector<int32_t> result;
        for (const itButton* b : m_buttons) {
            result.push_back(b->faceColour());
        }
        return result;
    }

    // Picture lines in component form as the loader hands them to the buttons.
    QStringList fullPictures(const QStringList& lines) const
    {
        QStringList result;
        for (const QString& line : lines) {
            // No separator is put in, since the lines bring their own leading backslash.
            result << base() + line;
        }
        return result;
    }
    static std::vector<int32_t> numbers(int first, int count = 10)
    {
        std::vector<int32_t> result;
        for (int k = 0; k < count; ++k) {
            result.push_back(first + k);
        }
        return result;
    }

private:
    // Declared before the buttons that the constructor creates on it. It is never shown; it only
    // serves as their parent.
    QWidget m_bar;
    BarButtons m_buttons{};
    FileWatch m_watch;
};

// Folder listings and the set names taken from them.

struct ListingCase {
    const char* name;
    QStringList listing;
    QStringList sets;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name; without it
// a failure would dump the bytes of the struct.
void PrintTo(const ListingCase& c, std::ostream* out)
{
    *out << c.name;
}

QStringList elevenSets()
{
    QStringList names;
    for (int k = 1; k <= 11; ++k) {
        // Padded to two digits so that byte order is also number order. Unpadded, "s10.set" would
        // come before "s2.set" and the first ten names would be different ones.
        names << QStringLiteral("s%1.set").arg(k, 2, 10, QLatin1Char('0'));
    }
    return names;
}

// setFileNames() only filters and cuts off: "b.set" before "a.set" stays that way, because
// ordering is left to the folder listing. The suffix has to be the very end of the name in lower
// case with its dot, so "Xset", ".sets" and "X.set.lab" all drop out.
const ListingCase kListingCases[] = {
    {"listingOrderKept", {"b.set", "a.set"}, {"b.set", "a.set"}},
    {"extensionMatchedExactly",
     {"X.SET", "X.Set", "X.set.lab", "X.set.col", "Xset", ".sets", "y.set"},
     {"y.set"}},
    {"blanksKeptInTheName", {"  a.set"}, {"  a.set"}},
    {"atMostTen", elevenSets(), elevenSets().mid(0, 10)},
    {"none", {"readme.txt"}, {}},
};

class SetFileNames : public ::testing::TestWithParam<ListingCase> {};

// The name function puts the case name into the test name, so names must be unique and consist of
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(DialogSetFiles, SetFileNames, ::testing::ValuesIn(kListingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SetFileNames, areTheNamesEndingExactlyInDotSet)
{
    EXPECT_EQ(setFileNames(GetParam().listing), GetParam().sets);
}

// Colour lines: parsed alone and loaded as one colour file, line k for button k.

struct ColourCase {
    const char* line;
    std::optional<int32_t> colour;
};

// Exactly ten entries, because the table also serves as a colour file with one line for each
// button; an eleventh would make the expected list longer than the bar. 2147483648 and -2147483649
// lie one step outside the 32-bit range, and the two limits themselves must still parse.
const ColourCase kColourCases[] = {
    {"abc", std::nullopt},
    {"", std::nullopt},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {" 255 ", 255},
    {"-1", -1},
    {"2147483647", std::numeric_limits<int32_t>::max()},
    {"-2147483648", std::numeric_limits<int32_t>::min()},
    {"16765605", 16765605},
    {"12 34", std::nullopt},
};

// openDialogSet returns the bare folder path when it has no set name, so callers need a way to
// tell that path from a real one. A name that is only a blank before ".set" still counts.
TEST(DialogSetFiles, aSetPathWithoutASetNameNamesNoSet)
{
    EXPECT_TRUE(namesASet(QStringLiteral("/base\\Dialog Sets\\Halven\\Urgent.set")));
    EXPECT_TRUE(namesASet(QStringLiteral("/base\\Dialog Sets\\Halven\\ .set")));
    EXPECT_FALSE(namesASet(QStringLiteral("/base\\Dialog Sets\\Halven\\")));
    EXPECT_FALSE(namesASet(QString()));
}

TEST(DialogSetFiles, colourLinesAreSigned32BitDecimalIntegers)
{
    for (const ColourCase& c : kColourCases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parseColourLine(QString::fromLatin1(c.line)), c.colour);
        if (c.colour) {
            // Round trip by value, not by text: " 255 " parses to 255, is written by colourLine()
            // and must parse to 255 again.
            EXPECT_EQ(parseColourLine(colourLine(*c.colour)), c.colour);
        }
    }
    EXPECT_EQ(colourLine(-1), QStringLiteral("-1"));
    EXPECT_EQ(colourLine(16765605), QStringLiteral("16765605"));
}

TEST_F(DialogSetTest, aColourLineThatIsNoColourLeavesThatButtonsColour)
{
    QStringList lines;
    std::vector<int32_t> expected;
    for (const ColourCase& c : kColourCases) {
        lines << QString::fromLatin1(c.line);
        expected.push_back(c.colour.value_or(kBeforeColour));
    }
    writeSet(QStringLiteral("a.set"), pictureLines(QStringLiteral("p")),
             numbered(QStringLiteral("a")), lines);
    markButtons();
    openDialogSet(UseModeBar::kDialogSetParts, buttons());
    EXPECT_EQ(colours(), expected);
}

// The choice of the set.

TEST_F(DialogSetTest, theFirstListedOfTwoSetsIsLoadedWithItsOwnLabelAndColourFiles)
{
    // Written before "a.set" so that the order of creation cannot be what puts "a.set" first. The
    // colours start at 200 and 100 to show whose file was read.
    writeSet(QStringLiteral("b.set"), pictureLines(QStringLiteral("b")),
             numbered(QStringLiteral("b")), colourLines(200));
    writeSet(QStringLiteral("a.set"), pictureLines(QStringLiteral("a")),
             numbered(QStringLiteral("a")), colourLines(100));
    setLabelSetting("Yes");

    EXPECT_EQ(openDialogSet(UseModeBar::kDialogSetParts, buttons()), setPath("a.set"));
    EXPECT_EQ(pictures(), fullPictures(pictureLines(QStringLiteral("a"))));
    EXPECT_EQ(texts(), numbered(QStringLiteral("a")));
    EXPECT_EQ(colours(), numbers(100));
    EXPECT_EQ(state().SetNames.at(1), QStringLiteral("a.set"));
    EXPECT_EQ(state().SetNames.at(2), QStringLiteral("b.set"));
}

TEST_F(DialogSetTest, theFolderListsItsSetsInTheOrderOfTheNameBytes)
{
    // A locale's collation would put "a" before "B" and "_" first.
    for (const QString& name : {QStringLiteral("a.set"), QStringLiteral("Ω.set"),
                                QStringLiteral("_.set"), QStringLiteral("B.set")}) {
        // The labels carry the set name, so the texts alone tell which set was loaded. The
        // construction bar needs no settings file for its labels, which keeps the setup short.
        writeSet(name, {}, numbered(name), {});
    }
    EXPECT_EQ(openDialogSet(ConstructionBar::kDialogSetParts, buttons()), setPath("B.set"));
    EXPECT_EQ(texts(), numbered(QStringLiteral("B.set")));
    const std::array<QString, 11>& names = state().SetNames;
    // Slots 1 to 4; the end iterator is exclusive. By bytes the order is B (0x42), _ (0x5F), a
    // (0x61), and Ω last, because its UTF-8 form starts with 0xCE.
    EXPECT_EQ(QStringList(names.begin() + 1, names.begin() + 5),
              (QStringList{"B.set", "_.set", "a.set", "Ω.set"}));
}

TEST_F(DialogSetTest, namesNotEndingExactlyInDotSetAreNoSets)
{
    // The set is complete apart from the case of its extension, and the lower-case side files
    // exist too. If any of them were picked up, the marked texts or colours would change.
    writeSet(QStringLiteral("X.SET"), pictureLines(QStringLiteral("x")),
             numbered(QStringLiteral("upper")), colourLines(100));
    writeSetFile(QStringLiteral("X.set.lab"), numbered(QStringLiteral("lab")));
    writeSetFile(QStringLiteral("X.set.col"), colourLines(300));
    setLabelSetting("Yes");
    markButtons();

    // An empty name leaves just the folder with its closing backslash.
    EXPECT_EQ(openDialogSet(UseModeBar::kDialogSetParts, buttons()), setPath(QString()));
    EXPECT_EQ(texts(), QStringList(10, kBefore));
    EXPECT_EQ(colours(), std::vector<int32_t>(10, kBeforeColour));
    EXPECT_EQ(state().SetNames.at(1), QString());
}

TEST_F(DialogSetTest, ofElevenSetsTheFirstTenAreRecordedAndTheFirstIsLoaded)
{
    const QStringList names = elevenSets();
    for (const QString& name : names) {
        writeSet(name, {}, numbered(name), {});
    }
    EXPECT_EQ(openDialogSet(ConstructionBar::kDialogSetParts, buttons()), setPath("s01.set"));
    EXPECT_EQ(texts(), numbered(QStringLiteral("s01.set")));
    const std::array<QString, 11>& setNames = state().SetNames;
    // Slot 0 stays empty because the set names are counted from 1, which is why an array of eleven
    // holds ten names. The eleventh set, "s11.set", is dropped.
    EXPECT_EQ(setNames.at(0), QString());
    EXPECT_EQ(QStringList(setNames.begin() + 1, setNames.end()), names.mid(0, 10));
}

TEST_F(DialogSetTest, aSetNameWithLeadingBlanksIsLookedUpWithoutThem)
{
    writeSetFile(QStringLiteral("  a.set"), pictureLines(QStringLiteral("blank")));
    // Two label files with different texts exist, one for the name as listed and one for the
    // trimmed name, so the texts show which of them was opened.
    writeSetFile(QStringLiteral("  a.set.lab"), numbered(QStringLiteral("blank")));
    writeSetFile(QStringLiteral("a.set.lab"), numbered(QStringLiteral("trimmed")));
    writeSetFile(QStringLiteral("a.set.col"), colourLines(500));
    setLabelSetting("Yes");

    EXPECT_EQ(openDialogSet(UseModeBar::kDialogSetParts, buttons()), setPath("a.set"));
    // The recorded name keeps its blanks; they are taken off only when the path is built.
    EXPECT_EQ(state().SetNames.at(1), QStringLiteral("  a.set"));
    // There is no "a.set": no pictures.
    EXPECT_EQ(pictures(), QStringList(10, QString()));
    EXPECT_EQ(texts(), numbered(QStringLiteral("trimmed")));
    EXPECT_EQ(colours(), numbers(500));
}

// A tab is not a blank here: it stays in the path, and the label file beginning with a tab is read
// although a trimmed one lies next to it.
TEST_F(DialogSetTest, onlyBlanksAreTakenOffTheSetName)
{
    writeSetFile(QStringLiteral("\ta.set"), {});
    writeSetFile(QStringLiteral("\ta.set.lab"), numbered(QStringLiteral("tab")));
    writeSetFile(QStringLiteral("a.set.lab"), numbered(QStringLiteral("trimmed")));

    EXPECT_EQ(openDialogSet(ConstructionBar::kDialogSetParts, buttons()), setPath("\ta.set"));
    EXPECT_EQ(texts(), numbered(QStringLiteral("tab")));
}

TEST_F(DialogSetTest, withoutAnySetTheButtonsKeepTheirDesignStateAndThePathNamesTheFolder)
{
    setLabelSetting("Yes");
    // A fresh button supplies the expected colour and layout, so the test doesn't repeat the
    // default values of the class.
    const itButton design;
    // First no folder at all, then a folder that holds no set.
    for (const bool folderExists : {false, true}) {
        SCOPED_TRACE(folderExists ? "empty folder" : "no folder");
        if (folderExists) {
            // Writing this file also creates the folder, so the pass without a folder has to come
            // first.
            writeSetFile(QStringLiteral("readme.txt"), numbered(QStringLiteral("readme")));
        }
        QString path;
        EXPECT_NO_THROW(path = openDialogSet(UseModeBar::kDialogSetParts, buttons()));
        EXPECT_EQ(path, componentPath(QStringLiteral("\\Dialog Sets\\Halven\\")));
        EXPECT_EQ(texts(), QStringList(10, QString()));
        EXPECT_EQ(pictures(), QStringList(10, QString()));
        EXPECT_EQ(colours(), std::vector<int32_t>(10, design.faceColour()));
        EXPECT_EQ(layouts(), std::vector<int16_t>(10, design.captionLayout()));
    }
}

TEST_F(DialogSetTest, slotsBeyondALaterScansLastKeepTheEarlierNamesAndSlotOneOutlivesItsSet)
{
    for (const QString& name :
         {QStringLiteral("a.set"), QStringLiteral("b.set"), QStringLiteral("c.set")}) {
        // Empty picture files are enough, because only the names of the sets matter for the slots.
        writeSetFile(name, {});
    }
    openDialogSet(ConstructionBar::kDialogSetParts, buttons());
    for (const QString& name :
         {QStringLiteral("a.set"), QStringLiteral("b.set"), QStringLiteral("c.set")}) {
        removeSetFile(name);
    }
    writeSetFile(QStringLiteral("d.set"), {});
    openDialogSet(ConstructionBar::kDialogSetParts, buttons());
    const std::array<QString, 11>& setNames = state().SetNames;
    // The first scan filled slots 1 to 3 with a, b and c. The second finds only "d.set" and
    // overwrites slot 1, so b and c remain from before and slot 4 is still empty.
    EXPECT_EQ(QStringList(setNames.begin() + 1, setNames.begin() + 5),
              (QStringList{"d.set", "b.set", "c.set", QString()}));

    // The folder holds no set any more, but the files of slot 1 are looked up again.
    removeSetFile(QStringLiteral("d.set"));
    writeSetFile(QStringLiteral("d.set.lab"), numbered(QStringLiteral("d")));
    // With nothing found slot 1 is not cleared, so the path still names "d.set" and its label file
    // is read although the set itself is gone.
    EXPECT_EQ(openDialogSet(ConstructionBar::kDialogSetParts, buttons()), setPath("d.set"));
    EXPECT_EQ(texts(), numbered(QStringLiteral("d")));

    // Even without a folder the old name stands. This must be an ASSERT, since the checks below
    // mean nothing if the folder is still there.
    ASSERT_TRUE(QDir(nativeFile(QStringLiteral("Dialog Sets"))).removeRecursively());
    EXPECT_EQ(openDialogSet(ConstructionBar::kDialogSetParts, buttons()), setPath("d.set"));
    // setNames is a reference to the module state, so it shows the slots as they are after the
    // latest load.
    EXPECT_EQ(setNames.at(1), QStringLiteral("d.set"));
}

// The "Label" setting, for both bars that follow it.

struct LabelCase {
    const char* name;
    const char* value; // nullptr: no settings file
    // True when the label file is opened and its texts reach the buttons; the layout is touched
    // only then.
    bool loaded;
    int16_t layout;
};

// Only the exact text "No" hides the labels. "no" and any other text in the table show them, while
// an empty value or no settings file skips the label file, so the marked layout 3 stays.
const LabelCase kLabelCases[] = {
    {"No", "No", true, itButton::kPictureOnly},
    {"Yes", "Yes", true, itButton::kPictureWithLabel},
    {"lowerCaseNo", "no", true, itButton::kPictureWithLabel},
    {"otherText", "Όχι", true, itButton::kPictureWithLabel},
    {"empty", "", false, kBeforeLayout},
    {"noSettingsFile", nullptr, false, kBeforeLayout},
};

// The bars that read their labels under the "Label" setting.
struct BarKind {
    const char* name;
    DialogSetParts parts;
};

const BarKind kBarsUnderTheLabelSetting[] = {
    {"useMode", UseModeBar::kDialogSetParts},
    {"scanning", ScanningBar::kDialogSetParts},
};

// DialogSetTest already derives from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time. Two bars and six settings make
// twelve tests.
class LabelSettingTest : public DialogSetTest,
                         public ::testing::WithParamInterface<std::tuple<BarKind, LabelCase>> {};

INSTANTIATE_TEST_SUITE_P(DialogSet, LabelSettingTest,
                         ::testing::Combine(::testing::ValuesIn(kBarsUnderTheLabelSetting),
                                            ::testing::ValuesIn(kLabelCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(LabelSettingTest, decidesWhetherTheTextsAreLoadedAndWhetherTheLabelsShow)
{
    const auto& [bar, c] = GetParam();
    writeSet(QStringLiteral("a.set"), pictureLines(QStringLiteral("p")),
             numbered(QStringLiteral("Νερό")), colourLines(100));
    setLabelSetting(c.value);
    markButtons();
    // Must be in place before the load. It is a reference, so the paths opened later appear in it.
    const FileWatch& watch = watchFiles();

    openDialogSet(bar.parts, buttons());
    EXPECT_EQ(texts(), c.loaded ? numbered(QStringLiteral("Νερό")) : QStringList(10, kBefore));
    EXPECT_EQ(layouts(), std::vector<int16_t>(10, c.layout));
    // Looks at the files opened and not just at the texts: without a setting the label file must
    // not even be touched.
    EXPECT_EQ(watch.opened.contains(labelFilePath(setPath("a.set"))), c.loaded);
    // The colour file doesn't depend on the setting, so its colours arrive in all the cases.
    EXPECT_EQ(colours(), numbers(100));
}

// The lines of the files.

TEST_F(DialogSetTest, labelLinesAreUsedUnchangedAndAnUndefinedByteReadsAsACharacterOfItsOwn)
{
    // Built as raw bytes because two of the lines hold bytes that the code page gives no
    // character. Three unchanged lines, two with such bytes and five plain ones fill all ten
    // buttons. The literal with 0xAA is split before its B, since B is a hex digit and would
    // otherwise become part of the escape.
    QByteArray labels;
    // Trailing blanks, leading blanks and an empty line: none of these may be trimmed or skipped,
    // or the later labels would move to the wrong buttons.
    const QStringList unchanged = {QStringLiteral("Νερό  "), QStringLiteral("  Φαγητό"), QString()};
    for (const QString& text : unchanged) {
        labels += cp1253::encode(text).bytes + "\r\n";
    }
    // 0xAA and 0xFF are left undefined by the code page.
    labels += QByteArray("A\xAA") + "B\r\n\xFF\r\n";
    for (const QString& text : numbered(QStringLiteral("Ναι"), 5)) {
        labels += cp1253::encode(text).bytes + "\r\n";
    }
    writeSetFile(QStringLiteral("a.set"), pictureLines(QStringLiteral("p")));
    writeFile(kFolder + QStringLiteral("a.set.lab"), labels);
    writeSetFile(QStringLiteral("a.set.col"), colourLines(100));
    setLabelSetting("Yes");

    openDialogSet(UseModeBar::kDialogSetParts, buttons());
    // Each undefined byte has its own replacement, so 0xAA and 0xFF stay distinguishable and the
    // neighbouring A and B survive.
    const QStringList replaced = {u'A' + QChar(cp1253::undefinedByteCharacter(0xAA)) + u'B',
                                  QString(QChar(cp1253::undefinedByteCharacter(0xFF)))};
    EXPECT_EQ(texts(), unchanged + replaced + numbered(QStringLiteral("Ναι"), 5));
    EXPECT_EQ(colours(), numbers(100));
}

class LineCountTest : public DialogSetTest, public ::testing::WithParamInterface<int> {};

// No lines, a few, one short of the bar, exactly ten, and more than there are buttons.
INSTANTIATE_TEST_SUITE_P(DialogSet, LineCountTest, ::testing::Values(0, 3, 9, 10, 12),
                         [](const auto& info) { return std::to_string(info.param) + "Lines"; });

TEST_P(LineCountTest, eachFileAppliesTheLinesItHasUpToTheTenth)
{
    const int count = GetParam();
    const int applied = std::min(count, 10);
    writeSet(QStringLiteral("a.set"), pictureLines(QStringLiteral("p"), count),
             numbered(QStringLiteral("a"), count), colourLines(100, count));
    setLabelSetting("No");
    markButtons();

    openDialogSet(UseModeBar::kDialogSetParts, buttons());
    const qsizetype unchanged = 10 - applied;
    EXPECT_EQ(pictures(), fullPictures(pictureLines(QStringLiteral("p"), applied)) +
                              QStringList(unchanged, base() + kBeforePicture));
    EXPECT_EQ(texts(), numbered(QStringLiteral("a"), applied) + QStringList(unchanged, kBefore));
    std::vector<int32_t> expectedColours = numbers(100, applied);
    // Pads the list to ten with the marked colour: for 3 lines it holds 100, 101, 102 and then
    // 4242 seven times.
    expectedColours.resize(10, kBeforeColour);
    EXPECT_EQ(colours(), expectedColours);
    // The layout follows the setting for the whole bar once the label file exists.
    EXPECT_EQ(layouts(), std::vector<int16_t>(10, itButton::kPictureOnly));
}

TEST_F(DialogSetTest, allTenLinesOfAFileAreReadBeforeAnyButtonChanges)
{
    writeSet(QStringLiteral("a.set"), pictureLines(QStringLiteral("p")),
             numbered(QStringLiteral("a")), colourLines(100));
    setLabelSetting("Yes");
    FileWatch& watch = watchFiles();
    // Five of ten lines have been read when the error comes. A loader that applied each line as it
    // read it would have changed buttons 1 to 5 by then.
    watch.failingLine = 6;

    watch.failingSuffix = QStringLiteral(".set");
    markButtons();
    EXPECT_THROW(openDialogSet(UseModeBar::kDialogSetParts, buttons()), Error);
    EXPECT_EQ(pictures(), QStringList(10, base() + kBeforePicture));

    watch.failingSuffix = QStringLiteral(".lab");
    // Marked again because the load before may have applied other files of the set before it
    // failed.
    markButtons();
    EXPECT_THROW(openDialogSet(UseModeBar::kDialogSetParts, buttons()), Error);
    EXPECT_EQ(texts(), QStringList(10, kBefore));
    EXPECT_EQ(layouts(), std::vector<int16_t>(10, kBeforeLayout));

    watch.failingSuffix = QStringLiteral(".col");
    markButtons();
    EXPECT_THROW(openDialogSet(UseModeBar::kDialogSetParts, buttons()), Error);
    EXPECT_EQ(colours(), std::vector<int32_t>(10, kBeforeColour));
}

// The three bars.

bool showsRed(itButton& button)
{
    button.setWidth(1500);
    button.setHeight(1500);
    // Pictures arrive after the button is resized and not within the call, so grabbing at once
    // could miss them.
    EXPECT_TRUE(testing::waitForPictures());
    const QImage look = button.grab().toImage();
    for (int y = 0; y < look.height(); ++y) {
        for (int x = 0; x < look.width(); ++x) {
            const QColor c = look.pixelColor(x, y);
            // Looks for pure red anywhere, so the position and size at which the picture is drawn
            // don't matter.
            if (c.red() == 255 && c.green() == 0 && c.blue() == 0) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(DialogSetTest, theUseModeBarShowsPicturesOfASetMadeWhereNamesIgnoreCase)
{
    QDir().mkpath(nativeFile(QStringLiteral("glossaria/HALVEN")));
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(nativeFile(QStringLiteral("glossaria/HALVEN/water.png")), "PNG"));
    QStringList lines = pictureLines(QStringLiteral("missing"));
    lines[0] = QStringLiteral("\\Glossaria\\Halven\\Water.PNG");
    writeSet(QStringLiteral("a.set"), lines, numbered(QStringLiteral("a")),
             QStringList(10, QStringLiteral("16777215")));
    setLabelSetting("Yes");

    openDialogSet(UseModeBar::kDialogSetParts, buttons());
    // The buttons keep the path as the set spells it, not as the disk does, and also keep the
    // paths of the nine missing pictures.
    EXPECT_EQ(pictures(), fullPictures(lines));
    EXPECT_TRUE(showsRed(button(1)));
    // A picture that cannot be read is the button's matter: loading goes on.
    EXPECT_FALSE(showsRed(button(2)));
    EXPECT_EQ(texts(), numbered(QStringLiteral("a")));
    EXPECT_EQ(colours(), std::vector<int32_t>(10, 16777215));
}

TEST_F(DialogSetTest, theScanningBarLoadsNoPictures)
{
    writeSet(QStringLiteral("a.set"), pictureLines(QStringLiteral("p")),
             numbered(QStringLiteral("a")), colourLines(100));
    setLabelSetting("No");

    EXPECT_EQ(openDialogSet(ScanningBar::kDialogSetParts, buttons()), setPath("a.set"));
    // The buttons were not marked here, so an empty path means that no picture was ever assigned.
    EXPECT_EQ(pictures(), QStringList(10, QString()));
    EXPECT_EQ(texts(), numbered(QStringLiteral("a")));
    EXPECT_EQ(layouts(), std::vector<int16_t>(10, itButton::kPictureOnly));
    EXPECT_EQ(colours(), numbers(100));
}

TEST_F(DialogSetTest, theConstructionBarShowsTheLabelsWhateverTheSettingAndGetsTheSetPath)
{
    writeSet(QStringLiteral("a.set"), pictureLines(QStringLiteral("p")),
             numbered(QStringLiteral("a")), colourLines(100));
    for (const char* value : {"No", "", "Yes"}) {
        SCOPED_TRACE(value);
        setLabelSetting(value);
        // Marked again for each value, or the result of the previous pass would satisfy the checks
        // without any loading.
        markButtons();
        EXPECT_EQ(openDialogSet(ConstructionBar::kDialogSetParts, buttons()), setPath("a.set"));
        EXPECT_EQ(pictures(), QStringList(10, base() + kBeforePicture));
        EXPECT_EQ(texts(), numbered(QStringLiteral("a")));
        // "No" would hide the labels on the other two bars and an empty value would skip the file;
        // here neither makes a difference.
        EXPECT_EQ(layouts(), std::vector<int16_t>(10, itButton::kPictureWithLabel));
        EXPECT_EQ(colours(), numbers(100));
    }
}

} // namespace
} // namespace halvenrow
