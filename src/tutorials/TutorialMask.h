#pragma once
// The dimming of a tutorial step: the screen darkened around a hole over the target, or
// darkened whole. The dark parts take presses, so only what shows through the hole reacts;
// faded out, they are switched off and take nothing.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <array>

namespace bv
{

class Image;

class TutorialMask : public Behaviour<TutorialMask>
{
public:
    /// The four dark parts around the hole: below, above, left and right of it.
    std::array<Ref<Image>, 4> m_parts;
    Color m_color = Color::Rgb(8, 10, 20);
    float m_shownAlpha = 0.7f;
    float m_fadeStep = 0.1f; // opacity per frame

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    [[nodiscard]] float Alpha() const { return m_alpha; }
    [[nodiscard]] float TargetAlpha() const { return m_target; }
    /// Whether it dims anything now (and so takes presses).
    [[nodiscard]] bool IsDimming() const { return m_alpha > 0.0f || m_target > 0.0f; }
    /// The hole in screen pixels (empty when the whole screen is dimmed).
    [[nodiscard]] Rect HoleOnScreen() const;

    void OnMoveMask(Vec2 position, Vec2 size);
    void OnShowMask();
    void OnHideMask();
    void OnHideAllScreen();

private:
    void FadeTo(float target);
    void Layout();
    void ApplyAlpha();
    Vec2 m_holeCentre; // world
    Vec2 m_holeSize;   // world
    bool m_wholeScreen = false;
    float m_alpha = 0.0f;
    float m_target = 0.0f;
};

} // namespace bv
