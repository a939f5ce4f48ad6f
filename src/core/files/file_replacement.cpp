/*
 * Replaces a file by way of a locked temporary file in the same folder. The constructor settles
 * the real target, clears leftovers of earlier runs and creates the temporary file; write()
 * appends to it, and commit() syncs, closes and renames it, in that order. Errors go through
 * fail(), which cleans up before it throws, and the destructor cleans up when commit() was never
 * reached. replaceFile() runs the whole sequence for content already in memory.
 */
#include "files/file_replacement.h"

#include "files/native_file.h"

#include <halvenrow/error.h>

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halvenrow {

namespace {

const QByteArray kMarker = QByteArrayLiteral(".~halvenrow-save~");
constexpr qsizetype kRandomLength = 8;
constexpr char kRandomAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";

struct Split {
    QByteArray folder; // with its trailing '/', or empty for the current directory
    QByteArray name;
};

Split split(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    // Without a slash lastIndexOf gives -1, so the folder is empty and the name is the whole path;
    // "dir/a.txt" gives "dir/" and "a.txt".
    return {path.first(slash + 1), path.sliced(slash + 1)};
}

QByteArray randomPart()
{
    QByteArray part(kRandomLength, Qt::Uninitialized);
    for (char& c : part) {
        // sizeof counts the closing NUL, so 1 is taken off; bounded() excludes its limit, which
        // gives indexes 0 to 35.
        c = kRandomAlphabet[QRandomGenerator::system()->bounded(
            static_cast<int>(sizeof kRandomAlphabet - 1))];
    }
    return part;
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

// A temporary file of ours that no running replacement holds: a killed one left it.
bool isAbandoned(const QByteArray& path)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    // The path may have changed since lstat: O_NOFOLLOW refuses a link, and O_NONBLOCK keeps the
    // open from waiting on a FIFO.
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    // A replacement holds its temporary file locked until it is renamed or removed.
    const bool unheld = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    ::close(descriptor);
    // Closing the descriptor has already dropped the lock if this test obtained it.
    return unheld;
}

void removeAbandonedTemporaries(const Split& target)
{
    const QByteArray folder = target.folder.isEmpty() ? QByteArrayLiteral("./") : target.folder;
    const std::unique_ptr<DIR, DirectoryCloser> directory(::opendir(folder.constData()));
    if (directory == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(directory.get())) {
        const QByteArray name(entry->d_name);
        if (FileReplacement::isTemporaryNameFor(name, target.name) && isAbandoned(folder + name)) {
            ::unlink((folder + name).constData());
        }
    }
}

} // namespace

bool FileReplacement::isTemporaryNameFor(const QByteArray& candidate, const QByteArray& fileName)
{
    // For "a.txt" the prefix is ".a.txt.~halvenrow-save~", and exactly eight characters from a-z
    // and 0-9 must follow. Since matches may be deleted, a name that is longer or has other
    // characters is left alone.
    const QByteArray prefix = '.' + fileName + kMarker;
    if (candidate.size() != prefix.size() + kRandomLength || !candidate.startsWith(prefix)) {
        return false;
    }
    const QByteArrayView random = QByteArrayView(candidate).sliced(prefix.size());
    return std::all_of(random.begin(), random.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

FileReplacement::FileReplacement(QString nativePath)
    : m_path(std::move(nativePath))
{
    const QByteArray path = fileNameBytes(m_path);
    struct stat info {};
    std::optional<unsigned> permissions;
    // lstat describes a link itself, where stat would follow it and hide that the path is one.
    if (::lstat(path.constData(), &info) == 0) {
        m_target = path;
        if (S_ISLNK(info.st_mode)) {
            // The file the link names is replaced; the link stays a link.
            std::unique_ptr<char, decltype(&std::free)> resolved(
                ::realpath(path.constData(), nullptr), &std::free);
            if (resolved == nullptr || ::stat(resolved.get(), &info) != 0) {
                fail(QStringLiteral("it is a link to nothing"));
            }
            // Using the resolved path puts the temporary file beside the real file, not beside the
            // link; rename() cannot cross file systems.
            m_target = QByteArray(resolved.get());
        }
        if (S_ISDIR(info.st_mode)) {
            fail(QStringLiteral("it is a folder"));
        }
        if (!S_ISREG(info.st_mode)) {
            fail(QStringLiteral("it is not a file"));
        }
        // The mask drops the file type and keeps the permission bits with set-user-ID,
        // set-group-ID and sticky.
        permissions = info.st_mode & 07777;
    } else if (errno != ENOENT) {
        fail(systemErrorText(errno));
    } else {
        m_target = path;
    }

    const Split target = split(m_target);
    removeAbandonedTemporaries(target);
    // O_EXCL makes a name that is already taken fail with EEXIST, and another random name is
    // tried, up to eleven in all. Any other error ends the loop at once.
    for (int attempt = 0; m_descriptor < 0; ++attempt) {
        m_temporary = target.folder + '.' + target.name + kMarker + randomPart();
        // New files get the permissions the umask leaves, as any new file does.
        m_descriptor = ::open(m_temporary.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_descriptor < 0 && (errno != EEXIST || attempt == 10)) {
            const int error = errno;
            // The name is forgotten before fail(), because discard() would otherwise unlink a file
            // that this object did not create. errno is saved first, as later calls may change it.
            m_temporary.clear();
            fail(systemErrorText(error));
        }
    }
    ::flock(m_descriptor, LOCK_EX);
    // The mode given to open() is cut by the umask; fchmod is not, so the old permissions are
    // restored exactly.
    if (permissions && ::fchmod(m_descriptor, *permissions) != 0) {
        fail(systemErrorText(errno));
    }
}

FileReplacement::~FileReplacement()
{
    discard();
}

void FileReplacement::write(QByteArrayView bytes)
{
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_descriptor, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(systemErrorText(errno));
        }
        // write() may take only part of the bytes: if 4096 of 10000 are taken, the loop goes on
        // with the remaining 5904.
        data += written;
        left -= written;
    }
}

void FileReplacement::commit()
{
    // A file system that holds the data back reports a full disk only when it is synced.
    if (::fsync(m_descriptor) != 0) {
        fail(systemErrorText(errno));
    }
    const int descriptor = m_descriptor;
    // Cleared before closing, so that a failed close does not make discard() close the same number
    // again, which might by then belong to another file.
    m_descriptor = -1;
    if (::close(descriptor) != 0) {
        fail(systemErrorText(errno));
    }
    if (::rename(m_temporary.constData(), m_target.constData()) != 0) {
        fail(systemErrorText(errno));
    }
    // From here the temporary name no longer exists, and this flag keeps discard() from unlinking
    // it.
    m_committed = true;
    // The rename itself reaches the disk with the folder. It is done whatever this reports: the
    // new content is in place for every reader from now on.
    const Split target = split(m_target);
    const QByteArray folder = target.folder.isEmpty() ? QByteArrayLiteral(".") : target.folder;
    const int folderDescriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
}

void FileReplacement::fail(const QString& reason)
{
    // The clean-up must happen here: when the constructor throws, the destructor does not run.
    discard();
    throw Error(QStringLiteral("The file \"%1\" could not be written: %2.").arg(m_path, reason));
}

void FileReplacement::discard()
{
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    if (!m_committed && !m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
}

void replaceFile(const QString& nativePath, QByteArrayView content)
{
    // If write() or commit() throws, nothing has replaced the old file, and the temporary one is
    // already removed.
    FileReplacement replacement(nativePath);
    replacement.write(content);
    replacement.commit();
}

} // namespace halvenrow
