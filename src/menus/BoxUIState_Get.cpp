/*
 * Presents a box that is ready and, on a tap, grants its tasks and starts the next wait.
 */
#include "menus/BoxUIState_Get.h"

#include "menus/BoxUI.h"
#include "progression/TaskPackRules.h"
#include "progression/User.h"
#include "services/Localization.h"

namespace bv
{

void BoxUIState_Get::SetState()
{
    using Part = BoxUI::Part;
    m_box->ShowOnly({Part::Open, Part::BoughtIcon, Part::TasksCount, Part::HardLvlBar});
    m_box->SetText(m_box->m_openText, Localization::Get("phrase_open"));
    m_box->ShowPackFigures();
    m_box->SetShaking(true);
    m_box->SetReadyBackground(true);
    // Cleared so that, after an opening without server time, the network state knows the restart
    // is still owed.
    m_box->SetIsTimerWasRestarted(false);
}

void BoxUIState_Get::OnBtnDown()
{
    const TaskPack* pack = m_box->GetTaskPack();
    if (pack == nullptr)
        return;
    const TaskPack opened = *pack;
    User::Instance().AddTasks(TaskPackRules::OpenPack(opened));
    if (TaskPackRules::IsConnectedToServer())
    {
        TaskPackRules::RestartTimer(opened);
        ToTimerState();
    }
    else
    {
        ToDisconnectState();
    }
}

void BoxUIState_Get::OnDisable()
{
    // The other states set neither the shaking nor the background, so both must be undone on
    // leaving.
    IBoxUIState::OnDisable();
    m_box->SetShaking(false);
    m_box->SetReadyBackground(false);
}

} // namespace bv
