#pragma once
// One coin, gem or experience star flying to its counter: it speeds up and shrinks along
// the effect's curves, one step a frame, and destroys itself on arrival. A widget (an object
// with a UIRect on a full-screen canvas) flies over the dialogs; any other object in the
// world.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace bv
{

class FlyableObject : public Behaviour<FlyableObject>
{
public:
    /// Flies to `endPoint` (world) by at most `speedMovement(t)` world units a frame, scaled
    /// by `objSize(t)`, with t going up by 0.1 each frame from 0.
    void MoveTo(Vec2 endPoint, const AnimationCurve& speedMovement, const AnimationCurve& objSize);

    /// Where the object is, in world units.
    [[nodiscard]] Vec2 WorldPoint() const;
    void SetWorldPoint(Vec2 point);
    [[nodiscard]] bool IsMoving() const { return m_moveRoutine.IsRunning(); }

    void OnCloned(const CloneMap& map) override;

private:
    Routine MoveRoutine(Vec2 endPoint, AnimationCurve speedMovement, AnimationCurve objSize);

    RoutineHandle m_moveRoutine;
    Vec2 m_worldPoint{};
};

} // namespace bv
