/*
 * Moves a ScrollRect's content by easing: a routine covers a fixed share of the remaining distance
 * per frame and snaps when close. Begin stops the old glide and blocks dragging, and End restores
 * the dragging the owner allowed. A stopped routine doesn't reach its own End, so code that stops
 * a glide without starting another must call End itself.
 */
#include "menus/VerticalAutoSlider.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>

namespace bv
{

namespace
{
// Compared with squared distances, so a glide counts as arrived within 0.00001 units.
constexpr float kStillSquared = 1e-10f;
constexpr float kPositionSnap = 0.01f; // normalised
constexpr float kElementSnap = 5.0f;   // reference units
} // namespace

ScrollRect* VerticalAutoSlider::MyScrollRect()
{
    // The lookup is repeated as long as the stored reference is empty, so a scroll view added
    // later is still found.
    if (!m_scrollRect)
        if (ScrollRect* scroll = gameObject().GetComponent<ScrollRect>())
            m_scrollRect = scroll->RefAs<ScrollRect>();
    return m_scrollRect.Get();
}

UIRect* VerticalAutoSlider::Content()
{
    ScrollRect* scroll = MyScrollRect();
    return scroll ? scroll->content.Get() : nullptr;
}

void VerticalAutoSlider::Begin()
{
    StopRoutine(m_glide);
    if (ScrollRect* scroll = MyScrollRect())
    {
        scroll->StopMovement();
        scroll->interactable = false;
    }
}

void VerticalAutoSlider::End()
{
    if (ScrollRect* scroll = MyScrollRect())
        scroll->interactable = m_interactable;
}

void VerticalAutoSlider::OnDisable()
{
    StopRoutine(m_glide);
    End();
}

void VerticalAutoSlider::SetInputInteractable(bool interactable)
{
    m_interactable = interactable;
    // During a glide the wish is just stored; End applies it when the glide finishes, so the view
    // stays locked until then.
    if (!m_glide.IsRunning())
        End();
}

void VerticalAutoSlider::GoTo(float targetPos)
{
    // Checked before Begin: locking the view without a routine to run would leave nothing to
    // unlock it.
    if (!MyScrollRect() || !IsActiveAndEnabled())
        return;
    Begin();
    m_glide = StartRoutine(GlideToPosition(targetPos));
}

void VerticalAutoSlider::GoTo(const Ref<UIRect>& target)
{
    if (!MyScrollRect() || !target || !IsActiveAndEnabled())
        return;
    Begin();
    m_glide = StartRoutine(GlideToElement(target));
}

void VerticalAutoSlider::GoToImmediately(const Ref<UIRect>& target)
{
    UIRect* content = Content();
    if (!content || !target)
        return;
    StopRoutine(m_glide);
    End();
    // Needs no routine, so unlike GoTo this also works while the component is inactive.
    content->position.y = ContentTargetFor(*target);
    // Leftover scroll speed would carry the content off the element again. The scroll view exists
    // here, since Content() came from it.
    MyScrollRect()->StopMovement();
}

void VerticalAutoSlider::ResetPosition()
{
    StopRoutine(m_glide);
    End();
    if (ScrollRect* scroll = MyScrollRect())
        scroll->SetNormalizedPosition({0.5f, 1.0f});
}

float VerticalAutoSlider::ContentTargetFor(const UIRect& target)
{
    const UIRect* content = Content();
    const UIRect* window = gameObject().GetComponent<UIRect>();
    if (!content || !window)
        return 0.0f;
    const Rect w = window->ScreenRect();
    const Rect t = target.ScreenRect();
    // Compares the top edges, converted from screen to reference units. Element top 500, window
    // top 900 and scale 2 give -200, so content at 50 must go to 250. The result isn't limited to
    // the scroll range.
    const float offset = ((t.y + t.height) - (w.y + w.height)) / Canvas::ScaleFactor();
    return content->position.y - offset;
}

Routine VerticalAutoSlider::GlideToPosition(float target)
{
    // Half of m_slideSpeed: 0.3 covers 0.15 of the gap per frame, so going from 0 to 1 takes 29
    // steps, the last one a snap. The upper bound of 1 prevents overshooting.
    const float c = std::clamp(0.5f * m_slideSpeed, 0.0f, 1.0f);
    while (true)
    {
        co_await Wait::NextFrame();
        ScrollRect* scroll = MyScrollRect();
        if (!scroll)
            break;
        const Vec2 current = scroll->NormalizedPosition();
        const float dx = -current.x;
        const float dy = target - current.y;
        if (dx * dx + dy * dy < kStillSquared)
            break;
        const float y = current.y + c * dy;
        if (std::abs(target - y) < kPositionSnap)
        {
            scroll->SetNormalizedPosition({current.x, target});
            break;
        }
        scroll->SetNormalizedPosition({current.x, y});
    }
    End();
}

Routine VerticalAutoSlider::GlideToElement(Ref<UIRect> target)
{
    const float c = std::clamp(m_slideSpeed, 0.0f, 1.0f);
    while (true)
    {
        co_await Wait::NextFrame();
        UIRect* content = Content();
        const UIRect* element = target.Get();
        if (!content || !element)
            break;
        // Worked out afresh each frame, so the glide still lands right if the element or the
        // window moves meanwhile.
        const float goal = ContentTargetFor(*element);
        const float d = goal - content->position.y;
        if (d * d < kStillSquared)
            break;
        // Raised before the content moves, so listeners still see the position of the previous
        // step.
        if (OnValueChanged)
            OnValueChanged();
        content->position.y += c * d;
        // Easing alone would creep ever more slowly towards the goal. At speed 0.3 a gap of 100
        // shrinks to 70, then 49, and falls under 5 on the ninth step, which jumps to the goal.
        if (std::abs(goal - content->position.y) < kElementSnap)
        {
            content->position.y = goal;
            break;
        }
    }
    // Reached by every break above, including a vanished content or element, so the view doesn't
    // stay locked.
    End();
}

} // namespace bv
