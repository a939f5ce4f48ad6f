/*
 * Sets a widget's geometry from twips, rounded edge by edge.
 */
#include "window/twip_placement.h"

#include "window/units.h"

namespace halvenrow {

void placeInTwips(QWidget& control, const TwipRect& rect)
{
    control.setGeometry(pixelRect(rect));
}

} // namespace halvenrow
