/*
 * Feeds raw input to the program's parsers, writers and loaders and returns a description of each
 * rule that a result broke; an empty list means that none was. The checks for line files, INI
 * files, dialog sets, lexicon files and lexicon answers do not depend on one another. They compare
 * a result with an expectation worked out here from the same bytes, with a second pass through the
 * code, or with a known fixture. abortOnViolations() turns a list that is not empty into a crash,
 * which a fuzzer can notice.
 */
#include "support/fuzz_checks.h"

#include "bar/bar_dialog_set.h"
#include "bar/use_mode_bar.h"
#include "codec/cp1253.h"
#include "construction/construction_bar.h"
#include "controls/it_button.h"
#include "dialogset/dialog_set.h"
#include "files/line_file.h"
#include "ini/ini_file.h"
#include "ini_component/ini_editor.h"
#include "lexicon/language_offer.h"
#include "lexicon/lexicon.h"
#include "lexicon/lexicon_answer.h"
#include "scanning/scanning_bar.h"
#include "support/damaged_lexicon.h"
#include "window/module_context.h"

#include <halvenrow/component.h>
#include <halvenrow/error.h>

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <tuple>

namespace halvenrow::fuzz {

namespace {

constexpr char kSeparator = '\x1e';
// checkDialogSet() also uses this as the number of buttons it looks at, so BarButtons must hold at
// least as many.
constexpr qsizetype kLinesPerFile = 10;
// Passed as the default of a profile read, so that a key that was not found differs from one with
// an empty value.
const QString kMissing = QStringLiteral("\x01missing");

// At most count fields; the last one holds the rest of the input, separators included.
QList<QByteArray> fields(const QByteArray& input, qsizetype count)
{
    QList<QByteArray> result;
    qsizetype start = 0;
    // Stops one short of count, which leaves the rest for the last field: with count 2, three
    // parts split by two separators give the first part and then the other two with their
    // separator. Empty input gives one empty field, not none.
    while (result.size() + 1 < count) {
        const qsizetype separator = input.indexOf(kSeparator, start);
        if (separator < 0) {
            break;
        }
        result.append(input.sliced(start, separator - start));
        start = separator + 1;
    }
    result.append(input.sliced(start));
    return result;
}

// Percent-encodes control and non-ASCII characters so that they show in a message. The result is
// plain ASCII, which is why fromLatin1() loses nothing.
QString quoted(const QString& text)
{
    return u'"' + QString::fromLatin1(text.toUtf8().toPercentEncoding(" =[];'")) + u'"';
}

} // namespace

// Judges the splitter by walking the input along its lines, then the joiner by a round trip, then
// the code page by decoding and encoding the lines. A break that leaves the position unknown ends
// the check at once, since what follows would be judged from the wrong place.
QStringList checkLineFile(const QByteArray& input)
{
    QStringList violations;
    const QList<QByteArray> lines = splitLines(input);

    // Each line must be the input's next bytes, followed by CR LF, a lone LF, or the end.
    qsizetype position = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        // mid() stops at the end of the input, so a line longer than what is left compares unequal
        // here. That keeps position within the input for the sliced() calls below.
        if (input.mid(position, line.size()) != line) {
            violations << QStringLiteral("line %1 is not the content's next bytes").arg(i);
            return violations;
        }
        if (line.contains('\n')) {
            violations << QStringLiteral("line %1 holds a line feed").arg(i);
        }
        position += line.size();
        if (input.sliced(position).startsWith("\r\n")) {
            position += 2;
        } else if (input.sliced(position).startsWith('\n')) {
            // "a\r\n" must give the line "a". Were it "a\r", the position would stand on the line
            // feed and the input would seem to have a lone one, so the stray CR is looked for
            // here.
            if (line.endsWith('\r')) {
                violations << QStringLiteral("line %1 kept the CR of its CR LF").arg(i);
            }
            // Without a line end, only a last line that has content and reaches the end of the
            // input will do. So "a\nb" has two lines but "a\n" has one: the nothing after the
            // final line feed is not a line.
            position += 1;
        } else if (position != input.size() || line.isEmpty() || i + 1 != lines.size()) {
            violations << QStringLiteral("line %1 ends neither at a line end nor as a last line "
                                         "with content")
                              .arg(i);
            return violations;
        }
    }
    // The loop looks only at the lines it was given; this finds content that the splitter left out
    // after them.
    if (position != input.size()) {
        violations
            << QStringLiteral("the lines end at byte %1 of %2").arg(position).arg(input.size());
    }

