/*
 * Converts between world units and screen pixels through the main camera, and places UI rects by
 * pixels. Without a camera one world unit counts as one pixel.
 */
#include "tutorials/TutorialScreen.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace bv
{

Vec2 ScreenOfWorld(Vec2 world)
{
    const Camera* camera = Camera::Main();
    return camera ? camera->WorldToScreenPoint({world.x, world.y, 0.0f}) : world;
}

Vec2 WorldOfScreen(Vec2 screen)
{
    const Camera* camera = Camera::Main();
    return camera ? camera->ScreenToWorldPoint(screen).XY() : screen;
}

Vec2 PixelsOfWorldSize(Vec2 size)
{
    const Camera* camera = Camera::Main();
    const float upp = camera ? camera->UnitsPerPixel() : 1.0f;
    // At 0.01 units per pixel a size of 2 becomes 200 pixels. A scale of 0 would divide by zero,
    // so the size is then passed on unchanged.
    return upp > 0.0f ? Vec2{size.x / upp, size.y / upp} : size;
}

TutorialSpot SpotOfUi(const GameObject& object, Vec2 grow)
{
    const UIRect* rect = object.GetComponent<UIRect>();
    if (!rect)
        return {WorldOfScreen({}), {}};
    const Rect screen = rect->ScreenRect();
    const Camera* camera = Camera::Main();
    const float upp = camera ? camera->UnitsPerPixel() : 1.0f;
    return {WorldOfScreen(screen.Center()),
            {screen.width * upp * grow.x, screen.height * upp * grow.y}};
}

void PlaceOnScreen(UIRect& rect, const Rect& screen)
{
    const float scale = Canvas::ScaleFactor();
    // With anchor and pivot at the bottom left, position is the rect's lower left corner. At
    // canvas scale 2, 300 pixels become 150 canvas units.
    rect.stretch = false;
    rect.anchor = {0.0f, 0.0f};
    rect.pivot = {0.0f, 0.0f};
    rect.position = {screen.x / scale, screen.y / scale};
    rect.size = {screen.width / scale, screen.height / scale};
}

} // namespace bv
