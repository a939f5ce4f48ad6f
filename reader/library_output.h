#pragma once

// What libmdb writes while it reads. It tells of what it finds wrong only on standard error
// ("page 43 from map doesn't match") and goes on with what it has, so whatever it writes is
// taken as a sign of damage. Its standard output is caught too: nothing of it may mix with the
// reader's answer.

#include <QByteArray>

#include <cstdio>
#include <optional>

namespace halvenrow::reader {

class LibraryOutput {
public:
    // From here on libmdb's writes to stdout and stderr are caught, and passed on to standard
    // error, where the component forwards them.
    LibraryOutput();
    ~LibraryOutput();
    LibraryOutput(const LibraryOutput&) = delete;
    LibraryOutput& operator=(const LibraryOutput&) = delete;

    // The first line written since the last call, or nothing when nothing was written.
    std::optional<QByteArray> takeFirstLine();

private:
    static ssize_t write(void* cookie, const char* bytes, size_t size);

    FILE* m_stream = nullptr;
    FILE* m_standardOutput = nullptr;
    FILE* m_standardError = nullptr;
    bool m_written = false;
    QByteArray m_firstLine;
    bool m_firstLineWhole = false;
};

} // namespace halvenrow::reader
