/*
 * Reaches files through POSIX calls that take the path as raw bytes, so no name has to survive a
 * conversion to QString.
 */
#include "support/byte_names.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

namespace halvenrow::testing {

void writeByBytes(const QByteArray& path, const QByteArray& content)
{
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(descriptor, 0) << path.toStdString();
    ASSERT_EQ(::write(descriptor, content.constData(), static_cast<size_t>(content.size())),
              content.size());
    ::close(descriptor);
}

QByteArray readByBytes(const QByteArray& path)
{
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang the test.
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return {};
    }
    QByteArray content;
    char block[65536];
    for (ssize_t got = 0; (got = ::read(descriptor, block, sizeof block)) > 0;) {
        content.append(block, got);
    }
    ::close(descriptor);
    return content;
}

void removeEverythingBelow(const QString& folder)
{
    // FTW_DEPTH visits contents before their folder, as remove() takes only empty folders.
    // FTW_PHYS deletes links themselves and leaves their targets alone. Level 0 is the folder
    // itself.
    const QByteArray root = QFile::encodeName(folder);
    ::nftw(
        root.constData(),
        [](const char* path, const struct stat*, int, FTW* position) {
            if (position->level > 0) {
                std::remove(path);
            }
            return 0;
        },
        16, FTW_DEPTH | FTW_PHYS);
}

} // namespace halvenrow::testing
