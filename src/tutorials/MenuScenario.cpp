/*
 * Gives menu scenarios their shared actions on tabs, mask, hand and buttons, sent as events or to
 * the scene's instances; an instance that is not there is skipped. What has to be undone is kept
 * in three records: the frozen flag, the list of disabled buttons and the live flag of the one
 * hook. RestoreMenu works through these records after the base class has done its own restoring.
 */
#include "tutorials/MenuScenario.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "menus/TabTasks.h"
#include "menus/TabsController.h"
#include "tutorials/HandTutorial.h"
#include "tutorials/MoveHandOnTutorialStep.h"
#include "tutorials/TutorialScreen.h"

namespace bv
{

bool MenuScenario::CanIStartTutorial()
{
    return !IsEnd() && IsMainMenuActive();
}

void MenuScenario::Freeze()
{
    m_frozen = true;
    if (TabsController* tabs = TabsController::instance.Get())
    {
        tabs->SetHorizontalSliding(false);
        tabs->SetSliderTabsActive(false);
    }
}

void MenuScenario::Unfreeze()
{
    m_frozen = false;
    if (TabsController* tabs = TabsController::instance.Get())
    {
        tabs->SetHorizontalSliding(true);
        tabs->SetSliderTabsActive(true);
    }
}

void MenuScenario::DimAll()
{
    EventManager::HideAllScreenEvent.SafeInvoke();
}

void MenuScenario::Undim()
{
    EventManager::HideMaskEvent.SafeInvoke();
}

void MenuScenario::Spot(const GameObject& target)
{
    const TutorialSpot spot = SpotOfUi(target, m_spotGrow);
    // The mask is moved before it is shown, so it does not appear at its previous spot first.
    EventManager::MoveTutorialMaskEvent.SafeInvoke(spot.position, spot.size);
    EventManager::ShowMaskEvent.SafeInvoke();
}

void MenuScenario::Point(const GameObject& target)
{
    // The hand subscribes to both events in OnEnable, so a disabled hand misses them.
    MoveHandOnTutorialStep::MoveHandEvent.SafeInvoke(SpotOfUi(target).position);
    MoveHandOnTutorialStep::ShowClickEvent.SafeInvoke();
}

void MenuScenario::HideHand()
{
    if (HandTutorial* hand = HandTutorial::instance.Get())
        hand->Hide();
}

void MenuScenario::Hook(Button& button, int step)
{
    // The previous hook goes first; otherwise its flag would stay true and the old button could
    // still set its step.
    Unhook();
    // The button keeps its own listeners and gets one more; a flag shared with the listener
    // turns it off again, since a button's listeners cannot be told apart.
    m_hookLive = std::make_shared<bool>(true);
    // The listener owns a share of this flag, so it can still read false after Unhook has dropped
    // the member. Each hook has a new flag, so hooking the same button again does not revive the
    // old listener.
    const std::shared_ptr<bool> live = m_hookLive;
    const Ref<MenuScenario> self = RefAs<MenuScenario>();
    button.AddListener(
        [live, self, step]
        {
            if (!*live)
                return;
            if (MenuScenario* scenario = self.Get(); scenario && scenario->IsRunning())
                scenario->SetStep(step);
        });
    m_hooked = button.RefAs<Button>();
}

void MenuScenario::Unhook()
{
    if (m_hookLive)
        *m_hookLive = false;
    m_hookLive.reset();
    m_hooked.Reset();
}

void MenuScenario::DisableButtons(const std::vector<Button*>& buttons)
{
    for (Button* button : buttons)
    {
        // A button that was already off is not recorded, so EnableButtons will not switch on what
        // another owner had switched off. A button listed twice is recorded once.
        if (!button || !button->interactable)
            continue;
        button->interactable = false;
        m_disabled.push_back(button->RefAs<Button>());
    }
}

void MenuScenario::EnableButtons()
{
    for (const Ref<Button>& ref : m_disabled)
        if (Button* button = ref.Get())
            button->interactable = true;
    // Clearing the list makes a second call do nothing.
    m_disabled.clear();
}

void MenuScenario::OpenTabImmediately(int tabIndex)
{
    if (TabsController* tabs = TabsController::instance.Get())
        tabs->OpenTabImmediately(tabIndex);
}

bool MenuScenario::IsAnyBoxOpen()
{
    const TabTasks* tasks = TabTasks::instance.Get();
    return tasks && tasks->AreThereAnyOpenBox();
}

void MenuScenario::MoveToTab(int tabIndex)
{
    if (TabsController* tabs = TabsController::instance.Get())
        tabs->MoveToTab(tabIndex);
}

void MenuScenario::RestoreMenu()
{
    TutorialScenarioAbstract::RestoreMenu();
    Unhook();
    EnableButtons();
    // Sliding is turned back on only if this scenario froze it; with nothing recorded, the two
    // calls above change nothing either.
    if (m_frozen)
        Unfreeze();
}

} // namespace bv
