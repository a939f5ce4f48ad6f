#pragma once

#include "controls/shown_picture.h"
#include "controls/twip_control.h"
#include "labels/label_layout.h"

#include <QString>
#include <QWidget>

#include <cstdint>

namespace halvenrow {

// The picture button of every bar: a picture and a label on a coloured face. It reports mouse
// presses, keys and drops to the window that holds it and leaves their meaning to that window.
class itButton : public TwipControl {
    Q_OBJECT
    // For automation, which reads them through Qt's meta-object system.
    Q_PROPERTY(QString Text READ Text)
    Q_PROPERTY(int32_t faceColour READ faceColour)
    Q_PROPERTY(int16_t captionLayout READ captionLayout)
    Q_PROPERTY(int16_t appearance READ appearance)
    Q_PROPERTY(QString picture READ picturePath)

public:
    // Caption layouts.
    static constexpr int16_t kPictureWithLabel = 0;
    static constexpr int16_t kPictureOnly = 5;
    // Appearances.
    static constexpr int16_t kNormalLook = 19;
    static constexpr int16_t kPressedLook = 20;

    explicit itButton(QWidget* parent = nullptr);

    // The label, which is also the text handed to the host and the name a screen reader reads.
    QString Text() const { return m_text; }
    void setText(const QString& text);

    // Sets the picture of all three states to one file, a path in the component's form. False,
    // with no picture shown, when the path is empty or the file is no picture that can be shown.
    // Only the file's header is read here; the picture appears once it is decoded, in the
    // background, and not at all when its data turns out to be damaged.
    bool setPicture(const QString& componentPath);
    QString picturePath() const { return m_picturePath; }

    // The label as it is drawn now, in the face and lines its size gives it; no lines when hidden.
    LabelLayout labelLayout() const;

    // kPictureOnly hides the label; every other value shows it.
    int16_t captionLayout() const { return m_captionLayout; }
    void setCaptionLayout(int16_t layout);

    // Kept exactly as given, so a save writes back what was loaded; drawing uses the low 24 bits.
    int32_t faceColour() const { return m_faceColour; }
    void setFaceColour(int32_t value);
    // The decimal text of a 32-bit signed value, blanks around it allowed; anything else returns
    // false and leaves the colour.
    bool setFaceColourText(const QString& text);

    // kPressedLook draws the button pressed; every other value draws it normally.
    int16_t appearance() const { return m_appearance; }
    void setAppearance(int16_t appearance);

    void bringToFront();
    void takeFocus();

signals:
    void clicked();
    void rightClicked();
    void keyDown(int16_t& keyCode, int16_t& shift);
    void keyUp(int16_t& keyCode, int16_t& shift);
    void dropped(QObject* source, float xTwips, float yTwips);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void placed() override;

private:
    bool looksPressed() const;
    // The label as the caption layout shows it: empty when hidden.
    QString shownLabel() const;
    // Lets the picture be decoded for the area the face now gives it.
    void preparePicture();

    QString m_text;
    QString m_picturePath;
    ShownPicture m_picture{[this] { update(); }};
    int16_t m_captionLayout = kPictureWithLabel;
    int32_t m_faceColour = 0;
    int16_t m_appearance = kNormalLook;
    // The mouse button held since a press on the button, and whether the pointer is still on it.
    Qt::MouseButton m_heldButton = Qt::NoButton;
    bool m_pointerInside = false;
};

} // namespace halvenrow
