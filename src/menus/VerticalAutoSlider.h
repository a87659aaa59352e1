#pragma once
// The glide of a vertical scroll view (every tab has one): to a normalised position (1 the
// top, 0 the bottom) or until an element sits at the view's top. A new glide replaces the
// running one; the player cannot drag the view while it glides.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/ScrollRect.h"

#include <functional>

namespace bv
{

class VerticalAutoSlider : public Behaviour<VerticalAutoSlider>
{
public:
    /// Share of the remaining distance covered per frame (set by the scene).
    float m_slideSpeed = 0.3f;
    /// Raised on every step of a glide towards an element.
    std::function<void()> OnValueChanged;

    /// The scroll view on this object (looked up once).
    [[nodiscard]] ScrollRect* MyScrollRect();
    [[nodiscard]] UIRect* Content();
    [[nodiscard]] bool IsGliding() const { return m_glide.IsRunning(); }

    void GoTo(float targetPos);
    void GoTo(const Ref<UIRect>& target);
    void GoToImmediately(const Ref<UIRect>& target);
    /// At once to the top.
    void ResetPosition();
    /// Lets the player drag the view, or not.
    void SetInputInteractable(bool interactable);

    void OnDisable() override;

private:
    Routine GlideToPosition(float target);
    Routine GlideToElement(Ref<UIRect> target);
    /// The content position that puts `target`'s top at the window's top (reference units).
    [[nodiscard]] float ContentTargetFor(const UIRect& target);
    void Begin();
    void End();

    Ref<ScrollRect> m_scrollRect;
    RoutineHandle m_glide;
    bool m_interactable = true;
};

} // namespace bv
