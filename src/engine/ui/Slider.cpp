/*
 * Keeps a number within a range that may change at any time and mirrors its share of that range in
 * a fill image. Presses and drags become a share, then a value, and go through SetValue, so
 * listeners hear only of real changes.
 */
#include "engine/ui/Slider.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace bv
{

float Slider::Clamped(float value) const
{
    // The bounds may be given in reverse, and std::clamp needs a low that is not above the high.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    value = std::clamp(value, low, high);
    return wholeNumbers ? std::round(value) : value;
}

float Slider::Value() const
{
    return Clamped(m_value);
}

void Slider::SetValue(float value)
{
    const float before = Value();
    SetValueWithoutNotify(value);
    // Compares clamped and rounded values: with whole numbers, going from 3 to 3.4 stores 3 and
    // calls nobody.
    if (Value() == before)
        return;
    const auto listeners = onValueChanged;
    for (const auto& listener : listeners)
        if (listener)
            listener(Value());
}

void Slider::SetValueWithoutNotify(float value)
{
    m_value = Clamped(value);
    ShowFill();
}

float Slider::NormalizedValue() const
{
    const float range = maxValue - minValue;
    // A reversed range works too: from 10 down to 0, value 2.5 gives -7.5 / -10 = 0.75.
    return range == 0.0f ? 0.0f : Clamp01((Value() - minValue) / range);
}

void Slider::SetNormalizedValue(float share)
{
    SetValue(minValue + (maxValue - minValue) * Clamp01(share));
}

void Slider::ShowFill()
{
    if (Image* image = fill.Get())
        image->fillAmount = NormalizedValue();
}

void Slider::OnEnable()
{
    ShowFill();
}

// The range may change between frames; the bar keeps up.
void Slider::LateUpdate()
{
    ShowFill();
}

void Slider::OnCloned(const CloneMap& map)
{
    fill = map.Remap(fill);
}

void Slider::FollowPointer(Vec2 screen)
{
    const auto* rect = gameObject().GetComponent<UIRect>();
    if (!interactable || !rect)
        return;
    const Rect area = rect->ScreenRect();
    if (area.width > 0.0f)
        SetNormalizedValue((screen.x - area.x) / area.width);
}

void Slider::OnPointerDown(Vec2 screen)
{
    FollowPointer(screen);
}

void Slider::OnDrag(Vec2 screen, Vec2 /*delta*/)
{
    FollowPointer(screen);
}

} // namespace bv
