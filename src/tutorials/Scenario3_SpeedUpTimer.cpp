#include "tutorials/Scenario3_SpeedUpTimer.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "menus/BoxUI.h"
#include "menus/TabTasks.h"
#include "menus/TabsController.h"
#include "progression/User.h"

namespace bv
{

BoxUI* Scenario3_SpeedUpTimer::FirstWaitingBox()
{
    const TabTasks* tab = TabTasks::instance.Get();
    if (!tab)
        return nullptr;
    // Only a waiting box offers the speed-up. A box that is merely not ready may be one the
    // player does not own, or one above their level, and pointing there would teach a press
    // that leads to the shop or to nothing.
    for (const Ref<BoxUI>& ref : tab->Boxes())
    {
        BoxUI* box = ref.Get();
        if (box && box->gameObject().ActiveInHierarchy() && !box->IsUnlock() &&
            box->CurrentState() == &box->TimerState())
            return box;
    }
    return nullptr;
}

bool Scenario3_SpeedUpTimer::CanIStartTutorial()
{
    // Without a waiting box the scenario would hold the menu on a step nothing ends.
    return MenuScenario::CanIStartTutorial() && User::HasInstance() &&
           User::Instance().ActiveTasks().empty() && FirstWaitingBox() != nullptr;
}

void Scenario3_SpeedUpTimer::SetStep(int step)
{
    MenuScenario::SetStep(step);
    switch (step)
    {
    case 1:
    {
        OpenTabImmediately(TabsController::kTasksTab);
        Freeze();
        ShowMessage(0);
        BoxUI* picked = FirstWaitingBox();
        m_speedUpButton = picked ? picked->m_button : Ref<Button>{};
        std::vector<Button*> others;
        if (const TabTasks* tab = TabTasks::instance.Get())
            for (Button* button : tab->gameObject().GetComponentsInChildren<Button>())
                if (button != m_speedUpButton.Get())
                    others.push_back(button);
        DisableButtons(others);
        if (Button* speedUp = m_speedUpButton.Get())
        {
            speedUp->interactable = true;
            Hook(*speedUp, 2);
            Point(speedUp->gameObject());
            Spot(speedUp->gameObject());
        }
        break;
    }
    case 2:
        Unfreeze();
        HideHand();
        Undim();
        EnableButtons();
        CloseMessage(0);
        Unhook();
        EndTutorial();
        break;
    default:
        break;
    }
}

} // namespace bv