    const QByteArray joined = joinLines(lines);
    // Holds for any input, whatever line ends it had, because it starts from the lines and not
    // from the content.
    if (splitLines(joined) != lines) {
        violations << QStringLiteral("the joined lines split into other lines");
    }
    bool loneLineFeed = false;
    for (qsizetype k = input.indexOf('\n'); k >= 0; k = input.indexOf('\n', k + 1)) {
        loneLineFeed = loneLineFeed || k == 0 || input.at(k - 1) != '\r';
    }
    // Joining can restore the input only where its line ends were CR LF throughout, the last line
    // included: "a\r\nb\r\n" must come back, while "a\nb\r\n" and "a\r\nb" are exempt.
    if (!loneLineFeed && (input.isEmpty() || input.endsWith("\r\n")) && joined != input) {
        violations << QStringLiteral("content with CR LF line ends did not join back to itself");
    }

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const QString text = cp1253::decode(line);
        // One character per byte is what lets the index k below stand for both the byte and the
        // character.
        if (text.size() != line.size()) {
            violations << QStringLiteral("line %1 decoded to %2 characters from %3 bytes")
                              .arg(i)
                              .arg(text.size())
                              .arg(line.size());
            continue;
        }
        QList<qsizetype> undefined;
        // What encoding the decoded text should give: the line itself, with '?' where a byte has
        // no character. For three bytes of which the middle one is undefined, the expected bytes
        // are the first, '?' and the third, and undefined is {1}.
        QByteArray expected = line;
        for (qsizetype k = 0; k < line.size(); ++k) {
            const auto byte = static_cast<unsigned char>(line.at(k));
            if (text.at(k) == QChar::ReplacementCharacter) {
                undefined.append(k);
                expected[k] = '?';
            } else if (byte < 0x80 && text.at(k) != QChar(byte)) {
                violations << QStringLiteral("line %1: the ASCII byte %2 decoded to U+%3")
                                  .arg(i)
                                  .arg(byte)
                                  .arg(text.at(k).unicode(), 4, 16, QLatin1Char('0'));
            }
        }
        const cp1253::Encoded encoded = cp1253::encode(text);
        if (encoded.bytes != expected) {
            violations << QStringLiteral("line %1 did not encode back to its bytes").arg(i);
        }
        // The positions are compared in order, so encode() must report them ascending and without
        // repeats, as the loop above collected them.
        if (encoded.unencodable != undefined) {
            violations << QStringLiteral("line %1: the unencodable positions are not those of the "
                                         "undefined bytes")
                              .arg(i);
        }
        if (cp1253::canEncode(text) != undefined.isEmpty()) {
            violations << QStringLiteral("line %1: canEncode disagrees with encode").arg(i);
        }
    }
    return violations;
}

namespace {

// The line feed is not among the blanks: it ends a line and cannot stand within one.
bool isProfileBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

bool isSpace(QChar c)
{
    return c == u' ';
}

QString trimmed(const QString& text, bool (*blank)(QChar))
{
    // For "  ab " first stops at 2 and last at 4, which leaves two characters. For a text of
    // blanks alone first runs up to last, the second loop does nothing, and the result is empty.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && blank(text.at(first))) {
        ++first;
    }
    while (last > first && blank(text.at(last - 1))) {
        --last;
    }
    return text.sliced(first, last - first);
}

// Names and values as the profile rules trim them.
QString withoutProfileBlanks(const QString& text)
{
    return trimmed(text, isProfileBlank);
}

// A lone CR is refused like a line feed, although isProfileBlank() counts it as a blank.
bool lineCanHold(const QString& text)
{
    return !text.contains(u'\n') && !text.contains(u'\r') && cp1253::canEncode(text);
}

// The value as a read gives it back: blanks at the ends dropped, then a pair of quotes.
QString valueAsRead(const QString& value)
{
    // One pair of quotes is dropped at most, and blanks inside it stay, so a quoted " a " gives
    // the three characters between the quotes. A single quote character alone, or two different
    // ones at the ends, is kept; the size check stops one character from counting as both ends.
    const QString trimmed = withoutProfileBlanks(value);
    if (trimmed.size() >= 2 && trimmed.front() == trimmed.back() &&
        (trimmed.front() == u'"' || trimmed.front() == u'\'')) {
        return trimmed.sliced(1, trimmed.size() - 2);
    }
    return trimmed;
}

