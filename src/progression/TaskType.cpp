/*
 * Turns board, combo and score events into the progress of a running task. Create picks the class
 * for a type number, StartExecution attaches its handler, and each handler ends in AddProgress,
 * which stores the new value, raises MakeProgressTaskEvent and marks the task complete at its
 * target. The classes differ in which event they hear and how much it adds. Progress of cumulative
 * tasks sits in Data, that of others in the object.
 */
#include "progression/TaskType.h"

#include "foundation/BoardEvents.h"
#include "foundation/EventManager.h"
#include "progression/Task.h"
#include "progression/TaskGenerator.h"
#include "store/Data.h"

namespace bv
{

std::unique_ptr<TaskType> TaskType::Create(int typeID, Task& task)
{
    switch (typeID)
    {
    case 1:
        return std::make_unique<DropRows_TaskType>(task);
    case 2:
        return std::make_unique<CollectScore_TaskType>(task);
    case 4:
        return std::make_unique<DropTopRows_TaskType>(task);
    case 5:
        return std::make_unique<Drop1RowXtimes_TaskType>(task);
    case 6:
        return std::make_unique<Drop2RowsXtimes_TaskType>(task);
    case 7:
        return std::make_unique<Drop3RowsXtimes_TaskType>(task);
    case 8:
        return std::make_unique<Drop4RowsXtimes_TaskType>(task);
    case 9:
        return std::make_unique<Drop5RowsXtimes_TaskType>(task);
    case 10:
        return std::make_unique<MakeCombo2Xtimes_TaskType>(task);
    case 11:
        return std::make_unique<MakeCombo3Xtimes_TaskType>(task);
    case 12:
        return std::make_unique<MakeCombo4Xtimes_TaskType>(task);
    case 13:
        return std::make_unique<MakeCombo5Xtimes_TaskType>(task);
    case 14:
        return std::make_unique<MakeCombo6Xtimes_TaskType>(task);
    case 15:
        return std::make_unique<CleanFiledXtimes_TaskType>(task);
    default:
        return nullptr;
    }
}

TaskType::~TaskType()
{
    // Detaches directly: in a base destructor the virtual SubscribeToRightEvent can no longer
    // reach the derived class.
    Detach();
}

void TaskType::StartExecution()
{
    if (m_alreadySubscribed)
        return;
    m_alreadySubscribed = true;
    SubscribeToRightEvent(true);
}

void TaskType::StopExecution()
{
    // Progress and completion are left alone, so a later StartExecution goes on counting from the
    // same value.
    m_alreadySubscribed = false;
    SubscribeToRightEvent(false);
}

int TaskType::GetProgress() const
{
    if (m_task.IsTotal)
        return Data::GetInt(TaskGenerator::GetDataKey(m_task));
    return m_progress;
}

void TaskType::SetProgress(int value)
{
    if (m_task.IsTotal)
        Data::SetCounter(value, TaskGenerator::GetDataKey(m_task));
    else
        m_progress = value;
}

void TaskType::MakingTaskProgress(int progress)
{
    // Listeners get the total progress, not the step. They run before the flag below is set, so on
    // the step that reaches the target IsComplete() may still be false for them.
    DelegateExtensions::SafeInvoke(EventManager::MakeProgressTaskEvent, progress);
    // Steps may overshoot: with a TaskValue of 10, progress 9 leaves the task open and 12
    // completes it. The flag is not cleared again.
    if (progress >= m_task.TaskValue)
        m_isComplete = true;
}

void TaskType::AddProgress(int delta)
{
    SetProgress(GetProgress() + delta);
    MakingTaskProgress(GetProgress());
}

void DropRows_TaskType::SubscribeToRightEvent(bool subscribe)
{
    Attach(GridEvents::DeleteRowsEvent, subscribe, [this](int count) { AddProgress(count); });
}

void CollectScore_TaskType::StartExecution()
{
    TaskType::StartExecution();
    // Follows the base call and does not depend on it, since that returns early when already
    // subscribed.
    m_previousScore = 0;
}

void CollectScore_TaskType::SubscribeToRightEvent(bool subscribe)
{
    Attach(EventManager::ChangeScoreEvent, subscribe,
           [this](int score)
           {
               // The event carries the running score, so the difference is counted: scores of 30
               // and then 50 add 30 and 20.
               const int delta = score - m_previousScore;
               m_previousScore = score;
               AddProgress(delta);
           });
}

void DropTopRows_TaskType::SubscribeToRightEvent(bool subscribe)
{
    Attach(GridEvents::DeleteTopRowEvent, subscribe, [this] { AddProgress(1); });
}

template <int Rows> void DropRowsXtimesTaskType<Rows>::SubscribeToRightEvent(bool subscribe)
{
    this->Attach(GridEvents::DeleteRowsEvent, subscribe,
                 [this](int count)
                 {
                     // The match is exact: a move that removes three rows counts for the class of
                     // 3 and adds nothing to those of 1 or 2.
                     if (count == Rows)
                         this->AddProgress(1);
                 });
}

template <int Combo> void MakeComboXtimesTaskType<Combo>::SubscribeToRightEvent(bool subscribe)
{
    this->Attach(GameControllerEvents::MakeComboEvent, subscribe,
                 [this](int combo)
                 {
                     if (combo == Combo)
                         this->AddProgress(1);
                 });
}

void CleanFiledXtimes_TaskType::SubscribeToRightEvent(bool subscribe)
{
    Attach(GridEvents::CleanFieldEvent, subscribe, [this] { AddProgress(1); });
}

// The template members are defined in this file only, so each size used elsewhere must be
// instantiated here; a new one without its line fails to link.
template class DropRowsXtimesTaskType<1>;
template class DropRowsXtimesTaskType<2>;
template class DropRowsXtimesTaskType<3>;
template class DropRowsXtimesTaskType<4>;
template class DropRowsXtimesTaskType<5>;
// The same holds for the combo sizes, 2 to 6.
template class MakeComboXtimesTaskType<2>;
template class MakeComboXtimesTaskType<3>;
template class MakeComboXtimesTaskType<4>;
template class MakeComboXtimesTaskType<5>;
template class MakeComboXtimesTaskType<6>;

} // namespace bv
