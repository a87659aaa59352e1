/*
 * Guides the player from the first game card's features button to the first feature's button in
 * the dialog that follows. Step 1 subscribes to dialog openings and hooks the card's button;
 * during step 2 the dialog handler looks for the feature's button and hooks it with step 3, which
 * restores the menu and stores the scenario as finished. The subscription ends when that button is
 * found, when the component is disabled or when the menu is restored, whichever comes first.
 */
#include "tutorials/Scenario6_buyFetaure.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/DlgAbstract.h"
#include "menus/GameUIElement.h"
#include "menus/TabAbstract.h"
#include "menus/TabsController.h"
#include "progression/Balance.h"
#include "progression/User.h"
#include "tutorials/TutorialController.h"

namespace bv
{

namespace
{
// Gives an empty list when there is no tabs controller or no games tab.
std::vector<GameUIElement*> GameCards()
{
    TabsController* tabs = TabsController::instance.Get();
    TabAbstract* tab = tabs ? tabs->Tabs()[TabsController::kGamesTab].Get() : nullptr;
    return tab ? tab->gameObject().GetComponentsInChildren<GameUIElement>()
               : std::vector<GameUIElement*>{};
}
} // namespace

// Static, so code that holds no instance of the scenario can mark it finished too.
void Scenario6_buyFetaure::Finish()
{
    TutorialController::FinishTutorial(TutorialScenario::BuyFeature);
}

bool Scenario6_buyFetaure::CanIStartTutorial()
{
    if (!MenuScenario::CanIStartTutorial() || !User::HasInstance())
        return false;
    // The first price in the list is the threshold: if it were 100, a player with 100 gold would
    // pass and one with 99 would not. The empty test must stay ahead of front(), which is
    // undefined on an empty vector.
    const std::vector<int>& prices = Balance::Instance().GetGamePricesFor(1).Tier_1.multiplePrices;
    User& user = User::Instance();
    return !prices.empty() && User::Gold() >= prices.front() &&
           user.CurrentLevel().levelValue > 0 && user.ActiveTasks().empty() && !IsAnyBoxOpen();
}

void Scenario6_buyFetaure::SetStep(int step)
{
    MenuScenario::SetStep(step);
    switch (step)
    {
    case 1:
    {
        OpenTabImmediately(TabsController::kGamesTab);
        Freeze();
        ListenToDialogs(true);
        ShowMessage(0);
        const std::vector<GameUIElement*> cards = GameCards();
        std::vector<Button*> others;
        // Only card 0 can supply the pointed-at button; the features buttons of later cards join
        // the disabled ones.
        for (size_t i = 0; i < cards.size(); ++i)
        {
            for (Button* button : cards[i]->gameObject().GetComponentsInChildren<Button>())
            {
                // The scene names each card's button after its game ("btn_features_Korvid").
                if (i == 0 && !m_activeButton &&
                    button->gameObject().Name().starts_with(m_featuresButtonName))
                    m_activeButton = button->RefAs<Button>();
                else
                    others.push_back(button);
            }
        }
        DisableButtons(others);
        if (Button* active = m_activeButton.Get())
        {
            active->interactable = true;
            Hook(*active, 2);
            Point(active->gameObject());
            Spot(active->gameObject());
        }
        break;
    }
    // Message 1 goes up before the dialog is found and stays until step 3.
    case 2:
        CloseMessage(0);
        ShowMessage(1);
        Unhook();
        Undim();
        HideHand();
        EnableButtons();
        break;
    case 3:
        HideHand();
        CloseMessage(1);
        Undim();
        Unfreeze();
        EnableButtons();
        Unhook();
        // Stored before EndTutorial, so the scenario already counts as finished when the base ends
        // it.
        Finish();
        EndTutorial();
        break;
    default:
        break;
    }
}

void Scenario6_buyFetaure::OnDlgHasBeenOpened(DlgAbstract& dialog)
{
    if (CurrentStep != 2)
        return;
    // A feature screen is the dialog that holds the first feature's button.
    Button* feature = nullptr;
    std::vector<Button*> others;
    for (Button* button : dialog.gameObject().GetComponentsInChildren<Button>())
    {
        const std::string& name = button->gameObject().Name();
        // Both ends of the name must match. "btn_feature_Korvid_1" passes, "btn_feature_Korvid_2"
        // and "btn_feature_Korvid_11" fail on the suffix, and "btn_features_Korvid" fails on the
        // prefix, having an "s" where the underscore belongs.
        if (!feature && name.starts_with(m_featureButtonName) && name.ends_with(m_featureButtonId))
            feature = button;
        else
            others.push_back(button);
    }
    // Returns with the subscription still on and the dialog's buttons untouched, so an unrelated
    // dialog does not use up the wait.
    if (!feature)
        return;
    ListenToDialogs(false);
    m_buttonsOnFeatureDialogs.clear();
    for (Button* button : others)
        m_buttonsOnFeatureDialogs.push_back(button->RefAs<Button>());
    DisableButtons(others);
    m_activeButton = feature->RefAs<Button>();
    feature->interactable = true;
    Hook(*feature, 3);
    Spot(feature->gameObject());
    Point(feature->gameObject());
}

void Scenario6_buyFetaure::ListenToDialogs(bool state)
{
    // Keeps the subscription single and lets OnDisable and RestoreMenu call this whether or not
    // the dialog was found.
    if (state == m_listening)
        return;
    m_listening = state;
    if (state)
        EventManager::DlgHasBeenOpenedEvent.Subscribe(this,
                                                      &Scenario6_buyFetaure::OnDlgHasBeenOpened);
    else
        EventManager::DlgHasBeenOpenedEvent.Unsubscribe(this,
                                                        &Scenario6_buyFetaure::OnDlgHasBeenOpened);
}

void Scenario6_buyFetaure::OnDisable()
{
    ListenToDialogs(false);
    MenuScenario::OnDisable();
}

void Scenario6_buyFetaure::RestoreMenu()
{
    // Covers a wait that is still open when the menu is restored; once the feature's button was
    // found this does nothing.
    ListenToDialogs(false);
    MenuScenario::RestoreMenu();
}

} // namespace bv
