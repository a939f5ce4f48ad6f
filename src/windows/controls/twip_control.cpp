/*
 * Keeps a control's rectangle in twips and derives its pixels from that. The four setters share
 * place(), which stores one field, places the widget from the whole rectangle and then calls
 * placed(). placeInPasses() runs those setters over a group of controls.
 */
#include "controls/twip_control.h"

#include "window/twip_placement.h"

#include <array>

namespace halvenrow {

TwipControl::TwipControl(QWidget* parent)
    : QWidget(parent)
{
    // Until a place is set, the control covers nothing, not a widget's default size.
    placeInTwips(*this, m_place);
}

void TwipControl::setLeft(float twips)
{
    place(&TwipRect::left, twips);
}

void TwipControl::setTop(float twips)
{
    place(&TwipRect::top, twips);
}

void TwipControl::setWidth(float twips)
{
    place(&TwipRect::width, twips);
}

void TwipControl::setHeight(float twips)
{
    place(&TwipRect::height, twips);
}

void TwipControl::place(float TwipRect::*field, float twips)
{
    m_place.*field = twips;
    placeInTwips(*this, m_place);
    placed();
}

void placeInPasses(std::span<const TwipPlacement> placements, std::span<const RectField> order)
{
    struct Property {
        void (TwipControl::*setter)(float);
        float TwipRect::*field;
    };
    // In the order of RectField.
    constexpr std::array<Property, 4> kProperties{{{&TwipControl::setLeft, &TwipRect::left},
                                                   {&TwipControl::setTop, &TwipRect::top},
                                                   {&TwipControl::setWidth, &TwipRect::width},
                                                   {&TwipControl::setHeight, &TwipRect::height}}};
    // With the order Width, Left and controls A and B, the calls are A.setWidth, B.setWidth,
    // A.setLeft, B.setLeft. placed() runs after each call, so it can see a rectangle that is only
    // partly updated.
    for (const RectField field : order) {
        // The enumerator's value is the index, so the table must follow RectField; at() throws for
        // a value past its end.
        const Property& property = kProperties.at(static_cast<std::size_t>(field));
        for (const TwipPlacement& placement : placements) {
            (placement.control->*property.setter)(placement.rect.*property.field);
        }
    }
}

} // namespace halvenrow
