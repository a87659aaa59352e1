/*
 * Drives the animators of the tab buttons so that the chosen one looks pressed and the rest
 * normal, and locks the buttons during a tutorial. Both ways of choosing a button end in
 * SetTriggers and differ only in the trigger sent to the active one. The lock leaves the highlight
 * alone.
 */
#include "menus/MainMenuFooter.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"

namespace bv
{

void MainMenuFooter::SetActiveButton(int buttonNumber)
{
    SetTriggers(buttonNumber, kPressed);
}

void MainMenuFooter::SetActiveButtonImmediately(int buttonNumber)
{
    SetTriggers(buttonNumber, kPressedImmediately);
}

void MainMenuFooter::SetTriggers(int buttonNumber, const char* pressedTrigger)
{
    // Kept even if no button has this index; then every animator is sent to normal.
    m_activeButton = buttonNumber;
    for (size_t i = 0; i < m_buttons.size(); ++i)
    {
        // A missing button or animator is skipped but still uses up its index, so the later
        // buttons keep matching their tabs: with slot 1 empty, button 2 still stands for tab 2.
        Button* button = m_buttons[i].Get();
        Animator* animator = button ? button->gameObject().GetComponent<Animator>() : nullptr;
        if (!animator)
            continue;
        const bool active = static_cast<int>(i) == buttonNumber;
        // The other trigger must not linger and fire once the state it waits for is left.
        animator->ResetTrigger(active ? kNormal : kPressed);
        animator->ResetTrigger(active ? kNormal : kPressedImmediately);
        animator->SetTrigger(active ? pressedTrigger : kNormal);
    }
}

void MainMenuFooter::SetButtonsInteractable(bool interactable)
{
    for (const Ref<Button>& ref : m_buttons)
        if (Button* button = ref.Get())
            button->interactable = interactable;
}

void MainMenuFooter::OnEnable()
{
    EventManager::TutorialScenarioStartEvent.Subscribe(this, &MainMenuFooter::OnTutorialStart);
    EventManager::TutorialScenarioEndEvent.Subscribe(this, &MainMenuFooter::OnTutorialEnd);
}

void MainMenuFooter::OnDisable()
{
    EventManager::TutorialScenarioStartEvent.Unsubscribe(this, &MainMenuFooter::OnTutorialStart);
    EventManager::TutorialScenarioEndEvent.Unsubscribe(this, &MainMenuFooter::OnTutorialEnd);
}

void MainMenuFooter::OnTutorialStart(TutorialScenario /*scenario*/)
{
    SetButtonsInteractable(false);
}

void MainMenuFooter::OnTutorialEnd(TutorialScenario /*scenario*/)
{
    SetButtonsInteractable(true);
}

} // namespace bv