// Whether "key=value" reads back as that key: not a comment, no section, no '=' in the name.
bool isKeyLine(const QString& key, const QString& value)
{
    // The whole line is tested for a section, since the closing bracket may come from the value:
    // key "[a" with value "b]" makes "[a=b]", which reads as a section, while "[a=b" is still a
    // key line.
    const QString line = key + u'=' + value;
    return !key.contains(u'=') && !line.startsWith(u';') &&
           !(line.startsWith(u'[') && line.lastIndexOf(u']') > 0);
}

// Every byte outside one line is kept; at most a section line and a key line are added.
void checkOneLineChanged(const QByteArray& before, const QByteArray& after, QStringList& violations)
{
    // The change is what remains between the longest common start and the longest common end. When
    // before and after are equal, both remainders are empty and nothing is reported, which is the
    // case after a refused write.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before.at(prefix) == after.at(prefix)) {
        ++prefix;
    }
    qsizetype suffix = 0;
    // The end may not reach into the start already matched. From "a=1\r\n" to "a=11\r\n" the start
    // is 3 and the end stops at 2, so nothing was removed and "1" was added; without the bound the
    // same "1" would be counted twice and a length would become negative.
    while (suffix < shorter - prefix &&
           before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix)) {
        ++suffix;
    }
    const QByteArray removed = before.sliced(prefix, before.size() - prefix - suffix);
    const QByteArray added = after.sliced(prefix, after.size() - prefix - suffix);
    if (removed.contains('\n')) {
        violations << QStringLiteral("the write changed bytes of more than one line");
    }
    if (!removed.isEmpty() && added.contains('\n')) {
        violations << QStringLiteral("the write turned one line into several");
    }
    // Three leaves room for ending an unfinished last line, then a section line and a key line.
    if (added.count('\n') > 3) {
        violations << QStringLiteral("the write added %1 line ends").arg(added.count('\n'));
    }
}

QByteArray readBytes(const QString& nativeFile)
{
    QFile file(nativeFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& nativeFile, const QByteArray& content)
{
    QFile file(nativeFile);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size();
}

// A name that a file can have: no separators or NUL, and short enough for any file system.
QString setName(const QByteArray& field)
{
    // Cut as bytes before decoding, so at most 64 characters are left. At three UTF-8 bytes each
    // they take 192, and ".set.lab" adds 8, which stays under the usual limit of 255 bytes for a
    // file name.
    QString name = cp1253::decode(field.first(std::min<qsizetype>(field.size(), 64)));
    for (QChar& c : name) {
        if (c == u'/' || c == u'\\' || c == u'\0') {
            c = u'_';
        }
    }
    return name;
}

// The first lines of a file as the loaders read them.
QStringList firstLines(const QByteArray& content)
{
    QStringList lines;
    for (const QByteArray& line : splitLines(content)) {
        if (lines.size() == kLinesPerFile) {
            break;
        }
        lines.append(cp1253::decode(line));
    }
    return lines;
}

QString nth(const QStringList& lines, qsizetype i)
{
    // A line that a file does not have counts as an empty one.
    return i < lines.size() ? lines.at(i) : QString();
}

} // namespace

