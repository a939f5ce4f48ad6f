#include "common/twip_placement.h"

#include "common/units.h"

namespace halvenrow {

void placeInTwips(QWidget& control, const TwipRect& rect)
{
    control.setGeometry(twipsToPixelsX(rect.left), twipsToPixelsY(rect.top),
                        twipSizeToPixelsX(rect.width), twipSizeToPixelsY(rect.height));
}

} // namespace halvenrow
