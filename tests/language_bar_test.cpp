#include "language/language_bar.h"

#include "lexicon/language_offer.h"
#include "support/construction_fixture.h"
#include "support/damaged_lexicon.h"
#include "support/fake_lexicon_reader.h"
#include "units/twip_rect.h"
#include "window/failure_notices.h"
#include "window/units.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <optional>
#include <tuple>

namespace halvenrow {

// GoogleTest finds this printer by argument-dependent lookup, so it stands in the namespace of
// OfferedLanguage and not in the unnamed one below. A failed comparison then shows caption, id and
// number, such as {"Α", "1", 1}, instead of raw bytes.
void PrintTo(const OfferedLanguage& language, std::ostream* out)
{
    *out << "{\"" << language.caption.toStdString() << "\", \"" << language.id.toStdString()
         << "\", " << language.visLangId << "}";
}

namespace {

using namespace halvenrow::testing;

const QString kCaption = QStringLiteral("Korvane: Πίνακας Επιλογής Γλώσσας");
const QString kEmpty = QStringLiteral("DataBase is Empty");
// Relative to the base directory. The mixed letter case matters: one test stores the file under an
// all lower-case path instead.
const QString kLexicon = QStringLiteral("Glossaria/DBUL.MDB");

// What the "sample" lexicon offers, in option order. Tests compare the whole list, so a changed
// order or an extra language fails as well as a missing one.
const QStringList kSampleLanguages{QStringLiteral("Σύμβολα Α"), QStringLiteral("Σύμβολα Β"),
                                   QStringLiteral("Φωτογραφίες")};

// Object names count from 1 and carry no padding: 9 gives "Opt9", not "Opt09".
QString optionName(int k)
{
    return QStringLiteral("Opt%1").arg(k);
}

// The languages "Σύμβολα 01" … of the many-languages lexicon, first to last.
QStringList numberedLanguages(int count)
{
    QStringList names;
    for (int k = 1; k <= count; ++k) {
        // Width 2 with a zero as fill gives "Σύμβολα 03" for 3 and "Σύμβολα 14" for 14. The
        // captions are compared exactly, so the padding has to match the lexicon's names.
        names << QStringLiteral("Σύμβολα %1").arg(k, 2, 10, QLatin1Char('0'));
    }
    return names;
}

// --- Which languages the options offer, from the rows alone -------------------------------

LanguageRow vis(const char* id, const char* name)
{
    // The type is exactly "VIS", the one spelling that counts as a symbol language. The texts are
    // read as UTF-8 because the cases pass Greek literals.
    return {QString::fromUtf8(id), QString::fromUtf8(name), QStringLiteral("VIS")};
}

// A row that must not be offered. Its name is fixed, so it stands out in the printed result if it
// slips into an offer.
LanguageRow other(const char* id, const char* type)
{
    return {QString::fromUtf8(id), QStringLiteral("Άλλη"), QString::fromUtf8(type)};
}

// The name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits and underscores.
struct OfferCase {
    const char* name;
    QList<LanguageRow> rows;
    // Position k - 1 holds what option k stands for; the comparison covers order and length too.
    QList<OfferedLanguage> offered;
};

void PrintTo(const OfferCase& c, std::ostream* out)
{
    *out << c.name;
}

// The ids start at 101, so an id cannot pass for an option number: row 1 has id "101", row 14 has
// "114".
QList<LanguageRow> manyVisRows(int count)
{
    QList<LanguageRow> rows;
    for (int k = 1; k <= count; ++k) {
        rows << LanguageRow{QString::number(100 + k), QStringLiteral("Σύμβολα %1").arg(k),
                            QStringLiteral("VIS")};
    }
    return rows;
}

// The offer for the first rows of manyVisRows, built by the same formulas, which have to change
// together. For 20 rows the expected offer is manyOffered(14), ending with id 114; the rows 115 to
// 120 are left out.
QList<OfferedLanguage> manyOffered(int count)
{
    QList<OfferedLanguage> offered;
    for (int k = 1; k <= count; ++k) {
        offered << OfferedLanguage{QStringLiteral("Σύμβολα %1").arg(k), QString::number(100 + k),
                                   static_cast<int16_t>(100 + k)};
    }
    return offered;
}

// clang-format off
const OfferCase kOffers[] = {
    {"SymbolLanguagesFirst",
     {vis("1", "Α"), vis("2", "Β"), other("4", "NAT")},
     {{"Α", "1", 1}, {"Β", "2", 2}}},
    {"NoRows", {}, {}},
    {"AnotherKindFirstOffersNothing", {other("4", "NAT"), vis("1", "Α")}, {}},
    {"LowerCaseVisIsNoSymbolLanguage", {vis("1", "Α"), other("2", "vis"), vis("3", "Γ")},
     {{"Α", "1", 1}}},
    {"VisWithABlankIsNoSymbolLanguage", {other("2", "VIS "), vis("1", "Α")}, {}},
    {"ARowWithoutANameIsOfferedUnderAPlaceholder", {vis("1", ""), vis("2", "Β")},
     {{QStringLiteral("(χωρίς όνομα)"), "1", 1}, {"Β", "2", 2}}},
    {"AMissingIdEndsTheOffer", {vis("1", "Α"), vis("", "Β"), vis("3", "Γ")}, {{"Α", "1", 1}}},
    {"AnIdBeyondSixteenBitsEndsTheOffer", {vis("1", "Α"), vis("32768", "Β")}, {{"Α", "1", 1}}},
    {"TheSixteenBitLimitsAreIds", {vis("32767", "Α"), vis("-32768", "Β")},
     {{"Α", "32767", 32767}, {"Β", "-32768", -32768}}},
    {"FourteenAtMost", manyVisRows(20), manyOffered(14)},
    {"ExactlyFourteen", manyVisRows(14), manyOffered(14)},
};
// clang-format on

class LanguageOffer : public ::testing::TestWithParam<OfferCase> {};

INSTANTIATE_TEST_SUITE_P(LanguageOffer, LanguageOffer, ::testing::ValuesIn(kOffers),
                         [](const auto& info) { return std::string(info.param.name); });

// The offer is the unbroken run of usable rows at the start, not a filter over all of them. With
// the types VIS, vis, VIS only the first row is offered, although the third is a symbol language
// again. An empty name does not end the run and gets a placeholder caption, while a missing id or
// one outside -32768 to 32767 does end it.
TEST_P(LanguageOffer, optionKStandsForRowKUpToTheFirstRowWithoutALanguage)
{
    EXPECT_EQ(offeredLanguages(GetParam().rows), GetParam().offered);
}

// --- The window -----------------------------------------------------------------------------

// What the two language-selection windows differ in, with the windows around them.
struct BarCase {
    // The window under test. Its name also starts the test names.
    QString window;
    // Where Ctrl+C starts the construction, and where Cancel returns to with SupportsScanning=0.
    QString useModeBar;
    // Where Cancel returns to with SupportsScanning=1.
    QString scanningBar;
    // Opened by Ctrl+C together with the window under test, and visible behind it.
    QString construction;
    // Opened by OK for the language then stored in the state.
    QString pictures;
};

void PrintTo(const BarCase& c, std::ostream* out)
{
    *out << c.window.toStdString();
}

const BarCase kHorizontal{QStringLiteral("SelectBarHor"), QStringLiteral("DialogHorA"),
                          QStringLiteral("DialogHorS"), QStringLiteral("DialogHorC"),
                          QStringLiteral("SelectPicHor")};
const BarCase kVertical{QStringLiteral("SelectBarVer"), QStringLiteral("DialogVerA"),
                        QStringLiteral("DialogVerS"), QStringLiteral("DialogVerC"),
                        QStringLiteral("SelectPicVer")};

// Every case of a table on both windows, and their test names "<window>_<case>".
template <class Cases> auto onBothBars(const Cases& cases)
{
    // Each parameter is a tuple of window and case, which the tests take apart by structured
    // binding. A table of three rows gives six tests.
    return ::testing::Combine(::testing::Values(kHorizontal, kVertical),
                              ::testing::ValuesIn(cases));
}

// Works for any case type with a member called name that can be appended to a std::string. The
// window comes first, as in "SelectBarHor_Sample", which keeps the names unique when the same
// table runs on both windows.
const auto kBarAndCaseName = [](const auto& info) {
    return std::get<0>(info.param).window.toStdString() + "_" + std::get<1>(info.param).name;
};

class LanguageBarTest : public ConstructionTest {
protected:
    LanguageBarTest()
    {
        // Written in the constructor, so the settings exist before a test body opens its first
        // window. A test then only adds its lexicon and, where it matters, the host's mode.
        writeSettings({QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")});
        writeStandardSet();
    }

    // The lexicon fixture of that name as the base directory's lexicon.
    void useLexicon(const char* name, const QString& relative = kLexicon)
    {
        const QString source =
            QStringLiteral(HALVENROW_TEST_DATA "/lexicon/%1/DBUL.MDB").arg(QLatin1String(name));
        const QString target = nativeFile(relative);
        // QFile::copy does not create directories, so the target's directory has to exist first.
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy refuses to overwrite. Removing the old file lets a test change the lexicon
        // between two loads.
        QFile::remove(target);
        // A failing ASSERT returns from this helper only, and the calling test goes on. It also
        // requires the helper to return void.
        ASSERT_TRUE(QFile::copy(source, target)) << source.toStdString();
    }

    // The way a carer gets here: Ctrl+C on the use-mode bar, which opens the construction
    // window with this window in front of it.
    void openFromTheBar(const BarCase& c)
    {
        context().windows.get(c.useModeBar).show();
        // The key goes to the use-mode bar, so that bar has to be shown first.
        pressKey(c.useModeBar, Qt::Key_C, Qt::ControlModifier);
        settle();
        ASSERT_TRUE(isLoaded(c.window));
    }

    // The window alone, loaded and shown.
    void open(const BarCase& c)
    {
        context().windows.get(c.window).show();
        // Checked without settle(), so the load has to be finished when show() returns. No
        // construction window exists after this way of opening.
        ASSERT_TRUE(isLoaded(c.window));
    }

    // Throws instead of returning null, so callers can chain on the result without a check. An
    // ASSERT is not possible in a function that returns a value; GoogleTest reports the exception
    // as a failure of the running test.
    QRadioButton* option(const BarCase& c, int k) const
    {
        auto* found = loaded(c.window).widget()->findChild<QRadioButton*>(optionName(k));
        if (found == nullptr) {
            throw std::runtime_error(c.window.toStdString() + " has no " +
                                     optionName(k).toStdString());
        }
        return found;
    }

    // The captions of the options the carer sees, in the order Opt1 … Opt14; every option
    // after the first hidden one must be hidden too.
    QStringList shownLanguages(const BarCase& c) const
    {
        QStringList captions;
        bool hiddenBefore = false;
        for (int k = 1; k <= kLanguageOptions; ++k) {
            QRadioButton* each = option(c, k);
            // isVisibleTo asks whether the option would show if its window did, so the result
            // depends on the option's own hiding and not on whether the window is on screen.
            if (each->isVisibleTo(each->window())) {
                // With Opt1 and Opt2 shown, Opt3 hidden and Opt4 shown, the failure reads "Opt4
                // shown after a gap". The walk goes on and still returns all shown captions.
                EXPECT_FALSE(hiddenBefore) << optionName(k).toStdString() << " shown after a gap";
                captions << each->text();
            } else {
                hiddenBefore = true;
            }
        }
        return captions;
    }

    // A lexicon that cannot be read: the window opens over the construction offering nothing,
    // the stored language stays, and Cancel leads back to the use-mode bar.
    void expectNothingOfferedAndCancelLeadsBack(const BarCase& c, int storedLanguage)
    {
        // Needs a window opened by openFromTheBar, because the construction window is expected
        // behind it, and host mode "0", because Cancel is expected to lead to the use-mode bar.
        EXPECT_TRUE(shownLanguages(c).isEmpty());
        EXPECT_EQ(state().VisLangID, storedLanguage);
        QStringList expected{c.construction, c.window};
        // visibleWindows() is compared as a sorted list, so the expected names are sorted as well.
        expected.sort();
        EXPECT_EQ(visibleWindows(), expected) << "the window opens without options";

        clickControl(c.window, QStringLiteral("Cancel"));
        settle();
        EXPECT_EQ(visibleWindows(), QStringList{c.useModeBar});
    }

    // Gives a list and not a single number, so two options marked at once would show up. Hidden
    // options are looked at too.
    QStringList markedOptions(const BarCase& c) const
    {
        QStringList marked;
        for (int k = 1; k <= kLanguageOptions; ++k) {
            if (option(c, k)->isChecked()) {
                marked << optionName(k);
            }
        }
        return marked;
    }

    // A picture-selection window that records the language it was opened for.
    void recordPictureWindow(const BarCase& c)
    {
        standInFor({c.pictures});
        // The language is read at the moment of loading. A recorded new id therefore proves that
        // OK stored the choice before it opened the picture window, not after.
        QObject::connect(&context().windows.get(c.pictures), &Window::loaded,
                         [this] { languageAtPictureLoad << state().VisLangID; });
    }

    // Takes text because the value goes into the file as it stands. The table kReturns shows which
    // bar "0", "1" and "2" lead to.
    void useHostMode(const char* supportsScanning) const
    {
        writeLines(QStringLiteral("Settings.ini"),
                   {QStringLiteral("[General]"),
                    QStringLiteral("SupportsScanning=") + QLatin1String(supportsScanning)});
    }

    // One entry for each load of the picture window, in order. An empty list means that it never
    // opened.
    QList<int16_t> languageAtPictureLoad;
};

// For tests that need no table of their own and run once on each window.
class EachLanguageBar : public LanguageBarTest, public ::testing::WithParamInterface<BarCase> {};

INSTANTIATE_TEST_SUITE_P(LanguageBar, EachLanguageBar, ::testing::Values(kHorizontal, kVertical),
                         [](const auto& info) { return info.param.window.toStdString(); });

struct ControlCase {
    QString name;
    QString caption;
    // In twips, relative to the window's inner area.
    TwipRect rect;
};

// Positions and sizes have separate conversions, so left and top must not go through the size
// functions, nor width and height through the others.
QRect pixels(const TwipRect& rect)
{
    return {twipsToPixelsX(rect.left), twipsToPixelsY(rect.top), twipSizeToPixelsX(rect.width),
            twipSizeToPixelsY(rect.height)};
}

TEST_P(EachLanguageBar, isASmallToolWindowWithItsControlsAtTheirDesignPlaces)
{
    const BarCase& c = GetParam();
    // This lexicon fills all fourteen options, so every caption can be checked along with its
    // place.
    useLexicon("many-languages");
    open(c);
    QWidget* window = loaded(c.window).widget();
    EXPECT_EQ(window->windowTitle(), kCaption);
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // geometry() leaves out the window frame, so title bar and borders do not disturb the
    // comparison.
    EXPECT_EQ(window->geometry(), pixels({4560, 2415, 4335, 5280}))
        << "the inner area, at its designed place and size";

    QList<ControlCase> controls{
        {QStringLiteral("OK"), QStringLiteral("&OK"), {3000, 120, 1215, 495}},
        {QStringLiteral("Cancel"), QStringLiteral("&Cancel"), {3000, 720, 1215, 495}},
    };
    const QStringList names = numberedLanguages(14);
    // Two columns of six: the left one holds Opt1 to Opt6, the right one Opt7 to Opt12. For k = 3
    // the top is 1560 + 600 * 2 = 2760, shared by Opt3 and Opt9.
    for (int k = 1; k <= 6; ++k) {
        const float top = 1560 + 600 * (k - 1);
        controls << ControlCase{optionName(k), names.at(k - 1), {240, top, 1695, 495}};
        // Option k + 6 shows the name at index k + 5, since the options count from 1 and the list
        // from 0.
        controls << ControlCase{optionName(k + 6), names.at(k + 5), {2520, top, 1575, 495}};
    }
    // The last two options have left edges and a width of their own, so they stand outside the
    // loop.
    controls << ControlCase{optionName(13), names.at(12), {360, 5160, 1215, 495}};
    controls << ControlCase{optionName(14), names.at(13), {2760, 5160, 1215, 495}};
    for (const ControlCase& control : controls) {
        auto* found = window->findChild<QAbstractButton*>(control.name);
        ASSERT_NE(found, nullptr) << control.name.toStdString();
        // A child's geometry is relative to its parent, so the rectangles only compare correctly
        // for direct children of the window.
        EXPECT_EQ(found->parentWidget(), window) << control.name.toStdString();
        EXPECT_EQ(found->text(), control.caption) << control.name.toStdString();
        EXPECT_EQ(found->geometry(), pixels(control.rect)) << control.name.toStdString();
    }
}

TEST_P(EachLanguageBar, ctrlCOnTheBarOffersTheSymbolLanguagesInFrontOfTheConstruction)
{
    const BarCase& c = GetParam();
    useLexicon("sample");
    openFromTheBar(c);
    QStringList expected{c.construction, c.window};
    expected.sort();
    EXPECT_EQ(visibleWindows(), expected);
    EXPECT_EQ(shownLanguages(c), kSampleLanguages);
    // isHidden() is true only for a widget hidden itself, so this checks that each option beyond
    // the three languages was hidden on its own.
    for (int k = 4; k <= kLanguageOptions; ++k) {
        EXPECT_TRUE(option(c, k)->isHidden()) << optionName(k).toStdString();
    }
    // Choosing and marking are separate: the first language is stored at load, yet no option
    // appears marked.
    EXPECT_TRUE(markedOptions(c).isEmpty());
    EXPECT_EQ(state().VisLangID, 1) << "the first language is chosen at load";
    EXPECT_TRUE(prompts.asked().isEmpty());
    EXPECT_TRUE(context().notices().openKinds().isEmpty());
}

struct LexiconCase {
    const char* name;
    const char* lexicon;
    QStringList languages;
    // The id expected in the state after the load, not an option number.
    int16_t visLangId;
};

void PrintTo(const LexiconCase& c, std::ostream* out)
{
    *out << c.name;
}

// clang-format off
const LexiconCase kLexicons[] = {
    {"Sample", "sample", kSampleLanguages, 1},
    // Sorted, a lower-case "vis" row stands second: the second symbol language is not offered.
    {"EdgeOrder", "edge-order", {QStringLiteral("Σύμβολα Α")}, 1},
    {"ManyLanguages", "many-languages", numberedLanguages(14), 1},
};
// clang-format on

class LanguageBarWithLexicon
    : public LanguageBarTest,
      public ::testing::WithParamInterface<std::tuple<BarCase, LexiconCase>> {};

INSTANTIATE_TEST_SUITE_P(LanguageBar, LanguageBarWithLexicon, onBothBars(kLexicons),
                         kBarAndCaseName);

TEST_P(LanguageBarWithLexicon, offersTheLanguagesOfTheLeadingSymbolRowsAndChoosesTheFirst)
{
    const auto& [c, l] = GetParam();
    // No lexicon of the table has 99 as its first language, so finding 1 afterwards shows that the
    // load stored it.
    state().VisLangID = 99;
    useLexicon(l.lexicon);
    open(c);
    EXPECT_EQ(shownLanguages(c), l.languages);
    EXPECT_EQ(state().VisLangID, l.visLangId);
    EXPECT_TRUE(markedOptions(c).isEmpty());
    EXPECT_TRUE(prompts.asked().isEmpty());
}

TEST_F(LanguageBarTest, findsTheLexiconWhateverTheLetterCaseOfItsPath)
{
    // Directory and file are both in lower case. On a file system that tells letter case apart,
    // opening the path exactly as spelled in kLexicon would not find them.
    useLexicon("sample", QStringLiteral("glossaria/dbul.mdb"));
    open(kHorizontal);
    EXPECT_EQ(shownLanguages(kHorizontal), kSampleLanguages);
    EXPECT_TRUE(prompts.asked().isEmpty());
}

// marked is an option number and chosen a language id. They agree in the sample but part in the
// many-languages lexicon, which catches code that stores the option's number.
struct OkCase {
    const char* name;
    const char* lexicon;
    int marked; // 0: none
    int16_t chosen;
};

void PrintTo(const OkCase& c, std::ostream* out)
{
    *out << c.name;
}

const OkCase kOks[] = {
    {"SecondOption", "sample", 2, 2},
    {"ThirdOption", "sample", 3, 3},
    {"NoOptionKeepsTheFirst", "sample", 0, 1},
    // IDs 1, 2, 3, 6, 7, …: the eighth language is ID 10, the fourteenth ID 16.
    {"EighthOption", "many-languages", 8, 10},
    {"FourteenthOption", "many-languages", 14, 16},
};

class LanguageBarOk : public LanguageBarTest,
                      public ::testing::WithParamInterface<std::tuple<BarCase, OkCase>> {};

INSTANTIATE_TEST_SUITE_P(LanguageBar, LanguageBarOk, onBothBars(kOks), kBarAndCaseName);

TEST_P(LanguageBarOk, storesTheLanguageAndOpensPictureSelectionForIt)
{
    const auto& [c, ok] = GetParam();
    recordPictureWindow(c);
    useLexicon(ok.lexicon);
    openFromTheBar(c);
    if (ok.marked != 0) {
        clickControl(c.window, optionName(ok.marked));
    }
    clickControl(c.window, QStringLiteral("OK"));
    settle();
    EXPECT_EQ(state().VisLangID, ok.chosen);
    // A list of exactly one entry checks two things at once: the picture window loaded a single
    // time, and the chosen id was already stored then.
    EXPECT_EQ(languageAtPictureLoad, QList<int16_t>{ok.chosen})
        << "picture selection opens once, for the language chosen";
    EXPECT_FALSE(isLoaded(c.window));
    QStringList expected{c.construction, c.pictures};
    expected.sort();
    EXPECT_EQ(visibleWindows(), expected) << "the construction window stays behind";
    EXPECT_TRUE(context().notices().openKinds().isEmpty());
}

struct ConceptCase {
    const char* name;
    int marked; // 0: none
    // The number of rows expected in the picture window's list.
    int concepts;
};

void PrintTo(const ConceptCase& c, std::ostream* out)
{
    *out << c.name;
}

// The sample's symbol languages 1, 2 and 3 have 58, 57 and 52 distinct Greek words.
const ConceptCase kConcepts[] = {
    {"FirstLanguageUnmarked", 0, 58},
    {"SecondLanguage", 2, 57},
    {"ThirdLanguage", 3, 52},
};

class LanguageBarConcepts : public LanguageBarTest,
                            public ::testing::WithParamInterface<std::tuple<BarCase, ConceptCase>> {
};

INSTANTIATE_TEST_SUITE_P(LanguageBar, LanguageBarConcepts, onBothBars(kConcepts), kBarAndCaseName);

TEST_P(LanguageBarConcepts, pictureSelectionListsTheConceptsOfTheChosenLanguage)
{
    const auto& [c, concepts] = GetParam();
    useLexicon("sample");
    openFromTheBar(c);
    if (concepts.marked != 0) {
        clickControl(c.window, optionName(concepts.marked));
    }
    clickControl(c.window, QStringLiteral("OK"));
    settle();
    // These two checks end the test early, because the lines after them would use a window or a
    // list that is not there.
    ASSERT_TRUE(isLoaded(c.pictures));
    auto* list =
        loaded(c.pictures).widget()->findChild<QAbstractItemView*>(QStringLiteral("List1"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), concepts.concepts);
    EXPECT_TRUE(prompts.asked().isEmpty());
}

TEST_P(EachLanguageBar, okWithoutAPictureWindowKeepsTheLanguageAndStaysNamingTheWindow)
{
    const BarCase& c = GetParam();
    // A factory that returns null makes the picture window impossible to create, which is the
    // failure this test is about.
    context().windows.registerFactory(c.pictures, [] { return std::unique_ptr<Window>(); });
    useLexicon("sample");
    openFromTheBar(c);
    clickControl(c.window, optionName(3));
    clickControl(c.window, QStringLiteral("OK"));
    settle();
    // The choice is kept although the window that should follow could not open.
    EXPECT_EQ(state().VisLangID, 3);
    EXPECT_TRUE(isLoaded(c.window)) << "the carer can still cancel";
    EXPECT_EQ(visibleWindows(), (QStringList{c.construction, c.window}));
    EXPECT_EQ(context().notices().openKinds(), QStringList{QStringLiteral("language")});
    // The name is looked for with its quotation marks, as in "SelectPicHor", so the message has to
    // name the window itself.
    EXPECT_TRUE(
        context().notices().messageOf(QStringLiteral("language")).contains('"' + c.pictures + '"'))
        << context().notices().messageOf(QStringLiteral("language")).toStdString();
}

TEST_P(EachLanguageBar, theOptionsFormOneGroupOfWhichAtMostOneIsMarked)
{
    const BarCase& c = GetParam();
    useLexicon("many-languages");
    open(c);
    // The clicks cross from the left column to the right one, to the bottom row and back. The
    // second 8 shows that clicking a marked option again does not clear it.
    for (const int k : {1, 9, 14, 8, 8}) {
        clickControl(c.window, optionName(k));
        EXPECT_EQ(markedOptions(c), QStringList{optionName(k)}) << "after " << k;
    }
}

// opens holds a keyword and not a window name, because the bar's name depends on the window under
// test; the test looks it up in its BarCase.
struct ReturnCase {
    const char* name;
    const char* supportsScanning;
    const char* opens; // "use", "scanning" or nothing
};

void PrintTo(const ReturnCase& c, std::ostream* out)
{
    *out << c.name;
}

const ReturnCase kReturns[] = {
    {"ToTheUseModeBar", "0", "use"},
    {"ToTheScanningBar", "1", "scanning"},
    {"ToNoBar", "2", ""},
};

class LanguageBarCancel : public LanguageBarTest,
                          public ::testing::WithParamInterface<std::tuple<BarCase, ReturnCase>> {};

INSTANTIATE_TEST_SUITE_P(LanguageBar, LanguageBarCancel, onBothBars(kReturns), kBarAndCaseName);

TEST_P(LanguageBarCancel, endsTheConstructionWithoutSavingAndReturnsToTheBarOfTheHostsMode)
{
    const auto& [c, r] = GetParam();
    useHostMode(r.supportsScanning);
    recordPictureWindow(c);
    useLexicon("sample");
    // Read before the construction starts, to be compared byte for byte after Cancel.
    const QByteArray labels = readFile(kLabelFile);
    const QByteArray colours = readFile(kColourFile);
    openFromTheBar(c);
    // Option 2 is marked but never confirmed, so the state has to keep language 1 from the load.
    clickControl(c.window, optionName(2));
    clickControl(c.window, QStringLiteral("Cancel"));
    settle();

    EXPECT_FALSE(isLoaded(c.window));
    EXPECT_FALSE(isLoaded(c.construction));
    // Stays empty for SupportsScanning=2: then no window at all may be visible after Cancel.
    QStringList expected;
    if (QLatin1String(r.opens) == QLatin1String("use")) {
        expected << c.useModeBar;
    } else if (QLatin1String(r.opens) == QLatin1String("scanning")) {
        expected << c.scanningBar;
    }
    EXPECT_EQ(visibleWindows(), expected);
    EXPECT_TRUE(languageAtPictureLoad.isEmpty());
    EXPECT_EQ(state().VisLangID, 1) << "Cancel chooses nothing";
    EXPECT_EQ(readFile(kLabelFile), labels);
    EXPECT_EQ(readFile(kColourFile), colours);
}

TEST_P(EachLanguageBar, cancelWithoutAConstructionWindowStillReturnsToTheBar)
{
    const BarCase& c = GetParam();
    useHostMode("0");
    useLexicon("sample");
    // Opened alone and not from the bar, so there is no construction window for Cancel to end.
    open(c);
    clickControl(c.window, QStringLiteral("Cancel"));
    settle();
    // Asks with existing() and not get(), because the question is whether the window was ever
    // created.
    EXPECT_EQ(context().windows.existing(c.construction), nullptr)
        << "Cancel created a construction window only to close it";
    EXPECT_EQ(visibleWindows(), QStringList{c.useModeBar});
}

TEST_P(EachLanguageBar, theCloseBoxLeavesTheConstructionOpenAndTheLanguageOfTheLoad)
{
    const BarCase& c = GetParam();
    useHostMode("0");
    recordPictureWindow(c);
    useLexicon("sample");
    openFromTheBar(c);
    clickControl(c.window, optionName(3));
    // Closing the widget stands for the close box of the title bar.
    loaded(c.window).widget()->close();
    settle();
    EXPECT_FALSE(isLoaded(c.window));
    // Unlike Cancel, the close box opens no bar, even with a host mode that has one, and leaves
    // the construction window alone.
    EXPECT_EQ(visibleWindows(), QStringList{c.construction});
    EXPECT_EQ(state().VisLangID, 1);
    EXPECT_TRUE(languageAtPictureLoad.isEmpty());
}

TEST_P(EachLanguageBar, reopeningMarksNothingAndReadsTheLexiconAgain)
{
    const BarCase& c = GetParam();
    recordPictureWindow(c);
    useLexicon("sample");
    open(c);
    clickControl(c.window, optionName(2));
    clickControl(c.window, QStringLiteral("OK"));
    settle();
    // Makes sure the first round really stored 2; otherwise finding 1 after the next load would
    // prove nothing.
    ASSERT_EQ(state().VisLangID, 2);

    open(c);
    EXPECT_TRUE(markedOptions(c).isEmpty());
    EXPECT_EQ(state().VisLangID, 1) << "each load chooses the first language again";
    // Marks an option again, so that the third load has a mark to forget, this time after closing
    // and not after OK.
    clickControl(c.window, optionName(3));
    loaded(c.window).widget()->close();
    settle();

    // Exchanged between two loads. If the languages of the last load were kept, three would still
    // be shown instead of one.
    useLexicon("edge-order");
    open(c);
    EXPECT_TRUE(markedOptions(c).isEmpty());
    EXPECT_EQ(shownLanguages(c), QStringList{QStringLiteral("Σύμβολα Α")});
}

TEST_P(EachLanguageBar, anEmptyLanguageTableSaysSoAndOffersNothing)
{
    const BarCase& c = GetParam();
    useHostMode("0");
    recordPictureWindow(c);
    // Differs from 1, the language a load with rows chooses, so an unwanted store would be
    // noticed.
    state().VisLangID = 7;
    useLexicon("empty-language");
    openFromTheBar(c);
    EXPECT_EQ(prompts.asked(), PromptList{Prompt::message(kEmpty)});
    EXPECT_TRUE(shownLanguages(c).isEmpty());
    EXPECT_EQ(state().VisLangID, 7);

    // OK works without any option to mark. The picture window opens for the 7 stored before.
    clickControl(c.window, QStringLiteral("OK"));
    settle();
    EXPECT_EQ(languageAtPictureLoad, QList<int16_t>{7}) << "OK goes on with the language as it was";
    EXPECT_FALSE(isLoaded(c.window));
}

struct BrokenLexiconCase {
    const char* name;
    // What the lexicon file is: missing, or written with this content.
    std::optional<QByteArray> content;
    // A part of the message that tells this case from the others.
    const char* what;
};

void PrintTo(const BrokenLexiconCase& c, std::ostream* out)
{
    *out << c.name;
}

// Missing and Empty differ: std::nullopt writes no file, while an empty QByteArray writes one of
// zero bytes.
const BrokenLexiconCase kBrokenLexicons[] = {
    {"Missing", std::nullopt, "does not exist"},
    {"Empty", QByteArray(), "is empty"},
    {"NotADatabase", QByteArray("Language;ID;NameGR;Type\r\n1;Σύμβολα;VIS\r\n"),
     "is not an Access database"},
};

class LanguageBarBrokenLexicon
    : public LanguageBarTest,
      public ::testing::WithParamInterface<std::tuple<BarCase, BrokenLexiconCase>> {};

INSTANTIATE_TEST_SUITE_P(LanguageBar, LanguageBarBrokenLexicon, onBothBars(kBrokenLexicons),
                         kBarAndCaseName);

TEST_P(LanguageBarBrokenLexicon, saysOnceWhatIsWrongWithWhichFileAndOffersNothing)
{
    const auto& [c, l] = GetParam();
    useHostMode("0");
    state().VisLangID = 7;
    if (l.content) {
        writeFile(kLexicon, *l.content);
    }
    openFromTheBar(c);

    // Has to stop the test when it fails, because first() must not be called on an empty list.
    ASSERT_EQ(prompts.messages().size(), 1) << prompts.messages().join(" | ").toStdString();
    const QString message = prompts.messages().first();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(nativeFile(kLexicon))))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QLatin1String(l.what))) << message.toStdString();
    // The fault is told by a prompt and leaves no notice behind.
    EXPECT_TRUE(context().notices().openKinds().isEmpty());
    expectNothingOfferedAndCancelLeadsBack(c, 7);
}

