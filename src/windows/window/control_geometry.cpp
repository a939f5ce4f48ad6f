/*
 * Converts the stored twips to pixels afresh each time they are applied.
 */
#include "window/control_geometry.h"

#include "window/units.h"

#include <QWidget>

namespace halvenrow {

void ControlGeometry::applyTo(QWidget& widget) const
{
    widget.setGeometry(pixelRect({m_left, m_top, m_width, m_height}));
}

} // namespace halvenrow
