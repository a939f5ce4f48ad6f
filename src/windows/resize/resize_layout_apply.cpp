#include "resize/resize_layout_apply.h"

#include "controls/frame_control.h"
#include "controls/it_button.h"

#include <array>
#include <vector>

namespace halvenrow {

namespace {

template <class Control> struct Placement {
    Control* control;
    const TwipRect* rect;
};

template <class Control> struct Property {
    void (Control::*setter)(float);
    float TwipRect::*field;
};

template <class Control> Property<Control> propertyOf(RectField field)
{
    // In the order of RectField.
    constexpr std::array<Property<Control>, 4> kProperties{
        {{&Control::setLeft, &TwipRect::left},
         {&Control::setTop, &TwipRect::top},
         {&Control::setWidth, &TwipRect::width},
         {&Control::setHeight, &TwipRect::height}}};
    return kProperties[static_cast<std::size_t>(field)];
}

// Sets one property on every control before the next property is touched.
template <class Control>
void applyPass(const std::vector<Placement<Control>>& placements, RectField field)
{
    const Property<Control> property = propertyOf<Control>(field);
    for (const Placement<Control>& placement : placements) {
        (placement.control->*property.setter)(placement.rect->*property.field);
    }
}

constexpr RectField kButtonOrder[] = {RectField::Height, RectField::Width, RectField::Left,
                                      RectField::Top};

} // namespace

void applyResizeBarGeometry(const ResizeBarGeometry& geometry, const ResizeBarControls& controls)
{
    controls.cmdNext->setVisible(geometry.nextVisible);
    controls.frmNext->setVisible(geometry.nextVisible);

    std::vector<Placement<FrameControl>> frames;
    std::vector<Placement<itButton>> buttons;
    for (std::size_t k = 0; k < geometry.frames.size(); ++k) {
        frames.push_back({controls.frames[k], &geometry.frames[k]});
        buttons.push_back({controls.buttons[k], &geometry.buttons[k]});
    }
    if (geometry.nextVisible) {
        frames.push_back({controls.frmNext, &geometry.frmNext});
        buttons.push_back({controls.cmdNext, &geometry.cmdNext});
    }

    for (const RectField field : geometry.frameOrder) {
        applyPass(frames, field);
    }
    for (const RectField field : kButtonOrder) {
        applyPass(buttons, field);
    }
}

} // namespace halvenrow
