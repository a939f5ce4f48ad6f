#include "row_layout.h"

#include "fault.h"

#include <algorithm>
#include <set>
#include <vector>

namespace halvenrow::reader {
namespace {

// A Jet 4 row begins with the number of its columns, and the end of its variable data, the
// offsets of its variable columns and their number are kept in as many bytes each.
constexpr qsizetype kColumnCountSize = 2;

bool isKnownKind(int columnType)
{
    switch (columnType) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_DATETIME:
    case MDB_BINARY:
    case MDB_TEXT:
    case MDB_OLE:
    case MDB_MEMO:
    case MDB_REPID:
    case MDB_NUMERIC:
    case MDB_COMPLEX:
        return true;
    default:
        return false;
    }
}

// Long values live on pages of their own; the row holds a reference of a fixed kind.
bool isLongValue(int columnType)
{
    return columnType == MDB_OLE || columnType == MDB_MEMO;
}

struct FixedPlace {
    int offset;
    int size;
};

qsizetype int16At(const unsigned char* bytes, qsizetype at)
{
    return bytes[at] | (bytes[at + 1] << 8);
}

// Where the fixed part of a row holding every column ends, after the column count.
qsizetype fixedEnd(const MdbTableDef& definition)
{
    int end = 0;
    for (guint k = 0; k < definition.columns->len; ++k) {
        const auto& column =
            *static_cast<const MdbColumn*>(g_ptr_array_index(definition.columns, k));
        if (column.is_fixed && column.col_type != MDB_BOOL) {
            end = std::max(end, column.fixed_offset + column.col_size);
        }
    }
    return kColumnCountSize + end;
}

} // namespace

int sizeOfKind(int columnType)
{
    switch (columnType) {
    case MDB_BYTE:
        return 1;
    case MDB_INT:
        return 2;
    case MDB_LONGINT:
    case MDB_FLOAT:
    case MDB_COMPLEX:
        return 4;
    case MDB_MONEY:
    case MDB_DOUBLE:
    case MDB_DATETIME:
        return 8;
    case MDB_REPID:
        return 16;
    case MDB_NUMERIC:
        return 17;
    default:
        return 0;
    }
}

void checkColumns(const MdbTableDef& definition, const TableCounts& counts, const QString& table)
{
    std::set<int> numbers;
    std::set<unsigned> variablePlaces;
    std::vector<FixedPlace> fixedPlaces;
    for (guint k = 0; k < definition.columns->len; ++k) {
        const auto& column =
            *static_cast<const MdbColumn*>(g_ptr_array_index(definition.columns, k));
        const int size = sizeOfKind(column.col_type);
        const bool fits =
            isKnownKind(column.col_type) && (size == 0 || column.col_size == size) &&
            (!isLongValue(column.col_type) || (column.col_size == 0 && !column.is_fixed)) &&
            column.col_num < counts.maxColumns && numbers.insert(column.col_num).second &&
            (column.is_fixed ? column.col_type == MDB_BOOL || column.col_size > 0
                             : column.var_col_num < definition.num_var_cols &&
                                   variablePlaces.insert(column.var_col_num).second);
        if (!fits) {
            const QString name = QString::fromUtf8(column.name);
            fail(QStringLiteral("is damaged: the definition of %1 describes %2 inconsistently")
                     .arg(table, name.isEmpty() ? QStringLiteral("a column without a name")
                                                : QStringLiteral("its column \"%1\"").arg(name)));
        }
        // A Yes/No value lives in the row's null mask, not among its fixed bytes.
        if (column.is_fixed && column.col_type != MDB_BOOL) {
            fixedPlaces.push_back({column.fixed_offset, column.col_size});
        }
    }
    std::sort(fixedPlaces.begin(), fixedPlaces.end(),
              [](const FixedPlace& a, const FixedPlace& b) { return a.offset < b.offset; });
    // A deleted column leaves its bytes unused in every row.
    const bool noneDeleted = counts.maxColumns == definition.num_cols;
    int end = 0;
    for (const FixedPlace& place : fixedPlaces) {
        if (place.offset < end || (noneDeleted && place.offset != end)) {
            fail(QStringLiteral("is damaged: the definition of %1 places its fixed columns "
                                "inconsistently")
                     .arg(table));
        }
        end = place.offset + place.size;
    }
}

void checkRowLayout(const MdbTableDef& definition, const TableCounts& counts,
                    const unsigned char* page, int rowStart, size_t rowSize, const QString& table)
{
    const unsigned char* row = page + rowStart;
    const auto size = static_cast<qsizetype>(rowSize);
    const auto fault = [&] {
        fail(QStringLiteral("is damaged: a row of %1 on page %2 is laid out inconsistently")
                 .arg(table)
                 .arg(definition.cur_phys_pg));
    };
    if (size < kColumnCountSize) {
        fault();
    }
    const qsizetype columns = int16At(row, 0);
    const qsizetype nullMask = (columns + 7) / 8;
    if (columns > counts.maxColumns || kColumnCountSize + nullMask > size) {
        fault();
    }
    // Where the fixed part of this row ends: at its variable data, or at its null mask.
    qsizetype fixedPartEnd = size - nullMask;
    if (definition.num_var_cols > 0) {
        const qsizetype countAt = size - nullMask - kColumnCountSize;
        if (countAt < kColumnCountSize) {
            fault();
        }
        const qsizetype variables = int16At(row, countAt);
        // The offsets are kept last to first below the count, and the end of the data below
        // them points at itself.
        const qsizetype endAt = countAt - 2 * (variables + 1);
        if (variables > definition.num_var_cols || endAt < kColumnCountSize ||
            int16At(row, endAt) != endAt) {
            fault();
        }
        qsizetype next = endAt;
        for (qsizetype k = variables - 1; k >= 0; --k) {
            const qsizetype offset = int16At(row, countAt - 2 * (k + 1));
            if (offset > next) {
                fault();
            }
            next = offset;
        }
        fixedPartEnd = next;
    }
    const bool holdsEveryColumn =
        columns == definition.num_cols && counts.maxColumns == definition.num_cols;
    if (fixedPartEnd < kColumnCountSize ||
        (holdsEveryColumn && fixedPartEnd != fixedEnd(definition))) {
        fault();
    }
}

} // namespace halvenrow::reader
