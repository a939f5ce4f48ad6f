#pragma once

#include "units/twip_rect.h"

#include <QWidget>

#include <span>

namespace halvenrow {

// A control whose place is kept in twips: Left, Top, Width and Height read back exactly as set,
// and its pixels are derived from them whenever one changes.
class TwipControl : public QWidget {
    Q_OBJECT
    // For automation, which reads them through Qt's meta-object system.
    Q_PROPERTY(float Left READ Left)
    Q_PROPERTY(float Top READ Top)
    Q_PROPERTY(float Width READ Width)
    Q_PROPERTY(float Height READ Height)

public:
    float Left() const { return m_place.left; }
    float Top() const { return m_place.top; }
    float Width() const { return m_place.width; }
    float Height() const { return m_place.height; }
    void setLeft(float twips);
    void setTop(float twips);
    void setWidth(float twips);
    void setHeight(float twips);

protected:
    explicit TwipControl(QWidget* parent);

    // Runs after every change of place, once the widget has its new pixels.
    virtual void placed() {}

private:
    void place(float TwipRect::*field, float twips);

    TwipRect m_place;
};

// A control and the rectangle it is to take.
struct TwipPlacement {
    TwipControl* control;
    TwipRect rect;
};

// Sets one property on every control before the next property is touched, the properties in
// the order given: a window's controls change place in the order its layout was designed for.
void placeInPasses(std::span<const TwipPlacement> placements, std::span<const RectField> order);

} // namespace halvenrow
