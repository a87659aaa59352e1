/*
 * Picks the texts for a lost task and shows them after a delay. OnTaskFailure collects the task,
 * its progress and the time left once the wait is over, lets TextsFor turn them into keys, and
 * localizes those before opening. TextsFor and PercentDone depend on their arguments alone, so
 * they work without a dialog.
 */
#include "hud/DlgTaskFailure.h"

#include "core/GameTimer.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "progression/Task.h"
#include "progression/TaskObject.h"
#include "services/Localization.h"
#include "services/SceneLoader.h"

#include <string>

namespace bv
{

int DlgTaskFailure::PercentDone(int progress, int target)
{
    if (target <= 0)
        return 0;
    // In integers: a double quotient would make 29 of 100 into 28.999... and so 28.
    return static_cast<int>(static_cast<long long>(progress) * 100 / target);
}

DlgTaskFailure::Texts DlgTaskFailure::TextsFor(const Task& task, int progress, int timeLeft)
{
    // Tested first, so a task that is both timed and total reports the lost time once none is
    // left. With 12 seconds left it falls through to the per cent message.
    if (task.IsTimer && timeLeft <= 0)
        return {"dlg_taskFailure_title_timeOver", "dlg_taskFailure_message", {}};
    if (task.IsTotal)
        return {"dlg_gameOver_title", "dlg_taskFailure_message_tskProg",
                std::to_string(PercentDone(progress, task.TaskValue))};
    return {"dlg_taskFailure_title", "dlg_taskFailure_message", {}};
}

Routine DlgTaskFailure::OnTaskFailure()
{
    co_await Wait::Seconds(m_delay);
    const TaskObject& carrier = TaskObject::Instance();
    // Without a running task the general texts are used and nothing is dereferenced.
    const Texts texts = carrier.MyTask
                            ? TextsFor(*carrier.MyTask, carrier.GetProgress(), GameTimer::TimeLeft)
                            : Texts{"dlg_taskFailure_title", "dlg_taskFailure_message", {}};
    if (Text* text = m_title.Get())
        text->SetText(Localization::Get(texts.titleKey));
    if (Text* text = m_message.Get())
        text->SetText(Localization::GetWithFormat(texts.messageKey, texts.value));
    OpenDlg();
}

void DlgTaskFailure::ExitToMenu()
{
    if (!IsOpened())
        return;
    CloseDlg();
    SceneLoader::LoadMainMenu(SceneLoader::kTasksTab);
}

void DlgTaskFailure::RestartGame()
{
    if (!IsOpened())
        return;
    CloseDlg();
    SceneLoader::RestartScene();
    const TaskObject& carrier = TaskObject::Instance();
    // Raised after the reload has been requested, and only if the carrier still holds a task.
    if (carrier.MyTask)
        EventManager::RestartTaskEvent.SafeInvoke(*carrier.MyTask);
}

void DlgTaskFailure::OnCloned(const CloneMap& map)
{
    m_title = map.Remap(m_title);
    m_message = map.Remap(m_message);
}

} // namespace bv
