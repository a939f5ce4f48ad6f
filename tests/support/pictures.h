#pragma once

#include "controls/picture_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QTest>

namespace halvenrow::testing {

// Waits until every picture asked for is decoded and handed to its button, as the person waits
// for the pictures to appear; false when that takes longer than the wait allows.
inline bool waitForPictures(int timeoutMs = 5000)
{
    return QTest::qWaitFor([] { return !PictureDecoder::busy(); }, timeoutMs);
}

// The bytes of a PNG file of one colour.
inline QByteArray pngOf(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace halvenrow::testing
