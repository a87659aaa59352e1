/*
 * Asks for confirmation before removing one task, and builds task names for display. Opening
 * copies the task into m_task, RemoveTask works on that copy, and closing clears it.
 */
#include "menus/DlgRemoveTask.h"

#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "foundation/RunState.h"
#include "progression/User.h"
#include "services/Localization.h"

#include <string>

namespace bv
{

std::string TranslatedTaskName(const Task& task)
{
    // A lookup set in the run state takes precedence; otherwise the target value is formatted into
    // the text of nameKey.
    const auto& lookup = RunState::Current().texts.taskName;
    if (lookup)
        return lookup(task);
    return Localization::GetWithFormat(task.nameKey, std::to_string(task.TaskValue));
}

void DlgRemoveTask::OpenDlg(const Task& task)
{
    m_task = task;
    if (Text* text = m_message.Get())
        text->SetText(Localization::GetWithFormat("dlg_removeTask_mess", TranslatedTaskName(task)));
    if (Text* text = m_removeBtnText.Get())
        text->SetText(Localization::Get("dlg_removeTask_btnMess"));
    DlgAbstract::OpenDlg();
}

void DlgRemoveTask::CloseDlg()
{
    m_task.reset();
    DlgAbstract::CloseDlg();
}

void DlgRemoveTask::RemoveTask()
{
    if (!IsOpened() || !m_task)
        return;
    // The local copy stays valid even if a listener of the event closes the dialog and so resets
    // m_task.
    const Task task = *m_task;
    User::Instance().RemoveTask(task);
    EventManager::TaskRemovedByBtnEvent.SafeInvoke(task);
    CloseDlg();
}

} // namespace bv
