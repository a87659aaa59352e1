/*
 * Moves a timer box between its faces by handing the box its own state objects, and paces a
 * state's once-a-second work by game time.
 */
#include "menus/IBoxUIState.h"

#include "engine/Time.h"
#include "menus/BoxUI.h"

namespace bv
{

void IBoxUIState::ToDisconnectState()
{
    m_box->SetState(m_box->DisconnectState());
}

void IBoxUIState::ToTimerState()
{
    m_box->SetState(m_box->TimerState());
}

void IBoxUIState::ToGetState()
{
    m_box->SetState(m_box->GetState());
}

void IBoxUIState::ToLvlReqState()
{
    m_box->SetState(m_box->LvlReqState());
}

void IBoxUIState::ToUnboughtState()
{
    m_box->SetState(m_box->UnboughtState());
}

bool IBoxUIState::IsSecondDue()
{
    const double now = Time::GameTime();
    if (now < m_timeDelay)
        return false;
    // Counted from now, not from the missed due time, so a long frame brings one act and no burst:
    // due at 5.0 but seen at 7.3, the next is at 8.3.
    m_timeDelay = now + 1.0;
    return true;
}

void IBoxUIState::ActNow()
{
    m_timeDelay = Time::GameTime();
}

} // namespace bv
