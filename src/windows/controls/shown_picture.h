#pragma once

#include "controls/picture_decoder.h"
#include "controls/picture_reader.h"

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace halvenrow {

// A button's picture, decoded in the background at about the size it is shown at: again, larger,
// when it is shown much larger, never for a smaller size; a vector picture at exactly its size.
class ShownPicture {
public:
    // `arrived` is called when a newly decoded picture can be drawn, or when decoding failed.
    explicit ShownPicture(std::function<void()> arrived);
    ShownPicture(const ShownPicture&) = delete;
    ShownPicture& operator=(const ShownPicture&) = delete;

    // Reads the file's header only; false, and no picture, when the file is no picture that can
    // be shown. Decoding starts with the first show().
    bool load(const QString& nativeFile);
    void clear();
    // No picture: none was loaded, or its pixels could not be decoded.
    bool isNull() const { return !m_header.has_value(); }

    // Asks for a decode when what is decoded or on its way does not serve. The picture fills
    // `pictureArea`; `faceArea`, the most it can fill at the button's size, is what a raster
    // picture is decoded for, so that hiding the label needs no second decode. Logical pixels.
    void show(QSize pictureArea, QSize faceArea, qreal devicePixelRatio);
    // What to draw now into an area of that logical size, aspect ratio kept: the decoded picture
    // scaled to it, or a null pixmap while nothing is decoded yet.
    QPixmap fitted(QSize area, qreal devicePixelRatio);

private:
    struct ScaledCopy {
        QSize area;
        qreal devicePixelRatio;
        QPixmap pixmap;
    };

    void received(QImage image);

    std::function<void()> m_arrived;
    QString m_file;
    std::optional<PictureHeader> m_header;
    QImage m_decoded;
    // Held from the first decode on: one decoder outlives every request made of it.
    std::shared_ptr<PictureDecoder> m_decoder;
    PictureRequest m_request;
    QSize m_requestedSize;
    // Most recently used first; a few sizes suffice, since a bar draws each button at one size.
    std::vector<ScaledCopy> m_scaled;
};

} // namespace halvenrow
