#include "library_output.h"

#include <new>
#include <utility>

namespace halvenrow::reader {
namespace {

// Enough of a line to say what libmdb found.
constexpr qsizetype kLongestLine = 200;

} // namespace

LibraryOutput::LibraryOutput()
    : m_standardOutput(stdout)
    , m_standardError(stderr)
{
    const cookie_io_functions_t functions{nullptr, &LibraryOutput::write, nullptr, nullptr};
    m_stream = fopencookie(this, "w", functions);
    if (m_stream == nullptr) {
        // Unwatched, libmdb could pass over damage without a word.
        throw std::bad_alloc();
    }
    std::setvbuf(m_stream, nullptr, _IONBF, 0);
    // The C library lets these be set: libmdb's fprintf(stderr, …) and printf(…) reach the
    // stream through them.
    stdout = m_stream;
    stderr = m_stream;
}

LibraryOutput::~LibraryOutput()
{
    stdout = m_standardOutput;
    stderr = m_standardError;
    std::fclose(m_stream);
}

ssize_t LibraryOutput::write(void* cookie, const char* bytes, size_t size)
{
    auto& output = *static_cast<LibraryOutput*>(cookie);
    output.m_written = output.m_written || size > 0;
    const QByteArray text(bytes, static_cast<qsizetype>(size));
    if (!output.m_firstLineWhole && output.m_firstLine.size() < kLongestLine) {
        const qsizetype lineEnd = text.indexOf('\n');
        output.m_firstLine += lineEnd < 0 ? text : text.first(lineEnd);
        output.m_firstLineWhole = lineEnd >= 0;
        output.m_firstLine.truncate(kLongestLine);
    }
    std::fwrite(bytes, 1, size, output.m_standardError);
    return static_cast<ssize_t>(size);
}

std::optional<QByteArray> LibraryOutput::takeFirstLine()
{
    std::fflush(m_stream);
    if (!m_written) {
        return std::nullopt;
    }
    QByteArray line = std::exchange(m_firstLine, QByteArray()).trimmed();
    m_written = false;
    m_firstLineWhole = false;
    return line;
}

} // namespace halvenrow::reader
