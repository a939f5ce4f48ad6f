#pragma once

// How a table's columns lie, by its definition and in each of its rows, checked before libmdb
// cracks rows by them: a column or a row placed wrongly reads its neighbour's bytes, or bytes
// of no column, as a value, and libmdb checks no more than that a value ends within its row.

#include "table_pages.h"

#include <QString>

// libmdb's header uses glib without including it.
#include <glib.h>

#include <mdbtools.h>

namespace halvenrow::reader {

// Every column of a kind libmdb reads, a column of a kind with a size as long as that kind,
// fixed columns within the fixed part of the row without overlapping (and without gaps where no
// column was ever deleted), and column numbers and places among the variable columns given
// once and within their counts. Throws Fault naming the table as `table`.
void checkColumns(const MdbTableDef& definition, const TableCounts& counts, const QString& table);

// Every row of a Jet 4 table: the number of columns it holds (at most as many as the table ever
// had), a null mask for them, and where it has variable columns, their offsets rising to the
// end of the data, which is where that end is kept; a row with every column of a table that
// never lost one has its fixed columns exactly where the definition puts them. page is
// libmdb's buffer of the page that holds the row. Throws Fault naming the table.
void checkRowLayout(const MdbTableDef& definition, const TableCounts& counts,
                    const unsigned char* page, int rowStart, size_t rowSize, const QString& table);

// The number of bytes a value of that kind takes, or 0 for kinds of any length.
int sizeOfKind(int columnType);

} // namespace halvenrow::reader
