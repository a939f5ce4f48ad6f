#pragma once

// What a table's definition says about where its rows are, checked against the pages
// themselves before libmdb follows it. libmdb skips what it cannot find without a word: a map
// that names pages beyond the end of a cut file, or pages of another kind, would give part of
// the table as if it were all of it.

#include "page_file.h"

#include <QString>

#include <cstdint>

namespace halvenrow::reader {

// What the definition says of the table's rows and columns.
struct TableCounts {
    // Rows the table holds, by its definition.
    uint32_t rows = 0;
    // Columns a row can have, deleted ones included.
    uint16_t maxColumns = 0;
};

// Checks the table defined on definitionPage: its definition's pages, that its usage and
// free-space maps are where it says, that every page its usage map names lies within the file
// and is a data page of that table with a consistent list of rows, and that those pages hold
// as many rows as the definition counts. Throws Fault naming the table as `table`
// ("its table \"PicVid\"").
TableCounts checkTablePages(const PageFile& file, uint32_t definitionPage, const QString& table);

// Throws Fault unless the rows read are as many as the definition counts.
void checkRowCount(uint64_t rows, const TableCounts& counts, const QString& table);

} // namespace halvenrow::reader
