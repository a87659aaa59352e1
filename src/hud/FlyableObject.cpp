/*
 * Moves one object frame by frame to a world point and destroys it there. The routine started by
 * MoveTo reads WorldPoint, writes the next point through SetWorldPoint and rescales the object.
 * Those two methods hide the difference between the kinds of object: for a widget m_worldPoint is
 * the true position and the rect follows from it, for others the transform holds it.
 */
#include "hud/FlyableObject.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"

namespace bv
{

namespace
{

// Closer than this the object is put on the target: no endless creeping up on it.
constexpr float kSnapDistance = 0.1f;
// Added per frame whatever the frame's length, so a flight takes more seconds at a lower frame
// rate.
constexpr float kTimeStep = 0.1f;

// A widget's offset (reference units) from the screen's centre, for a world point.
bool WidgetOffset(Vec2 world, Vec2& offset)
{
    // On a screen 1080 wide with scale 2, a point at x = 740 gives (740 - 540) / 2 = 100. On
    // false, offset is left untouched.
    const Camera* camera = Camera::Main();
    const float scale = Canvas::ScaleFactor();
    if (!camera || scale <= 0.0f)
        return false;
    const Vec2 screen = camera->WorldToScreenPoint(Vec3(world, 0.0f));
    const Vec2 center{Screen::Width() / 2.0f, Screen::Height() / 2.0f};
    offset = (screen - center) * (1.0f / scale);
    return true;
}

} // namespace

void FlyableObject::MoveTo(Vec2 endPoint, const AnimationCurve& speedMovement,
                           const AnimationCurve& objSize)
{
    // A new call replaces the running flight; two routines would both move and destroy the object.
    StopRoutine(m_moveRoutine);
    m_moveRoutine = StartRoutine(MoveRoutine(endPoint, speedMovement, objSize));
}

Routine FlyableObject::MoveRoutine(Vec2 endPoint, AnimationCurve speedMovement,
                                   AnimationCurve objSize)
{
    float t = 0.0f;
    // Kept as the fixed base: multiplying the current scale each frame would compound the curve.
    const Vec2 startScale = transform().LocalScale();
    while (true)
    {
        const Vec2 at = WorldPoint();
        if (at == endPoint)
        {
            Destroy(gameObject());
            co_return;
        }
        const Vec2 toTarget = endPoint - at;
        const float distance = toTarget.Length();
        const float step = speedMovement.Evaluate(t);
        // With distance 0.5, a step of 0.2 covers 0.4 of the way, while a step of 0.6 would
        // overshoot and so lands on the target. The snap also keeps the division below away from
        // zero.
        if (distance < kSnapDistance || distance <= step)
            SetWorldPoint(endPoint);
        else
            SetWorldPoint(at + toTarget * (step / distance));
        transform().SetLocalScale(startScale * objSize.Evaluate(t));
        t += kTimeStep;
        co_await Wait::NextFrame();
    }
}

Vec2 FlyableObject::WorldPoint() const
{
    if (gameObject().GetComponent<UIRect>())
        return m_worldPoint;
    return transform().Position().XY();
}

void FlyableObject::SetWorldPoint(Vec2 point)
{
    // Stored even when the rect cannot be placed, so a widget's flight still advances and ends.
    m_worldPoint = point;
    if (UIRect* rect = gameObject().GetComponent<UIRect>())
    {
        Vec2 offset;
        if (WidgetOffset(point, offset))
        {
            rect->anchor = {0.5f, 0.5f};
            rect->position = offset;
        }
        return;
    }
    // Depth 0: in front of the board, whatever the template had.
    transform().SetPosition(Vec3(point, 0.0f));
}

void FlyableObject::OnCloned(const CloneMap& /*map*/)
{
    m_moveRoutine.Reset();
}

} // namespace bv