TEST_P(LanguageBarBrokenLexicon, theCloseBoxStillCloses)
{
    const auto& [c, l] = GetParam();
    if (l.content) {
        writeFile(kLexicon, *l.content);
    }
    openFromTheBar(c);
    loaded(c.window).widget()->close();
    // No host mode is set here, since the close box is expected to return to no bar.
    settle();
    EXPECT_FALSE(isLoaded(c.window));
    EXPECT_EQ(visibleWindows(), QStringList{c.construction});
    // Closing adds no second message; the one from the load stays the only one.
    EXPECT_EQ(prompts.messages().size(), 1);
}

// A damaged copy of the sample, as a tester made it, is not an empty lexicon: the message names
// the file and the table, nothing is offered, and the picture window after OK shows nothing of
// the file either.
class LanguageBarSeenDamage
    : public LanguageBarTest,
      public ::testing::WithParamInterface<std::tuple<BarCase, SeenDamage>> {};

INSTANTIATE_TEST_SUITE_P(LanguageBar, LanguageBarSeenDamage, onBothBars(seenDamage()),
                         kBarAndCaseName);

TEST_P(LanguageBarSeenDamage, namesFileAndTableAndNeitherWindowShowsAnythingOfIt)
{
    const auto& [c, d] = GetParam();
    useHostMode("0");
    state().VisLangID = 7;
    writeFile(kLexicon, d.bytes());
    openFromTheBar(c);
    // Compared in full and not by parts: the path in native form followed by the complaint that
    // belongs to this damage.
    const QString message = QStringLiteral("The lexicon \"%1\" %2")
                                .arg(QDir::toNativeSeparators(nativeFile(kLexicon)), d.complaint);
    EXPECT_EQ(prompts.messages(), QStringList{message}) << "and no \"DataBase is Empty\"";
    EXPECT_TRUE(shownLanguages(c).isEmpty());
    EXPECT_EQ(state().VisLangID, 7);

    clickControl(c.window, QStringLiteral("OK"));
    settle();
    QStringList expected{c.construction, c.pictures};
    expected.sort();
    EXPECT_EQ(visibleWindows(), expected);
    // The second, equal message appears after OK, when the picture window meets the same damaged
    // file.
    EXPECT_EQ(prompts.messages(), (QStringList{message, message}));
    EXPECT_EQ(
        loaded(c.pictures).widget()->findChild<QListWidget*>(QStringLiteral("List1"))->count(), 0);
}

