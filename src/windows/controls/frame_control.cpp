#include "controls/frame_control.h"

#include "window/units.h"

#include <QPaintEvent>
#include <QPainter>

namespace halvenrow {

FrameControl::FrameControl(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    m_geometry.applyTo(*this);
}

int32_t FrameControl::BackColor() const
{
    return m_backColor.value_or(colourValue(palette().color(QPalette::Window)));
}

void FrameControl::setBackColor(int32_t value)
{
    m_backColor = value;
    update();
}

void FrameControl::setLeft(float twips)
{
    m_geometry.setLeft(twips);
    m_geometry.applyTo(*this);
}

void FrameControl::setTop(float twips)
{
    m_geometry.setTop(twips);
    m_geometry.applyTo(*this);
}

void FrameControl::setWidth(float twips)
{
    m_geometry.setWidth(twips);
    m_geometry.applyTo(*this);
}

void FrameControl::setHeight(float twips)
{
    m_geometry.setHeight(twips);
    m_geometry.applyTo(*this);
}

void FrameControl::paintEvent(QPaintEvent* event)
{
    if (!m_backColor) {
        return; // the automatic fill has painted the window's background
    }
    QPainter painter(this);
    painter.fillRect(event->rect(), colourFromValue(*m_backColor));
}

} // namespace halvenrow
