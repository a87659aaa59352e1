/*
 * Shows one task's name, help and notes, and keeps the game paused meanwhile. Opening pauses and
 * fills the widgets before the base shows the dialog; closing lets the base hide it and then lifts
 * the pause.
 */
#include "hud/DlgTaskInfomation.h"

#include "core/GameController.h"
#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"

namespace bv
{

std::string DlgTaskInfomation::NameText(const Task& task)
{
    return task.GetNameTranslate();
}

std::string DlgTaskInfomation::HelpText(const Task& task)
{
    return task.GetHelpDescription();
}

void DlgTaskInfomation::OpenDlg(const Task& task)
{
    // A copy, so ShownTask does not depend on how long the caller's task lives.
    m_task = task;
    if (GameController* controller = GameController::instance.Get())
        controller->SetPause(true);
    if (Text* text = m_taskName.Get())
        text->SetText(NameText(task));
    if (Text* text = m_helpText.Get())
        text->SetText(HelpText(task));
    // Set in both directions, because the dialog object is reused and a note from the previous
    // task must disappear.
    if (GameObject* note = m_timerNote.Get())
        note->SetActive(task.IsTimer);
    if (GameObject* note = m_totalNote.Get())
        note->SetActive(task.IsTotal);
    DlgAbstract::OpenDlg();
}

void DlgTaskInfomation::CloseDlg()
{
    // Taken before the base call ends the open state. Closing a dialog that was not open must not
    // lift a pause set elsewhere.
    const bool wasOpen = IsOpened();
    DlgAbstract::CloseDlg();
    GameController* controller = GameController::instance.Get();
    // A game that ended meanwhile stays paused.
    if (wasOpen && controller && !controller->IsEndOfGame())
        controller->SetPause(false);
}

void DlgTaskInfomation::OnCloned(const CloneMap& map)
{
    m_taskName = map.Remap(m_taskName);
    m_helpText = map.Remap(m_helpText);
    m_timerNote = map.Remap(m_timerNote);
    m_totalNote = map.Remap(m_totalNote);
}

} // namespace bv
