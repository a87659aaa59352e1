/*
 * Shows the level an owned box needs and waits for the level-up that reaches it. A tap repeats the
 * text built when the state was applied.
 */
#include "menus/BoxUIState_LvlReq.h"

#include "foundation/EventManager.h"
#include "menus/BoxUI.h"
#include "progression/Level.h"
#include "services/Localization.h"

namespace bv
{

void BoxUIState_LvlReq::SetState()
{
    using Part = BoxUI::Part;
    m_box->ShowOnly({Part::BoughtIcon, Part::LvlReq, Part::TasksCount, Part::HardLvlBar});
    const TaskPack* pack = m_box->GetTaskPack();
    const int required = pack ? pack->lvlRequired : 0;
    m_lvlReqText = Localization::GetWithFormat("lvl_req", required);
    m_box->SetText(m_box->m_lvlReqText, m_lvlReqText);
    m_box->ShowPackFigures();
    // The comparison also covers skipped levels: with 5 required, a level-up event carrying 6
    // makes the box ready.
    m_attachment.Attach(EventManager::LevelUpEvent, true,
                        [this, required](const Level& level)
                        {
                            if (level.levelValue >= required)
                                ToGetState();
                        });
}

void BoxUIState_LvlReq::OnBtnDown()
{
    BoxUI::ShowPopUp(m_lvlReqText);
}

} // namespace bv
