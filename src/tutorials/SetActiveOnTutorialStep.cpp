/*
 * While enabled, answers each step change of its scenario by switching the listed objects on or
 * off, at once or through a routine when the entry has a delay.
 */
#include "tutorials/SetActiveOnTutorialStep.h"

#include "engine/GameObject.h"
#include "foundation/EventManager.h"

namespace bv
{

namespace
{
void Apply(const std::vector<Ref<GameObject>>& objects, bool state)
{
    for (const Ref<GameObject>& ref : objects)
        if (GameObject* object = ref.Get())
            object->SetActive(state);
}
} // namespace

void SetActiveOnTutorialStep::OnEnable()
{
    EventManager::ChangeTutorialStepEvent.Subscribe(this, &SetActiveOnTutorialStep::OnChangeStep);
}

void SetActiveOnTutorialStep::OnDisable()
{
    EventManager::ChangeTutorialStepEvent.Unsubscribe(this, &SetActiveOnTutorialStep::OnChangeStep);
}

void SetActiveOnTutorialStep::OnChangeStep(int step, TutorialScenario scenario)
{
    if (scenario != m_scenario)
        return;
    // Several entries may share a step; those without a delay apply in list order.
    for (const TutorialStep& entry : m_steps)
    {
        if (entry.m_setOnStep != step)
            continue;
        if (entry.m_delay > 0.0f)
            StartRoutine(SetActive(entry));
        else
            Apply(entry.m_objects, entry.m_activeState);
    }
}

// The entry is taken by value because the routine outlives the loop that starts it; a reference
// could dangle if m_steps changed during the wait.
Routine SetActiveOnTutorialStep::SetActive(TutorialStep entry)
{
    co_await Wait::Seconds(entry.m_delay);
    Apply(entry.m_objects, entry.m_activeState);
}

} // namespace bv
