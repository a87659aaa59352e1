/*
 * Shows one message over the dimmed, frozen tasks tab, then takes all of it down at step 2 and
 * ends.
 */
#include "tutorials/Scenario2_KeepPlaying.h"

#include "foundation/EventManager.h"
#include "menus/TabsController.h"

namespace bv
{

void Scenario2_KeepPlaying::SetStep(int step)
{
    MenuScenario::SetStep(step);
    switch (step)
    {
    case 1:
        OpenTabImmediately(TabsController::kTasksTab);
        Freeze();
        ShowMessage(0);
        DimAll();
        break;
    case 2:
        Unfreeze();
        Undim();
        CloseMessage(0);
        EndTutorial();
        break;
    default:
        break;
    }
}

void Scenario2_KeepPlaying::EndTutorial()
{
    // The base ends the scenario first, so the event's handlers run after that work.
    MenuScenario::EndTutorial();
    // The first two visits are over, skipped or not.
    EventManager::FirstTutorialEnd.SafeInvoke();
}

} // namespace bv