// A lexicon reader that crashes, hangs or answers wrongly is told like a lexicon that cannot be
// read.
class LanguageBarReaderFault
    : public LanguageBarTest,
      public ::testing::WithParamInterface<std::tuple<BarCase, ReaderFaultCase>> {};

INSTANTIATE_TEST_SUITE_P(LanguageBar, LanguageBarReaderFault, onBothBars(readerFaults()),
                         kBarAndCaseName);

TEST_P(LanguageBarReaderFault, saysWhatHappenedOffersNothingAndCancelLeadsBackToTheBar)
{
    const auto& [c, f] = GetParam();
    useHostMode("0");
    // The file itself is intact, so a complaint can only come from the faulty reader.
    useLexicon("sample");
    const FakeLexiconReader reader(f.script);
    // Installed before the window opens, because the load already reads the lexicon. The reader
    // stays in scope until the test ends.
    reader.install(context());
    state().VisLangID = 7;
    openFromTheBar(c);

    EXPECT_EQ(prompts.messages(), QStringList{f.message(nativeFile(kLexicon), reader.path())});
    expectNothingOfferedAndCancelLeadsBack(c, 7);
}

TEST_P(EachLanguageBar, theKeyboardOrderIsTheFirstEightOptionsThenTheButtonsThenTheRest)
{
    const BarCase& c = GetParam();
    useLexicon("many-languages");
    open(c);
    const QStringList order{"Opt1", "Opt2",   "Opt3", "Opt4",  "Opt5",  "Opt6",  "Opt7",  "Opt8",
                            "OK",   "Cancel", "Opt9", "Opt10", "Opt11", "Opt12", "Opt13", "Opt14"};
    // The focus chain is a ring, so the walk starts at Opt1 and ends when it comes back to it. It
    // can contain other widgets, such as the window itself, so only names from the expected order
    // are collected. Hidden or disabled widgets would also be in it, which is why Tab itself has a
    // test of its own.
    QStringList chain;
    QWidget* first = option(c, 1);
    QWidget* each = first;
    do {
        if (order.contains(each->objectName())) {
            chain << each->objectName();
        }
        each = each->nextInFocusChain();
    } while (each != first);
    EXPECT_EQ(chain, order);
}

