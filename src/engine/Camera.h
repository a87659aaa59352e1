#pragma once
// Orthographic camera: shows `OrthographicSize` world units above and below its position,
// with the screen's aspect. Screen points are pixels, origin bottom left, y up.
#include "engine/Component.h"
#include "engine/Math.h"

namespace bv
{

class Camera : public Behaviour<Camera>
{
public:
    float orthographicSize = 5.0f;
    Color backgroundColor = Color::Rgb(30, 34, 48);

    /// The first enabled camera of the scene, or nullptr.
    [[nodiscard]] static Camera* Main();

    [[nodiscard]] Vec3 ScreenToWorldPoint(Vec2 screen) const;
    [[nodiscard]] Vec2 WorldToScreenPoint(Vec3 world) const;
    /// World units per screen pixel.
    [[nodiscard]] float UnitsPerPixel() const;
    [[nodiscard]] float Aspect() const;
    /// The visible world rectangle.
    [[nodiscard]] Rect WorldRect() const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace bv
