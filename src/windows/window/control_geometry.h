#pragma once

class QWidget;

namespace halvenrow {

// A control's Left, Top, Width and Height in twips. The values are kept exactly as set, so
// reading one back gives what was assigned; pixels are derived only when applied to a widget.
class ControlGeometry {
public:
    float left() const { return m_left; }
    float top() const { return m_top; }
    float width() const { return m_width; }
    float height() const { return m_height; }
    void setLeft(float twips) { m_left = twips; }
    void setTop(float twips) { m_top = twips; }
    void setWidth(float twips) { m_width = twips; }
    void setHeight(float twips) { m_height = twips; }

    // Places the widget in its parent by pixelRect; a negative size is applied as 0.
    void applyTo(QWidget& widget) const;

private:
    float m_left = 0;
    float m_top = 0;
    float m_width = 0;
    float m_height = 0;
};

} // namespace halvenrow
