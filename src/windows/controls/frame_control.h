#pragma once

#include "controls/twip_control.h"

#include <cstdint>
#include <optional>

namespace halvenrow {

// The plain filled rectangle behind each bar button: no border, no caption, only a colour. Its
// 100-twip rim around the button is where the scanning bars show their highlight.
class FrameControl : public TwipControl {
    Q_OBJECT
    // For automation, which reads it through Qt's meta-object system.
    Q_PROPERTY(int32_t BackColor READ BackColor)

public:
    explicit FrameControl(QWidget* parent = nullptr);

    // Colour value red + 256 * green + 65536 * blue; until one is set, the window's default
    // background.
    int32_t BackColor() const;
    void setBackColor(int32_t value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<int32_t> m_backColor;
};

} // namespace halvenrow
