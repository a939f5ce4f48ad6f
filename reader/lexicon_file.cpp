#include "lexicon_file.h"

#include "library_output.h"
#include "page_file.h"
#include "row_layout.h"
#include "table_pages.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

// libmdb's header uses glib without including it.
#include <glib.h>

#include <mdbtools.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace halvenrow::reader {
namespace {

// The part of a row's entry in its page's list of rows that is its offset.
constexpr int kOffsetMask = 0x1fff;
// The table catalog's definition is always on page 2.
constexpr uint32_t kCatalogPage = 2;
const QString kCatalogName = QStringLiteral("MSysObjects");
const QString kCatalog = QStringLiteral("its table catalog \"MSysObjects\"");

QString tableNamed(const QString& name)
{
    return QStringLiteral("its table \"%1\"").arg(name);
}

QString typeName(int columnType)
{
    switch (columnType) {
    case MDB_BOOL:
        return QStringLiteral("Yes/No");
    case MDB_BYTE:
        return QStringLiteral("Byte");
    case MDB_INT:
        return QStringLiteral("Integer");
    case MDB_LONGINT:
        return QStringLiteral("Long Integer");
    case MDB_MONEY:
        return QStringLiteral("Currency");
    case MDB_FLOAT:
        return QStringLiteral("Single");
    case MDB_DOUBLE:
        return QStringLiteral("Double");
    case MDB_DATETIME:
        return QStringLiteral("Date/Time");
    case MDB_BINARY:
        return QStringLiteral("Binary");
    case MDB_TEXT:
        return QStringLiteral("Text");
    case MDB_OLE:
        return QStringLiteral("OLE Object");
    case MDB_MEMO:
        return QStringLiteral("Memo");
    case MDB_REPID:
        return QStringLiteral("Replication ID");
    case MDB_NUMERIC:
        return QStringLiteral("Decimal");
    default:
        return QStringLiteral("unknown (%1)").arg(columnType);
    }
}

enum class ColumnKind { Integer, Text };

bool holds(ColumnKind kind, int columnType)
{
    switch (kind) {
    case ColumnKind::Integer:
        return columnType == MDB_BYTE || columnType == MDB_INT || columnType == MDB_LONGINT;
    case ColumnKind::Text:
        return columnType == MDB_TEXT || columnType == MDB_MEMO;
    }
    return false;
}

struct ColumnSpec {
    QString name;
    ColumnKind kind;
};

// The columns asked for of the row libmdb has just fetched. They are read from its page when
// asked for instead of through bound columns, which would turn every value of every row into
// text first. NULL and empty text look alike, as through bound columns.
class Row {
public:
    Row(MdbHandle* mdb, std::vector<MdbColumn*> columns, QString table)
        : m_mdb(mdb)
        , m_columns(std::move(columns))
        , m_table(std::move(table))
    {
    }

    QString text(std::size_t column) const
    {
        const MdbColumn& value = *m_columns[column];
        if (value.cur_value_len == 0) {
            return {};
        }
        const std::unique_ptr<char, decltype(&g_free)> utf8(
            mdb_col_to_string(m_mdb, m_mdb->pg_buf, value.cur_value_start, value.col_type,
                              value.cur_value_len),
            &g_free);
        return QString::fromUtf8(utf8.get());
    }

