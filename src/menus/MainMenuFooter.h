#pragma once
// The row of tab buttons under the menu: button i opens tab i, and the active tab's button
// stands out (its animator's "Pressed" state; "PressedImmediately" skips the animation).
#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace bv
{

class Button;
/// The tutorial scenarios; defined with the tutorials (underlying type int).
enum class TutorialScenario;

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

    /// A tutorial scenario locks the buttons from its start to its end.
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTutorialStart(TutorialScenario scenario);
    void OnTutorialEnd(TutorialScenario scenario);
    void SetTriggers(int buttonNumber, const char* pressedTrigger);

    int m_activeButton = -1;
};

} // namespace bv
