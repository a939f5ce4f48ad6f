#include "controls/it_button.h"

#include "controls/it_button_accessible.h"
#include "labels/label_layout_cache.h"
#include "module/component_paths.h"
#include "window/key_event.h"
#include "window/units.h"

#include <QAccessible>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <optional>

namespace halvenrow {

namespace {

constexpr int kBevelWidth = 2;
// Between the bevel and the picture or label; the focus line runs in it.
constexpr int kPadding = 2;
constexpr int kPressedOffset = 1;
constexpr int kPressedDarkening = 140;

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

// Where the label's lines and the picture go on a button's face.
struct FaceLayout {
    // Inside the bevel and the padding.
    QRect content;
    // The part of the content above the label.
    QRect pictureArea;
    LabelLayout label;
};

FaceLayout layoutFace(const QRect& bounds, bool pressed, const QString& label, const QFont& font,
                      int logicalDpi, bool withPicture)
{
    FaceLayout face;
    const int inset = kBevelWidth + kPadding;
    face.content = bounds.adjusted(inset, inset, -inset, -inset);
    if (pressed) {
        face.content.translate(kPressedOffset, kPressedOffset);
    }
    face.pictureArea = face.content;
    if (label.isEmpty() || face.content.isEmpty()) {
        return face;
    }
    // With a picture the label takes at most the lower half; without, all of the face.
    const QRect& content = face.content;
    const int maxHeight = withPicture ? content.height() / 2 : content.height();
    face.label = cachedLabelLayout(label, font, QSize(content.width(), maxHeight), logicalDpi);
    face.pictureArea.setBottom(content.bottom() -
                               static_cast<int>(face.label.lines.size()) * face.label.lineHeight);
    return face;
}

} // namespace

itButton::itButton(QWidget* parent)
    : TwipControl(parent)
{
    installItButtonAccessibility();
    setFont(labelFont());
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    m_faceColour = colourValue(palette().color(QPalette::Button));
}

void itButton::setText(const QString& text)
{
    m_text = text;
    // The text is the button's accessible name unless its window gave it another.
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    update();
    preparePicture();
}

bool itButton::setPicture(const QString& componentPath)
{
    m_picturePath = componentPath;
    update();
    if (componentPath.isEmpty()) {
        m_picture.clear();
        return false;
    }
    const bool loaded = m_picture.load(nativePath(componentPath));
    preparePicture();
    return loaded;
}

void itButton::setCaptionLayout(int16_t layout)
{
    m_captionLayout = layout;
    update();
    preparePicture();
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

void itButton::placed()
{
    preparePicture();
}

LabelLayout itButton::labelLayout() const
{
    return layoutFace(rect(), false, shownLabel(), font(), logicalDpiY(), !m_picture.isNull())
        .label;
}

QString itButton::shownLabel() const
{
    return m_captionLayout == kPictureOnly ? QString() : m_text;
}

void itButton::preparePicture()
{
    if (m_picture.isNull()) {
        return;
    }
    const FaceLayout face =
        layoutFace(rect(), false, shownLabel(), font(), logicalDpiY(), !m_picture.isNull());
    m_picture.show(face.pictureArea.size(), face.content.size(), devicePixelRatioF());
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

    const FaceLayout layout =
        layoutFace(bounds, pressed, shownLabel(), font(), logicalDpiY(), !m_picture.isNull());
    painter.setFont(labelFaceFont(font(), layout.label.face));
    painter.setPen(textColour);
    int y = layout.pictureArea.bottom() + 1;
    for (const QString& line : layout.label.lines) {
        painter.drawText(
            QRect(layout.content.left(), y, layout.content.width(), layout.label.lineHeight),
            Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, line);
        y += layout.label.lineHeight;
    }
    const QRect& area = layout.pictureArea;
    if (!m_picture.isNull() && !area.isEmpty()) {
        // A move to a screen of another pixel ratio shows first here.
        m_picture.show(area.size(), layout.content.size(), devicePixelRatioF());
        const QPixmap pixmap = m_picture.fitted(area.size(), devicePixelRatioF());
        const QSizeF size = pixmap.deviceIndependentSize();
        painter.drawPixmap(QPointF(area.left() + (area.width() - size.width()) / 2,
                                   area.top() + (area.height() - size.height()) / 2),
                           pixmap);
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
