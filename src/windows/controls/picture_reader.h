#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <optional>

namespace halvenrow {

// What a picture file's header says, read without decoding its pixels.
struct PictureHeader {
    // As the picture is shown: turned when the file asks for it.
    QSize size;
    // A vector picture is drawn at whatever size it is shown; a raster one has pixels of its own.
    bool vector = false;
    friend bool operator==(const PictureHeader&, const PictureHeader&) = default;
};

// The header of a picture this component shows; nothing when the file is none, is unreadable
// or claims more pixels than the image reader's allocation limit allows.
std::optional<PictureHeader> readPictureHeader(const QString& nativeFile);

// The picture decoded at the given size (in the orientation it is shown); a null image when it
// cannot be, or when `cancelled` is set while it is read.
QImage decodePicture(const QString& nativeFile, QSize size, const std::atomic<bool>& cancelled);

} // namespace halvenrow
