#include "page_file.h"

#include "fault.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace halvenrow::reader {
namespace {

// Pages 0 to 2 at least: the table catalog's definition lies on page 2.
constexpr int64_t kMinimumPages = 3;
constexpr int kVersionOffset = 0x14;
constexpr char kJet4 = 0x01;
const QByteArray kJetSignature = QByteArrayLiteral("\x00\x01\x00\x00Standard Jet DB");

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void failToOpen(int error)
{
    if (error == ENOENT || error == ENOTDIR) {
        fail(QStringLiteral("does not exist"));
    }
    fail(QStringLiteral("cannot be read: %1").arg(systemError(error)));
}

void checkKind(const struct stat& status)
{
    if (S_ISDIR(status.st_mode)) {
        fail(QStringLiteral("cannot be read: it is a folder"));
    }
    if (!S_ISREG(status.st_mode)) {
        fail(QStringLiteral("cannot be read: it is not a file"));
    }
}

} // namespace

PageFile::PageFile(const QString& file)
    : m_name(QFile::encodeName(file))
{
    const QByteArray& name = m_name;
    // Looked at before it is opened: opening a FIFO or a terminal can block or have effects.
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        failToOpen(errno);
    }
    checkKind(status);
    m_descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_descriptor < 0) {
        failToOpen(errno);
    }
    // What was opened, which may have been put in place of the file since it was looked at.
    if (::fstat(m_descriptor, &status) != 0) {
        const int error = errno;
        ::close(m_descriptor);
        fail(QStringLiteral("cannot be read: %1").arg(systemError(error)));
    }
    try {
        checkKind(status);
        checkHeader(status.st_size);
    } catch (...) {
        ::close(m_descriptor);
        throw;
    }
    m_pages = static_cast<uint32_t>(status.st_size / kPageSize);
}

PageFile::~PageFile()
{
    ::close(m_descriptor);
}

void PageFile::checkHeader(int64_t size) const
{
    if (size == 0) {
        fail(QStringLiteral("is empty"));
    }
    QByteArray header(kVersionOffset + 1, '\0');
    const ssize_t read = ::pread(m_descriptor, header.data(), header.size(), 0);
    if (read < 0) {
        fail(QStringLiteral("cannot be read: %1").arg(systemError(errno)));
    }
    header.truncate(read);
    if (header.size() <= kVersionOffset || !header.startsWith(kJetSignature)) {
        fail(QStringLiteral("is not an Access database"));
    }
    if (header.at(kVersionOffset) != kJet4) {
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

QByteArray PageFile::page(uint32_t number) const
{
    QByteArray bytes(kPageSize, '\0');
    qsizetype done = 0;
    while (done < kPageSize) {
        const ssize_t read = ::pread(m_descriptor, bytes.data() + done, kPageSize - done,
                                     static_cast<off_t>(number) * kPageSize + done);
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read < 0) {
            fail(QStringLiteral("cannot be read: %1").arg(systemError(errno)));
        }
        if (read == 0) {
            // Cut short while it was being read.
            fail(QStringLiteral("is damaged: it ends within page %1").arg(number));
        }
        done += read;
    }
    return bytes;
}

QByteArray PageFile::nameForLibrary() const
{
    // The descriptor's own entry reopens the file that was checked, not whatever the path
    // names now; without /proc there is only the path.
    const QByteArray own = "/proc/self/fd/" + QByteArray::number(m_descriptor);
    return ::access(own.constData(), R_OK) == 0 ? own : m_name;
}

} // namespace halvenrow::reader
