#include "menus/BoxUIState_Unbought.h"

#include "foundation/EventManager.h"
#include "menus/BoxUI.h"
#include "menus/TabsController.h"
#include "progression/TaskPackRules.h"

namespace bv
{

namespace
{

constexpr const char* kTasksSection = "Tasks";

} // namespace

void BoxUIState_Unbought::SetState()
{
    m_box->ShowOnly({BoxUI::Part::UnboughtIcon});
    m_attachment.Attach(EventManager::NewTimerTaskHasBeenAddedEvent, true,
                        [this](const std::string& key)
                        {
                            const TaskPack* pack = m_box->GetTaskPack();
                            if (key == m_box->m_packKey && pack &&
                                TaskPackRules::IsTimerEnded(*pack))
                                ToGetState();
                        });
}

void BoxUIState_Unbought::OnBtnDown()
{
    if (TabsController* tabs = TabsController::instance.Get())
        tabs->OpenShopTab(kTasksSection);
}

} // namespace bv
