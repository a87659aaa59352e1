#include "menus/BoxUIState_Timer.h"

#include "foundation/EventManager.h"
#include "menus/BoxUI.h"
#include "progression/TaskPackRules.h"
#include "services/Localization.h"

#include <fmt/format.h>

#include <algorithm>

namespace bv
{

std::string BoxUIState_Timer::FormatTimeLeft(int seconds)
{
    const int t = std::max(seconds, 0);
    const int hours = t / 3600;
    const int minutes = t / 60 % 60;
    const int rest = t % 60;
    // All the hours: a wait of a day or more must not read as a few hours.
    if (t >= 3600)
        return fmt::format("{:02}:{:02}:{:02}", hours, minutes, rest);
    return fmt::format("{:02}:{:02}", minutes, rest);
}

void BoxUIState_Timer::SetState()
{
    using Part = BoxUI::Part;
    m_box->ShowOnly(
        {Part::BoughtIcon, Part::TasksCount, Part::HardLvlBar, Part::Timer, Part::SpeedUpPrice});
    m_box->ShowPackFigures();
    m_box->SetIsTimerWasRestarted(true);
    m_attachment.Attach(EventManager::TimerHasBeenSpeedUppedEvent, true,
                        [this](const TaskPack& pack)
                        {
                            const TaskPack* own = m_box->GetTaskPack();
                            if (own && own->name == pack.name)
                                ToGetState();
                        });
    ActNow();
    UpdateState();
}

void BoxUIState_Timer::UpdateState()
{
    if (!IsSecondDue())
        return;
    const TaskPack* pack = m_box->GetTaskPack();
    if (pack == nullptr)
        return;
    if (!TaskPackRules::IsConnectedToServer())
    {
        ToDisconnectState();
        return;
    }
    const int left = TaskPackRules::GetTimeLeft(*pack);
    m_box->SetText(m_box->m_speedUpPriceText,
                   std::to_string(TaskPackRules::GetSpeedUpPrice(*pack)));
    m_box->SetText(m_box->m_timerText, FormatTimeLeft(left));
    if (left <= 0)
        ToGetState();
}

void BoxUIState_Timer::OnBtnDown()
{
    const TaskPack* pack = m_box->GetTaskPack();
    if (pack == nullptr)
        return;
    // The clock may have gone in the second since the last look: a price measured on no
    // clock is no price, so the player is told instead of offered it.
    if (!TaskPackRules::IsConnectedToServer())
    {
        BoxUI::ShowPopUp(Localization::Get("phrase_checkInternet"));
        ToDisconnectState();
        return;
    }
    EventManager::OpenDlgSpeedUpTimerTaskBtnDown.SafeInvoke(*pack);
}

} // namespace bv
