/*
 * Eases a cell toward its target as a coroutine and raises the arrival event once, after the final
 * snap.
 */
#include "core/GridCellMover.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace bv
{

Routine GridCellMover::MoveTo(Vec2 target)
{
    if (m_delayBeforeMovement > 0.0f)
        co_await Wait::Seconds(m_delayBeforeMovement);
    while (Vec2::Distance(m_transform->Position().XY(), target) > kArriveDistance)
    {
        const Vec3 position = m_transform->Position();
        // At speed 10 and a 0.02 s frame t is 0.2, so a gap of 1 unit shrinks to 0.8.
        const float t = Clamp01(Time::DeltaTime() * m_speedMovement);
        const Vec2 next = Lerp(position.XY(), target, t);
        m_transform->SetPosition({next, position.z});
        co_await Wait::NextFrame();
    }
    m_transform->SetPosition({target, m_transform->Position().z});
    StopMovementEvent.SafeInvoke();
}

} // namespace bv
