#pragma once

#include "units/twip_rect.h"

#include <QString>
#include <QWidget>

namespace halvenrow {

// Places a control of a window at its design rectangle in twips.
void placeInTwips(QWidget& control, const TwipRect& rect);

// A named control with a caption (a command or option button, a label), at its design place.
template <class Control>
Control* makeCaptionedControl(QWidget* window, const char* name, const QString& caption,
                              const TwipRect& rect)
{
    auto* control = new Control(caption, window);
    control->setObjectName(QLatin1String(name));
    placeInTwips(*control, rect);
    return control;
}

} // namespace halvenrow