// Checks a write of one profile value first on the bytes, then through the INI component on a real
// file, and requires the same outcome of both. The result of the first half, written, is the
// yardstick of the second.
QStringList checkIni(const QByteArray& input)
{
    QStringList violations;
    QString section = QStringLiteral("Parametrs");
    QString key = QStringLiteral("Label");
    QString value = QStringLiteral("Show");
    QByteArray content = input;
    // Section, key, value and file content, in this order. Input with fewer than four fields is
    // taken whole as content under the default names, so an ordinary INI file is useful input too.
    const QList<QByteArray> parts = fields(input, 4);
    if (parts.size() == 4) {
        section = QString::fromUtf8(parts.at(0));
        key = QString::fromUtf8(parts.at(1));
        value = QString::fromUtf8(parts.at(2));
        content = parts.at(3);
    }
    const QString keyName = withoutProfileBlanks(key);
    // quoted() leaves escapes such as "%1F" in this text. The messages below therefore put it in
    // with a single arg() call for their values; a chained call would take such an escape for a
    // place marker.
    const QString what =
        QStringLiteral("[%1] %2=%3").arg(quoted(section), quoted(key), quoted(value));

    // A name that matches the file keeps the file's own bytes, so only the value and the names
    // that have to be added must fit in a line of the code page.
    QByteArray written = content;
    // Judged both ways: a value that no line can hold must be refused, and a write whose names and
    // value would fit must not be. When the write throws, written keeps the original content, so
    // the checks further down expect an unchanged file.
    try {
        written = writeProfileValue(content, section, key, value);
        if (!lineCanHold(value)) {
            violations
                << QStringLiteral("%1 was written though a line cannot hold the value").arg(what);
        }
    } catch (const Error& error) {
        if (lineCanHold(withoutProfileBlanks(section)) && lineCanHold(keyName) &&
            lineCanHold(value)) {
            violations << QStringLiteral("%1 was refused: %2").arg(what, error.message());
        }
    }
    checkOneLineChanged(content, written, violations);
    // An unchanged file has no new line to read back, and a line that reads as a comment, a
    // section or another key cannot give the value back.
    if (written != content && isKeyLine(keyName, value)) {
        const QString read = readProfileValue(written, section, key, kMissing);
        if (read != valueAsRead(value)) {
            violations << QStringLiteral("%1 read back as %2").arg(what, quoted(read));
        }
        // The value is now in the file, so writing it again must find it there and neither add a
        // second line nor alter the first.
        if (writeProfileValue(written, section, key, value) != written) {
            violations << QStringLiteral("writing %1 a second time changed the file").arg(what);
        }
    }

    // The INI component over a real file agrees with the functions over its bytes.
    QTemporaryDir base;
    // Declared after the folder and so destroyed before it: the folder is still there while the
    // module goes away.
    Module module;
    moduleContext().state.BaseDirectory = base.path();
    const QString file = base.filePath(QStringLiteral("Halven.ini"));
    if (!writeBytes(file, content)) {
        violations << QStringLiteral("the INI file could not be written for the test");
        return violations;
    }
    IniEditorComponent ini;
    // The file was written under the native path, while the component gets the name with a
    // backslash. The comparisons below hold only if it finds the same file.
    ini.setIniFileName(base.path() + QStringLiteral("\\Halven.ini"));
    // Read before the save, since the expected value comes from the original content.
    if (ini.ProfileGetItem(section, key, kMissing) !=
        readProfileValue(content, section, key, kMissing)) {
        violations << QStringLiteral("the INI component read %1 otherwise").arg(what);
    }
    try {
        ini.ProfileSaveItem(section, key, value);
    } catch (const Error&) {
        // Whether it should have been refused was checked above; the file must be as it was.
    }
    // This also settles whether the component and the function agree on a refusal: if one wrote
    // and the other refused, the file differs from written, unless the write would have changed
    // nothing.
    if (readBytes(file) != written) {
        violations << QStringLiteral("the INI component wrote %1 otherwise").arg(what);
    }
    return violations;
}

