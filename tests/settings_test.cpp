/*
 * Checks how window rectangles and settings are read from and written to two INI files,
 * Halven.ini, which the module owns, and Settings.ini, which belongs to the host. The tests follow
 * one path: write a file into the fixture's base directory, register and create windows or replace
 * a host component, call the function, then compare the window, the value or the bytes of the
 * file. Tables of named cases drive the parameterised tests, each row holding its input and the
 * expected result. Rectangles are compared in twips as exact floats, so a detour through whole
 * pixels shows up as a difference. The order matters throughout, because files and factories have
 * to be in place before the call that uses them.
 */
#include "settings/settings.h"
#include "window/window_settings.h"

#include "support/module_fixture.h"
#include "support/window_rect.h"
#include "window/units.h"
#include "window/window.h"

#include <halvenrow/error.h>
#include <halvenrow/host.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <functional>
#include <ostream>
#include <stdexcept>

namespace halvenrow {
namespace {

using testing::Rectangle;
using testing::rectangleOf;

// The designed rectangle of the probe window, in twips.
constexpr float kDesignLeft = 600;
constexpr float kDesignTop = 450;
// At 15 twips a pixel, 9180 by 1815 twips is 612 by 121 pixels, so the designed size falls on
// whole pixels.
constexpr float kDesignWidth = 9180;
constexpr float kDesignHeight = 1815;

// A window with a designed rectangle that restores its stored rectangle at load, as every bar
// window does.
class GeometryWindow : public Window {
public:
    // An empty section gives a window that keeps its designed rectangle at load and reads nothing
    // from the file.
    GeometryWindow(QString name, QString section)
        : Window(std::move(name))
        , m_section(std::move(section))
    {
    }

protected:
    // Without a frame, frameGeometry() equals the widget's own geometry, so tests can compare it
    // directly with the rectangle converted to pixels.
    QWidget* createWidget() override { return new QWidget(nullptr, Qt::FramelessWindowHint); }

    // The designed rectangle is set first and the stored one laid over it. When LoadWindowGeometry
    // rejects what is stored, the designed values are therefore what remains; in the other order
    // they would overwrite a good stored rectangle.
    void onLoad() override
    {
        setDesignOuterSize(kDesignWidth, kDesignHeight);
        setLeft(kDesignLeft);
        setTop(kDesignTop);
        if (!m_section.isEmpty()) {
            LoadWindowGeometry(*this, m_section);
        }
    }

private:
    QString m_section;
};

// Rectangle is filled as height, left, top, width, the order of the keys in the file. TwipRect
// takes left, top, width, height, so the two initialisers cannot be swapped.
const Rectangle kDesigned{kDesignHeight, kDesignLeft, kDesignTop, kDesignWidth};

// Adds to the module fixture a way to make probe windows and a reader of raw INI lines that does
// not go through the code under test.
class SettingsTest : public testing::ModuleTest {
protected:
    // Creates the window but does not load it, so a test can still prepare files or set values.
    // The pointer does not own the window, which stays with the module's collection.
    GeometryWindow* geometryWindow(const QString& name, const QString& section = {})
    {
        // The lambda copies name and section because the factory stays registered after this call
        // has returned and its reference parameters are gone.
        context().windows.registerFactory(
            name, [name, section] { return std::make_unique<GeometryWindow>(name, section); });
        return &context().windows.get<GeometryWindow>(name);
    }

