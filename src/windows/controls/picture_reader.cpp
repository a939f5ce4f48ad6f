#include "controls/picture_reader.h"

#include "controls/cancellable_device.h"
#include "controls/picture_file.h"

#include <QFileInfo>
#include <QImageReader>
#include <QXmlStreamReader>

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

// Whether the file begins as Qt's SVG reader wants an SVG document to begin.
bool beginsLikeSvg(QIODevice& device)
{
    const QString start = QString::fromUtf8(device.peek(64)).left(16).trimmed();
    for (const char* opening : {"<?xml", "<svg", "<!--", "<!DOCTYPE svg"}) {
        if (start.startsWith(QLatin1String(opening))) {
            return true;
        }
    }
    return false;
}

bool allDigits(QStringView text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A length of the root element in whole pixels, as Qt's SVG reader takes it: a plain number of
// pixels, cut to its integer part. Nothing for any other unit or form.
std::optional<int> rootPixels(QStringView length)
{
    if (length.endsWith(QLatin1String("px"))) {
        length.chop(2);
    }
    const qsizetype point = length.indexOf(u'.');
    const QStringView whole = point < 0 ? length : length.left(point);
    if (whole.size() > 6 || !allDigits(whole) ||
        (point >= 0 && !allDigits(length.mid(point + 1)))) {
        return std::nullopt;
    }
    return whole.toInt();
}

// An SVG picture's size as Qt's SVG reader gives it, read from its root element's width and height
// without building the document, which that reader does just to tell the size (loading its
// plugin first). Nothing when the root does not give both in pixels (Qt then takes the view box,
// or measures the content), or when the file is no well-formed XML document with an svg root,
// which Qt's reader refuses: the whole reader answers then.
std::optional<QSize> svgRootSize(QIODevice& device)
{
    if (!beginsLikeSvg(device)) {
        return std::nullopt;
    }
    QXmlStreamReader xml(&device);
    while (!xml.atEnd() && !xml.isStartElement()) {
        xml.readNext();
    }
    if (!xml.isStartElement() || xml.name() != QLatin1String("svg")) {
        return std::nullopt;
    }
    const QXmlStreamAttributes root = xml.attributes();
    const std::optional<int> width = rootPixels(root.value(QLatin1String("width")));
    const std::optional<int> height = rootPixels(root.value(QLatin1String("height")));
    if (!width || !height || *width < 1 || *height < 1) {
        return std::nullopt;
    }
    while (!xml.atEnd()) {
        xml.readNext();
    }
    if (xml.hasError()) {
        return std::nullopt;
    }
    return QSize(*width, *height);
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
    if (QFileInfo(nativeFile).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        if (const std::optional<QSize> size = svgRootSize(*file)) {
            return PictureHeader{*size, true};
        }
        file->seek(0);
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
