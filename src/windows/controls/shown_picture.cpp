/*
 * Carries one picture from file header to scaled pixmap. load() reads the header, show() requests
 * pixels when neither the decoded nor the requested ones serve, received() stores the result, and
 * fitted() scales it for drawing. An empty header means no picture, so show() does nothing without
 * a successful load(), and a failed decode returns to that state.
 */
#include "controls/shown_picture.h"

#include "bar/picture_size.h"

#include <algorithm>

namespace halvenrow {

namespace {

constexpr std::size_t kScaledCopies = 4;

// Rounds each side to whole pixels: 33 by 21 at a ratio of 1.25 is 41.25 by 26.25, so 41 by 26.
QSize inDevicePixels(QSize area, qreal devicePixelRatio)
{
    return (QSizeF(area) * devicePixelRatio).toSize();
}

} // namespace

ShownPicture::ShownPicture(std::function<void()> arrived)
    : m_arrived(std::move(arrived))
{
}

bool ShownPicture::load(const QString& nativeFile)
{
    // Cleared first, so a failed load leaves no earlier picture behind.
    clear();
    m_header = readPictureHeader(nativeFile);
    if (m_header) {
        m_file = nativeFile;
    }
    return m_header.has_value();
}

void ShownPicture::clear()
{
    m_request = PictureRequest();
    m_file.clear();
    m_header.reset();
    m_decoded = QImage();
    m_scaled.clear();
}

void ShownPicture::show(QSize pictureArea, QSize faceArea, qreal devicePixelRatio)
{
    if (!m_header) {
        return;
    }
    const QSize area = inDevicePixels(m_header->vector ? pictureArea : faceArea, devicePixelRatio);
    const auto decodeFor = [&](std::optional<QSize> held) {
        return sizeToDecode(m_header->size, m_header->vector, area, held);
    };
    if (!m_decoded.isNull() && !decodeFor(m_decoded.size())) {
        m_request = PictureRequest(); // what is on its way is not needed
        return;
    }
    // The requested size counts only while a request is pending; clear() leaves it stale.
    if (m_request.pending() && !decodeFor(m_requestedSize)) {
        return;
    }
    const std::optional<QSize> size = decodeFor(std::nullopt);
    if (!size) {
        return;
    }
    if (m_decoder == nullptr) {
        m_decoder = PictureDecoder::shared();
    }
    m_requestedSize = *size;
    m_request = m_decoder->decode(m_file, *size, [this](QImage image) { received(image); });
}

void ShownPicture::received(QImage image)
{
    m_request = PictureRequest();
    if (image.isNull()) {
        clear(); // the header promised a picture that its data did not hold
    } else {
        m_decoded = std::move(image);
        // These copies were scaled from the previous decode, which fitted() kept drawing until
        // now.
        m_scaled.clear();
    }
    // Called last, so the callback finds isNull() and fitted() already up to date.
    m_arrived();
}

QPixmap ShownPicture::fitted(QSize area, qreal devicePixelRatio)
{
    if (m_decoded.isNull()) {
        return {};
    }
    const auto cached = std::find_if(m_scaled.begin(), m_scaled.end(), [&](const ScaledCopy& c) {
        return c.area == area && c.devicePixelRatio == devicePixelRatio;
    });
    if (cached != m_scaled.end()) {
        // Moves the hit to the front and keeps the rest in order: A B C D with C asked for becomes
        // C A B D.
        std::rotate(m_scaled.begin(), cached, cached + 1);
        return m_scaled.front().pixmap;
    }
    QPixmap pixmap;
    const QSize target = fittedSize(m_decoded.size(), inDevicePixels(area, devicePixelRatio));
    if (!target.isEmpty()) {
        pixmap = QPixmap::fromImage(
            target == m_decoded.size()
                ? m_decoded
                : m_decoded.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(devicePixelRatio);
    }
    m_scaled.insert(m_scaled.begin(), ScaledCopy{area, devicePixelRatio, pixmap});
    if (m_scaled.size() > kScaledCopies) {
        m_scaled.pop_back();
    }
    return pixmap;
}

} // namespace halvenrow
