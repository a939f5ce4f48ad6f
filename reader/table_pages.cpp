#include "table_pages.h"

#include "fault.h"

#include <optional>
#include <vector>

namespace halvenrow::reader {
namespace {

// Jet 4 page layout.
constexpr char kDataPage = 0x01;
constexpr char kDefinitionPage = 0x02;
constexpr char kMapPage = 0x05;
constexpr int kOwnerAt = 4; // data pages: the definition page of their table
constexpr int kNextAt = 4;  // definition pages: the page the definition continues on
constexpr int kRowCountAt = 12;
constexpr int kRowOffsetsAt = 14;
constexpr int kOffsetMask = 0x1fff;
constexpr int kDeletedRow = 0x4000;
constexpr int kTableRowsAt = 16;
constexpr int kMaxColumnsAt = 41;
constexpr int kUsageMapAt = 55;
constexpr int kFreeMapAt = 59;
// A map kept in its row: the first page it covers, then one bit a page.
constexpr char kInlineMap = 0x00;
constexpr int kInlineMapBitsAt = 5;
// A map of map pages: their numbers, each page one bit a page after its 4-byte header.
constexpr char kPagedMap = 0x01;
constexpr int kMapPageBitsAt = 4;
constexpr uint32_t kPagesPerMapPage = (kPageSize - kMapPageBitsAt) * 8;

uint16_t int16At(const QByteArray& bytes, qsizetype at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

uint32_t int32At(const QByteArray& bytes, qsizetype at)
{
    return static_cast<uint32_t>(int16At(bytes, at)) |
           (static_cast<uint32_t>(int16At(bytes, at + 2)) << 16);
}

bool bitAt(const QByteArray& bytes, qsizetype bitsAt, uint32_t bit)
{
    return (static_cast<uint8_t>(bytes[bitsAt + bit / 8]) >> (bit % 8)) & 1;
}

QString beyond(uint64_t page, const PageFile& file)
{
    return QStringLiteral("%1, beyond its last page %2").arg(page).arg(file.pageCount() - 1);
}

struct RowPlace {
    qsizetype start;
    qsizetype end;
};

// Where row `row` of a data page lies, or nothing when its list of rows does not say.
std::optional<RowPlace> rowPlace(const QByteArray& page, uint32_t row)
{
    const uint32_t rows = int16At(page, kRowCountAt);
    const qsizetype listEnd = kRowOffsetsAt + 2 * qsizetype{rows};
    if (row >= rows || listEnd > kPageSize) {
        return std::nullopt;
    }
    // Rows are stored from the end of the page down: each ends where the one before begins.
    const qsizetype start = int16At(page, kRowOffsetsAt + 2 * row) & kOffsetMask;
    const qsizetype end =
        row == 0 ? kPageSize : int16At(page, kRowOffsetsAt + 2 * (row - 1)) & kOffsetMask;
    if (start < listEnd || start > end) {
        return std::nullopt;
    }
    return RowPlace{start, end};
}

// The rows of a data page that libmdb reads: those not marked deleted, and not empty. Nothing
// when its list of rows is inconsistent.
std::optional<uint32_t> storedRows(const QByteArray& page)
{
    const uint32_t rows = int16At(page, kRowCountAt);
    uint32_t stored = 0;
    for (uint32_t row = 0; row < rows; ++row) {
        const std::optional<RowPlace> place = rowPlace(page, row);
        if (!place) {
            return std::nullopt;
        }
        const bool deleted = int16At(page, kRowOffsetsAt + 2 * row) & kDeletedRow;
        stored += !deleted && place->end > place->start ? 1 : 0;
    }
    return stored;
}

// The bytes of the row that a definition points to with a page and row number: its map of
// used or of free pages (`what`).
QByteArray pointedRow(const PageFile& file, uint32_t pointer, const QString& what,
                      const QString& table)
{
    const uint32_t pageNumber = pointer >> 8;
    if (pageNumber >= file.pageCount()) {
        fail(QStringLiteral("is damaged: the %1 of %2 should be on page %3")
                 .arg(what, table, beyond(pageNumber, file)));
    }
    const QByteArray page = file.page(pageNumber);
    const std::optional<RowPlace> place =
        page[0] == kDataPage ? rowPlace(page, pointer & 0xff) : std::nullopt;
    if (!place || place->end == place->start) {
        fail(QStringLiteral("is damaged: the %1 of %2 is not on page %3, where it should be")
                 .arg(what, table)
                 .arg(pageNumber));
    }
    return page.sliced(place->start, place->end - place->start);
}

// The definition's first page, after checking every page it continues on.
QByteArray definition(const PageFile& file, uint32_t definitionPage, const QString& table)
{
    QByteArray first;
    uint32_t page = definitionPage;
    for (uint32_t followed = 0; page != 0 || followed == 0; ++followed) {
        const QString where = followed == 0 ? QStringLiteral("should be on page")
                                            : QStringLiteral("continues on page");
        if (followed == file.pageCount()) {
            fail(QStringLiteral("is damaged: the definition of %1 continues without end")
                     .arg(table));
        }
        if (page >= file.pageCount()) {
            fail(QStringLiteral("is damaged: the definition of %1 %2 %3")
                     .arg(table, where, beyond(page, file)));
        }
        const QByteArray bytes = file.page(page);
        if (bytes[0] != kDefinitionPage) {
            fail(QStringLiteral("is damaged: the definition of %1 %2 %3, which holds something "
                                "else")
                     .arg(table, where)
                     .arg(page));
        }
        if (followed == 0) {
            first = bytes;
        }
        page = int32At(bytes, kNextAt);
    }
    return first;
}

// The pages a usage map names, in ascending order.
std::vector<uint32_t> namedPages(const PageFile& file, const QByteArray& map, const QString& table)
{
    std::vector<uint32_t> pages;
    const auto name = [&](uint64_t page) {
        if (page >= file.pageCount()) {
            fail(QStringLiteral("is damaged: the usage map of %1 names page %2")
                     .arg(table, beyond(page, file)));
        }
        pages.push_back(static_cast<uint32_t>(page));
    };
    if (map[0] == kInlineMap) {
        if (map.size() < kInlineMapBitsAt) {
            fail(QStringLiteral("is damaged: the usage map of %1 is cut short").arg(table));
        }
        const uint64_t firstPage = int32At(map, 1);
        const auto bits = static_cast<uint32_t>((map.size() - kInlineMapBitsAt) * 8);
        for (uint32_t bit = 0; bit < bits; ++bit) {
            if (bitAt(map, kInlineMapBitsAt, bit)) {
                name(firstPage + bit);
            }
        }
        return pages;
    }
    if (map[0] != kPagedMap) {
        fail(QStringLiteral("is damaged: the usage map of %1 is of an unknown kind (%2)")
                 .arg(table)
                 .arg(static_cast<uint8_t>(map[0])));
    }
    for (qsizetype at = 1; at + 4 <= map.size(); at += 4) {
        const uint32_t mapPage = int32At(map, at);
        if (mapPage == 0) {
            continue;
        }
        if (mapPage >= file.pageCount()) {
            fail(QStringLiteral("is damaged: the usage map of %1 names the map page %2")
                     .arg(table, beyond(mapPage, file)));
        }
        const QByteArray bits = file.page(mapPage);
        if (bits[0] != kMapPage) {
            fail(QStringLiteral("is damaged: the usage map of %1 names page %2 as a map page, "
                                "which holds something else")
                     .arg(table)
                     .arg(mapPage));
        }
        const uint64_t firstPage = uint64_t{kPagesPerMapPage} * static_cast<uint64_t>(at / 4);
        for (uint32_t bit = 0; bit < kPagesPerMapPage; ++bit) {
            if (bitAt(bits, kMapPageBitsAt, bit)) {
                name(firstPage + bit);
            }
        }
    }
    return pages;
}

} // namespace

TableCounts checkTablePages(const PageFile& file, uint32_t definitionPage, const QString& table)
{
    const QByteArray first = definition(file, definitionPage, table);
    const QByteArray usageMap =
        pointedRow(file, int32At(first, kUsageMapAt), QStringLiteral("usage map"), table);
    // Not followed for reading, but libmdb reads none of the table without it.
    pointedRow(file, int32At(first, kFreeMapAt), QStringLiteral("free-space map"), table);
    if (int32At(first, kUsageMapAt) == int32At(first, kFreeMapAt)) {
        fail(QStringLiteral("is damaged: the definition of %1 gives its usage map and its "
                            "free-space map the same place")
                 .arg(table));
    }
    uint64_t rows = 0;
    for (const uint32_t pageNumber : namedPages(file, usageMap, table)) {
        const QByteArray page = file.page(pageNumber);
        if (page[0] != kDataPage || int32At(page, kOwnerAt) != definitionPage) {
            fail(QStringLiteral("is damaged: the usage map of %1 names page %2, which holds no "
                                "rows of it")
                     .arg(table)
                     .arg(pageNumber));
        }
        const std::optional<uint32_t> stored = storedRows(page);
        if (!stored) {
            fail(QStringLiteral("is damaged: the list of rows on page %1 of %2 is inconsistent")
                     .arg(pageNumber)
                     .arg(table));
        }
        rows += *stored;
    }
    const TableCounts counts{int32At(first, kTableRowsAt), int16At(first, kMaxColumnsAt)};
    checkRowCount(rows, counts, table);
    return counts;
}

void checkRowCount(uint64_t rows, const TableCounts& counts, const QString& table)
{
    if (rows != counts.rows) {
        fail(QStringLiteral("is damaged: %1 holds %2 rows where its definition counts %3")
                 .arg(table)
                 .arg(rows)
                 .arg(counts.rows));
    }
}

} // namespace halvenrow::reader
