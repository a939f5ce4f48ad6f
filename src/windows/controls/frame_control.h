#pragma once

#include "window/control_geometry.h"

#include <QWidget>

#include <cstdint>
#include <optional>

namespace halvenrow {

// The plain filled rectangle behind each bar button: no border, no caption, only a colour. Its
// 100-twip rim around the button is where the scanning bars show their highlight.
class FrameControl : public QWidget {
    Q_OBJECT
    // For automation, which reads them through Qt's meta-object system.
    Q_PROPERTY(float Left READ Left)
    Q_PROPERTY(float Top READ Top)
    Q_PROPERTY(float Width READ Width)
    Q_PROPERTY(float Height READ Height)
    Q_PROPERTY(int32_t BackColor READ BackColor)

public:
    explicit FrameControl(QWidget* parent = nullptr);

    // Colour value red + 256 * green + 65536 * blue; until one is set, the window's default
    // background.
    int32_t BackColor() const;
    void setBackColor(int32_t value);

    float Left() const { return m_geometry.left(); }
    float Top() const { return m_geometry.top(); }
    float Width() const { return m_geometry.width(); }
    float Height() const { return m_geometry.height(); }
    void setLeft(float twips);
    void setTop(float twips);
    void setWidth(float twips);
    void setHeight(float twips);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ControlGeometry m_geometry;
    std::optional<int32_t> m_backColor;
};

} // namespace halvenrow
