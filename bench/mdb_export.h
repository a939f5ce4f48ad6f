#pragma once

#include <QString>

#include <optional>

namespace halvenrow::bench {

// Seconds that Debian's mdb-export takes to write the three tables the picture window reads,
// or nothing when it cannot run: the yardstick the lexicon reader is measured against.
std::optional<double> mdbExportSeconds(const QString& file);

} // namespace halvenrow::bench
