/*
 * Takes the player from the tasks tab to the shop and on to a task pack's buy button. The button
 * hooked in step 1 carries step 2, the shop tab's opening brings step 3, and the buy button hooked
 * in step 4 carries step 5, which ends the scenario. Steps 1 and 4 each disable the rest of their
 * tab's buttons, and steps 2 and 5 enable them again. The search that picks the first button also
 * decides whether the scenario may start.
 */
#include "tutorials/Scenario5_BuyTaskPack.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "menus/BoxUI.h"
#include "menus/TabTasks.h"
#include "menus/TabsController.h"
#include "progression/TaskObject.h"
#include "progression/User.h"
#include "shop/BuyTaskPackShopBtn.h"
#include "shop/TabShop.h"
#include "shop/TasksShopSection.h"
#include "store/Data.h"

namespace bv
{

namespace
{
std::vector<Ref<Button>> Refs(const std::vector<Button*>& buttons)
{
    std::vector<Ref<Button>> refs;
    for (Button* button : buttons)
        refs.push_back(button->RefAs<Button>());
    return refs;
}

// A null tab gives an empty list, so callers can pass an instance pointer without testing it.
std::vector<Button*> ButtonsOf(const Component* tab)
{
    return tab ? tab->gameObject().GetComponentsInChildren<Button>() : std::vector<Button*>{};
}
} // namespace

// Tries a button with the exact configured name first, then the button of the first active box in
// its unbought state. Null means that neither was found, and CanIStartTutorial then refuses to
// start.
Button* Scenario5_BuyTaskPack::FindGoToTasksSection() const
{
    const TabTasks* tab = TabTasks::instance.Get();
    if (!tab)
        return nullptr;
    for (Button* button : ButtonsOf(tab))
        if (button->gameObject().Name() == m_goToTasksSectionName)
            return button;
    // A box not owned opens the shop at its task packs, where such boxes are sold.
    for (const Ref<BoxUI>& ref : tab->Boxes())
        if (BoxUI* box = ref.Get(); box && box->gameObject().ActiveInHierarchy() &&
                                    box->CurrentState() == &box->UnboughtState())
            return box->m_button.Get();
    return nullptr;
}

bool Scenario5_BuyTaskPack::CanIStartTutorial()
{
    // HasInstance is tested here because User::Instance() is used below.
    if (!MenuScenario::CanIStartTutorial() || !User::HasInstance())
        return false;
    // Without a way to the shop the first step would point at nothing and never move on.
    return User::Instance().ActiveTasks().empty() &&
           Data::GetBool(TaskObject::kFirstTaskCompleteKey) && !IsAnyBoxOpen() &&
           FindGoToTasksSection() != nullptr;
}

void Scenario5_BuyTaskPack::SetStep(int step)
{
    MenuScenario::SetStep(step);
    switch (step)
    {
    case 1:
    {
        OpenTabImmediately(TabsController::kTasksTab);
        Freeze();
        Button* goToShop = FindGoToTasksSection();
        m_activeButton = goToShop ? goToShop->RefAs<Button>() : Ref<Button>{};
        const std::vector<Button*> all = ButtonsOf(TabTasks::instance.Get());
        m_buttonsOnTasksTab = Refs(all);
        std::vector<Button*> others;
        for (Button* button : all)
            if (button != goToShop)
                others.push_back(button);
        DisableButtons(others);
        if (goToShop)
        {
            // Leaving a button out of the disabled list does not turn it on, so one that was
            // already off needs this to take the press.
            goToShop->interactable = true;
            Hook(*goToShop, 2);
            Point(goToShop->gameObject());
        }
        ShowMessage(0);
        if (goToShop)
            Spot(goToShop->gameObject());
        break;
    }
    // Unfreeze is not called here: the buttons come back, while the freeze from step 1 is lifted
    // in step 5.
    case 2:
        Unhook();
        CloseMessage(0);
        HideHand();
        Undim();
        EnableButtons();
        break;
    case 3:
        DimAll();
        ShowMessage(1);
        break;
    case 4:
    {
        Freeze();
        CloseMessage(1);
        const TabShop* shop = TabShop::instance.Get();
        const std::vector<Button*> all = ButtonsOf(shop);
        m_buttonsOnShopTab = Refs(all);
        // The first pack the player can see: a pack above their level is hidden.
        Button* first = nullptr;
        // Collects the buy button of each pack, hidden ones included, while first stops at the
        // earliest active one. With three packs, the first of them hidden, the list gets three
        // entries and first is the second pack's button.
        m_taskPacksSectionButtons.clear();
        if (const TasksShopSection* section = shop ? shop->m_tasksSection.Get() : nullptr)
            for (const Ref<BuyTaskPackShopBtn>& element : section->m_taskShopElements)
                if (const BuyTaskPackShopBtn* pack = element.Get())
                    if (Button* buy = pack->m_buyBtn.Get())
                    {
                        m_taskPacksSectionButtons.push_back(buy->RefAs<Button>());
                        if (!first && buy->gameObject().ActiveInHierarchy())
                            first = buy;
                    }
        // Drawn from the whole shop tab, so buttons outside the task packs section are disabled
        // along with the other packs.
        std::vector<Button*> others;
        for (Button* button : all)
            if (button != first)
                others.push_back(button);
        DisableButtons(others);
        m_activeButton = first ? first->RefAs<Button>() : Ref<Button>{};
        if (first)
        {
            first->interactable = true;
            Hook(*first, 5);
            Point(first->gameObject());
        }
        ShowMessage(2);
        if (first)
            Spot(first->gameObject());
        break;
    }
    case 5:
        EnableButtons();
        Unhook();
        HideHand();
        Unfreeze();
        Undim();
        CloseMessage(2);
        EndTutorial();
        break;
    default:
        break;
    }
}

void Scenario5_BuyTaskPack::OnTabHasBeenOpened(int tabIndex)
{
    // The shop's opening counts at step 2 alone, so the press must have moved the scenario on
    // before the tab reports itself open. A shop opened at another step changes nothing.
    if (tabIndex == TabsController::kShopTab && CurrentStep == 2)
        SetStep(3);
}

} // namespace bv