// The fields are the set's name, its pictures, its labels, its colours and the settings file.
// Missing fields leave out their files, so the loaders also meet sets that are incomplete or
// absent.
QStringList checkDialogSet(const QByteArray& input)
{
    QStringList violations;
    QTemporaryDir base;
    Module module;
    moduleContext().state.BaseDirectory = base.path();

    // Empty input is told apart here because fields() would make one empty name of it. Without
    // fields the folder is not made either, so loading is tried with no dialog sets at all.
    const QList<QByteArray> parts = input.isEmpty() ? QList<QByteArray>() : fields(input, 5);
    const QString name = parts.isEmpty() ? QString() : setName(parts.at(0));
    const QString folder = base.filePath(QStringLiteral("Dialog Sets/Halven"));
    if (!parts.isEmpty() && !QDir().mkpath(folder)) {
        violations << QStringLiteral("the dialog-set folder could not be made for the test");
        return violations;
    }
    const QString setFile = folder + u'/' + name + QStringLiteral(".set");
    const std::array<QString, 3> setFiles{setFile, setFile + QStringLiteral(".lab"),
                                          setFile + QStringLiteral(".col")};
    // File k takes field k + 1, as field 0 is the name. With three fields the set and its ".lab"
    // file are written and the ".col" file is not.
    for (std::size_t k = 0; k < setFiles.size(); ++k) {
        if (static_cast<qsizetype>(k) + 1 < parts.size() &&
            !writeBytes(setFiles.at(k), parts.at(static_cast<qsizetype>(k) + 1))) {
            violations << QStringLiteral("a set file could not be written for the test");
            return violations;
        }
    }
    if (parts.size() == 5 &&
        !writeBytes(base.filePath(QStringLiteral("Halven.ini")), parts.at(4))) {
        violations << QStringLiteral("the settings file could not be written for the test");
        return violations;
    }

    QWidget bar;
    BarButtons buttons{};
    for (itButton*& button : buttons) {
        // The bar is the parent and deletes the buttons at the end of the function.
        button = new itButton(&bar);
    }
    // Taken before a set is loaded, for it is the colour expected later wherever the set gives
    // none.
    const int32_t designColour = buttons.front()->faceColour();
    const QString listed = parts.size() >= 2 ? name + QStringLiteral(".set") : QString();
    // The name is looked up without blanks at its ends. With fewer than two fields no set file
    // exists, the name is empty, and the path must end after the folder's backslash.
    const QString expectedPath = base.path() + kDialogSetFolder + u'\\' + trimmed(listed, isSpace);
    // The three bars load into the same buttons one after the other, so later loads must replace
    // what earlier ones left. The construction bar comes last, and the caption check below depends
    // on that order.
    for (const DialogSetParts& barParts :
         {UseModeBar::kDialogSetParts, ScanningBar::kDialogSetParts,
          ConstructionBar::kDialogSetParts}) {
        try {
            const QString path = openDialogSet(barParts, buttons);
            if (path != expectedPath) {
                violations << QStringLiteral("the set path is %1").arg(quoted(path));
            }
        } catch (const Error& error) {
            violations << QStringLiteral("loading failed: %1").arg(error.message());
        }
    }

    // A name with leading blanks is looked for without them, and not found.
    if (parts.size() < 2 || name.startsWith(u' ')) {
        return violations;
    }
    const QStringList pictures = firstLines(parts.at(1));
    const QStringList labels = parts.size() >= 3 ? firstLines(parts.at(2)) : QStringList();
    const QStringList colours = parts.size() >= 4 ? firstLines(parts.at(3)) : QStringList();
    for (qsizetype i = 0; i < kLinesPerFile; ++i) {
        const itButton& button = *buttons.at(static_cast<std::size_t>(i));
        // nth() will not do here: an empty line that is present gives the base path alone, while a
        // line that is missing gives no path at all.
        const QString picture = i < pictures.size() ? base.path() + pictures.at(i) : QString();
        if (button.picturePath() != picture) {
            violations << QStringLiteral("button %1 has the picture %2")
                              .arg(i + 1)
                              .arg(quoted(button.picturePath()));
        }
        if (button.Text() != nth(labels, i)) {
            violations << QStringLiteral("button %1 has the label %2")
                              .arg(i + 1)
                              .arg(quoted(button.Text()));
        }
        if (button.captionLayout() != itButton::kPictureWithLabel) {
            violations << QStringLiteral("button %1 hides its label after the construction bar "
                                         "loaded the set")
                              .arg(i + 1);
        }
        // A missing line goes in as empty text. Wherever the parser gives no value, the button
        // must have its original colour.
        const int32_t colour = parseColourLine(nth(colours, i)).value_or(designColour);
        if (button.faceColour() != colour) {
            violations << QStringLiteral("button %1 has the colour %2 for %3")
                              .arg(i + 1)
                              .arg(button.faceColour())
                              .arg(colour);
        }
    }
    return violations;
}

