/*
 * Keeps the hand as plain state (a world point, an opacity, click and hold flags) and draws it
 * from that state in LateUpdate. Events and direct calls place the hand, while one looping routine
 * rewrites the point and opacity as it demonstrates a path. A caller that wants the hand to stay
 * on a spot therefore stops the movement first. An animator, when set, is told of presses; without
 * one the picture's scale shows them.
 */
#include "tutorials/HandTutorial.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "foundation/SingletonComponent.h"
#include "tutorials/MoveHandOnTutorialStep.h"
#include "tutorials/TutorialScreen.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace bv
{

namespace
{
// Twenty steps of 0.05 make a full fade, nominally 0.2 seconds at 0.01 each.
constexpr float kFadeStep = 0.05f;
constexpr double kFadeInterval = 0.01;
constexpr double kPause = 0.15;
constexpr float kSnapDistance = 0.05f;
// Without an animator a tap is a pulse of the hand's size.
constexpr float kPulseSpeed = 7.0f;
constexpr float kPulseDepth = 0.12f;
constexpr float kHoldScale = 0.85f;
} // namespace

void HandTutorial::Awake()
{
    ClaimSceneInstance(instance, *this, false);
}

void HandTutorial::OnDestroy()
{
    ReleaseSceneInstance(instance, *this);
}

void HandTutorial::OnEnable()
{
    MoveHandOnTutorialStep::MoveHandEvent.Subscribe(this, &HandTutorial::OnMoveHand);
    MoveHandOnTutorialStep::ShowClickEvent.Subscribe(this, &HandTutorial::OnShowClick);
}

void HandTutorial::OnDisable()
{
    SetTail(false);
    MoveHandOnTutorialStep::MoveHandEvent.Unsubscribe(this, &HandTutorial::OnMoveHand);
    MoveHandOnTutorialStep::ShowClickEvent.Unsubscribe(this, &HandTutorial::OnShowClick);
}

void HandTutorial::OnMoveHand(Vec2 position)
{
    // A fade or Hide may have left the hand transparent, so placing it also makes it visible.
    m_alpha = 1.0f;
    m_position = position;
}

void HandTutorial::OnShowClick()
{
    SetClick(true);
}

void HandTutorial::MoveThroughPoints(std::vector<Vec2> points)
{
    // Stopped before the check, so an empty path still ends the old demonstration.
    StopRoutine(m_movement);
    if (points.empty())
        return;
    m_movement = StartRoutine(Demonstrate(std::move(points)));
}

// The points are taken by value because the routine outlives the call that started it. There must
// be at least one; a single point gives a press and release on the spot.
Routine HandTutorial::Demonstrate(std::vector<Vec2> points)
{
    while (true)
    {
        // Comes before ClickAndHold, since the "Idle" trigger also clears the hold flag.
        SetTrigger("Idle");
        m_position = points.front();
        ClickAndHold();
        m_alpha = 0.0f;
        while (m_alpha <= 1.0f)
        {
            m_alpha += kFadeStep;
            co_await Wait::Seconds(kFadeInterval);
        }
        m_alpha = 1.0f;
        SetTail(true);
        co_await Wait::Seconds(kPause);

        for (size_t next = 1; next < points.size(); ++next)
        {
            const Vec2 target = points[next];
            while (true)
            {
                const Vec2 way = target - m_position;
                const float distance = std::sqrt(way.x * way.x + way.y * way.y);
                if (distance <= kSnapDistance)
                    break;
                // At 6 units per second a frame of 0.02 seconds moves 0.12 units. The minimum
                // keeps a long frame from passing the target, and the distance is above the snap
                // distance here, so the division below never meets zero.
                const float step = std::min(distance, m_moveSpeed * Time::DeltaTime());
                m_position = m_position + way * (step / distance);
                co_await Wait::NextFrame();
            }
            m_position = target;
        }
        co_await Wait::Seconds(kPause);

        SetTail(false);
        StopHold();
        while (m_alpha > 0.0f)
        {
            m_alpha -= kFadeStep;
            co_await Wait::Seconds(kFadeInterval);
        }
        m_alpha = 0.0f;
    }
}

void HandTutorial::StopMovement()
{
    StopAllRoutines();
    // The handle is dropped as well, as IsMoving reads it.
    m_movement.Reset();
    SetTail(false);
}

void HandTutorial::Hide()
{
    StopMovement();
    m_alpha = 0.0f;
    m_click = false;
    m_hold = false;
}

void HandTutorial::SetClick(bool state)
{
    m_click = state;
    if (Animator* animator = m_animator.Get())
        animator->SetBool("Click", state);
}

void HandTutorial::ClickAndHold()
{
    m_hold = true;
    SetTrigger("ClickAndHold");
}

void HandTutorial::StopHold()
{
    m_hold = false;
    SetTrigger("StopHold");
}

void HandTutorial::SetTrigger(const char* name)
{
    if (std::string_view(name) == "Idle")
        m_hold = false;
    if (Animator* animator = m_animator.Get())
        animator->SetTrigger(name);
}

void HandTutorial::SetTail(bool shown)
{
    if (GameObject* tail = m_tailEffect.Get(); tail && tail->ActiveSelf() != shown)
        tail->SetActive(shown);
}

void HandTutorial::LateUpdate()
{
    Image* picture = m_handRenderer.Get();
    if (!picture)
        return;
    // The fades can overshoot 0 or 1 by up to a step before they are corrected.
    picture->color = m_color.WithAlpha(std::clamp(m_alpha, 0.0f, 1.0f));
    // The hand lies over the button or cell it points at and must not catch the press meant for
    // it.
    picture->raycastTarget = false;
    UIRect* rect = picture->gameObject().GetComponent<UIRect>();
    if (!rect)
        return;
    const float scale = Canvas::ScaleFactor();
    const Vec2 at = ScreenOfWorld(m_position) + m_tipOffset;
    rect->anchor = {0.0f, 0.0f};
    // Screen pixels become canvas units: at a scale factor of 2, pixel (400, 300) is position
    // (200, 150), counted from the anchor corner.
    rect->position = {at.x / scale, at.y / scale};
    if (m_animator.IsValid())
        return;
    float size = m_hold ? kHoldScale : 1.0f;
    // The sine is mapped to 0 to 1, so a tapping hand swings between 1.0 and 0.88 of its size, or
    // 0.85 and 0.73 while held.
    if (m_click)
        size -= kPulseDepth *
                (0.5f + 0.5f * std::sin(static_cast<float>(Time::GameTime()) * kPulseSpeed));
    picture->transform().SetLocalScale(size);
}

} // namespace bv
