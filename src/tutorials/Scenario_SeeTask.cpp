/*
 * Puts a mask and a message on the task bar at step 1, then hides both and ends at step 2. The
 * mask is driven through events.
 */
#include "tutorials/Scenario_SeeTask.h"

#include "engine/GameObject.h"
#include "foundation/EventManager.h"
#include "hud/TaskProgressbar.h"
#include "progression/TaskObject.h"
#include "tutorials/TutorialScreen.h"

namespace bv
{

bool Scenario_SeeTask::CanIStartTutorial()
{
    return !IsEnd() && !IsMainMenuActive() && TaskObject::RunningTask() != nullptr;
}

void Scenario_SeeTask::SetStep(int step)
{
    TutorialScenarioAbstract::SetStep(step);
    switch (step)
    {
    case 1:
    {
        ShowMessage(0);
        const Ref<GameObject> bar = GameObject::Find(m_taskBarName);
        // Without the named object, the spot falls back to the task bar's shared position and a
        // value-initialised size.
        const TutorialSpot spot =
            bar ? SpotOfUi(*bar, m_spotGrow) : TutorialSpot{TaskProgressbar::Position, {}};
        // Moved before it is shown, so the mask does not appear at its old place.
        EventManager::MoveTutorialMaskEvent.SafeInvoke(spot.position, spot.size);
        EventManager::ShowMaskEvent.SafeInvoke();
        break;
    }
    case 2:
        EventManager::HideMaskEvent.SafeInvoke();
        CloseMessage(0);
        EndTutorial();
        break;
    default:
        break;
    }
}

} // namespace bv