namespace {

// A fuzzed lexicon may hang the reader; the fuzzer's own limit per input is longer than two reads.
constexpr std::chrono::seconds kFuzzedLexiconTimeLimit{3};
// The symbol language the picture window reads.
constexpr int16_t kFuzzedSymbolLanguage = 1;
// The fixtures whose damaged copies the lexicon target judges.
constexpr const char* kFuzzedLexiconFixtures[] = {"sample", "empty-language", "edge-order",
                                                  "many-languages"};
// Concept indexes built per answer, one per symbol language it holds, at most.
constexpr qsizetype kIndexedLanguages = 3;

// Requires sorted to hold the rows of the first list in descending order of type, and the offered
// options to be its first rows. A caller without an unsorted list may pass the same one twice; the
// comparison of contents then says nothing, but order and options are still judged.
void checkLanguageOrder(const QList<LanguageRow>& rows, const QList<LanguageRow>& sorted,
                        QStringList& violations)
{
    if (sorted.size() != rows.size()) {
        violations
            << QStringLiteral("sorting %1 languages gave %2").arg(rows.size()).arg(sorted.size());
        return;
    }
    for (qsizetype k = 1; k < sorted.size(); ++k) {
        // Rows of equal type, or of types that differ only in case, may stand in either order: "b"
        // before "A" passes, "A" before "b" does not.
        if (sorted.at(k - 1).type.compare(sorted.at(k).type, Qt::CaseInsensitive) < 0) {
            violations << QStringLiteral("language %1 is out of order").arg(k);
        }
    }
    // Compares the lists as collections, repeats included, so a row that was lost, altered or
    // doubled shows. The list is taken by value, so the caller's order is left alone.
    const auto byContent = [](QList<LanguageRow> list) {
        std::sort(list.begin(), list.end(), [](const LanguageRow& a, const LanguageRow& b) {
            return std::tie(a.id, a.nameGR, a.type) < std::tie(b.id, b.nameGR, b.type);
        });
        return list;
    };
    if (byContent(rows) != byContent(sorted)) {
        violations << QStringLiteral("sorting changed the rows");
    }
    const QList<OfferedLanguage> offered = offeredLanguages(sorted);
    if (offered.size() > kLanguageOptions || offered.size() > sorted.size()) {
        violations << QStringLiteral("%1 languages offered of %2 rows")
                          .arg(offered.size())
                          .arg(sorted.size());
    }
    for (qsizetype k = 0; k < offered.size(); ++k) {
        // The type must be exactly "VIS" here, case included, although the order above ignores
        // case.
        if (offered.at(k).id != sorted.at(k).id || sorted.at(k).type != QLatin1String("VIS")) {
            violations << QStringLiteral("option %1 does not stand for row %1").arg(k + 1);
        }
    }
}

// The index lists exactly the distinct represented Greek words, in Greek order, and gives each
// a picture of the tables or none.
void checkConceptIndex(const PictureTables& tables, int16_t visLangId, QStringList& violations)
{
    // Works out the expected words from the tables without the index: first the ilids that have a
    // row in the symbol language, then the Greek literals of those ilids, folded so that spellings
    // differing only in case count once. Two rows with ilid 7 and the literals "Αβ" and "αβ"
    // should therefore give one concept.
    const ConceptIndex index = ConceptIndex::build(tables, visLangId);
    QSet<int32_t> represented;
    for (const VisLangRepRow& row : tables.visLangRep) {
        if (row.langId == visLangId) {
            represented.insert(row.ilid);
        }
    }
    QSet<QString> words;
    for (const NatLangRepRow& row : tables.natLangRep) {
        if (row.langId == kGreekLangId && represented.contains(row.ilid)) {
            words.insert(row.literal.toCaseFolded());
        }
    }
    QSet<QString> pictures;
    for (const PicVidRow& row : tables.picVid) {
        pictures.insert(row.picVidFile);
    }
    const QStringList& concepts = index.concepts();
    QSet<QString> listed;
    const QCollator collator(QLocale(QLocale::Greek, QLocale::Greece));
    for (qsizetype k = 0; k < concepts.size(); ++k) {
        const QString& word = concepts.at(k);
        if (!words.contains(word.toCaseFolded())) {
            violations << QStringLiteral("concept %1 is no represented Greek word").arg(k);
        }
        if (listed.contains(word.toCaseFolded())) {
            violations << QStringLiteral("concept %1 is listed twice").arg(k);
        }
        listed.insert(word.toCaseFolded());
        // Only a strictly greater predecessor is wrong, since different words may compare equal in
        // the collator.
        if (k > 0 && collator.compare(concepts.at(k - 1), word) > 0) {
            violations << QStringLiteral("concept %1 is out of order").arg(k);
        }
        const std::optional<QString> picture = index.pictureFor(word);
        // Having no picture is allowed. A picture that is given must have a name and come from a
        // row of picVid, whichever row that is.
        if (picture && (picture->isEmpty() || !pictures.contains(*picture))) {
            violations << QStringLiteral("concept %1 has a picture of no row").arg(k);
        }
    }
    // The loop has shown that the listed words are expected ones, so equal counts mean that none
    // of the expected ones is missing.
    if (listed.size() != words.size()) {
        violations << QStringLiteral("%1 concepts listed of %2 words")
                          .arg(listed.size())
                          .arg(words.size());
    }
}

} // namespace

