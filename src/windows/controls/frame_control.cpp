/*
 * Paints a control in one colour: Qt's automatic fill serves until a colour is set, then
 * paintEvent covers it.
 */
#include "controls/frame_control.h"

#include "window/units.h"

#include <QPaintEvent>
#include <QPainter>

namespace halvenrow {

FrameControl::FrameControl(QWidget* parent)
    : TwipControl(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
}

int32_t FrameControl::BackColor() const
{
    // While unset, the answer follows the current palette.
    return m_backColor.value_or(colourValue(palette().color(QPalette::Window)));
}

void FrameControl::setBackColor(int32_t value)
{
    m_backColor = value;
    update();
}

void FrameControl::paintEvent(QPaintEvent* event)
{
    // Tests whether a colour was set, not its value: 0 is black and is still painted.
    if (!m_backColor) {
        return; // the automatic fill has painted the window's background
    }
    QPainter painter(this);
    painter.fillRect(event->rect(), colourFromValue(*m_backColor));
}

} // namespace halvenrow
