#pragma once
#include "engine/Math.h"
#include "engine/Routine.h"
#include "foundation/Event.h"

namespace bv
{

class Transform;

/// Moves one cell to a new place: waits the delay, then each frame closes the fraction
/// clamp(dt * speed, 0, 1) of the remaining distance until it is within 0.03 units, then
/// snaps onto the target and raises StopMovementEvent. Depth is left as it is.
class GridCellMover
{
public:
    GridCellMover(Transform& transform, float speedMovement, float delayBeforeMovement)
        : m_transform(&transform), m_speedMovement(speedMovement),
          m_delayBeforeMovement(delayBeforeMovement)
    {
    }

    /// The movement routine; run it on the cell's component.
    Routine MoveTo(Vec2 target);

    Event<> StopMovementEvent;

    static constexpr float kArriveDistance = 0.03f;

private:
    Transform* m_transform; // the cell's own transform; the mover lives inside the cell
    float m_speedMovement;
    float m_delayBeforeMovement;
};

} // namespace bv
