/*
 * Darkens the screen with four images around a rectangular hole and fades them in and out. Event
 * handlers record the hole or a target opacity, Update moves the opacity towards the target by one
 * step per frame, and ApplyAlpha places the parts, colours them and switches them on or off. The
 * hole is kept in world units and converted at each layout, so it follows the camera and the
 * screen size.
 */
#include "tutorials/TutorialMask.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "tutorials/TutorialScreen.h"

#include <algorithm>
#include <cmath>

namespace bv
{

void TutorialMask::OnEnable()
{
    EventManager::MoveTutorialMaskEvent.Subscribe(this, &TutorialMask::OnMoveMask);
    EventManager::ShowMaskEvent.Subscribe(this, &TutorialMask::OnShowMask);
    EventManager::HideMaskEvent.Subscribe(this, &TutorialMask::OnHideMask);
    EventManager::HideAllScreenEvent.Subscribe(this, &TutorialMask::OnHideAllScreen);
    ApplyAlpha();
}

void TutorialMask::OnDisable()
{
    EventManager::MoveTutorialMaskEvent.Unsubscribe(this, &TutorialMask::OnMoveMask);
    EventManager::ShowMaskEvent.Unsubscribe(this, &TutorialMask::OnShowMask);
    EventManager::HideMaskEvent.Unsubscribe(this, &TutorialMask::OnHideMask);
    EventManager::HideAllScreenEvent.Unsubscribe(this, &TutorialMask::OnHideAllScreen);
}

void TutorialMask::OnMoveMask(Vec2 position, Vec2 size)
{
    // A new hole also ends a whole-screen dimming. The parts move at the next ApplyAlpha, in
    // Update at the latest.
    m_wholeScreen = false;
    m_holeCentre = position;
    m_holeSize = size;
}

void TutorialMask::OnShowMask()
{
    FadeTo(m_shownAlpha);
}

void TutorialMask::OnHideMask()
{
    FadeTo(0.0f);
}

void TutorialMask::OnHideAllScreen()
{
    m_wholeScreen = true;
    FadeTo(m_shownAlpha);
}

void TutorialMask::FadeTo(float target)
{
    // A new fade takes over from wherever the running one has got to.
    m_target = target;
    ApplyAlpha();
}

void TutorialMask::Update()
{
    if (m_alpha != m_target)
    {
        // Landing on the target once it is within one step keeps the opacity from swinging around
        // it. From 0 to 0.7 at 0.1 per frame takes about seven frames.
        const float left = m_target - m_alpha;
        m_alpha =
            std::abs(left) <= m_fadeStep ? m_target : m_alpha + std::copysign(m_fadeStep, left);
    }
    ApplyAlpha();
}

Rect TutorialMask::HoleOnScreen() const
{
    if (m_wholeScreen)
        return {};
    const Vec2 centre = ScreenOfWorld(m_holeCentre);
    const Vec2 size = PixelsOfWorldSize(m_holeSize);
    return {centre.x - size.x / 2.0f, centre.y - size.y / 2.0f, size.x, size.y};
}

void TutorialMask::Layout()
{
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    Rect hole = HoleOnScreen();
    // An empty hole at the centre lets the same four parts cover everything: on 540 x 960 the
    // lower and upper ones are 540 x 480 each, and the side ones have height 0.
    if (m_wholeScreen)
        hole = {w / 2.0f, h / 2.0f, 0.0f, 0.0f};
    // A hole may reach past an edge. Clamped, one from x = -20 to 80 gives left 0 and right 80, so
    // no part gets a negative width.
    const float left = std::clamp(hole.x, 0.0f, w);
    const float right = std::clamp(hole.x + hole.width, 0.0f, w);
    const float bottom = std::clamp(hole.y, 0.0f, h);
    const float top = std::clamp(hole.y + hole.height, 0.0f, h);
    const std::array<Rect, 4> rects = {
        Rect{0.0f, 0.0f, w, bottom},
        Rect{0.0f, top, w, h - top},
        Rect{0.0f, bottom, left, top - bottom},
        Rect{right, bottom, w - right, top - bottom},
    };
    for (size_t i = 0; i < m_parts.size(); ++i)
        if (Image* part = m_parts[i].Get())
            if (UIRect* rect = part->gameObject().GetComponent<UIRect>())
                PlaceOnScreen(*rect, rects[i]);
}

void TutorialMask::ApplyAlpha()
{
    // Faded out, the parts go: an invisible mask must not swallow the menu's presses.
    const bool shown = IsDimming();
    // The target counts as well, so the parts are placed and take presses from the start of a
    // fade-in, while the opacity is still 0.
    if (shown)
        Layout();
    for (const Ref<Image>& ref : m_parts)
    {
        Image* part = ref.Get();
        if (!part)
            continue;
        part->color = m_color.WithAlpha(m_alpha);
        if (part->gameObject().ActiveSelf() != shown)
            part->gameObject().SetActive(shown);
    }
}

} // namespace bv
