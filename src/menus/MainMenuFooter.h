#pragma once
// The row of tab buttons under the menu: button i opens tab i, and the active tab's button
// stands out (its animator's "Pressed" state; "PressedImmediately" skips the animation).
#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace bv
{

class Button;

class MainMenuFooter : public Behaviour<MainMenuFooter>
{
public:
    static constexpr const char* kPressed = "Pressed";
    static constexpr const char* kPressedImmediately = "PressedImmediately";
    static constexpr const char* kNormal = "Normal";

    /// Index i for tab i; each button's object carries an Animator.
    std::vector<Ref<Button>> m_buttons;

    void SetActiveButton(int buttonNumber);
    void SetActiveButtonImmediately(int buttonNumber);
    [[nodiscard]] const std::vector<Ref<Button>>& Buttons() const { return m_buttons; }
    /// The button shown as active; -1 before any.
    [[nodiscard]] int ActiveButton() const { return m_activeButton; }
    /// Locks or frees every button (a tutorial holds the frame still).
    void SetButtonsInteractable(bool interactable);

private:
    void SetTriggers(int buttonNumber, const char* pressedTrigger);

    int m_activeButton = -1;
};

} // namespace bv
