#pragma once
// A value between a minimum and a maximum, shown by how much of its fill image is drawn.
// Interactable sliders follow a press along their rect; the others only show (progress and
// difficulty bars).
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Widgets.h"

#include <functional>
#include <vector>

namespace bv
{

class Slider : public Behaviour<Slider>, public PointerHandler
{
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    /// Values are rounded to whole numbers.
    bool wholeNumbers = false;
    bool interactable = false;
    /// Drawn from the left up to the value's share of the range (Image::fillAmount).
    Ref<Image> fill;
    /// Called with the new value whenever SetValue or a press changes it.
    std::vector<std::function<void(float)>> onValueChanged;

    /// The value as set, kept inside the range (also when the range changed later).
    [[nodiscard]] float Value() const;
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// 0 at the minimum, 1 at the maximum (0 for an empty range).
    [[nodiscard]] float NormalizedValue() const;
    void SetNormalizedValue(float share);

    void OnEnable() override;
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;
    void OnPointerDown(Vec2 screen) override;
    void OnDrag(Vec2 screen, Vec2 delta) override;

private:
    [[nodiscard]] float Clamped(float value) const;
    void ShowFill();
    void FollowPointer(Vec2 screen);

    float m_value = 0.0f;
};

} // namespace bv
