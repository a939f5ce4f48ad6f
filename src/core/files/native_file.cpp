#include "files/native_file.h"

#include "codec/cp1253.h"

#include <halvenrow/error.h>

#include <QStringDecoder>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace halvenrow {

namespace {

constexpr qsizetype kBlockBytes = qsizetype{64} * 1024;
constexpr qint64 kMostBytesScannedForLines = qint64{16} * 1024 * 1024;

[[noreturn]] void failToRead(const QString& nativePath, const QString& reason)
{
    throw FileReadError(nativePath, reason);
}

bool isValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes); // decoding happens only when the result is taken
    Q_UNUSED(text);
    return !decoder.hasError();
}

bool lexists(const QByteArray& path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

QByteArray joinedBytes(const QByteArray& folder, const QByteArray& name)
{
    if (folder.isEmpty() || folder.endsWith('/')) {
        return folder + name;
    }
    return folder + '/' + name;
}

// The bytes of one component of a name inside folder: its UTF-8 form where an entry of that name
// exists, else its Windows-1253 form where one of that name exists. Nothing when neither does.
std::optional<QByteArray> existingComponent(const QByteArray& folder, const QString& component)
{
    const QByteArray utf8 = component.toUtf8();
    if (lexists(joinedBytes(folder, utf8))) {
        return utf8;
    }
    if (cp1253::canEncode(component)) {
        const QByteArray codePage = cp1253::encode(component).bytes;
        if (codePage != utf8 && lexists(joinedBytes(folder, codePage))) {
            return codePage;
        }
    }
    return std::nullopt;
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

// Calls visit(name bytes, entry path bytes) for every entry of a folder but "." and "..".
template <class Visit> bool forEachEntry(const QString& nativeFolder, Visit visit)
{
    const QByteArray folder =
        fileNameBytes(nativeFolder.isEmpty() ? QStringLiteral(".") : nativeFolder);
    const std::unique_ptr<DIR, DirectoryCloser> directory(::opendir(folder.constData()));
    if (directory == nullptr) {
        return false;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(directory.get())) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") {
            visit(name, joinedBytes(folder, name));
        }
        errno = 0;
    }
    return errno == 0;
}

} // namespace

FileReadError::FileReadError(const QString& nativePath, const QString& reason)
    : Error(QStringLiteral("The file \"%1\" could not be read: %2.").arg(nativePath, reason))
    , m_reason(reason)
{
}

QString fileNameText(const QByteArray& name)
{
    return isValidUtf8(name) ? QString::fromUtf8(name) : cp1253::decode(name);
}

QByteArray fileNameBytes(const QString& nativePath)
{
    const QByteArray utf8 = nativePath.toUtf8();
    // Nearly every name is UTF-8: one look settles it.
    if (lexists(utf8) || !cp1253::canEncode(nativePath)) {
        return utf8;
    }
    const QStringList components = nativePath.split(u'/');
    QByteArray path;
    bool found = true;
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QString& component = components.at(i);
        if (i > 0) {
            path += '/';
        }
        if (component.isEmpty()) {
            continue;
        }
        std::optional<QByteArray> bytes;
        if (found) {
            bytes = existingComponent(path, component);
            found = bytes.has_value();
        }
        path += bytes.value_or(component.toUtf8());
    }
    return path;
}

QString currentDirectory()
{
    std::unique_ptr<char, decltype(&std::free)> path(::getcwd(nullptr, 0), &std::free);
    return path == nullptr ? QString() : fileNameText(QByteArray(path.get()));
}

FileKind fileKind(const QString& nativePath)
{
    const QByteArray path = fileNameBytes(nativePath);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        return lexists(path) ? FileKind::BrokenLink : FileKind::Nothing;
    }
    if (S_ISREG(info.st_mode)) {
        return FileKind::File;
    }
    return S_ISDIR(info.st_mode) ? FileKind::Folder : FileKind::Other;
}

QStringList folderEntryNames(const QString& nativeFolder)
{
    QStringList names;
    forEachEntry(nativeFolder, [&names](const QByteArray& name, const QByteArray&) {
        names.append(fileNameText(name));
    });
    return names;
}

QStringList folderFileNames(const QString& nativeFolder)
{
    if (fileKind(nativeFolder) != FileKind::Folder) {
        throw Error(QStringLiteral("The folder \"%1\" does not exist.").arg(nativeFolder));
    }
    QStringList names;
    const bool listed =
        forEachEntry(nativeFolder, [&names](const QByteArray& name, const QByteArray& path) {
            struct stat info {};
            if (::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode)) {
                names.append(fileNameText(name));
            }
        });
    if (!listed) {
        throw Error(QStringLiteral("The folder \"%1\" could not be listed: %2.")
                        .arg(nativeFolder, systemErrorText(errno)));
    }
    return names;
}

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

