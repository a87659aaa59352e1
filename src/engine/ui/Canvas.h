#pragma once
// UI layout. Widgets live on objects with a UIRect, laid out in reference units of a
// portrait canvas (1080 x 1920) scaled to fit the screen. A rect is anchored to a point of
// its parent's rect (or of the screen when the parent has none) and drawn over the world
// in hierarchy order, after sorting by the Canvas' sortingOrder.
//
// The object's Transform moves and scales its rect, so that animators work on widgets too:
// the local position is an extra offset in reference units and the scale grows the rect
// about its pivot (children follow both); a rotation turns what is drawn (not the rect).
#include "engine/Component.h"
#include "engine/Math.h"

#include <optional>
#include <vector>

namespace bv
{

class Canvas : public Behaviour<Canvas>
{
public:
    Canvas() { AddUiRole(kUiCanvas); }
    static constexpr Vec2 kReferenceSize{1080.0f, 1920.0f};
    int sortingOrder = 0;
    /// Screen pixels per reference unit.
    [[nodiscard]] static float ScaleFactor();
};

class UIRect : public Behaviour<UIRect>
{
public:
    UIRect() { AddUiRole(kUiRect); }
    Vec2 anchor{0.5f, 0.5f};   // point of the parent rect, 0..1 on each axis
    Vec2 pivot{0.5f, 0.5f};    // point of this rect placed at the anchor
    Vec2 position;             // offset from the anchor, reference units
    Vec2 size{100.0f, 100.0f}; // reference units
    /// Stretch to the parent rect (less `position` margins) instead of `size`.
    bool stretch = false;

    /// The rect on screen in pixels (origin bottom left).
    [[nodiscard]] Rect ScreenRect() const;
    /// The same, given the screen rect of the parent (for walks that already know it).
    [[nodiscard]] Rect ScreenRectIn(const Rect& parentRect) const;
    [[nodiscard]] bool ContainsScreenPoint(Vec2 screen) const
    {
        return ScreenRect().Contains(screen);
    }
};

/// Clips the graphics of its object's children to its rect (scroll views); presses outside
/// it do not reach them either.
class RectMask : public Behaviour<RectMask>
{
public:
    RectMask() { AddUiRole(kUiRectMask); }
};

class Graphic;

/// One graphic as the UI draws it this frame.
struct GraphicDraw
{
    Graphic* graphic = nullptr;
    Rect rect;                // screen pixels
    std::optional<Rect> clip; // the masks it lies in, intersected
    Color color;              // its colour with the button tint
    float rotation = 0.0f;    // degrees counter-clockwise about the rect's centre
};

/// Every active and enabled graphic in draw order, first drawn first: by Canvas
/// sortingOrder (no canvas: 0), then depth first through the hierarchy. Valid until
/// objects change.
[[nodiscard]] std::vector<GraphicDraw> CollectGraphicsForDrawing();

} // namespace bv
