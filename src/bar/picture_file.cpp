#include "bar/picture_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halvenrow {

std::unique_ptr<QIODevice> openPictureFile(const QString& nativeFile)
{
    // Opening does not block on a FIFO or a device; only after fstat has seen a regular file is
    // anything read.
    const int fd = ::open(QFile::encodeName(nativeFile).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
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
