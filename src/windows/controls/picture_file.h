#pragma once

#include <QIODevice>
#include <QString>

#include <memory>

namespace halvenrow {

// The one place where a picture file is opened. Nothing when the path names no regular file (or
// no link to one): a FIFO would keep a reader waiting for a writer, a device reading without end.
std::unique_ptr<QIODevice> openPictureFile(const QString& nativeFile);

} // namespace halvenrow
