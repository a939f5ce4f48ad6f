#pragma once

#include <array>

class QWidget;

namespace halvenrow {

class FrameControl;
class itButton;

using BarButtons = std::array<itButton*, 10>;

// The ten frames and ten picture buttons that every bar window holds, directly on the window,
// every button in front of every frame.
struct BarControls {
    std::array<FrameControl*, 10> frames{};
    BarButtons buttons{};

    // Creates Frame1 … Frame10, then itButton1 … itButton10, on window.
    static BarControls create(QWidget* window);
};

} // namespace halvenrow
