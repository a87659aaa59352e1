/*
 * Leads the player through two button presses: the achievements button on the games tab, then the
 * award button in the dialog it opens. Step 1 both hooks the first button and subscribes to dialog
 * openings; the dialog handler then finds the second button and hooks it with step 4, which cleans
 * up and ends. m_activeButton serves both stages in turn.
 */
#include "tutorials/Scenario4_GetAchievement.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "menus/DlgAchievements.h"
#include "menus/TabAbstract.h"
#include "menus/TabsController.h"
#include "progression/AchievementRules.h"
#include "progression/Balance.h"

namespace bv
{

namespace
{
std::vector<Button*> ButtonsOfGamesTab()
{
    TabsController* tabs = TabsController::instance.Get();
    TabAbstract* tab = tabs ? tabs->Tabs()[TabsController::kGamesTab].Get() : nullptr;
    return tab ? tab->gameObject().GetComponentsInChildren<Button>() : std::vector<Button*>{};
}
} // namespace

bool Scenario4_GetAchievement::CanIStartTutorial()
{
    if (!MenuScenario::CanIStartTutorial())
        return false;
    // One achievement whose current task is done is enough; an empty list gives false.
    for (const Achievement& achievement : Balance::Instance().GetAchievementsFor(m_gameName))
        if (AchievementRules::CurrentTaskIsDone(achievement))
            return true;
    return false;
}

void Scenario4_GetAchievement::SetStep(int step)
{
    MenuScenario::SetStep(step);
    switch (step)
    {
    case 1:
    {
        OpenTabImmediately(TabsController::kGamesTab);
        Freeze();
        // The subscription has to be in place before the press opens the dialog, because
        // OnDlgHasBeenOpened is what finds the award button.
        ListenToDialogs(true);
        ShowMessage(0);
        // Only the first card's achievements button takes a press; the hand shows it.
        std::vector<Button*> others;
        for (Button* button : ButtonsOfGamesTab())
        {
            // The scene names each card's button after its game ("btn_achievements_Korvid").
            if (!m_activeButton &&
                button->gameObject().Name().starts_with(m_achievementsButtonName) &&
                button->interactable)
                m_activeButton = button->RefAs<Button>();
            else
                others.push_back(button);
        }
        DisableButtons(others);
        if (Button* active = m_activeButton.Get())
        {
            Point(active->gameObject());
            Spot(active->gameObject());
            Hook(*active, 2);
        }
        break;
    }
    // The buttons disabled in step 1 are left as they are here; step 4 enables them again.
    case 2:
        CloseMessage(0);
        HideHand();
        Undim();
        Unhook();
        break;
    case 3:
        HideHand();
        DimAll();
        ShowMessage(1);
        break;
    case 4:
        CloseMessage(1);
        HideHand();
        Undim();
        Unfreeze();
        EnableButtons();
        EndTutorial();
        Unhook();
        break;
    default:
        break;
    }
}

void Scenario4_GetAchievement::OnDlgHasBeenOpened(DlgAbstract& dialog)
{
    // The scenario must already be at step 2 when the event arrives, or the opening is passed
    // over. Other dialogs return here with the subscription intact, so a later achievements dialog
    // is still caught.
    if (CurrentStep != 2 || !dynamic_cast<DlgAchievements*>(&dialog))
        return;
    ListenToDialogs(false);
    m_achievementDlgBtns.clear();
    // Still holds the games tab's button from step 1. Without the reset, the !m_activeButton test
    // below would reject the award button.
    m_activeButton.Reset();
    for (Button* button : dialog.gameObject().GetComponentsInChildren<Button>())
    {
        m_achievementDlgBtns.push_back(button->RefAs<Button>());
        if (!m_activeButton && button->gameObject().Name() == m_awardButtonName &&
            button->interactable)
            m_activeButton = button->RefAs<Button>();
    }
    Button* award = m_activeButton.Get();
    if (!award)
        return;
    award->interactable = true;
    Hook(*award, 4);
    Spot(award->gameObject());
    Point(award->gameObject());
    ShowMessage(1);
}

void Scenario4_GetAchievement::ListenToDialogs(bool state)
{
    // Makes repeated calls harmless: step 1, the dialog handler, OnDisable and RestoreMenu can
    // each ask for a state without subscribing or unsubscribing twice.
    if (state == m_listening)
        return;
    m_listening = state;
    if (state)
        EventManager::DlgHasBeenOpenedEvent.Subscribe(
            this, &Scenario4_GetAchievement::OnDlgHasBeenOpened);
    else
        EventManager::DlgHasBeenOpenedEvent.Unsubscribe(
            this, &Scenario4_GetAchievement::OnDlgHasBeenOpened);
}

void Scenario4_GetAchievement::OnDisable()
{
    // The event was given this object as its target, so the subscription ends with the component's
    // enabled time, even if no achievements dialog was opened.
    ListenToDialogs(false);
    MenuScenario::OnDisable();
}

void Scenario4_GetAchievement::RestoreMenu()
{
    ListenToDialogs(false);
    MenuScenario::RestoreMenu();
}

} // namespace bv