namespace {

// A fixture as the reads give it, to judge a damaged copy of it by.
struct KnownLexicon {
    const char* name;
    QByteArray bytes;
    QSet<int> structurePages;
    QList<LanguageRow> languages;
    // Read for kFuzzedSymbolLanguage; a copy must be read for the same language to be comparable.
    PictureTables pictures;
};

// The fixtures that fuzzed inputs start from, read once. The large one is left out: a read of
// it takes longer than the fuzzer can wait for each input.
const QList<KnownLexicon>& knownLexicons()
{
    // Built at the first call, which in checkLexiconFile() comes after the module and its time
    // limit are set up, as these reads need them. If a fixture cannot be read, the error leaves
    // the list unbuilt, goes on to the caller, and the next call tries again.
    static const QList<KnownLexicon> known = [] {
        QList<KnownLexicon> lexicons;
        for (const char* name : kFuzzedLexiconFixtures) {
            KnownLexicon lexicon{name, testing::lexiconFixture(name), {}, {}, {}};
            for (const int page : testing::structurePages(lexicon.bytes)) {
                lexicon.structurePages.insert(page);
            }
            const QString file = testing::lexiconFixturePath(name);
            lexicon.languages = readLanguages(file);
            lexicon.pictures = readPictureTables(file, kFuzzedSymbolLanguage);
            lexicons.append(std::move(lexicon));
        }
        return lexicons;
    }();
    return known;
}

// What the input is of a fixture: cut short, changed only within the pages where the file
// describes itself (the number of bytes changed), or neither.
struct Relation {
    // Points into the list of knownLexicons(), which does not change once it is built, so the
    // pointer stays valid.
    const KnownLexicon* fixture = nullptr;
    bool truncated = false;
    qsizetype changedBytes = 0;
};

Relation relationOf(const QByteArray& input)
{
    for (const KnownLexicon& known : knownLexicons()) {
        // Strictly shorter, so the complete fixture does not count as cut. Empty input is the
        // start of any file and counts as the first fixture cut to nothing.
        if (input.size() < known.bytes.size() && known.bytes.startsWith(input)) {
            return {&known, true, 0};
        }
        if (input.size() != known.bytes.size()) {
            continue;
        }
        qsizetype changed = 0;
        bool onlyStructure = true;
        // Stops at the first changed byte outside the structure pages, since the count is then of
        // no use. With pages of 4096 bytes, byte 8200 lies in page 2.
        for (qsizetype k = 0; k < input.size() && onlyStructure; ++k) {
            if (input[k] != known.bytes[k]) {
                ++changed;
                onlyStructure =
                    known.structurePages.contains(static_cast<int>(k / testing::kJetPageSize));
            }
        }
        // Also true when no byte differs: changedBytes 0 then stands for the fixture itself.
        if (onlyStructure) {
            return {&known, false, changed};
        }
    }
    return {};
}

} // namespace

// Gives the bytes alone, without running the reader on them as knownLexicons() does.
const QList<QByteArray>& fuzzedLexiconFixtures()
{
    static const QList<QByteArray> fixtures = [] {
        QList<QByteArray> bytes;
        for (const char* name : kFuzzedLexiconFixtures) {
            bytes.append(testing::lexiconFixture(name));
        }
        return bytes;
    }();
    return fixtures;
}

