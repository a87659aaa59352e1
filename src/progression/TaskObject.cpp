/*
 * Carries one task between scenes and lets scene loads drive its counting. InitTask places the
 * task, loading the scene whose build index equals its gameID starts it, and loading the main menu
 * stops and clears it. GetTaskType creates the counting object from MyTask on demand, while
 * IsComplete and GetProgress only consult one that already exists.
 */
#include "progression/TaskObject.h"

#include "foundation/RunState.h"

#include "engine/SceneManager.h"
#include "foundation/EventManager.h"
#include "progression/TaskGenerator.h"
#include "store/Data.h"

#include <utility>

namespace bv
{

const Task* TaskObject::RunningTask()
{
    // Checked before Instance is touched, so asking early simply yields null.
    if (!HasInstance())
        return nullptr;
    const TaskObject& carrier = Instance();
    return carrier.MyTask ? &*carrier.MyTask : nullptr;
}

void TaskObject::InitTask(std::optional<Task> task, std::optional<TaskPack> pack)
{
    // The type object is bound to MyTask; drop it (and its subscription) before replacing.
    m_type.reset();
    MyTask = std::move(task);
    MyTaskPack = std::move(pack);
}

TaskType* TaskObject::GetTaskType()
{
    if (!MyTask)
        return nullptr;
    if (!m_type)
        m_type = TaskType::Create(MyTask->taskType, *MyTask);
    return m_type.get();
}

bool TaskObject::IsComplete() const
{
    // Without a type object the answer is false, even if stored progress has already reached the
    // target.
    return MyTask && m_type && m_type->IsComplete();
}

int TaskObject::GetProgress() const
{
    if (!MyTask)
        return 0;
    if (m_type)
        return m_type->GetProgress();
    // Not started yet: a cumulative task still shows what earlier games counted.
    return MyTask->IsTotal ? Data::GetInt(TaskGenerator::GetDataKey(*MyTask)) : 0;
}

void TaskObject::StartExecution()
{
    TaskType* type = GetTaskType();
    if (type == nullptr)
        return;
    // A cumulative task skips the reset, because its count must carry over from earlier games.
    if (!MyTask->IsTotal)
        type->SetProgress(0);
    type->StartExecution();
}

void TaskObject::StopExecution()
{
    if (m_type)
        m_type->StopExecution();
}

void TaskObject::CompleteTask()
{
    if (MyTask)
        Complete(*MyTask);
    const auto& restartTimer = RunState::Current().taskPacks.restartTimer;
    // Both the pack and the hook are optional; without either, completion ends with the event.
    if (MyTaskPack && restartTimer)
        restartTimer(*MyTaskPack);
}

void TaskObject::Complete(const Task& task)
{
    // Stored before the event is raised, so its handlers already find the flag set.
    Data::SetBool(true, kFirstTaskCompleteKey);
    DelegateExtensions::SafeInvoke(EventManager::CompleteTaskEvent, task);
}

void TaskObject::OnSceneLoaded(Scene& scene)
{
    if (!MyTask)
        return;
    if (scene.Name() == kMainMenuScene)
    {
        StopExecution();
        InitTask(std::nullopt, std::nullopt);
    }
    else if (scene.BuildIndex() == MyTask->gameID)
    {
        StartExecution();
    }
}

void TaskObject::OnEnable()
{
    SceneManager::SceneLoadedEvent.Subscribe(this, &TaskObject::OnSceneLoaded);
}

void TaskObject::OnDisable()
{
    SceneManager::SceneLoadedEvent.Unsubscribe(this, &TaskObject::OnSceneLoaded);
}

} // namespace bv
