/*
 * Shows a box the player has yet to own, sends taps to the shop and listens for the pack being
 * added.
 */
#include "menus/BoxUIState_Unbought.h"

#include "foundation/EventManager.h"
#include "menus/BoxUI.h"
#include "menus/TabsController.h"
#include "progression/TaskPackRules.h"
#include "shop/TabShop.h"

namespace bv
{

void BoxUIState_Unbought::SetState()
{
    m_box->ShowOnly({BoxUI::Part::UnboughtIcon});
    m_attachment.Attach(EventManager::NewTimerTaskHasBeenAddedEvent, true,
                        [this](const std::string& key)
                        {
                            const TaskPack* pack = m_box->GetTaskPack();
                            // The event names whichever pack was added, so a box must ignore keys
                            // other than its own.
                            if (key == m_box->m_packKey && pack &&
                                TaskPackRules::IsTimerEnded(*pack))
                                ToGetState();
                        });
}

void BoxUIState_Unbought::OnBtnDown()
{
    // The tab is opened before the shop is looked up and moved to its tasks. Either step is
    // skipped if its object is absent.
    if (TabsController* tabs = TabsController::instance.Get())
        tabs->OpenShopTab(TabShop::kTasksSection);
    // The boxes to be had are at the shop's end, with the other task packs.
    if (TabShop* shop = TabShop::instance.Get())
        shop->GoToTasks();
}

} // namespace bv
