#pragma once

#include "resize/resize_layout_apply.h"
#include "units/orientation.h"
#include "window/window.h"

#include <QString>
#include <QStringView>

#include <cstdint>

namespace halvenrow {

// What the horizontal and vertical resize windows differ in.
struct ResizeBarTraits {
    Orientation orientation;
    QStringView caption;
    float designInnerWidth;
    float designInnerHeight;
};

// Where a carer drags the bar of one orientation to its place and size. It shows the bar as
// empty buttons, laid out again at every change of size; closing it stores the rectangle for
// every bar window of the orientation and reopens the bar.
class ResizeBar : public Window {
    Q_OBJECT

public:
    explicit ResizeBar(Orientation orientation);

    // Public variable: 0 without the next button, 1 with it, anything else no layout.
    int16_t DirectedScanning = 0;

protected:
    QWidget* createWidget() override;
    void onLoad() override;
    void onUnload() override;
    void onSizeChanged() override;

private:
    // The section of the rectangle that every bar window of the orientation opens at.
    QString geometrySection() const;
    // ArrangeResizeBar for the window's outer size and mode.
    void arrange(int16_t mode);

    const ResizeBarTraits& m_traits;
    ResizeBarControls m_controls{};
};

} // namespace halvenrow