struct TabCase {
    const char* name;
    const char* lexicon;
    int marked; // 0: none
    // The first entry is where the focus stands before any key; each further one is reached by one
    // Tab.
    QStringList visited;
};

void PrintTo(const TabCase& c, std::ostream* out)
{
    *out << c.name;
}

// The options are one group, and a group is one stop of Tab: the keyboard enters it at its
// marked option, or at the first in keyboard order while none is marked.
const TabCase kTabs[] = {
    {"NothingMarked", "many-languages", 0, {"Opt1", "OK", "Cancel", "Opt1", "OK"}},
    {"ALaterOptionMarked", "many-languages", 9, {"Opt9", "OK", "Cancel", "Opt9", "OK"}},
    {"FewLanguages", "sample", 3, {"Opt3", "OK", "Cancel", "Opt3"}},
};

class LanguageBarTab : public LanguageBarTest,
                       public ::testing::WithParamInterface<std::tuple<BarCase, TabCase>> {};

INSTANTIATE_TEST_SUITE_P(LanguageBar, LanguageBarTab, onBothBars(kTabs), kBarAndCaseName);

TEST_P(LanguageBarTab, tabMovesBetweenTheOptionGroupAndTheButtons)
{
    const auto& [c, t] = GetParam();
    useLexicon(t.lexicon);
    open(c);
    QWidget* window = loaded(c.window).widget();
    // QApplication::focusWidget() is null unless a window of the application is active.
    activate(window);
    if (t.marked != 0) {
        clickControl(c.window, optionName(t.marked));
    }
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QStringList visited{QApplication::focusWidget()->objectName()};
    // Starts at 1 because the starting point is already recorded: five entries take four presses
    // of Tab.
    for (qsizetype i = 1; i < t.visited.size(); ++i) {
        // The key goes to whatever has the focus now, so each step starts where the last one
        // ended. With Opt9 marked the path is OK, Cancel and back to Opt9, passing the other
        // options.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, t.visited);
    const QStringList marked = t.marked != 0 ? QStringList{optionName(t.marked)} : QStringList{};
    EXPECT_EQ(markedOptions(c), marked) << "Tab marks nothing";
}

struct AcceleratorCase {
    const char* name;
    Qt::Key key;
    // True where the key should act as OK, false where it should act as Cancel.
    bool ok;
};

void PrintTo(const AcceleratorCase& c, std::ostream* out)
{
    *out << c.name;
}

const AcceleratorCase kAccelerators[] = {
    {"AltOIsOk", Qt::Key_O, true},
    {"AltCIsCancel", Qt::Key_C, false},
};

class LanguageBarAccelerators : public LanguageBarTest,
                                public ::testing::WithParamInterface<AcceleratorCase> {};

INSTANTIATE_TEST_SUITE_P(LanguageBar, LanguageBarAccelerators, ::testing::ValuesIn(kAccelerators),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(LanguageBarAccelerators, altAndTheUnderlinedLetterPressTheButton)
{
    const AcceleratorCase& a = GetParam();
    useHostMode("0");
    recordPictureWindow(kHorizontal);
    useLexicon("sample");
    openFromTheBar(kHorizontal);
    // Marks option 2, so that OK is expected to record language 2 and not the 1 stored at load.
    clickControl(kHorizontal.window, optionName(2));
    pressKey(kHorizontal.window, a.key, Qt::AltModifier);
    // A mnemonic presses its button with a short animation, as a click would look.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !isLoaded(kHorizontal.window); }));
    // The wait above ends as soon as the window is unloaded; what the button does after that is
    // given time here.
    settle();
    if (a.ok) {
        EXPECT_EQ(languageAtPictureLoad, QList<int16_t>{2});
    } else {
        // Alt+C has to end in Cancel: no picture window has loaded, and host mode "0" brings the
        // use-mode bar back.
        EXPECT_TRUE(languageAtPictureLoad.isEmpty());
        EXPECT_EQ(visibleWindows(), QStringList{kHorizontal.useModeBar});
    }
}

} // namespace
} // namespace halvenrow
