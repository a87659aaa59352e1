#pragma once
// UI layout. Widgets live on objects with a UIRect, laid out in reference units of a
// portrait canvas (1080 x 1920) scaled to fit the screen. A rect is anchored to a point of
// its parent's rect (or of the screen when the parent has none) and drawn over the world
// in hierarchy order, after sorting by the Canvas' sortingOrder.
#include "engine/Component.h"
#include "engine/Math.h"

namespace bv
{

class Canvas : public Behaviour<Canvas>
{
public:
    static constexpr Vec2 kReferenceSize{1080.0f, 1920.0f};
    int sortingOrder = 0;
    /// Screen pixels per reference unit.
    [[nodiscard]] static float ScaleFactor();
};

class UIRect : public Behaviour<UIRect>
{
public:
    Vec2 anchor{0.5f, 0.5f};   // point of the parent rect, 0..1 on each axis
    Vec2 pivot{0.5f, 0.5f};    // point of this rect placed at the anchor
    Vec2 position;             // offset from the anchor, reference units
    Vec2 size{100.0f, 100.0f}; // reference units
    /// Stretch to the parent rect (less `position` margins) instead of `size`.
    bool stretch = false;

    /// The rect on screen in pixels (origin bottom left).
    [[nodiscard]] Rect ScreenRect() const;
    [[nodiscard]] bool ContainsScreenPoint(Vec2 screen) const { return ScreenRect().Contains(screen); }
};

} // namespace bv
