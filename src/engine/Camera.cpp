/*
 * Keeps the enabled cameras in a list and converts between screen pixels and world units, using
 * the camera's position, orthographicSize and the current Screen size.
 */
#include "engine/Camera.h"

#include "engine/GameObject.h"
#include "engine/Input.h"

#include <algorithm>
#include <vector>

namespace bv
{

namespace
{
// In the order they were enabled: a camera disabled and enabled again goes to the back, so Main
// may change.
std::vector<Camera*> s_cameras;
}

Camera* Camera::Main()
{
    return s_cameras.empty() ? nullptr : s_cameras.front();
}

void Camera::OnEnable()
{
    s_cameras.push_back(this);
}

void Camera::OnDisable()
{
    std::erase(s_cameras, this);
}

float Camera::UnitsPerPixel() const
{
    // With orthographicSize 5 and a screen 1000 pixels high, a pixel is 2 * 5 / 1000 = 0.01 units.
    return 2.0f * orthographicSize / static_cast<float>(Screen::Height());
}

float Camera::Aspect() const
{
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const
{
    const Vec3 center = transform().Position();
    const float upp = UnitsPerPixel();
    // Offsets count from the middle of the screen; the result's z is 0, whatever the camera's z.
    return {center.x + (screen.x - Screen::Width() * 0.5f) * upp,
            center.y + (screen.y - Screen::Height() * 0.5f) * upp, 0.0f};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const
{
    const Vec3 center = transform().Position();
    const float upp = UnitsPerPixel();
    return {(world.x - center.x) / upp + Screen::Width() * 0.5f,
            (world.y - center.y) / upp + Screen::Height() * 0.5f};
}

Rect Camera::WorldRect() const
{
    const Vec3 center = transform().Position();
    const float h = orthographicSize * 2.0f;
    const float w = h * Aspect();
    return {center.x - w / 2, center.y - h / 2, w, h};
}

} // namespace bv
