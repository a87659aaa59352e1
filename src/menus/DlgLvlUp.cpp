#include "menus/DlgLvlUp.h"

#include "engine/Input.h"
#include "engine/ui/Widgets.h"
#include "progression/TaskPack.h"
#include "progression/TaskPackRules.h"
#include "progression/User.h"
#include "services/Texts.h"

#include <string>

namespace bv
{

void DlgLvlUp::OpenDlg(const Level& level)
{
    m_level = level;
    m_tapArmed = false;
    if (Text* text = m_title.Get())
        text->SetText(Translate("dlg_lvlUp_title"));
    if (Text* text = m_levelText.Get())
        text->SetText(Translate("lbl_level", std::to_string(level.levelValue)));
    if (Text* text = m_message.Get())
        text->SetText(Translate("dlg_lvlUp_message"));
    DlgAbstract::OpenDlg();
}

void DlgLvlUp::Update()
{
    if (!IsOpened())
        return;
    if (Input::IsPressBegan())
        m_tapArmed = true;
    else if (m_tapArmed && Input::IsPressEnded())
        TakeAward();
}

void DlgLvlUp::TakeAward()
{
    if (!IsOpened())
        return;
    if (const TaskPack* pack = m_level.GetAwardTasksPack())
    {
        const std::vector<Task> tasks = TaskPackRules::OpenPack(*pack);
        User::Instance().AddTasks(tasks);
    }
    CloseDlg();
}

} // namespace bv