ReadableFile::ReadableFile(QString nativePath)
    : m_path(std::move(nativePath))
{
    const QByteArray path = fileNameBytes(m_path);
    // Looked at before it is opened: opening a FIFO waits for a writer, and a device may do
    // anything when it is opened.
    switch (fileKind(m_path)) {
    case FileKind::File:
        break;
    case FileKind::Nothing:
    case FileKind::BrokenLink:
        failToRead(m_path, systemErrorText(ENOENT));
    case FileKind::Folder:
        failToRead(m_path, QStringLiteral("it is a folder"));
    case FileKind::Other:
        failToRead(m_path, QStringLiteral("it is not a file"));
    }
    m_descriptor = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_descriptor < 0) {
        failToRead(m_path, systemErrorText(errno));
    }
    // What was opened may not be what was looked at: the name may have been replaced since.
    struct stat info {};
    if (::fstat(m_descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(m_descriptor);
        failToRead(m_path, QStringLiteral("it is not a file"));
    }
    m_size = info.st_size;
    m_permissions = info.st_mode & 07777;
}

ReadableFile::~ReadableFile()
{
    ::close(m_descriptor);
}

QByteArray ReadableFile::read(qsizetype maxBytes)
{
    QByteArray bytes(maxBytes, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < maxBytes) {
        const ssize_t got =
            ::read(m_descriptor, bytes.data() + filled, static_cast<size_t>(maxBytes - filled));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            failToRead(m_path, systemErrorText(errno));
        }
        if (got == 0) {
            break;
        }
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

QByteArray readWholeFile(const QString& nativePath, qsizetype limit)
{
    ReadableFile file(nativePath);
    if (file.size() > limit) {
        failToRead(nativePath, QStringLiteral("it is larger than %1 bytes").arg(limit));
    }
    // The size may have grown since it was opened: one byte more than the limit tells.
    QByteArray content = file.read(limit + 1);
    if (content.size() > limit) {
        failToRead(nativePath, QStringLiteral("it is larger than %1 bytes").arg(limit));
    }
    return content;
}

LineStream::LineStream(ReadableFile& file, qsizetype longestLine)
    : m_file(file)
    , m_longestLine(longestLine)
{
}

bool LineStream::bufferHasMore()
{
    if (m_position < m_buffer.size()) {
        return true;
    }
    if (m_endOfFile) {
        return false;
    }
    m_buffer = m_file.read(kBlockBytes);
    m_position = 0;
    m_endOfFile = m_buffer.isEmpty();
    return !m_endOfFile;
}

bool LineStream::atEnd()
{
    return m_scanned > kMostBytesScannedForLines || !bufferHasMore();
}

std::optional<QByteArray> LineStream::next()
{
    if (atEnd()) {
        return std::nullopt;
    }
    // One byte beyond the longest line is kept, so that a CR before the line end is known to be
    // the line's last byte.
    QByteArray line;
    bool overflowed = false;
    while (bufferHasMore()) {
        const qsizetype lineFeed = m_buffer.indexOf('\n', m_position);
        const qsizetype end = lineFeed < 0 ? m_buffer.size() : lineFeed;
        const qsizetype room = m_longestLine + 1 - line.size();
        const qsizetype kept = std::min(room, end - m_position);
        overflowed = overflowed || kept < end - m_position;
        line.append(QByteArrayView(m_buffer).sliced(m_position, kept));
        const qsizetype next = lineFeed < 0 ? end : lineFeed + 1;
        m_scanned += next - m_position;
        m_position = next;
        if (lineFeed >= 0) {
            if (!overflowed && line.endsWith('\r')) {
                line.chop(1);
            }
            break;
        }
        if (m_scanned > kMostBytesScannedForLines) {
            break;
        }
    }
    line.truncate(m_longestLine);
    return line;
}

void LineStream::copyLine(const Sink& sink)
{
    while (bufferHasMore()) {
        const qsizetype lineFeed = m_buffer.indexOf('\n', m_position);
        const qsizetype end = lineFeed < 0 ? m_buffer.size() : lineFeed + 1;
        sink(QByteArrayView(m_buffer).sliced(m_position, end - m_position));
        m_position = end;
        if (lineFeed >= 0) {
            return;
        }
    }
}

void LineStream::copyRest(const Sink& sink)
{
    while (bufferHasMore()) {
        sink(QByteArrayView(m_buffer).sliced(m_position));
        m_position = m_buffer.size();
    }
}

void LineStream::skipLine()
{
    copyLine([](QByteArrayView) {});
}

} // namespace halvenrow
