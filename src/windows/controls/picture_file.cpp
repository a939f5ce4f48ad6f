#include "controls/picture_file.h"

#include "files/native_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halvenrow {

std::unique_ptr<QIODevice> openPictureFile(const QString& nativeFile)
{
    // Looked at before it is opened (a device may act on being opened), opened without waiting
    // (a FIFO swapped in since), and read only after fstat has seen a regular file. Opened by
    // the bytes of its name: a picture copied from the platform these files come from may be
    // named in Windows-1253.
    if (fileKind(nativeFile) != FileKind::File) {
        return nullptr;
    }
    const int fd =
        ::open(fileNameBytes(nativeFile).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return nullptr;
    }
    struct stat status {};
    auto file = std::make_unique<QFile>();
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

} // namespace halvenrow
