/*
 * Flips a stored state and shows or hides a mark to match, calling listeners only when the state
 * differs.
 */
#include "engine/ui/Toggle.h"

namespace bv
{

void Toggle::SetIsOn(bool on)
{
    if (on == m_isOn)
        return;
    SetIsOnWithoutNotify(on);
    const auto listeners = onValueChanged;
    for (const auto& listener : listeners)
        if (listener)
            listener(m_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    m_isOn = on;
    ShowGraphic();
}

void Toggle::Click()
{
    // Button::Click makes the same check, but only after the flip; without this one a disabled
    // toggle would still change state.
    if (!interactable || !IsActiveAndEnabled())
        return;
    SetIsOn(!m_isOn);
    Button::Click();
}

void Toggle::OnEnable()
{
    Button::OnEnable();
    ShowGraphic();
}

void Toggle::OnCloned(const CloneMap& map)
{
    graphic = map.Remap(graphic);
}

void Toggle::ShowGraphic()
{
    if (GameObject* mark = graphic.Get(); mark && mark->ActiveSelf() != m_isOn)
        mark->SetActive(m_isOn);
}

} // namespace bv
