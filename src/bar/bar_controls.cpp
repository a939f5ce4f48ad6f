/*
 * Creates the bar's numbered frames and buttons for a window, and later gives them a computed
 * geometry. Rectangles and controls are matched by index alone, so both must keep the same order.
 */
#include "bar/bar_controls.h"

#include "bar/frame_control.h"
#include "bar/it_button.h"

namespace halvenrow {

BarControls BarControls::create(QWidget* window)
{
    BarControls controls;
    for (std::size_t i = 0; i < controls.frames.size(); ++i) {
        auto* frame = new FrameControl(window);
        // Names count from one: index 0 becomes "Frame1".
        frame->setObjectName(QStringLiteral("Frame%1").arg(i + 1));
        controls.frames.at(i) = frame;
    }
    for (std::size_t i = 0; i < controls.buttons.size(); ++i) {
        auto* button = new itButton(window);
        button->setObjectName(QStringLiteral("itButton%1").arg(i + 1));
        controls.buttons.at(i) = button;
    }
    return controls;
}

namespace {

// The shared N makes arrays of different lengths fail to compile.
template <class Control, std::size_t N>
void applyInPasses(const std::array<TwipRect, N>& rects, const std::array<Control*, N>& controls)
{
    // Every control gets its new height while its width, top and left are still to come.
    for (std::size_t i = 0; i < N; ++i) {
        controls.at(i)->setHeight(rects.at(i).height);
    }
    for (std::size_t i = 0; i < N; ++i) {
        controls.at(i)->setWidth(rects.at(i).width);
    }
    for (std::size_t i = 0; i < N; ++i) {
        controls.at(i)->setTop(rects.at(i).top);
    }
    for (std::size_t i = 0; i < N; ++i) {
        controls.at(i)->setLeft(rects.at(i).left);
    }
}

} // namespace

void applyBarGeometry(const BarGeometry& geometry, const BarControls& controls)
{
    // Frames finish all four passes before any button changes.
    applyInPasses(geometry.frames, controls.frames);
    applyInPasses(geometry.buttons, controls.buttons);
}

} // namespace halvenrow