    // Nothing for NULL.
    std::optional<int32_t> integer(std::size_t column) const
    {
        const MdbColumn& value = *m_columns[column];
        if (value.cur_value_len == 0) {
            return std::nullopt;
        }
        // A variable column's value is as long as its row says; it must be one whole number.
        if (value.cur_value_len != sizeOfKind(value.col_type)) {
            fail(QStringLiteral("is damaged: a value of the column \"%1\" of %2 is %3 bytes "
                                "long, where its kind takes %4")
                     .arg(QString::fromUtf8(value.name), m_table)
                     .arg(value.cur_value_len)
                     .arg(sizeOfKind(value.col_type)));
        }
        switch (value.col_type) {
        case MDB_BYTE:
            return mdb_get_byte(m_mdb->pg_buf, value.cur_value_start);
        case MDB_INT:
            return static_cast<int16_t>(mdb_get_int16(m_mdb->pg_buf, value.cur_value_start));
        default:
            return static_cast<int32_t>(
                static_cast<uint32_t>(mdb_get_int32(m_mdb->pg_buf, value.cur_value_start)));
        }
    }

private:
    MdbHandle* m_mdb;
    std::vector<MdbColumn*> m_columns;
    QString m_table;
};

struct HandleCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableFreer {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using TableDefinition = std::unique_ptr<MdbTableDef, TableFreer>;

// One opened lexicon file with its catalog read and the structure of every table checked;
// closed when destroyed.
class LexiconFile {
public:
    explicit LexiconFile(const QString& file)
        : m_pages(file)
    {
        m_mdb.reset(mdb_open(m_pages.nameForLibrary().constData(), MDB_NOFLAGS));
        if (!m_mdb) {
            fail(QStringLiteral("cannot be opened as an Access database"));
        }
        heardNothingOf(QStringLiteral("its header"));
        checkCatalog();
        if (!mdb_read_catalog(m_mdb.get(), MDB_TABLE)) {
            fail(QStringLiteral("is damaged: its table catalog cannot be read"));
        }
        heardNothingOf(kCatalog);
        // Every table, read or not: a file cut short loses the pages of whichever table lay
        // last, and is damaged whichever table a window reads.
        for (guint k = 0; k < m_mdb->catalog->len; ++k) {
            const auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, k));
            if (entry->object_type == MDB_TABLE) {
                const auto page = static_cast<uint32_t>(entry->table_pg);
                m_checked.insert(
                    page, checkTablePages(m_pages, page,
                                          tableNamed(QString::fromUtf8(entry->object_name))));
            }
        }
    }

    // Calls onRow for every stored row of the table, in stored order, with the columns in the
    // order given. Table and column names are matched without regard to case.
    void readTable(const QString& tableName, const std::vector<ColumnSpec>& columns,
                   const std::function<void(const Row&)>& onRow)
    {
        MdbCatalogEntry& entry = userTable(tableName);
        const QString table = tableNamed(tableName);
        const TableCounts counts = m_checked.value(static_cast<uint32_t>(entry.table_pg));
        const TableDefinition definition = readDefinition(
            entry, QStringLiteral("is damaged: the definition of %1 cannot be read").arg(table));
        std::vector<MdbColumn*> found;
        for (const ColumnSpec& column : columns) {
            found.push_back(findColumn(*definition, tableName, column));
        }
        checkColumns(*definition, counts, table);
        const Row row(m_mdb.get(), std::move(found), table);
        fetchRows(*definition, counts, table, [&row, &onRow] { onRow(row); });
    }

private:
    // The catalog is a table like the others, read by libmdb without a check of its own.
    void checkCatalog()
    {
        MdbCatalogEntry entry{};
        entry.mdb = m_mdb.get();
        entry.object_type = MDB_TABLE;
        entry.table_pg = kCatalogPage;
        std::strcpy(entry.object_name, kCatalogName.toLatin1().constData());
        const TableCounts counts = checkTablePages(m_pages, kCatalogPage, kCatalog);
        const TableDefinition definition =
            readDefinition(entry, QStringLiteral("is damaged: its table catalog cannot be read"));
        checkColumns(*definition, counts, kCatalog);
        fetchRows(*definition, counts, kCatalog, [] {});
    }

    // Fetches every row of the table, checks how each lies and calls onRow while it is the
    // current one; then checks that libmdb said nothing and that the rows were as many as the
    // definition counts.
    void fetchRows(MdbTableDef& definition, const TableCounts& counts, const QString& table,
                   const std::function<void()>& onRow)
    {
        mdb_rewind_table(&definition);
        uint64_t rows = 0;
        while (mdb_fetch_row(&definition)) {
            ++rows;
            int rowStart = 0;
            size_t rowSize = 0;
            if (definition.cur_row == 0 ||
                mdb_find_row(m_mdb.get(), static_cast<int>(definition.cur_row - 1), &rowStart,
                             &rowSize) != 0) {
                fail(QStringLiteral("is damaged: a row of %1 cannot be found again").arg(table));
            }
            checkRowLayout(definition, counts, m_mdb->pg_buf, rowStart & kOffsetMask, rowSize,
                           table);
            onRow();
        }
        heardNothingOf(table);
        checkRowCount(rows, counts, table);
    }

    TableDefinition readDefinition(MdbCatalogEntry& entry, const QString& failure)
    {
        TableDefinition definition(mdb_read_table(&entry));
        if (!definition || !mdb_read_columns(definition.get())) {
            fail(failure);
        }
        return definition;
    }

