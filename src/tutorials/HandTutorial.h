#pragma once
// The pointing hand: taps on a spot, or shows the way a figure goes by pressing on the first
// point, travelling through the others and letting go, over and over until stopped. It lives
// on the tutorial canvas and follows world points, so it points at board cells and menu
// buttons alike.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <vector>

namespace bv
{

class Animator;
class GameObject;
class Image;

class HandTutorial : public Behaviour<HandTutorial>
{
public:
    /// The scene's hand.
    static inline Ref<HandTutorial> instance;

    float m_moveSpeed = 6.0f; // world units per second
    Ref<Image> m_handRenderer;
    Ref<Animator> m_animator;     // or none: the hand then presses by its own scale
    Ref<GameObject> m_tailEffect; // shown while the hand travels
    Color m_color = Color::White();
    /// Screen pixels the picture sits below and right of the point, so the fingertip is on it.
    Vec2 m_tipOffset{0.0f, 0.0f};

    /// Replaces any running movement with the looping demonstration through `points`.
    void MoveThroughPoints(std::vector<Vec2> points);
    /// Stops every movement and hides the trail.
    void StopMovement();
    /// The same, and the hand out of sight.
    void Hide();
    void SetClick(bool state);
    void ClickAndHold();
    void StopHold();

    [[nodiscard]] Vec2 Position() const { return m_position; }
    [[nodiscard]] float Alpha() const { return m_alpha; }
    [[nodiscard]] bool IsClicking() const { return m_click; }
    [[nodiscard]] bool IsHolding() const { return m_hold; }
    [[nodiscard]] bool IsMoving() const { return m_movement.IsRunning(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void OnMoveHand(Vec2 position);
    void OnShowClick();

private:
    Routine Demonstrate(std::vector<Vec2> points);
    void SetTrigger(const char* name);
    void SetTail(bool shown);
    RoutineHandle m_movement;
    Vec2 m_position;
    float m_alpha = 0.0f;
    bool m_click = false;
    bool m_hold = false;
};

} // namespace bv
