/*
 * Holds a box while there is no verified server time and picks the next state once it returns. The
 * restarted flag decides the way out: unset, the cooldown has yet to begin; set, it is already
 * running and only its end is checked.
 */
#include "menus/BoxUIState_Disconnect.h"

#include "menus/BoxUI.h"
#include "progression/TaskPackRules.h"
#include "services/Localization.h"

namespace bv
{

void BoxUIState_Disconnect::SetState()
{
    using Part = BoxUI::Part;
    m_box->ShowOnly({Part::WifiIcon, Part::BoughtIcon, Part::TasksCount, Part::HardLvlBar});
    m_box->ShowPackFigures();
    // Makes the first check due at the next update.
    ActNow();
}

void BoxUIState_Disconnect::UpdateState()
{
    if (!IsSecondDue() || !TaskPackRules::IsConnectedToServer())
        return;
    const TaskPack* pack = m_box->GetTaskPack();
    if (pack == nullptr)
        return;
    if (!m_box->IsTimerWasRestarted())
    {
        // Opened offline: the wait starts now, a full cooldown from the first verified time.
        TaskPackRules::RestartTimer(*pack);
        ToTimerState();
    }
    else if (TaskPackRules::IsTimerEnded(*pack))
    {
        ToGetState();
    }
    else
    {
        ToTimerState();
    }
}

void BoxUIState_Disconnect::OnBtnDown()
{
    BoxUI::ShowPopUp(Localization::Get("phrase_checkInternet"));
}

} // namespace bv