    MdbCatalogEntry& userTable(const QString& tableName)
    {
        for (guint k = 0; k < m_mdb->catalog->len; ++k) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, k));
            if (mdb_is_user_table(entry) &&
                !QString::fromUtf8(entry->object_name).compare(tableName, Qt::CaseInsensitive)) {
                return *entry;
            }
        }
        fail(QStringLiteral("has no table \"%1\"").arg(tableName));
    }

    // libmdb tells of pages it could not read or rows it could not crack only on standard
    // error, and goes on without them.
    void heardNothingOf(const QString& what)
    {
        if (const std::optional<QByteArray> line = m_libraryOutput.takeFirstLine()) {
            fail(QStringLiteral("is damaged: %1 cannot be read whole; the database library "
                                "reports \"%2\"")
                     .arg(what, QString::fromUtf8(*line)));
        }
    }

    static MdbColumn* findColumn(const MdbTableDef& table, const QString& tableName,
                                 const ColumnSpec& wanted)
    {
        for (guint k = 0; k < table.columns->len; ++k) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table.columns, k));
            if (QString::fromUtf8(column->name).compare(wanted.name, Qt::CaseInsensitive)) {
                continue;
            }
            if (!holds(wanted.kind, column->col_type)) {
                fail(QStringLiteral("has the column \"%1\" of its table \"%2\" as %3, where it "
                                    "needs %4")
                         .arg(wanted.name, tableName, typeName(column->col_type),
                              wanted.kind == ColumnKind::Integer ? QStringLiteral("whole numbers")
                                                                 : QStringLiteral("text")));
            }
            return column;
        }
        fail(
            QStringLiteral("has no column \"%1\" in its table \"%2\"").arg(wanted.name, tableName));
    }

    // Declared first, so that it still catches what libmdb writes while it closes.
    LibraryOutput m_libraryOutput;
    PageFile m_pages;
    std::unique_ptr<MdbHandle, HandleCloser> m_mdb;
    // The counts of every table of the catalog, by the page of its definition.
    QHash<uint32_t, TableCounts> m_checked;
};

} // namespace

QList<LanguageRow> readLanguageRows(const QString& nativeFile)
{
    QList<LanguageRow> rows;
    LexiconFile(nativeFile)
        .readTable(QStringLiteral("Language"),
                   {{QStringLiteral("ID"), ColumnKind::Integer},
                    {QStringLiteral("NameGR"), ColumnKind::Text},
                    {QStringLiteral("Type"), ColumnKind::Text}},
                   [&rows](const Row& row) {
                       rows.append({row.text(0), row.text(1), row.text(2)});
                   });
    return rows;
}

PictureTables readPictureRows(const QString& nativeFile, int16_t visLangId)
{
    PictureTables tables;
    QSet<int32_t> represented;
    QSet<int32_t> representations;
    LexiconFile file(nativeFile);
    file.readTable(QStringLiteral("VisLangRep"),
                   {{QStringLiteral("ilid"), ColumnKind::Integer},
                    {QStringLiteral("LangID"), ColumnKind::Integer},
                    {QStringLiteral("id"), ColumnKind::Integer}},
                   [&](const Row& row) {
                       const std::optional<int32_t> ilid = row.integer(0);
                       const std::optional<int32_t> id = row.integer(2);
                       if (ilid && id && row.integer(1) == visLangId) {
                           tables.visLangRep.append({*ilid, visLangId, *id});
                           represented.insert(*ilid);
                           representations.insert(*id);
                       }
                   });
    file.readTable(QStringLiteral("NatLangRep"),
                   {{QStringLiteral("ILID"), ColumnKind::Integer},
                    {QStringLiteral("LangID"), ColumnKind::Integer},
                    {QStringLiteral("Literal"), ColumnKind::Text}},
                   [&](const Row& row) {
                       const std::optional<int32_t> ilid = row.integer(0);
                       if (ilid && represented.contains(*ilid) && row.integer(1) == kGreekLangId) {
                           tables.natLangRep.append({*ilid, kGreekLangId, row.text(2)});
                       }
                   });
    file.readTable(QStringLiteral("PicVid"),
                   {{QStringLiteral("VisRepID"), ColumnKind::Integer},
                    {QStringLiteral("PicVidFile"), ColumnKind::Text}},
                   [&](const Row& row) {
                       const std::optional<int32_t> visRepId = row.integer(0);
                       if (visRepId && representations.contains(*visRepId)) {
                           tables.picVid.append({*visRepId, row.text(1)});
                       }
                   });
    return tables;
}

} // namespace halvenrow::reader
