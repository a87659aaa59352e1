#pragma once
// The box that drops in the hand-out scene: a physics body in the world that falls onto the
// scene's ground, and its picture on the hand-out's canvas, which follows the body. On its
// first collision it tells the scene (BoxOnGroundEvent) and, a moment later, bursts open with
// its white flash and its lights.
//
// The picture is made from a template when the box wakes; its parts are found by name:
// "img_closeBox" and "img_openBox" (the two pictures), "fx_whiteExplosion" and "fx_lights"
// (ParticleBurst), "pt_startTask" (where the cards come out); its own Animator has the
// triggers "Shake" and "GoOut".
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <functional>

namespace bv
{

class Animator;
class GameObject;
class ParticleBurst;
class Transform;

class TasksBox : public Behaviour<TasksBox>
{
public:
    // Set by the scene.
    Ref<GameObject> m_viewTemplate;
    Ref<GameObject> m_viewParent;
    /// Canvas reference units per world unit, and the reference point of the world's origin.
    float m_viewUnitsPerWorldUnit = 100.0f;
    Vec2 m_viewOrigin{0.0f, 0.0f};
    /// Seconds from the landing to the burst.
    float m_effectsDelay = 0.5f;

    static constexpr const char* kShake = "Shake";
    static constexpr const char* kGoOut = "GoOut";

    /// Raised once, at the first collision.
    std::function<void()> BoxOnGroundEvent;

    /// The picture made for this box; none before it woke.
    [[nodiscard]] GameObject* View() const { return m_view.Get(); }
    /// Where the cards start, in the picture's parent's reference units.
    [[nodiscard]] Vec2 StartTaskPosition() const;
    [[nodiscard]] bool IsCollisioned() const { return m_isCollisioned; }
    void Shake();
    void GoOut();
    /// The white burst and the lights, and the open picture instead of the closed one.
    void StartEffects();
    [[nodiscard]] bool IsOpenShown() const;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(Collider2D& other) override;
    void OnCloned(const CloneMap& map) override;

private:
    void FollowBody();
    Routine EffectsLater();

    Ref<GameObject> m_view;
    Ref<GameObject> m_openBox;
    Ref<GameObject> m_closeBox;
    Ref<ParticleBurst> m_whiteExplosion;
    Ref<ParticleBurst> m_lights;
    Ref<GameObject> m_startTaskPoint;
    Ref<Animator> m_animator;
    bool m_isCollisioned = false;
};

} // namespace bv
