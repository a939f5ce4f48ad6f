/*
 * Places a widget from a rectangle held in twips, converting position and size to pixels through
 * separate functions.
 */
#include "common/control_geometry.h"

#include "common/units.h"

#include <QWidget>

namespace halvenrow {

void ControlGeometry::applyTo(QWidget& widget) const
{
    widget.setGeometry(twipsToPixelsX(m_left), twipsToPixelsY(m_top), twipSizeToPixelsX(m_width),
                       twipSizeToPixelsY(m_height));
}

} // namespace halvenrow