    // The value lines of section in the file, in file order.
    QStringList keyLinesOf(const QString& relative, const QString& section) const
    {
        QStringList lines;
        bool inSection = false;
        // Splitting at the line feed and trimming removes a carriage return too, so files with
        // either line ending give the same lines.
        for (const QByteArray& line : readFile(relative).split('\n')) {
            const QString text = QString::fromLatin1(line).trimmed();
            if (text.startsWith(u'[')) {
                // Each header decides anew, so the next section ends the wanted one. The
                // comparison is case-sensitive, which also checks that the header is spelled as
                // the test gives it.
                inSection = text == u'[' + section + u']';
            } else if (inSection && text.contains(u'=')) {
                lines.append(text);
            }
        }
        return lines;
    }
};

// --- Window geometry ---------------------------------------------------------------------------

struct GeometryCase {
    // Becomes the suffix of the test's name, so it has to be unique in its table and made of
    // letters, digits and underscores.
    const char* name;
    QStringList lines; // of Halven.ini
    Rectangle expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure.
// Without it the struct would be shown as raw bytes.
void PrintTo(const GeometryCase& geometryCase, std::ostream* out)
{
    *out << geometryCase.name;
}

// The fixture already derives from a GoogleTest test class, so only the parameter interface is
// added; TestWithParam would bring in a second test base.
class GeometryRuleTest : public SettingsTest, public ::testing::WithParamInterface<GeometryCase> {};

// The file is written before load() because the stored rectangle is read in onLoad(). One bad
// value out of four rejects all four: a good height is not combined with a designed left.
TEST_P(GeometryRuleTest, onlyFourNumbersWithASizeAWindowCanTakeReplaceTheDesignedRectangle)
{
    writeLines(QStringLiteral("Halven.ini"), GetParam().lines);
    GeometryWindow* window =
        geometryWindow(QStringLiteral("DialogHorA"), QStringLiteral("DialogHorSize"));

    window->load();

    EXPECT_EQ(rectangleOf(*window), GetParam().expected);
}

// The size limits follow from pixels and floats. A height of 7.4 twips is 0.49 pixel and rounds to
// none, while 7.5 is half a pixel and rounds to one. 1e39 exceeds the largest float, about 3.4e38,
// and 1e9 twips is some 66 million pixels, above Qt's widget limit of 16777215. The 7.5 case uses
// a positive top because at -30.75 so low a bar would lie wholly above the screen and be moved.
const GeometryCase kGeometryCases[] = {
    {"allFour",
     {"[DialogHorSize]", "Height=976.5", "Left=1234.25", "Top=-30.75", "Width=9180.5"},
     {976.5F, 1234.25F, -30.75F, 9180.5F}},
    {"allFourInAnotherOrderAndCase",
     {"[dialoghorsize]", "width=4000", "TOP=15", "left=0", "Height=1200"},
     {1200, 0, 15, 4000}},
    {"exponentForm",
     {"[DialogHorSize]", "Height=1.5e3", "Left=2E2", "Top=0", "Width=1e+04"},
     {1500, 200, 0, 10000}},
    {"noSection", {"[ConfigFormSize]", "Height=1", "Left=2", "Top=3", "Width=4"}, kDesigned},
    {"emptyFile", {}, kDesigned},
    {"sectionWithoutKeys", {"[DialogHorSize]"}, kDesigned},
    {"allFourEmpty", {"[DialogHorSize]", "Height=", "Left=", "Top=", "Width="}, kDesigned},
    {"sizeOnly", {"[DialogHorSize]", "Height=976.5", "Width=9180.5"}, kDesigned},
    {"threeOfFour", {"[DialogHorSize]", "Height=976.5", "Left=1234.25", "Top=-30.75"}, kDesigned},
    {"oneEmpty",
     {"[DialogHorSize]", "Height=976.5", "Left=1234.25", "Top=", "Width=9180.5"},
     kDesigned},
    {"oneNotANumber",
     {"[DialogHorSize]", "Height=976.5", "Left=abc", "Top=-30.75", "Width=9180.5"},
     kDesigned},
    {"trailingText",
     {"[DialogHorSize]", "Height=976.5", "Left=1234.25", "Top=-30.75", "Width=9180px"},
     kDesigned},
    {"decimalComma",
     {"[DialogHorSize]", "Height=976,5", "Left=1234.25", "Top=-30.75", "Width=9180.5"},
     kDesigned},
    {"notFinite",
     {"[DialogHorSize]", "Height=inf", "Left=1234.25", "Top=-30.75", "Width=9180.5"},
     kDesigned},
    {"beyondSinglePrecision",
     {"[DialogHorSize]", "Height=1e39", "Left=1234.25", "Top=-30.75", "Width=9180.5"},
     kDesigned},
    // A bar of no area, or larger than a widget can be, could be neither seen nor used.
    {"zeroSize", {"[DialogHorSize]", "Height=0", "Left=0", "Top=0", "Width=0"}, kDesigned},
    {"negativeWidth",
     {"[DialogHorSize]", "Height=976.5", "Left=1234.25", "Top=-30.75", "Width=-9180.5"},
     kDesigned},
    {"heightUnderHalfAPixel",
     {"[DialogHorSize]", "Height=7.4", "Left=1234.25", "Top=-30.75", "Width=9180.5"},
     kDesigned},
    {"heightOfHalfAPixelIsOne",
     {"[DialogHorSize]", "Height=7.5", "Left=1234.25", "Top=30.75", "Width=9180.5"},
     {7.5F, 1234.25F, 30.75F, 9180.5F}},
    {"widthBeyondAWidget",
     {"[DialogHorSize]", "Height=976.5", "Left=0", "Top=0", "Width=1e9"},
     kDesigned},
};

INSTANTIATE_TEST_SUITE_P(Sections, GeometryRuleTest, ::testing::ValuesIn(kGeometryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, withoutOwnSettingsFileTheDesignedRectangleStays)
{
    GeometryWindow* window =
        geometryWindow(QStringLiteral("DialogHorA"), QStringLiteral("DialogHorSize"));
    window->load();
    EXPECT_EQ(rectangleOf(*window), kDesigned);
}

TEST_F(SettingsTest, saveWritesHeightLeftTopWidthInThatOrder)
{
    // The file has to exist, even if empty, because saving does not create it.
    writeFile(QStringLiteral("Halven.ini"), {});
    GeometryWindow* window = geometryWindow(QStringLiteral("DialogHorR"));
    window->setLeft(1234.25F);
    window->setTop(-30.75F);
    window->setWidth(9180.5F);
    window->setHeight(976.5F);

    SaveWindowGeometry(*window, QStringLiteral("DialogHorSize"));

    // The lines are compared as a list, so their order counts as well as their text. The fractions
    // must appear with a decimal point and without padding.
    EXPECT_EQ(keyLinesOf(QStringLiteral("Halven.ini"), QStringLiteral("DialogHorSize")),
              (QStringList{"Height=976.5", "Left=1234.25", "Top=-30.75", "Width=9180.5"}));
}

TEST_F(SettingsTest, saveReplacesTheStoredRectangleAndLeavesOtherSections)
{
    writeLines(QStringLiteral("Halven.ini"),
               {"[Config]", "ActiveForm=DialogHorA", "[DialogHorSize]", "Height=1", "Left=2",
                "Top=3", "Width=4", "[DialogVerSize]", "Height=5", "Left=6", "Top=7", "Width=8"});
    // No section is given, so loading yields the designed rectangle rather than the stored 1, 2,
    // 3, 4. That makes the saved values differ from the old ones.
    GeometryWindow* window = geometryWindow(QStringLiteral("DialogHorR"));
    window->load();

    SaveWindowGeometry(*window, QStringLiteral("DialogHorSize"));

    EXPECT_EQ(keyLinesOf(QStringLiteral("Halven.ini"), QStringLiteral("DialogHorSize")),
              (QStringList{"Height=1815", "Left=600", "Top=450", "Width=9180"}));
    // The neighbouring section has the same four key names, so a save that matched keys without
    // regard to their section would change it.
    EXPECT_EQ(keyLinesOf(QStringLiteral("Halven.ini"), QStringLiteral("DialogVerSize")),
              (QStringList{"Height=5", "Left=6", "Top=7", "Width=8"}));
    EXPECT_EQ(keyLinesOf(QStringLiteral("Halven.ini"), QStringLiteral("Config")),
              QStringList{"ActiveForm=DialogHorA"});
}

TEST_F(SettingsTest, saveWritesNothingWithoutOwnSettingsFile)
{
    GeometryWindow* window = geometryWindow(QStringLiteral("DialogHorR"));
    window->setWidth(9180.5F);

    EXPECT_NO_THROW(SaveWindowGeometry(*window, QStringLiteral("DialogHorSize")));

    EXPECT_FALSE(fileExists(QStringLiteral("Halven.ini")));
    // The whole directory is checked, so a file created under another name would be noticed too.
    EXPECT_TRUE(QDir(base()).isEmpty());
}

TEST_F(SettingsTest, aRectangleSavedAndRestoredComesBackToTheTwip)
{
    writeFile(QStringLiteral("Halven.ini"), {});
    // None of these is a whole number of pixels. A height of 1816.1 twips is 121.07 pixels; read
    // back from 121 pixels it would be 1815. The rectangle also lies wholly on the screen, so
    // fitting it there changes nothing.
    const Rectangle stored{1816.1F, 1000.1F, 7.3333F, 9181.37F};
    GeometryWindow* resize = geometryWindow(QStringLiteral("DialogHorR"));
    resize->setHeight(stored.height);
    resize->setLeft(stored.left);
    resize->setTop(stored.top);
    resize->setWidth(stored.width);
    // Shown and put through pixels without being dragged.
    resize->show();
    // Delivers the pending move and resize events before saving. They carry whole pixels, and the
    // window must not take its twips from them when nobody has dragged it.
    QCoreApplication::processEvents();
    SaveWindowGeometry(*resize, QStringLiteral("DialogHorSize"));
    resize->unload();

    GeometryWindow* bar =
        geometryWindow(QStringLiteral("DialogHorA"), QStringLiteral("DialogHorSize"));
    bar->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(rectangleOf(*bar), stored);

    // And again, from the restored window.
    SaveWindowGeometry(*bar, QStringLiteral("DialogHorSize"));
    // Unloading first makes load() run onLoad() again, so the comparison is with what was saved
    // and not with what the window still held.
    bar->unload();
    bar->load();
    EXPECT_EQ(rectangleOf(*bar), stored);
}

// --- Stored rectangles and the screens ---------------------------------------------------------

// The offscreen platform's one screen, 800 by 800 pixels, in twips.
constexpr float kScreenTwips = 12000;

// Writes the values through twipsText(), whose text reads back as the same float, so a stored
// fraction reaches the window unrounded.
QStringList storedLines(const Rectangle& r)
{
    return {QStringLiteral("[DialogHorSize]"), QStringLiteral("Height=") + twipsText(r.height),
            QStringLiteral("Left=") + twipsText(r.left), QStringLiteral("Top=") + twipsText(r.top),
            QStringLiteral("Width=") + twipsText(r.width)};
}

// Names the fields one by one because Rectangle starts with the height and pixelRect() expects the
// left edge first.
QRect pixelsOf(const Rectangle& r)
{
    return pixelRect({r.left, r.top, r.width, r.height});
}

struct ScreenCase {
    const char* name;
    // Both are in twips; when the window is moved, they differ in left or top but not in size.
    Rectangle stored;
    Rectangle expected;
};

void PrintTo(const ScreenCase& screenCase, std::ostream* out)
{
    *out << screenCase.name;
}

class StoredRectangleOnScreenTest : public SettingsTest,
                                    public ::testing::WithParamInterface<ScreenCase> {
protected:
    // The expected places are worked out for one screen of 12000 by 12000 twips starting at the
    // origin, with no panel taking space. On any other set-up these assertions fail and the test
    // body is not run, instead of giving misleading differences.
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::screens().size(), 1);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_EQ(screen.topLeft(), QPoint(0, 0));
        ASSERT_EQ(pixelsToTwipsX(screen.width()), kScreenTwips);
        ASSERT_EQ(pixelsToTwipsY(screen.height()), kScreenTwips);
    }
};

// The threshold is a share of the window's area. A window 4000 square at 10000, 10000 shows 2000
// by 2000 twips, exactly a quarter, and stays. Half a twip lower it shows 2000 by 1999.5 and moves
// to 12000 - 4000 = 8000 on both axes. A window larger than the screen goes to 0, 0 and keeps its
// size.
TEST_P(StoredRectangleOnScreenTest, lessThanAQuarterOnTheScreenComesOntoItWithItsSize)
{
    writeLines(QStringLiteral("Halven.ini"), storedLines(GetParam().stored));
    // Kept as bytes so that even a rewrite with the same values in another format would be noticed
    // after the window is shown.
    const QByteArray before = readFile(QStringLiteral("Halven.ini"));
    GeometryWindow* window =
        geometryWindow(QStringLiteral("DialogHorA"), QStringLiteral("DialogHorSize"));

    window->show();
    QCoreApplication::processEvents();

    EXPECT_EQ(rectangleOf(*window), GetParam().expected);
    // The twips above are what the window reports; this checks that the real widget was put at the
    // same place.
    EXPECT_EQ(window->widget()->frameGeometry(), pixelsOf(GetParam().expected));
    EXPECT_EQ(readFile(QStringLiteral("Halven.ini")), before) << "opening rewrites nothing";
}

// Height, Left, Top, Width.
const ScreenCase kScreenCases[] = {
    {"farOffBelowRight",
     {kDesignHeight, 90000, 90000, kDesignWidth},
     {kDesignHeight, kScreenTwips - kDesignWidth, kScreenTwips - kDesignHeight, kDesignWidth}},
    {"leftOfARemovedScreen",
     {kDesignHeight, -20000, 3000.5F, kDesignWidth},
     {kDesignHeight, 0, 3000.5F, kDesignWidth}},
    {"aboveTheScreen", {1000.5F, 1500.25F, -4000, 6000}, {1000.5F, 1500.25F, 0, 6000}},
    {"thirtyPercentOnStaysExactly",
     {1000.5F, 9000.25F, 500.75F, 10000},
     {1000.5F, 9000.25F, 500.75F, 10000}},
    {"exactlyAQuarterOnStaysExactly", {4000, 10000, 10000, 4000}, {4000, 10000, 10000, 4000}},
    {"justUnderAQuarterOn", {4000, 10000, 10000.5F, 4000}, {4000, 8000, 8000, 4000}},
    {"largerThanTheScreen", {15000, 5000, 5000, 20000}, {15000, 0, 0, 20000}},
};

INSTANTIATE_TEST_SUITE_P(Screens, StoredRectangleOnScreenTest, ::testing::ValuesIn(kScreenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, aRectangleMovedOntoTheScreenIsSavedWhereItIsAndComesBackToTheTwip)
{
    // A left of 90000.5 is far off to the right, so the bar is placed at 12000 - 9180.25 =
    // 2819.75. The top of 7.3333 already fits and must keep its fraction.
    writeLines(QStringLiteral("Halven.ini"), storedLines({1815.5F, 90000.5F, 7.3333F, 9180.25F}));
    const Rectangle placed{1815.5F, kScreenTwips - 9180.25F, 7.3333F, 9180.25F};
    GeometryWindow* bar =
        geometryWindow(QStringLiteral("DialogHorA"), QStringLiteral("DialogHorSize"));
    bar->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(rectangleOf(*bar), placed);

    // Shown where it was placed and saved without being dragged: the place it was given.
    SaveWindowGeometry(*bar, QStringLiteral("DialogHorSize"));
    EXPECT_EQ(keyLinesOf(QStringLiteral("Halven.ini"), QStringLiteral("DialogHorSize")),
              (QStringList{"Height=1815.5", "Left=2819.75", "Top=7.3333", "Width=9180.25"}));
    // The rectangle now lies on the screen, so the second opening has nothing to move and the
    // second save must give these same bytes.
    const QByteArray saved = readFile(QStringLiteral("Halven.ini"));

    // And again, from the restored window.
    bar->unload();
    bar->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(rectangleOf(*bar), placed);
    SaveWindowGeometry(*bar, QStringLiteral("DialogHorSize"));
    EXPECT_EQ(readFile(QStringLiteral("Halven.ini")), saved);
}

// Writing and reading back must give the same float, not merely a close one, or a window would
// drift a little with each save and restore.
TEST(TwipsText, everyFloatComesBackExactly)
{
    // The values include fractions without an exact binary form, such as 0.1, and 16777216, which
    // is 2 to the 24th, the point beyond which a float no longer holds every whole number.
    for (float twips : {0.0F, 976.5F, -30.75F, 1000.1F, 7.3333F, 0.1F, 16777216.0F, 1.0e10F,
                        -1.0e-5F, 123456.789F}) {
        const QString text = twipsText(twips);
        EXPECT_EQ(parseTwips(text), twips) << text.toStdString();
    }
    // Decimal text as a person writes it, at any size.
    const std::pair<float, const char*> plain[] = {
        {9180, "9180"},     {976.5F, "976.5"},        {-30.75F, "-30.75"},   {100000, "100000"},
        {300000, "300000"}, {1.0e10F, "10000000000"}, {-1.0e-5F, "-0.00001"}};
    for (const auto& [twips, text] : plain) {
        EXPECT_EQ(twipsText(twips), QLatin1String(text)) << text;
    }
    // Close to the largest float the text has 39 digits before the point, and even there no
    // exponent may appear.
    EXPECT_FALSE(twipsText(3.4e38F).contains(u'e'));
}

// --- "SupportsScanning" ------------------------------------------------------------------------

struct BarModeCase {
    const char* name;
    QStringList settings; // lines of Settings.ini; empty: no Settings.ini
    Orientation orientation;
    const char* shownBar; // "" for none
};

void PrintTo(const BarModeCase& barModeCase, std::ostream* out)
{
    *out << barModeCase.name;
}

// In the cases below, SupportsScanning=0 opens a bar ending in A and 1 one ending in S, while the
// orientation chooses between Hor and Ver.
const char* const kBars[] = {"DialogHorA", "DialogHorS", "DialogVerA", "DialogVerS"};

class ReturnToBarModeTest : public SettingsTest,
                            public ::testing::WithParamInterface<BarModeCase> {};

TEST_P(ReturnToBarModeTest, opensTheBarOfTheHostsModeOfUse)
{
    const BarModeCase& barCase = GetParam();
    // An empty list means that Settings.ini must not exist at all, which differs from a file
    // without the key.
    if (!barCase.settings.isEmpty()) {
        writeLines(QStringLiteral("Settings.ini"), barCase.settings);
    }
    // All four windows are created beforehand, so existing() finds each of them later, including
    // those that are expected to stay closed.
    for (const char* bar : kBars) {
        geometryWindow(QString::fromLatin1(bar));
    }

    ReturnToBarMode(barCase.orientation);

    for (const char* bar : kBars) {
        // qstrcmp() compares the characters, where == would compare pointers. An empty shownBar
        // equals none of the names, so every bar is then expected to be closed.
        const bool expectShown = qstrcmp(bar, barCase.shownBar) == 0;
        Window* window = context().windows.existing(QString::fromLatin1(bar));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->isVisible(), expectShown) << bar;
        // A bar that is not chosen must not even be loaded, since loading it without showing it
        // would escape the visibility check.
        EXPECT_EQ(window->isLoaded(), expectShown) << bar;
    }
    EXPECT_FALSE(fileExists(QStringLiteral("Halven.ini")));
}

// A value that is a whole number but neither 0 nor 1 opens nothing. A value that is empty, absent
// or not a number counts as 0, so "yes" opens an A bar while 2 opens none.
const BarModeCase kBarModeCases[] = {
    {"zeroHorizontal", {"[General]", "SupportsScanning=0"}, Orientation::Horizontal, "DialogHorA"},
    {"zeroVertical", {"[General]", "SupportsScanning=0"}, Orientation::Vertical, "DialogVerA"},
    {"oneHorizontal", {"[General]", "SupportsScanning=1"}, Orientation::Horizontal, "DialogHorS"},
    {"oneVertical", {"[General]", "SupportsScanning=1"}, Orientation::Vertical, "DialogVerS"},
    {"twoOpensNothing", {"[General]", "SupportsScanning=2"}, Orientation::Horizontal, ""},
    {"minusOneOpensNothing", {"[General]", "SupportsScanning=-1"}, Orientation::Vertical, ""},
    {"emptyIsUseMode", {"[General]", "SupportsScanning="}, Orientation::Horizontal, "DialogHorA"},
    {"absentIsUseMode", {"[General]", "Language=Greek"}, Orientation::Vertical, "DialogVerA"},
    {"notANumberIsUseMode",
     {"[General]", "SupportsScanning=yes"},
     Orientation::Horizontal,
     "DialogHorA"},
    {"otherSectionDoesNotCount",
     {"[Scanner]", "SupportsScanning=1"},
     Orientation::Horizontal,
     "DialogHorA"},
    {"noSettingsFileIsUseMode", {}, Orientation::Vertical, "DialogVerA"},
};

INSTANTIATE_TEST_SUITE_P(Settings, ReturnToBarModeTest, ::testing::ValuesIn(kBarModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, returnToBarModeWithoutTheBarWindowFailsNamingIt)
{
    writeLines(QStringLiteral("Settings.ini"), {"[General]", "SupportsScanning=1"});
    // This factory runs but returns a null pointer, so the name is known and still no window comes
    // of it.
    context().windows.registerFactory(QStringLiteral("DialogHorS"),
                                      [] { return std::unique_ptr<Window>(); });
    try {
        ReturnToBarMode(Orientation::Horizontal);
        // Reached only when nothing was thrown. The try block is used instead of EXPECT_THROW
        // because the message has to be examined as well.
        ADD_FAILURE() << "no bar came back, and nobody was told";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("\"DialogHorS\"")))
            << error.message().toStdString();
    }
}

// --- "DirectedScanning" ------------------------------------------------------------------------

struct DirectedCase {
    const char* name;
    const char* file; // "" for no Settings.ini
    QStringList lines;
    int16_t expected; // starting from 5, the value of an earlier load
};

void PrintTo(const DirectedCase& directedCase, std::ostream* out)
{
    *out << directedCase.name;
}

class DirectedScanningTest : public SettingsTest,
                             public ::testing::WithParamInterface<DirectedCase> {};

TEST_P(DirectedScanningTest, takesASixteenBitIntegerOrKeepsTheValue)
{
    const DirectedCase& directed = GetParam();
    if (qstrlen(directed.file) > 0) {
        writeLines(QString::fromLatin1(directed.file), directed.lines);
    }
    // 5 is not the expected result of any case that reads a number, so finding it afterwards means
    // that the value was left alone.
    int16_t directedScanning = 5;

    readDirectedScanning(directedScanning);

    EXPECT_EQ(directedScanning, directed.expected);
}

// The limits are those of int16_t: 32767 is taken and 32768 is refused, not wrapped to -32768. A
// null character after the digit makes the text invalid and must not be taken as its end. The last
// case shows that the key is not looked up in Halven.ini.
const DirectedCase kDirectedCases[] = {
    {"zero", "Settings.ini", {"[Scanner]", "DirectedScanning=0"}, 0},
    {"one", "Settings.ini", {"[Scanner]", "DirectedScanning=1"}, 1},
    {"otherInteger", "Settings.ini", {"[Scanner]", "DirectedScanning=2"}, 2},
    {"smallest", "Settings.ini", {"[Scanner]", "DirectedScanning=-32768"}, -32768},
    {"largest", "Settings.ini", {"[Scanner]", "DirectedScanning=32767"}, 32767},
    {"fileNameInAnotherCase", "SETTINGS.INI", {"[Scanner]", "DirectedScanning=1"}, 1},
    {"empty", "Settings.ini", {"[Scanner]", "DirectedScanning="}, 5},
    {"absent", "Settings.ini", {"[General]", "SupportsScanning=1"}, 5},
    {"tooLarge", "Settings.ini", {"[Scanner]", "DirectedScanning=32768"}, 5},
    {"tooSmall", "Settings.ini", {"[Scanner]", "DirectedScanning=-32769"}, 5},
    {"fraction", "Settings.ini", {"[Scanner]", "DirectedScanning=1.5"}, 5},
    {"notANumber", "Settings.ini", {"[Scanner]", "DirectedScanning=yes"}, 5},
    {"nulAfterTheNumber",
     "Settings.ini",
     {"[Scanner]", QStringLiteral("DirectedScanning=1") + QChar(0)},
     5},
    {"noSettingsFile", "", {}, 5},
    {"onlyOwnSettingsFile", "Halven.ini", {"[Scanner]", "DirectedScanning=1"}, 5},
};

INSTANTIATE_TEST_SUITE_P(Settings, DirectedScanningTest, ::testing::ValuesIn(kDirectedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Answers every read with the same text, whatever the file.
class FixedAnswerIni : public IniEditor {
public:
    explicit FixedAnswerIni(QString answer)
        : m_answer(std::move(answer))
    {
    }
    void setIniFileName(const QString& /*path*/) override {}
    QString ProfileGetItem(const QString& /*section*/, const QString& /*key*/,
                           const QString& /*defaultValue*/) override
    {
        // The default is ignored on purpose: the answer is the same whether or not the key or the
        // file exists.
        return m_answer;
    }
    void ProfileSaveItem(const QString& /*section*/, const QString& /*key*/,
                         const QString& /*value*/) override
    {
    }

private:
    QString m_answer;
};

TEST_F(SettingsTest, directedScanningIsReadOnlyWhenTheHostsSettingsFileExists)
{
    // With this reader in place, a read would give 1 even without a file, so a result of 0 can
    // only mean that no value was taken from it.
    module().hostComponents().registerFactory(
        kIniComponent, [] { return std::make_unique<FixedAnswerIni>(QStringLiteral("1")); });
    int16_t directedScanning = 0;

    readDirectedScanning(directedScanning);
    EXPECT_EQ(directedScanning, 0);

    // An empty file is enough, because its existence is what is tested and the text comes from the
    // replaced reader.
    writeFile(QStringLiteral("Settings.ini"), {});
    readDirectedScanning(directedScanning);
    EXPECT_EQ(directedScanning, 1);
}

// --- "Label" -----------------------------------------------------------------------------------

struct LabelCase {
    const char* name;
    QStringList lines; // of Halven.ini; empty: no Halven.ini
    LabelSetting expected;
};

void PrintTo(const LabelCase& labelCase, std::ostream* out)
{
    *out << labelCase.name;
}

class LabelRuleTest : public SettingsTest, public ::testing::WithParamInterface<LabelCase> {};

// An empty list leaves Halven.ini out, which must give the same result as a file with an empty or
// absent key.
TEST_P(LabelRuleTest, onlyTheExactNoHidesAndEmptyLeaves)
{
    if (!GetParam().lines.isEmpty()) {
        writeLines(QStringLiteral("Halven.ini"), GetParam().lines);
    }
    EXPECT_EQ(readLabelSetting(), GetParam().expected);
}

// Only "No" in exactly these letters hides; "no", "NO" and "0" are texts like any other and show.
// The section is read as [Parametrs], so a key under [Parameters] counts as absent.
const LabelCase kLabelCases[] = {
    {"No", {"[Parametrs]", "Label=No"}, LabelSetting::Hide},
    {"noInLowerCase", {"[Parametrs]", "Label=no"}, LabelSetting::Show},
    {"NOInUpperCase", {"[Parametrs]", "Label=NO"}, LabelSetting::Show},
    {"Yes", {"[Parametrs]", "Label=Yes"}, LabelSetting::Show},
    {"yesInLowerCase", {"[Parametrs]", "Label=yes"}, LabelSetting::Show},
    {"otherText", {"[Parametrs]", "Label=0"}, LabelSetting::Show},
    {"greekNo", {"[Parametrs]", "Label=Όχι"}, LabelSetting::Show},
    {"empty", {"[Parametrs]", "Label="}, LabelSetting::Leave},
    {"absent", {"[Parametrs]", "Other=No"}, LabelSetting::Leave},
    {"wrongSection", {"[Parameters]", "Label=No"}, LabelSetting::Leave},
    {"noOwnSettingsFile", {}, LabelSetting::Leave},
};

INSTANTIATE_TEST_SUITE_P(Settings, LabelRuleTest, ::testing::ValuesIn(kLabelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Calls the rule directly, without a file between, so that spaces reach it unchanged: "No " with a
// trailing space is not "No", and a single space is not empty.
TEST(LabelSetting, comparesTheTextExactly)
{
    EXPECT_EQ(labelSettingFor(QStringLiteral("No")), LabelSetting::Hide);
    EXPECT_EQ(labelSettingFor(QStringLiteral("No ")), LabelSetting::Show);
    EXPECT_EQ(labelSettingFor(QStringLiteral("Yes")), LabelSetting::Show);
    EXPECT_EQ(labelSettingFor(QStringLiteral(" ")), LabelSetting::Show);
    EXPECT_EQ(labelSettingFor(QString()), LabelSetting::Leave);
}

// --- EnsureOwnSettingsFile ---------------------------------------------------------------------

TEST_F(SettingsTest, ensureCreatesAnEmptyOwnSettingsFile)
{
    EXPECT_TRUE(EnsureOwnSettingsFile());
    EXPECT_TRUE(fileExists(QStringLiteral("Halven.ini")));
    EXPECT_EQ(readFile(QStringLiteral("Halven.ini")), QByteArray());
    EXPECT_FALSE(fileExists(QStringLiteral("Settings.ini"))) << "the host's file is never made";
}

TEST_F(SettingsTest, ensureLeavesAnExistingFileByteForByte)
{
    // Mixed line endings, bytes outside ASCII and a last line without an end: reading this as text
    // and writing it back would be likely to change at least one of them.
    const QByteArray content = "[Config]\r\nActiveForm=DialogVerA\r\n; \xE3\xE5\xE9\xDC\nno end";
    writeFile(QStringLiteral("Halven.ini"), content);
    // The bytes alone would not reveal a rewrite with equal content, so the modification time is
    // compared too.
    const QDateTime modified = QFileInfo(nativeFile(QStringLiteral("Halven.ini"))).lastModified();

    EXPECT_TRUE(EnsureOwnSettingsFile());

    EXPECT_EQ(readFile(QStringLiteral("Halven.ini")), content);
    EXPECT_EQ(QFileInfo(nativeFile(QStringLiteral("Halven.ini"))).lastModified(), modified);
}

TEST_F(SettingsTest, ensureTakesTheFileInAnyCaseOfLetters)
{
    writeFile(QStringLiteral("halven.INI"), "[Config]\r\n");

    EXPECT_TRUE(EnsureOwnSettingsFile());

    // The list must hold this one name. On a file system that distinguishes case, a second
    // Halven.ini could otherwise appear beside it.
    EXPECT_EQ(QDir(base()).entryList(QDir::Files), QStringList{"halven.INI"});
    EXPECT_EQ(readFile(QStringLiteral("halven.INI")), QByteArray("[Config]\r\n"));
}

// A file-system service that fails the way a broken disk does.
class FailingFileSystem : public FileSystemObject {
public:
    // Everything and NotAnError already throw when asked whether a file exists, the first an Error
    // and the second a standard exception. Creation and Silently get past that question; then
    // Creation throws, while Silently hands out a writer that makes no file.
    enum class Failure { Everything, NotAnError, Creation, Silently };
    explicit FailingFileSystem(Failure failure)
        : m_failure(failure)
    {
    }

    bool FileExists(const QString& /*path*/) override
    {
        if (m_failure == Failure::Everything) {
            throw Error(QStringLiteral("The device is not ready."));
        }
        if (m_failure == Failure::NotAnError) {
            throw std::runtime_error("bad descriptor");
        }
        // Reporting the file as missing leads the caller on to CreateTextFile(), where the
        // remaining two kinds of failure take effect.
        return false;
    }
    std::unique_ptr<TextWriter> CreateTextFile(const QString& /*path*/, bool /*overwrite*/) override
    {
        if (m_failure == Failure::Silently) {
            return std::make_unique<IgnoredWriter>();
        }
        throw Error(QStringLiteral("Permission denied."));
    }
    QStringList GetFolderFileNames(const QString& /*path*/) override { return {}; }
    std::unique_ptr<TextReader> OpenTextFileForReading(const QString& /*path*/) override
    {
        throw Error(QStringLiteral("The device is not ready."));
    }

private:
    // Accepts everything and writes nothing.
    class IgnoredWriter : public TextWriter {
    public:
        void WriteLine(const QString& /*text*/) override {}
        void Close() override {}
    };

    Failure m_failure;
};

// What a failure case changes before the call: the base directory, the module state or the
// host components.
struct EnsureFailure {
    const char* name;
    // Runs inside the test after the fixture is set up. It is a function because each case alters
    // something different, and a case ignores the arguments it has no use for.
    std::function<void(const QString& base, ModuleState& state, HostComponents& components)>
        arrange;
};

void PrintTo(const EnsureFailure& failure, std::ostream* out)
{
    *out << failure.name;
}

class EnsureFailureTest : public SettingsTest,
                          public ::testing::WithParamInterface<EnsureFailure> {};

TEST_P(EnsureFailureTest, reportsFailureByItsResult)
{
    GetParam().arrange(base(), state(), module().hostComponents());
    // Starts as true so that a call that throws, and so never assigns it, cannot pass the check
    // below by accident.
    bool result = true;
    EXPECT_NO_THROW(result = EnsureOwnSettingsFile());
    EXPECT_FALSE(result);
}

void useFailingFileSystem(HostComponents& components, FailingFileSystem::Failure failure)
{
    // The failure kind is captured by value, since the factory is called later, when this function
    // has returned.
    components.registerFactory(kFileSystemComponent,
                               [failure] { return std::make_unique<FailingFileSystem>(failure); });
}

// Each row breaks one condition and leaves the others as the fixture made them. Whatever goes
// wrong, the caller must get false and no exception.
const EnsureFailure kEnsureFailures[] = {
    {"folderNamedLikeTheFile",
     [](const QString& base, ModuleState&, HostComponents&) {
         // A folder now holds the name, so no file can be created there, and finding that
         // something of that name exists is not enough for success. A failed assertion here leaves
         // only the lambda, not the test.
         ASSERT_TRUE(QDir(base).mkdir(QStringLiteral("Halven.ini")));
     }},
    {"missingBaseDirectory",
     [](const QString& base, ModuleState& state, HostComponents&) {
         // The fixture's directory exists but its subfolder "gone" does not, so a file cannot be
         // created in it.
         state.BaseDirectory = base + QStringLiteral("/gone");
     }},
    {"fileSystemFailsAtOnce",
     [](const QString&, ModuleState&, HostComponents& components) {
         useFailingFileSystem(components, FailingFileSystem::Failure::Everything);
     }},
    {"fileSystemFailsWithAStandardException",
     [](const QString&, ModuleState&, HostComponents& components) {
         useFailingFileSystem(components, FailingFileSystem::Failure::NotAnError);
     }},
    {"fileSystemCannotCreate",
     [](const QString&, ModuleState&, HostComponents& components) {
         useFailingFileSystem(components, FailingFileSystem::Failure::Creation);
     }},
    {"fileSystemCreatesNothing",
     [](const QString&, ModuleState&, HostComponents& components) {
         // Nothing throws in this case, so the absence of an exception cannot be taken as proof
         // that the file was made.
         useFailingFileSystem(components, FailingFileSystem::Failure::Silently);
     }},
    {"noFileSystem",
     [](const QString&, ModuleState&, HostComponents& components) {
         // The component itself can no longer be obtained, so the failure comes before any file
         // operation.
         components.unregisterFactory(kFileSystemComponent);
     }},
};

INSTANTIATE_TEST_SUITE_P(Failures, EnsureFailureTest, ::testing::ValuesIn(kEnsureFailures),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halvenrow
