/*
 * Reads languages, words and picture paths from an Access database through libmdb and builds an
 * index from word to picture. LexiconFile checks and opens the file, then readTable passes its
 * rows one at a time to a callback that copies what it needs. readPictureTables narrows three
 * tables to one symbol language, and ConceptIndex::build joins them in memory, so lookups no
 * longer touch the file. Problems found in the file are thrown as Error, worded by fail.
 */
#include "construction/lexicon.h"

#include <halvenrow/error.h>

#include <QByteArray>
#include <QCollator>
#include <QCollatorSortKey>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMultiHash>
#include <QSet>

// libmdb's header uses glib without including it.
#include <glib.h>

#include <mdbtools.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

namespace halvenrow {
namespace {

constexpr qint64 kPageSize = 4096;
// Pages 0 to 2 at least: the table catalog's definition lies on page 2.
constexpr qint64 kMinimumPages = 3;
// checkHeader reads up to and including this offset, 21 bytes, and compares the byte here with
// libmdb's MDB_VER_JET4.
constexpr int kVersionOffset = 0x14;
const QByteArray kJetSignature = QByteArrayLiteral("\x00\x01\x00\x00Standard Jet DB");

// The text in what completes the sentence begun with the file name. Both go in through one arg
// call, so a "%2" within the path is not taken for a placeholder. Functions that return a value
// can end in this call because it never returns.
[[noreturn]] void fail(const QString& file, const QString& what)
{
    throw Error(QStringLiteral("The lexicon \"%1\" %2.").arg(QDir::toNativeSeparators(file), what));
}

// Refuses what is plainly not a Jet 4 file before libmdb sees it: libmdb trusts the pages it
// reads, so it is given no file that ends before its catalog or is not one at all.
void checkHeader(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists()) {
        fail(file, QStringLiteral("does not exist"));
    }
    QFile handle(file);
    if (info.isDir() || !handle.open(QIODevice::ReadOnly)) {
        fail(file,
             QStringLiteral("cannot be read: %1")
                 .arg(info.isDir() ? QStringLiteral("it is a folder") : handle.errorString()));
    }
    const qint64 size = handle.size();
    if (size == 0) {
        fail(file, QStringLiteral("is empty"));
    }
    const QByteArray header = handle.read(kVersionOffset + 1);
    // The length is tested first, so that the version byte read below lies within the header. A
    // file of 10 bytes ends here.
    if (header.size() <= kVersionOffset || !header.startsWith(kJetSignature)) {
        fail(file, QStringLiteral("is not an Access database"));
    }
    if (header.at(kVersionOffset) != static_cast<char>(MDB_VER_JET4)) {
        fail(file, QStringLiteral("is not an Access 2000 (Jet 4) database"));
    }
    // Three pages are 12288 bytes. A file of 12289 bytes passes this test and fails the next one,
    // as one byte is left over after the last whole page.
    if (size < kMinimumPages * kPageSize) {
        fail(file, QStringLiteral("is damaged: it is cut short after %1 bytes").arg(size));
    }
    if (size % kPageSize != 0) {
        fail(file, QStringLiteral("is damaged: its length of %1 bytes is not a whole number of "
                                  "pages")
                       .arg(size));
    }
}

// Gives the type names for the message about a column of the wrong type; an unlisted type shows
// its number.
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

// Decides whether a stored column type can serve the kind asked for. Row::integer relies on the
// three whole-number types here: a type added to this list needs its own case there, or it is read
// as 32 bits.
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
    // The columns belong to the table definition, so a Row must not outlive it. One Row serves the
    // whole table: after each fetch it shows the new row's values, and a callback must copy out
    // what it wants to keep.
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
        // libmdb returns a string allocated with glib, which has to go back through g_free, not
        // delete or free.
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
            // The cast restores the sign: stored bits 0xFFFF come out as -1, not 65535.
            return static_cast<int16_t>(mdb_get_int16(m_mdb->pg_buf, value.cur_value_start));
        // MDB_LONGINT arrives here, since findColumn refuses other types for a column asked for as
        // Integer.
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
        : m_file(file)
    {
        // This has to come before mdb_open, which would otherwise be handed a file of unknown kind
        // or length.
        checkHeader(file);
        m_mdb.reset(mdb_open(QFile::encodeName(file).constData(), MDB_NOFLAGS));
        if (!m_mdb) {
            fail(file, QStringLiteral("cannot be opened as an Access database"));
        }
        // When this fails, the handle is already held by m_mdb and is closed although the
        // constructor throws.
        if (!mdb_read_catalog(m_mdb.get(), MDB_TABLE)) {
            fail(file, QStringLiteral("is damaged: its table catalog cannot be read"));
        }
    }

