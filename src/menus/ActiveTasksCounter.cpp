/*
 * Keeps the badge's number equal to the size of the user's active task list. The component listens
 * to the task events only while enabled, and each handler ends in SetCounter. The events'
 * arguments are ignored and the list is counted afresh, so a repeated event cannot skew the
 * number, but the list must already be changed when the event is raised.
 */
#include "menus/ActiveTasksCounter.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "foundation/TextExtensions.h"
#include "progression/User.h"

namespace bv
{

void ActiveTasksCounter::OnEnable()
{
    EventManager::NewTasksHadBeenAddedEvent.Subscribe(this, &ActiveTasksCounter::OnTasksAdded);
    EventManager::TaskHasBeenRemovedEvent.Subscribe(this, &ActiveTasksCounter::OnTaskChanged);
    EventManager::TaskWasSkippedEvent.Subscribe(this, &ActiveTasksCounter::OnTaskChanged);
    EventManager::TimerTaskUnlockedEvent.Subscribe(this, &ActiveTasksCounter::OnTimerTaskUnlocked);
    // A badge shown again after the tasks changed behind it must not show the old number.
    SetCounter();
}

void ActiveTasksCounter::Start()
{
    SetCounter();
}

void ActiveTasksCounter::OnDisable()
{
    // Mirrors OnEnable one for one; a subscription added there needs its removal here, or a
    // disabled badge would still be called.
    EventManager::NewTasksHadBeenAddedEvent.Unsubscribe(this, &ActiveTasksCounter::OnTasksAdded);
    EventManager::TaskHasBeenRemovedEvent.Unsubscribe(this, &ActiveTasksCounter::OnTaskChanged);
    EventManager::TaskWasSkippedEvent.Unsubscribe(this, &ActiveTasksCounter::OnTaskChanged);
    EventManager::TimerTaskUnlockedEvent.Unsubscribe(this,
                                                     &ActiveTasksCounter::OnTimerTaskUnlocked);
}

void ActiveTasksCounter::SetCounter()
{
    m_count = static_cast<int>(User::Instance().ActiveTasks().size());
    if (GameObject* label = m_label.Get())
        label->SetActive(m_count > 0);
    // At 0 the badge is hidden, so its text keeps the old number until a count above 0 replaces
    // it.
    if (Text* text = m_tasksCounterText.Get(); text && m_count > 0)
        TextExtensions::SetText(*text, m_count);
}

void ActiveTasksCounter::OnTasksAdded(const std::vector<Task>& /*tasks*/)
{
    SetCounter();
}

void ActiveTasksCounter::OnTaskChanged(const Task& /*task*/)
{
    SetCounter();
}

void ActiveTasksCounter::OnTimerTaskUnlocked(const TaskPack& /*pack*/)
{
    SetCounter();
}

} // namespace bv
