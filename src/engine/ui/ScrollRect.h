#pragma once
// A scroll view: its object's rect is the window (give it a RectMask to clip), `content` the
// rect that moves behind it. A drag moves the content; released, it glides on and slows down
// (inertia), and content pulled past an end springs back. Positions move `content`'s
// UIRect::position in reference units; the content is best anchored and pivoted at its top
// (vertical lists) or left edge (horizontal ones). On the desktop the mouse wheel scrolls the
// innermost scroll view under the pointer.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"

#include <functional>
#include <vector>

namespace bv
{

class ScrollRect : public Behaviour<ScrollRect>, public PointerHandler
{
public:
    Ref<UIRect> content;
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    /// Off: the finger and the wheel do not move the content (a glide that moves it itself
    /// keeps the view still for the player).
    bool interactable = true;
    /// Reference units one wheel step moves the content.
    float wheelStep = 160.0f;
    /// Share of the gliding speed left after one second.
    float decelerationRate = 0.135f;
    /// Seconds in which content pulled past an end comes most of the way back.
    float elasticity = 0.1f;
    /// Called with NormalizedPosition() in every frame in which the content moved.
    std::vector<std::function<void(Vec2)>> onValueChanged;

    /// 0 to 1 on each axis: x 0 shows the left end, y 1 shows the top (0 the bottom).
    [[nodiscard]] Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    [[nodiscard]] float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    [[nodiscard]] float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);

    /// Gliding speed in reference units per second.
    [[nodiscard]] Vec2 Velocity() const { return m_velocity; }
    void SetVelocity(Vec2 velocity) { m_velocity = velocity; }
    void StopMovement() { m_velocity = {}; }
    [[nodiscard]] bool IsDragging() const { return m_dragging; }
    /// Whether the content is pulled past an end on the vertical axis (NormalizedPosition
    /// clamps, so it cannot tell).
    [[nodiscard]] bool IsVerticallyOverscrolled() const { return Overshoot().y != 0.0f; }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;
    void OnPointerDown(Vec2 screen) override;
    void OnDrag(Vec2 screen, Vec2 delta) override;
    void OnPointerUp(Vec2 screen) override;

private:
    /// How far (reference units) the content must move to be back within its ends.
    [[nodiscard]] Vec2 Overshoot() const;
    void Move(Vec2 units);
    /// Whether this is the innermost scroll view at a screen point.
    [[nodiscard]] bool IsUnder(Vec2 screen) const;

    Vec2 m_velocity;
    bool m_dragging = false;
    Vec2 m_lastPosition; // content position at the end of the last frame
};

} // namespace bv