    // Calls onRow for every stored row of the table, in stored order, with the columns in the
    // order given. Table and column names are matched without regard to case.
    void readTable(const QString& tableName, const std::vector<ColumnSpec>& columns,
                   const std::function<void(const Row&)>& onRow)
    {
        // The table owns the columns collected below and is declared before the Row that points to
        // them, so it is freed last.
        const std::unique_ptr<MdbTableDef, TableFreer> table(openTable(tableName));
        std::vector<MdbColumn*> found;
        // All columns are looked up before the first fetch, so a missing or mistyped one fails
        // before onRow has been called at all.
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
            // compare returns 0 for equal names, so a nonzero result means another table. System
            // tables are passed over even if their name matches.
            if (!mdb_is_user_table(entry) ||
                QString::fromUtf8(entry->object_name).compare(tableName, Qt::CaseInsensitive)) {
                continue;
            }
            // Held by a unique_ptr so that the definition is freed if reading its columns fails;
            // release then hands it to readTable.
            std::unique_ptr<MdbTableDef, TableFreer> table(mdb_read_table(entry));
            if (!table || !mdb_read_columns(table.get())) {
                fail(m_file, QStringLiteral("is damaged: the definition of its table \"%1\" "
                                            "cannot be read")
                                 .arg(tableName));
            }
            return table.release();
        }
        fail(m_file, QStringLiteral("has no table \"%1\"").arg(tableName));
    }

    // The returned column stays the property of the table. A column with the right name but the
    // wrong type ends the search with an error naming both types.
    MdbColumn* findColumn(const MdbTableDef& table, const QString& tableName,
                          const ColumnSpec& wanted) const
    {
        for (guint k = 0; k < table.columns->len; ++k) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table.columns, k));
            if (QString::fromUtf8(column->name).compare(wanted.name, Qt::CaseInsensitive)) {
                continue;
            }
            if (!holds(wanted.kind, column->col_type)) {
                fail(m_file,
                     QStringLiteral("has the column \"%1\" of its table \"%2\" as %3, "
                                    "where it needs %4")
                         .arg(wanted.name, tableName, typeName(column->col_type),
                              wanted.kind == ColumnKind::Integer ? QStringLiteral("whole numbers")
                                                                 : QStringLiteral("text")));
            }
            return column;
        }
        fail(
            m_file,
            QStringLiteral("has no column \"%1\" in its table \"%2\"").arg(wanted.name, tableName));
    }

    QString m_file;
    std::unique_ptr<MdbHandle, HandleCloser> m_mdb;
};

// Picture paths in the order the database sorts the picture query: letter case ignored, so the
// empty path (and NULL, which reads as empty) comes first.
bool sortsBefore(const QString& path, const QString& other)
{
    return path.compare(other, Qt::CaseInsensitive) < 0;
}

} // namespace

// Sorts by type in descending order without regard to letter case, and rows of equal type keep
// their order. Types "a", "B", "A" become "B", "a", "A".
QList<LanguageRow> sortLanguages(QList<LanguageRow> rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const LanguageRow& a, const LanguageRow& b) {
        return a.type.compare(b.type, Qt::CaseInsensitive) > 0;
    });
    return rows;
}

QList<LanguageRow> readLanguages(const QString& nativeFile)
{
    QList<LanguageRow> rows;
    // The file object is a temporary, so the database is closed again before the rows are sorted.
    // ID must be a whole-number column, yet its value is kept as text.
    LexiconFile(nativeFile)
        .readTable(QStringLiteral("Language"),
                   {{QStringLiteral("ID"), ColumnKind::Integer},
                    {QStringLiteral("NameGR"), ColumnKind::Text},
                    {QStringLiteral("Type"), ColumnKind::Text}},
                   [&rows](const Row& row) {
                       rows.append({row.text(0), row.text(1), row.text(2)});
                   });
    return sortLanguages(std::move(rows));
}

// The order of the three reads matters: VisLangRep fills the two sets by which the other tables
// are filtered. Read earlier, those tables would find the sets empty and yield no rows. Each
// table's rows keep their stored order, on which build relies for its ties.
PictureTables readPictureTables(const QString& nativeFile, int16_t visLangId)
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
                       // A NULL language equals no number, so such a row is dropped, as is one
                       // whose ilid or id is NULL.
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

ConceptIndex ConceptIndex::read(const QString& nativeFile, int16_t visLangId)
{
    return build(readPictureTables(nativeFile, visLangId), visLangId);
}

