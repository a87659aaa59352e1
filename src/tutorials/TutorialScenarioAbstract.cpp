/*
 * Runs the life of a menu scenario from its start through its steps to its end or skip.
 * StartTutorial subscribes to step taps and opened tabs and enters step 1; concrete classes act by
 * overriding SetStep and OnTabHasBeenOpened. EndTutorial unsubscribes and stores the finished
 * flag, a skip restores the menu first, and OnDisable stops without storing.
 */
#include "tutorials/TutorialScenarioAbstract.h"

#include "engine/SceneManager.h"
#include "foundation/EventManager.h"
#include "tutorials/HandTutorial.h"
#include "tutorials/MessagePopup.h"
#include "tutorials/SetTutorialStepOnClick.h"
#include "tutorials/TutorialController.h"

namespace bv
{

bool TutorialScenarioAbstract::IsEnd() const
{
    return TutorialController::IsTutorialFinished(MyScenario());
}

void TutorialScenarioAbstract::SetIsEnd(bool value)
{
    // False is ignored, so a stored finish is not taken back through here.
    if (value)
        TutorialController::FinishTutorial(MyScenario());
}

bool TutorialScenarioAbstract::IsMainMenuActive()
{
    return SceneManager::ActiveScene().Name() == "MainMenu";
}

void TutorialScenarioAbstract::StartTutorial()
{
    Listen(true);
    // Set before the first step, so that a step that asks IsRunning, or ends the scenario at once,
    // finds the state in place.
    m_isRunning = true;
    SetStep(1);
    EventManager::TutorialScenarioStartEvent.SafeInvoke(MyScenario());
}

void TutorialScenarioAbstract::EndTutorial()
{
    Listen(false);
    // The running flag is cleared before the event, so a listener finds the scenario stopped.
    // Without a run no end is announced, yet the finished flag is still stored.
    const bool wasRunning = m_isRunning;
    m_isRunning = false;
    if (wasRunning)
        EventManager::TutorialScenarioEndEvent.SafeInvoke(MyScenario());
    SetIsEnd(true);
}

void TutorialScenarioAbstract::SetStep(int step)
{
    CurrentStep = step;
    EventManager::ChangeTutorialStepEvent.SafeInvoke(step, MyScenario());
}

void TutorialScenarioAbstract::SkipTutorial()
{
    if (!m_isRunning)
        return;
    RestoreMenu();
    EndTutorial();
}

void TutorialScenarioAbstract::RestoreMenu()
{
    // Closes all messages and not just the current step's, since a skip may come at any step.
    for (int i = 0; i < static_cast<int>(m_messages.size()); ++i)
        CloseMessage(i);
    EventManager::HideMaskEvent.SafeInvoke();
    if (HandTutorial* hand = HandTutorial::instance.Get())
        hand->Hide();
}

void TutorialScenarioAbstract::ShowMessage(int messageIndex)
{
    if (messageIndex < 0 || messageIndex >= static_cast<int>(m_messages.size()))
        return;
    if (MessagePopup* message = m_messages[static_cast<size_t>(messageIndex)].Get())
        message->Show();
}

void TutorialScenarioAbstract::CloseMessage(int messageIndex)
{
    if (messageIndex < 0 || messageIndex >= static_cast<int>(m_messages.size()))
        return;
    if (MessagePopup* message = m_messages[static_cast<size_t>(messageIndex)].Get())
        message->Close();
}

void TutorialScenarioAbstract::OnDisable()
{
    // The scene goes with the scenario half-way. Everything the steps changed goes with the
    // scene; nothing is stored, so the scenario starts again at a later entry, and the journal
    // hears no end of a scenario that did not end.
    Listen(false);
    m_isRunning = false;
}

void TutorialScenarioAbstract::Listen(bool state)
{
    // Repeated calls change nothing: EndTutorial followed by OnDisable unsubscribes once, and a
    // second start does not subscribe twice.
    if (state == m_isListening)
        return;
    m_isListening = state;
    if (state)
    {
        SetTutorialStepOnClick::SetTutorialStepEvent.Subscribe(
            this, &TutorialScenarioAbstract::OnSetTutorialStep);
        EventManager::TabHasBeenOpenedEvent.Subscribe(this, &TutorialScenarioAbstract::OnTabOpened);
    }
    else
    {
        SetTutorialStepOnClick::SetTutorialStepEvent.Unsubscribe(
            this, &TutorialScenarioAbstract::OnSetTutorialStep);
        EventManager::TabHasBeenOpenedEvent.Unsubscribe(this,
                                                        &TutorialScenarioAbstract::OnTabOpened);
    }
}

void TutorialScenarioAbstract::OnSetTutorialStep(int step, TutorialScenario scenario)
{
    // The event is static and shared by all scenarios, so a tap meant for another tutorial is
    // dropped.
    if (scenario == MyScenario())
        SetStep(step);
}

void TutorialScenarioAbstract::OnTabOpened(int tabIndex)
{
    OnTabHasBeenOpened(tabIndex);
}

} // namespace bv
