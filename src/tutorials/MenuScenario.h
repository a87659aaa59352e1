#pragma once
// What the menu scenarios do to the menu, as short named actions: freeze the tabs, dim the
// screen or spot one button, point the hand at it, hook a step onto its press. Each action
// is remembered, so that a skip (or a scenario's own last step) leaves the menu as it found
// it: unfrozen, undimmed, every button it switched off on again, no hook left behind.
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "tutorials/TutorialScenarioAbstract.h"

#include <functional>
#include <memory>
#include <vector>

namespace bv
{

class Button;
class GameObject;

class MenuScenario : public Behaviour<MenuScenario, TutorialScenarioAbstract>
{
public:
    /// The spot around a pointed-at button: its own size times this.
    Vec2 m_spotGrow{1.3f, 1.3f};

    /// Menu scenarios start only in the menu and only once.
    [[nodiscard]] bool CanIStartTutorial() override;
    void OnTabHasBeenOpened(int /*tabIndex*/) override {}

protected:
    // The common actions of the steps.
    void Freeze();
    void Unfreeze();
    void DimAll();
    void Undim();
    void Spot(const GameObject& target);
    void Point(const GameObject& target);
    void HideHand();
    /// The button's press also sets `step`; only one hook is kept.
    void Hook(Button& button, int step);
    void Unhook();
    /// Switches buttons off and remembers them; EnableButtons switches them on again.
    void DisableButtons(const std::vector<Button*>& buttons);
    void EnableButtons();
    void OpenTabImmediately(int tabIndex);
    /// Whether a task box of the tasks tab is being opened.
    [[nodiscard]] static bool IsAnyBoxOpen();
    void MoveToTab(int tabIndex);

    void RestoreMenu() override;

private:
    bool m_frozen = false;
    Ref<Button> m_hooked;
    std::shared_ptr<bool> m_hookLive;
    std::vector<Ref<Button>> m_disabled;
};

} // namespace bv