// Joins picture to representation, representation to concept and concept to word. It filters by
// language again itself, so the tables passed in may also hold rows of other languages.
ConceptIndex ConceptIndex::build(const PictureTables& tables, int16_t visLangId)
{
    // The representations of the symbol language and the concepts each one stands for.
    QMultiHash<int32_t, int32_t> conceptsOfRepresentation;
    QSet<int32_t> represented;
    for (const VisLangRepRow& row : tables.visLangRep) {
        if (row.langId == visLangId) {
            conceptsOfRepresentation.insert(row.id, row.ilid);
            represented.insert(row.ilid);
        }
    }

    // The distinct words of the represented concepts; the first spelling in stored order stands
    // for all spellings that differ only in letter case.
    QStringList words;
    QStringList keys;
    QHash<QString, qsizetype> wordOfKey;
    QMultiHash<int32_t, qsizetype> wordsOfConcept;
    for (const NatLangRepRow& row : tables.natLangRep) {
        if (row.langId != kGreekLangId || !represented.contains(row.ilid)) {
            continue;
        }
        // The case-folded word is the key, so "Νερό" and "νερό" share one entry, shown in the
        // spelling met first. pictureFor must fold in the same way or it finds nothing.
        QString key = row.literal.toCaseFolded();
        auto found = wordOfKey.constFind(key);
        if (found == wordOfKey.constEnd()) {
            // The size before the append is the index the new word is about to get. Words and keys
            // grow together, so one index fits both lists.
            found = wordOfKey.insert(key, words.size());
            words.append(row.literal);
            keys.append(std::move(key));
        }
        wordsOfConcept.insert(row.ilid, *found);
    }

    // The first picture of each word; equal paths keep the one stored first.
    std::vector<std::optional<QString>> firstPicture(words.size());
    // A picture reaches every word of every concept its representation stands for, and a word
    // keeps the smallest path of all that reach it.
    for (const PicVidRow& row : tables.picVid) {
        const auto [repBegin, repEnd] = conceptsOfRepresentation.equal_range(row.visRepId);
        for (auto ilid = repBegin; ilid != repEnd; ++ilid) {
            const auto [wordBegin, wordEnd] = wordsOfConcept.equal_range(*ilid);
            for (auto word = wordBegin; word != wordEnd; ++word) {
                std::optional<QString>& first = firstPicture[*word];
                // The strict comparison keeps the earlier of equal paths: "b.bmp", "A.bmp",
                // "a.bmp" leave "A.bmp". An empty path sorts before all others, so it wins even
                // where the word also has a real picture, and pictureFor then reports none.
                if (!first || sortsBefore(row.picVidFile, *first)) {
                    first = row.picVidFile;
                }
            }
        }
    }

    // Words are sorted by Greek language rules, not by character code. Each sort key is computed
    // once, so the sort compares finished keys.
    const QCollator collator(QLocale(QLocale::Greek, QLocale::Greece));
    std::vector<QCollatorSortKey> sortKeys;
    sortKeys.reserve(words.size());
    for (const QString& word : std::as_const(words)) {
        sortKeys.push_back(collator.sortKey(word));
    }
    // Indices are sorted instead of the words, so that words, keys and firstPicture still match by
    // position. Words that collate as equal keep their stored order.
    std::vector<qsizetype> order(words.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&sortKeys](qsizetype a, qsizetype b) {
        return sortKeys[a].compare(sortKeys[b]) < 0;
    });

    ConceptIndex index;
    index.m_concepts.reserve(words.size());
    index.m_firstPicture.reserve(words.size());
    for (const qsizetype word : order) {
        index.m_concepts.append(words[word]);
        // A word that no picture reached stays in the list of concepts but gets no entry here.
        if (firstPicture[word]) {
            index.m_firstPicture.insert(keys[word], *firstPicture[word]);
        }
    }
    return index;
}

// Expects the literal as stored, in any letter case and with any part from '$' on. An unknown
// word, a word without a picture and a word whose first path is empty all give no value.
std::optional<QString> ConceptIndex::pictureFor(const QString& literal) const
{
    const auto found = m_firstPicture.constFind(literal.toCaseFolded());
    if (found == m_firstPicture.constEnd() || found->isEmpty()) {
        return std::nullopt;
    }
    return *found;
}

// Keeps what stands before the first '$': "a$b$c" gives "a", "$b" gives an empty text, and a
// literal without '$' is returned whole. The shortened text is no substitute for the literal in
// pictureFor, whose keys include the part cut off here.
QString listEntryFor(const QString& literal)
{
    const qsizetype cut = literal.indexOf(u'$');
    return cut < 0 ? literal : literal.left(cut);
}

} // namespace halvenrow
