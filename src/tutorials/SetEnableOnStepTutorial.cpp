/*
 * While enabled, answers each step change of its scenario by setting the enabled state of the
 * listed components within the event call.
 */
#include "tutorials/SetEnableOnStepTutorial.h"

#include "foundation/EventManager.h"

namespace bv
{

void SetEnableOnStepTutorial::OnEnable()
{
    EventManager::ChangeTutorialStepEvent.Subscribe(this, &SetEnableOnStepTutorial::OnChangeStep);
}

void SetEnableOnStepTutorial::OnDisable()
{
    EventManager::ChangeTutorialStepEvent.Unsubscribe(this, &SetEnableOnStepTutorial::OnChangeStep);
}

void SetEnableOnStepTutorial::OnChangeStep(int step, TutorialScenario scenario)
{
    if (scenario != m_scenario)
        return;
    // The loop does not stop at a match, so when two entries for one step name the same component,
    // the later one wins.
    for (const TutorialStep& entry : m_steps)
    {
        if (entry.m_setOnStep != step)
            continue;
        for (const Ref<Component>& ref : entry.m_components)
            if (Component* component = ref.Get())
                component->SetEnabled(entry.m_enableState);
    }
}

} // namespace bv
