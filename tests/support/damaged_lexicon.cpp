/*
 * Loads lexicon fixtures whole into memory, locates the pages and bytes in which a Jet file
 * describes itself, and produces damaged copies of the sample. The parsing rests on the two
 * little-endian readers: a definition page holds pointers to the rows of its maps, and such a row
 * may in turn name whole map pages. The helpers expect an intact file, because they follow the
 * offsets they read without comparing them with its size.
 */
#include "support/damaged_lexicon.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

namespace halvenrow::testing {
namespace {

constexpr char kDefinitionPage = 0x02;
constexpr char kMapPage = 0x05;
constexpr char kPagedMap = 0x01;
constexpr int kGlobalMapPage = 1;
constexpr int kDefinitionFreeMapAt = 59;
constexpr int kRowOffsetsAt = 14;
// Keeps the low 13 bits of a row's offset entry, enough for any position in a page of 4096 bytes;
// the upper three bits are not part of the position.
constexpr int kOffsetMask = 0x1fff;
constexpr int kMapPageBitsAt = 4;

// Where the row that a definition points to lies in the file: its first byte and its length.
struct RowBytes {
    qsizetype at = 0;
    qsizetype size = 0;
};

// The pointer holds a page number above its low byte and a row number in that byte: 0x1C02 is page
// 28, row 2. A pointer to a row that the page does not have gives meaningless bounds.
RowBytes pointedRow(const QByteArray& file, uint32_t pointer)
{
    const qsizetype page = qsizetype{pointer >> 8} * kJetPageSize;
    const int row = static_cast<int>(pointer & 0xff);
    const qsizetype start = page + (jetInt16(file, page + kRowOffsetsAt + 2 * row) & kOffsetMask);
    // Rows fill a page from its end downwards, so a row ends where the one before it starts. With
    // offsets 4000 and 3900, row 0 has 96 bytes and row 1 has 100.
    const qsizetype end =
        row == 0 ? page + kJetPageSize
                 : page + (jetInt16(file, page + kRowOffsetsAt + 2 * (row - 1)) & kOffsetMask);
    return {start, end - start};
}

QByteArray cutToPages(int pages)
{
    // Pages count from 0, so 43 pages kept leave page 42 as the last one.
    return lexiconFixture("sample").left(qsizetype{pages} * kJetPageSize);
}

QByteArray flippedAtRandom()
{
    QByteArray bytes = lexiconFixture("sample");
    // The fixed seed gives the same flips in every run, which the exact complaint expected for
    // this copy depends on.
    QRandomGenerator random(8);
    for (int flip = 0; flip < 200; ++flip) {
        const auto at = static_cast<qsizetype>(random.bounded(static_cast<quint32>(bytes.size())));
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << random.bounded(8)));
    }
    return bytes;
}

} // namespace

QString lexiconFixturePath(const char* name)
{
    return QStringLiteral(HALVENROW_TEST_DATA "/lexicon/%1/DBUL.MDB").arg(QLatin1String(name));
}

