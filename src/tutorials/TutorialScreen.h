#pragma once
// Where the tutorial's pieces go. The steps name places in world units (a board cell, or the
// world point under a menu button); the mask and the hand are drawn on a canvas that fills
// the screen, so they turn those places into screen pixels with the scene's main camera.
#include "engine/Math.h"

namespace bv
{

class GameObject;
class UIRect;

/// A world spot: its centre and size in world units.
struct TutorialSpot
{
    Vec2 position;
    Vec2 size;
};

/// The screen point (pixels, origin bottom left) of a world point; the point itself without
/// a camera.
[[nodiscard]] Vec2 ScreenOfWorld(Vec2 world);
/// The world point under a screen point.
[[nodiscard]] Vec2 WorldOfScreen(Vec2 screen);
/// A world size in screen pixels.
[[nodiscard]] Vec2 PixelsOfWorldSize(Vec2 size);
/// The spot of a UI object in world units, its rect grown by `grow` times on each side.
[[nodiscard]] TutorialSpot SpotOfUi(const GameObject& object, Vec2 grow = {1.0f, 1.0f});
/// Puts a rect that hangs from a screen-filling parent over `screen` pixels.
void PlaceOnScreen(UIRect& rect, const Rect& screen);

} // namespace bv
