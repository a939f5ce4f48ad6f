#pragma once

// What a table's definition says of its columns, checked before libmdb cracks rows by it: a
// column placed wrongly reads its neighbour's bytes, or bytes of no column, as its value.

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

// The number of bytes a value of that kind takes, or 0 for kinds of any length.
int sizeOfKind(int columnType);

} // namespace halvenrow::reader
