#include "controls/picture_reader.h"

#include "controls/cancellable_device.h"
#include "controls/picture_file.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <memory>

namespace halvenrow {

namespace {

// A reader of the file's content; the name's suffix is a hint only, as for a named file.
void prepareReader(QImageReader& reader, QIODevice* device, const QString& nativeFile)
{
    reader.setDevice(device);
    reader.setFormat(QFileInfo(nativeFile).suffix().toLower().toLatin1());
    reader.setAutoTransform(true);
}

bool isVector(const QByteArray& format)
{
    return format == "svg" || format == "svgz";
}

// Whether the whole raster picture, at four bytes a pixel, stays within the reader's limit. A
// scaled decode would allocate less, but a header claiming billions of pixels is no picture,
// and decoding its data, even scaled, would take a thread for minutes.
bool withinAllocationLimit(QSize size)
{
    const int limitMegabytes = QImageReader::allocationLimit();
    if (limitMegabytes <= 0) {
        return true;
    }
    const qint64 bytes = qint64(size.width()) * qint64(size.height()) * 4;
    return bytes <= qint64(limitMegabytes) * 1024 * 1024;
}

// The header of the file the reader reads, its stored size unturned, or nothing.
std::optional<PictureHeader> storedHeader(QImageReader& reader)
{
    if (!reader.canRead()) {
        return std::nullopt;
    }
    const bool vector = isVector(reader.format());
    const QSize size = reader.size();
    if (size.isEmpty() || (!vector && !withinAllocationLimit(size))) {
        return std::nullopt;
    }
    return PictureHeader{size, vector};
}

// Qt scales a picture of one bit a pixel without its colours, and converting it whole first would
// take four bytes a pixel: each row of the result is scaled from its own rows of the source.
QImage scaledOneBit(const QImage& source, QSize size)
{
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    const qint64 rows = source.height();
    for (int y = 0; y < size.height(); ++y) {
        const int top = static_cast<int>(y * rows / size.height());
        const int bottom = std::max(top + 1, static_cast<int>((y + 1) * rows / size.height()));
        const QImage row =
            source.copy(0, top, source.width(), bottom - top)
                .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                .scaled(size.width(), 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        std::memcpy(result.scanLine(y), row.constScanLine(0),
                    static_cast<std::size_t>(size.width()) * 4);
    }
    return result;
}

bool turned(const QImageReader& reader)
{
    return (reader.transformation() & QImageIOHandler::TransformationRotate90) != 0;
}

} // namespace

std::optional<PictureHeader> readPictureHeader(const QString& nativeFile)
{
    const std::unique_ptr<QIODevice> file = openPictureFile(nativeFile);
    if (file == nullptr) {
        return std::nullopt;
    }
    QImageReader reader;
    prepareReader(reader, file.get(), nativeFile);
    std::optional<PictureHeader> header = storedHeader(reader);
    if (header && turned(reader)) {
        header->size.transpose();
    }
    return header;
}

QImage decodePicture(const QString& nativeFile, QSize size, const std::atomic<bool>& cancelled)
{
    const std::unique_ptr<QIODevice> file = openPictureFile(nativeFile);
    if (file == nullptr || size.isEmpty()) {
        return {};
    }
    CancellableDevice device(*file, cancelled);
    QImageReader reader;
    prepareReader(reader, &device, nativeFile);
    // The file may have changed since its header was read: it is checked again.
    if (!storedHeader(reader)) {
        return {};
    }
    // A picture of one bit a pixel is small decoded whole, and the reader's scaled decode of one
    // loses its colours.
    const QImage::Format stored = reader.imageFormat();
    const bool oneBit = stored == QImage::Format_Mono || stored == QImage::Format_MonoLSB;
    if (!oneBit) {
        // The reader scales before it turns the picture.
        reader.setScaledSize(turned(reader) ? size.transposed() : size);
    }
    QImage image;
    if (!reader.read(&image) || cancelled.load(std::memory_order_relaxed)) {
        return {};
    }
    // Decoded whole, it is turned already.
    return oneBit ? scaledOneBit(image, size) : image;
}

} // namespace halvenrow