// Reads the input as a lexicon file in both ways, languages and pictures. A refusal is judged by
// its message, a success by its rows and, where the input derives from a fixture, by whether that
// damage may go unnoticed.
QStringList checkLexiconFile(const QByteArray& input)
{
    QStringList violations;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("DBUL.MDB"));
    if (!writeBytes(file, input)) {
        violations << QStringLiteral("the lexicon file could not be written for the test");
        return violations;
    }
    Module module;
    moduleContext().setLexiconTimeLimit(kFuzzedLexiconTimeLimit);
    // Stays after the time limit is set: the first call reads the fixtures through the reader
    // under that limit.
    const Relation relation = relationOf(input);
    // The failure message without a complaint, less its last character, is what a real message
    // must begin with and go beyond.
    const QString named = lexiconFailure(file, QString()).chopped(1);
    const auto judge = [&](const QString& read, const Error& error) {
        const QString& message = error.message();
        if (!message.startsWith(named) || message.size() == named.size()) {
            violations
                << QStringLiteral("%1: the message does not name the file: %2").arg(read, message);
        }
        // These phrases tell of a reader that did not start or whose answer broke the format,
        // which damage to a file does not excuse. A reader that stopped or ran out of time is not
        // among them and passes as a refusal.
        for (const char* refused :
             {"cannot be understood", "cannot be started", "gave an answer"}) {
            if (message.contains(QLatin1String(refused))) {
                violations
                    << QStringLiteral("%1: the reader's answer failed: %2").arg(read, message);
            }
        }
        if (relation.fixture != nullptr && !relation.truncated && relation.changedBytes == 0) {
            violations << QStringLiteral("%1: the fixture %2 itself was refused: %3")
                              .arg(read, QLatin1String(relation.fixture->name), message);
        }
    };
    // Jet files carry no checksums, so only what the file says about itself can give damage
    // away: a file cut short always does; a change where it describes itself does, or leaves
    // what is read as it was.
    const auto judgeRead = [&](const QString& read, bool sameAsFixture) {
        // Input that comes from no fixture has no known rows to compare with, so only the checks
        // of order and index apply to it.
        if (relation.fixture == nullptr) {
            return;
        }
        const QString fixture = QLatin1String(relation.fixture->name);
        if (relation.truncated) {
            violations << QStringLiteral("%1: %2 cut to %3 bytes was read")
                              .arg(read, fixture)
                              .arg(input.size());
        } else if (!sameAsFixture) {
            violations << QStringLiteral("%1: %2 bytes changed where %3 describes itself gave "
                                         "other rows without a refusal")
                              .arg(read)
                              .arg(relation.changedBytes)
                              .arg(fixture);
        }
    };
    // The two reads have a try block each, so a refusal of the languages does not keep the
    // pictures from being judged.
    try {
        const QList<LanguageRow> sorted = readLanguages(file);
        // The rows arrive sorted and the order in the file is not known here, hence the same list
        // twice.
        checkLanguageOrder(sorted, sorted, violations);
        judgeRead(QStringLiteral("languages"),
                  relation.fixture != nullptr && sorted == relation.fixture->languages);
    } catch (const Error& error) {
        judge(QStringLiteral("languages"), error);
    }
    try {
        const PictureTables tables = readPictureTables(file, kFuzzedSymbolLanguage);
        checkConceptIndex(tables, kFuzzedSymbolLanguage, violations);
        judgeRead(QStringLiteral("pictures"),
                  relation.fixture != nullptr && tables == relation.fixture->pictures);
    } catch (const Error& error) {
        judge(QStringLiteral("pictures"), error);
    }
    return violations;
}

// Offers the input to both answer parsers. Input that a parser rejects is fine; what it accepts
// must come out of the writer byte for byte, so an answer has one accepted spelling and no
// variants.
QStringList checkLexiconAnswer(const QByteArray& input)
{
    QStringList violations;
    if (const std::optional<LanguagesAnswer> answer = parseLanguagesAnswer(input)) {
        const QByteArray written = answer->fault
                                       ? writeFaultAnswer(AnswerKind::Languages, *answer->fault)
                                       : writeLanguagesAnswer(answer->rows);
        if (written != input) {
            violations << QStringLiteral("the languages answer wrote back otherwise");
        }
        // The rows are in the order of the answer, so this call does test the sorting, unlike the
        // one for lexicon files.
        checkLanguageOrder(answer->rows, sortLanguages(answer->rows), violations);
    }
    if (const std::optional<PicturesAnswer> answer = parsePicturesAnswer(input)) {
        const QByteArray written = answer->fault
                                       ? writeFaultAnswer(AnswerKind::Pictures, *answer->fault)
                                       : writePicturesAnswer(answer->tables);
        if (written != input) {
            violations << QStringLiteral("the pictures answer wrote back otherwise");
        }
        // The picture window's language is always tried, then the first others found in the rows:
        // langIds 1, 5, 5, 9 and 12 give 1, 5 and 9. The cap bounds the time that one answer can
        // take.
        QList<int16_t> languages{kFuzzedSymbolLanguage};
        for (const VisLangRepRow& row : answer->tables.visLangRep) {
            const auto language = static_cast<int16_t>(row.langId);
            if (languages.size() == kIndexedLanguages) {
                break;
            }
            // An id that does not survive the cast is left out: 65537 would turn into 1 and stand
            // for another language.
            if (language == row.langId && !languages.contains(language)) {
                languages.append(language);
            }
        }
        for (const int16_t language : languages) {
            checkConceptIndex(answer->tables, language, violations);
        }
    }
    return violations;
}

// Prints the whole list before aborting, so that one crash shows all the rules that the input
// broke.
void abortOnViolations(const QStringList& violations)
{
    if (violations.isEmpty()) {
        return;
    }
    for (const QString& violation : violations) {
        std::fprintf(stderr, "broken invariant: %s\n", violation.toLocal8Bit().constData());
    }
    std::abort();
}

} // namespace halvenrow::fuzz
