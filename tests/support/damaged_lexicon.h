#pragma once

// Damaged copies of the lexicon fixtures, and as much of the Jet 4 page layout as it takes to
// damage them where the file says what it holds: the definitions of its tables, their maps of
// used pages, the types of its pages.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <ostream>
#include <vector>

namespace halvenrow::testing {

constexpr int kJetPageSize = 4096;
// In a table's definition: the number of rows it holds, and the page and row of its usage map.
constexpr int kDefinitionRowCountAt = 16;
constexpr int kDefinitionUsageMapAt = 55;

// tests/data/lexicon/<name>/DBUL.MDB, and its bytes.
QString lexiconFixturePath(const char* name);
QByteArray lexiconFixture(const char* name);

uint16_t jetInt16(const QByteArray& bytes, qsizetype at);
uint32_t jetInt32(const QByteArray& bytes, qsizetype at);

// The pages in which a Jet 4 file describes itself, ascending: table definitions, the pages
// that hold the rows of the tables' maps of used and free pages, the map pages those maps
// point to, and page 1, the file's own map.
QList<int> structurePages(const QByteArray& file);

// The page of the definition of the table whose columns are named exactly these, in this
// order; -1 when there is none.
int definitionPageOf(const QByteArray& file, const QStringList& columns);

// The bytes of the usage map of the table defined on that page: its row, and for a map of map
// pages the bitmaps of those pages after their headers. Offsets into the file.
QList<qsizetype> usageMapBytes(const QByteArray& file, int definitionPage);

const QStringList kLanguageColumns = {"ID", "NameGR", "Type"};
const QStringList kNatLangRepColumns = {"ILID", "LangID", "Literal"};
const QStringList kVisLangRepColumns = {"ilid", "LangID", "id"};
const QStringList kPicVidColumns = {"VisRepID", "PicVidFile"};

// A damaged copy of the sample lexicon as a tester made it, and the complaint (what follows
// the file's name in the message) with which both windows' reads refuse it.
struct SeenDamage {
    const char* name;
    QByteArray (*bytes)();
    QString complaint;
};

void PrintTo(const SeenDamage& damage, std::ostream* out);

const std::vector<SeenDamage>& seenDamage();

} // namespace halvenrow::testing
