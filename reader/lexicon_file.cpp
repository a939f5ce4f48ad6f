#include "lexicon_file.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSet>

// libmdb's header uses glib without including it.
#include <glib.h>

#include <mdbtools.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace halvenrow::reader {
namespace {

constexpr qint64 kPageSize = 4096;
// Pages 0 to 2 at least: the table catalog's definition lies on page 2.
constexpr qint64 kMinimumPages = 3;
constexpr int kVersionOffset = 0x14;
const QByteArray kJetSignature = QByteArrayLiteral("\x00\x01\x00\x00Standard Jet DB");

[[noreturn]] void fail(const QString& what)
{
    throw Fault(what);
}

// Refuses what is plainly not a Jet 4 file before libmdb sees it: libmdb trusts the pages it
// reads, so it is given no file that ends before its catalog or is not one at all.
void checkHeader(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists()) {
        fail(QStringLiteral("does not exist"));
    }
    QFile handle(file);
    if (info.isDir() || !handle.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot be read: %1")
                 .arg(info.isDir() ? QStringLiteral("it is a folder") : handle.errorString()));
    }
    const qint64 size = handle.size();
    if (size == 0) {
        fail(QStringLiteral("is empty"));
    }
    const QByteArray header = handle.read(kVersionOffset + 1);
    if (header.size() <= kVersionOffset || !header.startsWith(kJetSignature)) {
        fail(QStringLiteral("is not an Access database"));
    }
    if (header.at(kVersionOffset) != static_cast<char>(MDB_VER_JET4)) {
        fail(QStringLiteral("is not an Access 2000 (Jet 4) database"));
    }
    if (size < kMinimumPages * kPageSize) {
        fail(QStringLiteral("is damaged: it is cut short after %1 bytes").arg(size));
    }
    if (size % kPageSize != 0) {
        fail(QStringLiteral("is damaged: its length of %1 bytes is not a whole number of pages")
                 .arg(size));
    }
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
    Row(MdbHandle* mdb, std::vector<MdbColumn*> columns)
        : m_mdb(mdb)
        , m_columns(std::move(columns))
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
};

struct HandleCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableFreer {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

// One opened lexicon file with its catalog read; closed when destroyed.
class LexiconFile {
public:
    explicit LexiconFile(const QString& file)
    {
        checkHeader(file);
        m_mdb.reset(mdb_open(QFile::encodeName(file).constData(), MDB_NOFLAGS));
        if (!m_mdb) {
            fail(QStringLiteral("cannot be opened as an Access database"));
        }
        if (!mdb_read_catalog(m_mdb.get(), MDB_TABLE)) {
            fail(QStringLiteral("is damaged: its table catalog cannot be read"));
        }
    }

    // Calls onRow for every stored row of the table, in stored order, with the columns in the
    // order given. Table and column names are matched without regard to case.
    void readTable(const QString& tableName, const std::vector<ColumnSpec>& columns,
                   const std::function<void(const Row&)>& onRow)
    {
        const std::unique_ptr<MdbTableDef, TableFreer> table(openTable(tableName));
        std::vector<MdbColumn*> found;
        for (const ColumnSpec& column : columns) {
            found.push_back(findColumn(*table, tableName, column));
        }
        const Row row(m_mdb.get(), std::move(found));
        mdb_rewind_table(table.get());
        while (mdb_fetch_row(table.get())) {
            onRow(row);
        }
    }

private:
    MdbTableDef* openTable(const QString& tableName)
    {
        for (guint k = 0; k < m_mdb->catalog->len; ++k) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, k));
            if (!mdb_is_user_table(entry) ||
                QString::fromUtf8(entry->object_name).compare(tableName, Qt::CaseInsensitive)) {
                continue;
            }
            std::unique_ptr<MdbTableDef, TableFreer> table(mdb_read_table(entry));
            if (!table || !mdb_read_columns(table.get())) {
                fail(QStringLiteral("is damaged: the definition of its table \"%1\" cannot be "
                                    "read")
                         .arg(tableName));
            }
            return table.release();
        }
        fail(QStringLiteral("has no table \"%1\"").arg(tableName));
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

    std::unique_ptr<MdbHandle, HandleCloser> m_mdb;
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
