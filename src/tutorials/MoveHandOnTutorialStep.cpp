/*
 * Turns the step changes of one scenario into static hand events, so it needs no reference to the
 * hand itself. Each matching entry runs in its own routine, and the delays of several entries pass
 * side by side.
 */
#include "tutorials/MoveHandOnTutorialStep.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "foundation/EventManager.h"
#include "tutorials/TutorialScreen.h"

namespace bv
{

namespace
{
// A UI object's point is the world point under its rect's centre; any other its position.
Vec2 WorldPointOf(const GameObject& object)
{
    if (object.GetComponent<UIRect>())
        return SpotOfUi(object).position;
    return object.transform().Position().XY();
}
} // namespace

void MoveHandOnTutorialStep::OnEnable()
{
    EventManager::ChangeTutorialStepEvent.Subscribe(this, &MoveHandOnTutorialStep::OnChangeStep);
}

void MoveHandOnTutorialStep::OnDisable()
{
    EventManager::ChangeTutorialStepEvent.Unsubscribe(this, &MoveHandOnTutorialStep::OnChangeStep);
}

void MoveHandOnTutorialStep::OnChangeStep(int step, TutorialScenario scenario)
{
    // Scenarios share step numbers, so the number alone does not tell whose step it is.
    if (scenario != m_scenario)
        return;
    for (const TutorialStep& entry : m_steps)
        if (entry.m_moveOnStep == step)
            StartRoutine(MoveHand(entry));
}

// The entry is copied, since the wait outlasts the loop that passed it.
Routine MoveHandOnTutorialStep::MoveHand(TutorialStep entry)
{
    if (entry.m_pointBoforeDelay)
        MoveHandEvent.SafeInvoke(*entry.m_pointBoforeDelay);
    if (entry.m_delay > 0.0f)
        co_await Wait::Seconds(entry.m_delay);
    // Looked up after the delay, so the hand goes to where the object is by then, or stays put if
    // it is gone.
    if (const GameObject* point = entry.m_point.Get())
        MoveHandEvent.SafeInvoke(WorldPointOf(*point));
    if (entry.m_showClickOnStep)
        ShowClickEvent.SafeInvoke();
}

} // namespace bv
