#include "engine/ui/ScrollRect.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace bv
{

namespace
{

constexpr float kRestingSpeed = 1.0f; // reference units per second; slower counts as still

struct Span
{
    float low;
    float high;
};

/// How far the content span must move to lie within the window span: a shorter content
/// keeps its `lowFirst` end at the window's, a longer one covers the window whole.
float Correction(Span window, Span content, bool lowFirst)
{
    const float windowSize = window.high - window.low;
    const float contentSize = content.high - content.low;
    if (contentSize <= windowSize)
        return lowFirst ? window.low - content.low : window.high - content.high;
    if (content.low > window.low)
        return window.low - content.low;
    if (content.high < window.high)
        return window.high - content.high;
    return 0.0f;
}

/// Position of the window within the content, 0 at the low end of the content.
float Share(Span window, Span content)
{
    const float travel = (content.high - content.low) - (window.high - window.low);
    if (travel <= 0.0f)
        return 0.0f;
    return Clamp01((window.low - content.low) / travel);
}

} // namespace

Vec2 ScrollRect::Overshoot() const
{
    const auto* window = gameObject().GetComponent<UIRect>();
    const UIRect* moving = content.Get();
    if (!window || !moving)
        return {};
    const Rect w = window->ScreenRect();
    const Rect c = moving->ScreenRect();
    const float scale = Canvas::ScaleFactor();
    // Lists start at their left and top ends.
    const float x =
        horizontal ? Correction({w.x, w.x + w.width}, {c.x, c.x + c.width}, true) : 0.0f;
    const float y =
        vertical ? Correction({w.y, w.y + w.height}, {c.y, c.y + c.height}, false) : 0.0f;
    return {x / scale, y / scale};
}

Vec2 ScrollRect::NormalizedPosition() const
{
    const auto* window = gameObject().GetComponent<UIRect>();
    const UIRect* moving = content.Get();
    if (!window || !moving)
        return {0.0f, 1.0f};
    const Rect w = window->ScreenRect();
    const Rect c = moving->ScreenRect();
    const bool tallEnough = c.height > w.height;
    return {Share({w.x, w.x + w.width}, {c.x, c.x + c.width}),
            tallEnough ? Share({w.y, w.y + w.height}, {c.y, c.y + c.height}) : 1.0f};
}

void ScrollRect::SetNormalizedPosition(Vec2 position)
{
    const auto* window = gameObject().GetComponent<UIRect>();
    UIRect* moving = content.Get();
    if (!window || !moving)
        return;
    const Rect w = window->ScreenRect();
    const Rect c = moving->ScreenRect();
    const float scale = Canvas::ScaleFactor();
    Vec2 shift;
    if (const float travel = c.width - w.width; travel > 0.0f)
        shift.x = (w.x - Clamp01(position.x) * travel) - c.x;
    if (const float travel = c.height - w.height; travel > 0.0f)
        shift.y = (w.y - Clamp01(position.y) * travel) - c.y;
    Move(shift / scale);
    StopMovement();
}

void ScrollRect::SetVerticalNormalizedPosition(float y)
{
    SetNormalizedPosition({NormalizedPosition().x, y});
}

void ScrollRect::SetHorizontalNormalizedPosition(float x)
{
    SetNormalizedPosition({x, NormalizedPosition().y});
}

void ScrollRect::Move(Vec2 units)
{
    if (UIRect* moving = content.Get())
        moving->position += Vec2{horizontal ? units.x : 0.0f, vertical ? units.y : 0.0f};
}

void ScrollRect::OnEnable()
{
    m_dragging = false;
    if (const UIRect* moving = content.Get())
        m_lastPosition = moving->position;
}

bool ScrollRect::IsUnder(Vec2 screen) const
{
    const auto* window = gameObject().GetComponent<UIRect>();
    if (!window || !window->ContainsScreenPoint(screen))
        return false;
    const Graphic* hit = EventSystem::Raycast(screen);
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->Parent())
        if (const ScrollRect* scroll = t->gameObject().GetComponent<ScrollRect>();
            scroll && scroll->IsActiveAndEnabled())
            return scroll == this;
    // Nothing that takes presses under the pointer: the view itself takes the wheel.
    return hit == nullptr;
}

void ScrollRect::Update()
{
    const float steps = Input::WheelSteps();
    if (steps == 0.0f || !interactable || m_dragging || !vertical || !content)
        return;
    if (!IsUnder(Input::WheelPosition()))
        return;
    // A step up (positive) shows earlier items: the content moves down. Never past an end:
    // the wheel has no finger to let go of the spring.
    StopMovement();
    Move({0.0f, -steps * wheelStep});
    const Vec2 over = Overshoot();
    if (over.y != 0.0f)
        Move({0.0f, over.y});
}

void ScrollRect::OnDisable()
{
    m_dragging = false;
    StopMovement();
}

void ScrollRect::OnCloned(const CloneMap& map)
{
    content = map.Remap(content);
}

void ScrollRect::OnPointerDown(Vec2 /*screen*/)
{
    if (interactable)
        StopMovement();
}

void ScrollRect::OnDrag(Vec2 /*screen*/, Vec2 delta)
{
    if (!interactable)
        return;
    m_dragging = true;
    Vec2 units = delta / Canvas::ScaleFactor();
    // Past an end the content follows the finger at half speed, so the end is felt.
    const Vec2 over = Overshoot();
    if (over.x != 0.0f)
        units.x *= 0.5f;
    if (over.y != 0.0f)
        units.y *= 0.5f;
    Move(units);
}

void ScrollRect::OnPointerUp(Vec2 /*screen*/)
{
    m_dragging = false;
    if (!inertia)
        StopMovement();
}

void ScrollRect::LateUpdate()
{
    UIRect* moving = content.Get();
    if (!moving)
        return;
    const float dt = Time::UnscaledDeltaTime();
    if (dt > 0.0f)
    {
        if (m_dragging)
        {
            // The speed the finger gave, smoothed over the last few frames.
            const Vec2 speed = (moving->position - m_lastPosition) / dt;
            m_velocity = Lerp(m_velocity, speed, std::min(1.0f, dt * 10.0f));
        }
        else
        {
            const Vec2 over = Overshoot();
            const float spring = std::min(1.0f, dt / std::max(elasticity, 1e-3f));
            Vec2 step;
            for (int axis = 0; axis < 2; ++axis)
            {
                float& v = axis == 0 ? m_velocity.x : m_velocity.y;
                const float o = axis == 0 ? over.x : over.y;
                float& s = axis == 0 ? step.x : step.y;
                if (o != 0.0f)
                {
                    s = std::abs(o) < 0.5f ? o : o * spring;
                    v = 0.0f;
                    continue;
                }
                v = inertia ? v * std::pow(decelerationRate, dt) : 0.0f;
                if (std::abs(v) < kRestingSpeed)
                    v = 0.0f;
                s = v * dt;
            }
            Move(step);
        }
    }
    if (!(moving->position == m_lastPosition))
    {
        m_lastPosition = moving->position;
        const auto listeners = onValueChanged;
        for (const auto& listener : listeners)
            if (listener)
                listener(NormalizedPosition());
    }
}

} // namespace bv
