/*
 * Rounds a control's twip rectangle to whole pixels before placing it.
 */
#include "common/twip_placement.h"

#include "common/units.h"

namespace halvenrow {

void placeInTwips(QWidget& control, const TwipRect& rect)
{
    control.setGeometry(pixelRect(rect));
}

} // namespace halvenrow
