#include "bar/it_button.h"

#include "common/key_codes.h"
#include "common/paths.h"
#include "common/units.h"

#include <QAccessibleWidget>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFont>
#include <QSvgRenderer>
#include <QFontMetrics>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <optional>

namespace halvenrow {

namespace {

constexpr int kBevelWidth = 2;
// Between the bevel and the picture or label; the focus line runs in it.
constexpr int kPadding = 2;
constexpr int kPressedOffset = 1;
constexpr int kPressedDarkening = 140;
// Vector pictures are rasterised once at this size, large enough for any bar button.
constexpr std::size_t kScaledCopies = 4;

QFont labelFont()
{
    // Tahoma is rarely installed here; the style hint lets fontconfig pick a sans-serif face that
    // has the Greek glyphs.
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QColor textColourOn(const QColor& face)
{
    return qGray(face.rgb()) < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

// One ring of the bevel, one pixel wide.
void drawEdge(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
}

void drawBevel(QPainter& painter, const QRect& bounds, const QColor& face, bool sunken)
{
    const QColor outerLight(Qt::white);
    const QColor innerLight = face.lighter(130);
    const QColor outerDark(64, 64, 64);
    const QColor innerDark = face.darker(160);
    if (sunken) {
        drawEdge(painter, bounds, outerDark, outerLight);
        drawEdge(painter, bounds.adjusted(1, 1, -1, -1), innerDark, innerLight);
    } else {
        drawEdge(painter, bounds, outerLight, outerDark);
        drawEdge(painter, bounds.adjusted(1, 1, -1, -1), innerLight, innerDark);
    }
}

constexpr qreal kSmallestPointSize = 6.0;

// The part of a label that can show in an area. Every character that shows is at least a pixel
// wide and no line is lower than the smallest label font's, so a longer label still ends in its
// ellipsis, and a label of a megabyte is not measured again at every repaint.
QString visiblePart(const QString& text, const QFont& font, QSize area)
{
    QFont smallest = font;
    smallest.setPointSizeF(kSmallestPointSize);
    const int lineHeight = std::max(1, QFontMetrics(smallest).lineSpacing());
    const qsizetype lines = area.height() / lineHeight + 1;
    const qsizetype budget = (static_cast<qsizetype>(std::max(0, area.width())) + 1) * lines;
    return text.size() > budget ? text.left(budget) : text;
}

// The label font made smaller, down to a floor, until the longest word fits the width: a word
// broken in the middle is harder to read than a smaller one.
QFont fittedLabelFont(const QString& text, const QFont& font, int width)
{
    constexpr qreal kStep = 0.25;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto widestWord = [&words](const QFont& candidate) {
        const QFontMetrics metrics(candidate);
        int widest = 0;
        for (const QString& word : words) {
            widest = std::max(widest, metrics.horizontalAdvance(word));
        }
        return widest;
    };
    QFont fitted = font;
    while (width > 0 && widestWord(fitted) > width &&
           fitted.pointSizeF() - kStep >= kSmallestPointSize) {
        fitted.setPointSizeF(fitted.pointSizeF() - kStep);
    }
    return fitted;
}

// The label broken at word boundaries into at most maxLines lines of the given width; what
// does not fit ends the last line with an ellipsis.
QStringList labelLines(const QString& text, const QFont& font, int width, int maxLines)
{
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() + 1 == maxLines) {
            lines << metrics.elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight,
                                        width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QAccessibleInterface* accessibleButton(const QString& /*className*/, QObject* object)
{
    if (auto* button = qobject_cast<itButton*>(object)) {
        return new QAccessibleWidget(button, QAccessible::Button);
    }
    return nullptr;
}

} // namespace

bool ScaledPicture::load(const QString& nativeFile)
{
    clear();
    // Only a regular file can be a picture: a FIFO or a device that a set line names would keep
    // the reader waiting for a writer, or reading without end.
    if (!QFileInfo(nativeFile).isFile()) {
        return false;
    }
    QImageReader reader(nativeFile);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format();
    if (format == "svg" || format == "svgz") {
        auto vector = std::make_shared<QSvgRenderer>(nativeFile);
        if (!vector->isValid() || vector->defaultSize().isEmpty()) {
            return false;
        }
        m_vector = std::move(vector);
        return true;
    }
    // The reader's allocation limit refuses pictures too large to decode.
    QImage image;
    if (!reader.read(&image)) {
        return false;
    }
    m_image = std::move(image);
    return true;
}

void ScaledPicture::clear()
{
    m_image = QImage();
    m_vector.reset();
    m_scaled.clear();
}

QPixmap ScaledPicture::fitted(QSize area, qreal devicePixelRatio)
{
    const auto cached = std::find_if(m_scaled.begin(), m_scaled.end(), [&](const ScaledCopy& c) {
        return c.area == area && c.devicePixelRatio == devicePixelRatio;
    });
    if (cached != m_scaled.end()) {
        std::rotate(m_scaled.begin(), cached, cached + 1);
        return m_scaled.front().pixmap;
    }
    QPixmap pixmap;
    const QSize natural = m_vector != nullptr ? m_vector->defaultSize() : m_image.size();
    const QSize target =
        natural.scaled((QSizeF(area) * devicePixelRatio).toSize(), Qt::KeepAspectRatio);
    if (m_vector != nullptr && !target.isEmpty()) {
        QImage image(target, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        m_vector->render(&painter);
        painter.end();
        pixmap = QPixmap::fromImage(std::move(image));
        pixmap.setDevicePixelRatio(devicePixelRatio);
    } else if (!m_image.isNull() && !target.isEmpty()) {
        pixmap = QPixmap::fromImage(
            m_image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(devicePixelRatio);
    }
    m_scaled.insert(m_scaled.begin(), ScaledCopy{area, devicePixelRatio, pixmap});
    if (m_scaled.size() > kScaledCopies) {
        m_scaled.pop_back();
    }
    return pixmap;
}

itButton::itButton(QWidget* parent)
    : QWidget(parent)
{
    static const bool accessibleFactoryInstalled = [] {
        QAccessible::installFactory(&accessibleButton);
        return true;
    }();
    Q_UNUSED(accessibleFactoryInstalled);

    setFont(labelFont());
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    m_faceColour = colourValue(palette().color(QPalette::Button));
    applyGeometry();
}

void itButton::setText(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    update();
}

bool itButton::setPicture(const QString& componentPath)
{
    m_picturePath = componentPath;
    update();
    if (componentPath.isEmpty()) {
        m_picture.clear();
        return false;
    }
    return m_picture.load(nativePath(componentPath));
}

void itButton::setCaptionLayout(int16_t layout)
{
    m_captionLayout = layout;
    update();
}

void itButton::setFaceColour(int32_t value)
{
    m_faceColour = value;
    update();
}

bool itButton::setFaceColourText(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The conversion reads the number as C text, which ends at a NUL: "255\0junk" is no colour.
    if (trimmed.contains(QChar(u'\0'))) {
        return false;
    }
    bool ok = false;
    const int value = trimmed.toInt(&ok, 10);
    if (!ok) {
        return false;
    }
    setFaceColour(value);
    return true;
}

void itButton::setAppearance(int16_t appearance)
{
    m_appearance = appearance;
    update();
}

void itButton::setLeft(float twips)
{
    m_geometry.setLeft(twips);
    applyGeometry();
}

void itButton::setTop(float twips)
{
    m_geometry.setTop(twips);
    applyGeometry();
}

void itButton::setWidth(float twips)
{
    m_geometry.setWidth(twips);
    applyGeometry();
}

void itButton::setHeight(float twips)
{
    m_geometry.setHeight(twips);
    applyGeometry();
}

void itButton::bringToFront()
{
    raise();
}

void itButton::takeFocus()
{
    setFocus(Qt::OtherFocusReason);
}

bool itButton::looksPressed() const
{
    return m_appearance == kPressedLook || (m_heldButton == Qt::LeftButton && m_pointerInside);
}

void itButton::applyGeometry()
{
    m_geometry.applyTo(*this);
}

void itButton::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const bool pressed = looksPressed();
    QColor face = colourFromValue(m_faceColour);
    if (pressed) {
        face = face.darker(kPressedDarkening);
    }
    const QColor textColour = textColourOn(face);
    const QRect bounds = rect();
    painter.fillRect(bounds, face);
    drawBevel(painter, bounds, face, pressed);

    const int inset = kBevelWidth + kPadding;
    QRect content = bounds.adjusted(inset, inset, -inset, -inset);
    if (pressed) {
        content.translate(kPressedOffset, kPressedOffset);
    }
    QRect pictureArea = content;
    if (m_captionLayout != kPictureOnly && !m_text.isEmpty() && !content.isEmpty()) {
        // With a picture the label takes at most the lower half; without, all of the face.
        const int maxHeight = m_picture.isNull() ? content.height() : content.height() / 2;
        const QString label = visiblePart(m_text, font(), QSize(content.width(), maxHeight));
        const QFont labelFont = fittedLabelFont(label, font(), content.width());
        painter.setFont(labelFont);
        const int lineHeight = QFontMetrics(labelFont).lineSpacing();
        const QStringList lines =
            labelLines(label, labelFont, content.width(), std::max(1, maxHeight / lineHeight));
        int y = content.bottom() + 1 - static_cast<int>(lines.size()) * lineHeight;
        pictureArea.setBottom(y - 1);
        painter.setPen(textColour);
        for (const QString& line : lines) {
            painter.drawText(QRect(content.left(), y, content.width(), lineHeight),
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, line);
            y += lineHeight;
        }
    }
    if (!m_picture.isNull() && !pictureArea.isEmpty()) {
        const QPixmap pixmap = m_picture.fitted(pictureArea.size(), devicePixelRatioF());
        const QSizeF size = pixmap.deviceIndependentSize();
        const QPointF topLeft(pictureArea.left() + (pictureArea.width() - size.width()) / 2,
                              pictureArea.top() + (pictureArea.height() - size.height()) / 2);
        painter.drawPixmap(topLeft, pixmap);
    }
    if (hasFocus()) {
        QPen pen(textColour, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(bounds.adjusted(kBevelWidth + 1, kBevelWidth + 1, -(kBevelWidth + 2),
                                         -(kBevelWidth + 2)));
    }
}

void itButton::mousePressEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (m_heldButton != Qt::NoButton) {
        return; // a second button during a press does not start another click
    }
    m_heldButton = button;
    m_pointerInside = true;
    update();
}

void itButton::mouseMoveEvent(QMouseEvent* event)
{
    if (m_heldButton == Qt::NoButton) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != m_pointerInside) {
        m_pointerInside = inside;
        update();
    }
}

void itButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_heldButton == Qt::NoButton || event->button() != m_heldButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Qt::MouseButton released = m_heldButton;
    const bool inside = rect().contains(event->position().toPoint());
    m_heldButton = Qt::NoButton;
    m_pointerInside = false;
    update();
    // Like a push button: released outside, the press is taken back.
    if (!inside) {
        return;
    }
    if (released == Qt::LeftButton) {
        emit clicked();
    } else {
        emit rightClicked();
    }
}

void itButton::keyPressEvent(QKeyEvent* event)
{
    // Keys never click, not even Space or Return: the bars act on the switch key themselves, and
    // a click from the button as well would select twice.
    std::optional<KeyStroke> stroke = translateKey(*event);
    if (!stroke) {
        QWidget::keyPressEvent(event);
        return;
    }
    emit keyDown(stroke->keyCode, stroke->shift);
}

void itButton::keyReleaseEvent(QKeyEvent* event)
{
    std::optional<KeyStroke> stroke = translateKey(*event);
    if (!stroke) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    emit keyUp(stroke->keyCode, stroke->shift);
}

void itButton::dragEnterEvent(QDragEnterEvent* event)
{
    // Whatever is dragged may land: the window that handles the drop decides what it means.
    event->acceptProposedAction();
}

void itButton::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void itButton::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    const QPointF position = event->position();
    emit dropped(event->source(), static_cast<float>(position.x()) * twipsPerPixelX(),
                 static_cast<float>(position.y()) * twipsPerPixelY());
}

} // namespace halvenrow