QByteArray lexiconFixture(const char* name)
{
    QFile file(lexiconFixturePath(name));
    // A fixture that cannot be opened gives an empty array and no failure of its own.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

uint16_t jetInt16(const QByteArray& bytes, qsizetype at)
{
    // The low byte comes first: 0x34 0x12 gives 0x1234. The casts to an unsigned byte keep a byte
    // of 0x80 or more from spreading its sign over the upper bits.
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

uint32_t jetInt32(const QByteArray& bytes, qsizetype at)
{
    return jetInt16(bytes, at) | (static_cast<uint32_t>(jetInt16(bytes, at + 2)) << 16);
}

QList<int> structurePages(const QByteArray& file)
{
    // A set, because the map rows of several tables may lie in one page, which must be listed
    // once.
    QSet<int> pages{kGlobalMapPage};
    const int count = static_cast<int>(file.size() / kJetPageSize);
    for (int page = 0; page < count; ++page) {
        const qsizetype at = qsizetype{page} * kJetPageSize;
        if (file[at] == kMapPage) {
            pages.insert(page);
        } else if (file[at] == kDefinitionPage) {
            pages.insert(page);
            // Shifting out the row number leaves the page that holds the map's row.
            pages.insert(static_cast<int>(jetInt32(file, at + kDefinitionUsageMapAt) >> 8));
            pages.insert(static_cast<int>(jetInt32(file, at + kDefinitionFreeMapAt) >> 8));
        }
    }
    QList<int> sorted(pages.begin(), pages.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Compares the number of columns first and then each name in turn, and returns the first page
// where all agree.
int definitionPageOf(const QByteArray& file, const QStringList& columns)
{
    constexpr int kColumnCountAt = 45, kRealIndexCountAt = 51, kColumnsAt = 63;
    constexpr int kRealIndexSize = 12, kColumnEntrySize = 25;
    for (qsizetype at = 0; at + kJetPageSize <= file.size(); at += kJetPageSize) {
        if (file[at] != kDefinitionPage || jetInt16(file, at + kColumnCountAt) != columns.size()) {
            continue;
        }
        // The names follow the header, the index entries and the column entries: with one index
        // and two columns they start at 63 + 12 + 50 = 125 within the page.
        qsizetype name = at + kColumnsAt + kRealIndexSize * jetInt32(file, at + kRealIndexCountAt) +
                         kColumnEntrySize * columns.size();
        qsizetype matched = 0;
        while (matched < columns.size() && name + 2 <= at + kJetPageSize) {
            // The length counts bytes of UTF-16, so "ID" is stored with length 4 and read as two
            // characters.
            const int length = jetInt16(file, name);
            if (QString::fromUtf16(reinterpret_cast<const char16_t*>(file.constData() + name + 2),
                                   length / 2) != columns[matched]) {
                break;
            }
            name += 2 + length;
            ++matched;
        }
        if (matched == columns.size()) {
            return static_cast<int>(at / kJetPageSize);
        }
    }
    return -1;
}

QList<qsizetype> usageMapBytes(const QByteArray& file, int definitionPage)
{
    const RowBytes map = pointedRow(
        file, jetInt32(file, qsizetype{definitionPage} * kJetPageSize + kDefinitionUsageMapAt));
    QList<qsizetype> bytes;
    for (qsizetype k = 0; k < map.size; ++k) {
        bytes.append(map.at + k);
    }
    // The row's first byte tells the kind of map. Unless it is a paged one, the row itself is the
    // whole map.
    if (file[map.at] != kPagedMap) {
        return bytes;
    }
    // After the kind byte come page numbers of four bytes each; a zero names no page and is
    // skipped.
    for (qsizetype at = map.at + 1; at + 4 <= map.at + map.size; at += 4) {
        if (const uint32_t page = jetInt32(file, at); page != 0) {
            for (qsizetype k = kMapPageBitsAt; k < kJetPageSize; ++k) {
                bytes.append(qsizetype{page} * kJetPageSize + k);
            }
        }
    }
    return bytes;
}

void PrintTo(const SeenDamage& damage, std::ostream* out)
{
    *out << damage.name;
}

const std::vector<SeenDamage>& seenDamage()
{
    // Each case keeps a function rather than the bytes, so a damaged copy is built only when a
    // test calls for it.
    static const std::vector<SeenDamage> cases = {
        // Its last page held 59 of the 169 rows of PicVid.
        {"cutToFortyThreeOfItsFortyFourPages", [] { return cutToPages(43); },
         "is damaged: the usage map of its table \"PicVid\" names page 43, beyond its last page "
         "42."},
        // Before the rows of the table Language, which then read as none: an empty lexicon.
        {"cutToTwentySixPages", [] { return cutToPages(26); },
         "is damaged: the usage map of its table \"Language\" names the map page 28, beyond its "
         "last page 25."},
        // Most of them in values, which nothing can tell from sound ones; the rest where the
        // file says what it holds.
        {"twoHundredRandomBitFlips", flippedAtRandom,
         "is damaged: the definition of its table catalog \"MSysObjects\" places its fixed "
         "columns inconsistently."},
    };
    return cases;
}

} // namespace halvenrow::testing
