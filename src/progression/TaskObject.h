#pragma once
// The carrier of the running task from the menu into the game scene and back. Kept for the
// whole run. The task's type object counts progress from the game's events between the load
// of the task's game scene and the load of the main menu.
//
// The task is held as a copy: the profile's active list is rewritten on every change, so no
// reference into it would last. Completion pays and removes the profile's copy through
// CompleteTaskEvent.
#include "foundation/SingletonComponent.h"
#include "progression/Task.h"
#include "progression/TaskPack.h"
#include "progression/TaskType.h"

#include <functional>
#include <memory>
#include <optional>

namespace bv
{

class Scene;

class TaskObject : public SingletonComponent<TaskObject>
{
public:
    /// The running task; none in free play.
    std::optional<Task> MyTask;
    /// The pack the task came from, when its timer restarts on completion; usually none.
    std::optional<TaskPack> MyTaskPack;
    /// The running task of the run, or null: free play, or no carrier made yet.
    [[nodiscard]] static const Task* RunningTask();

    /// Name of the scene at whose load the running task stops and is cleared.
    static constexpr const char* kMainMenuScene = "MainMenu";
    /// Store flag set by the first completed task.
    static constexpr const char* kFirstTaskCompleteKey = "FirstTaskComplete";

    /// Sets the task and its pack (both none for a free game). A task that was running stops.
    void InitTask(std::optional<Task> task, std::optional<TaskPack> pack = std::nullopt);

    /// The type object of the running task, made on first use; null without a task or for a
    /// task type without a class.
    [[nodiscard]] TaskType* GetTaskType();
    /// A task is running and its target was reached.
    [[nodiscard]] bool IsComplete() const;
    /// Progress of the running task (stored for a cumulative task); 0 without a task.
    [[nodiscard]] int GetProgress() const;

    /// A non-cumulative task starts from 0; the type object subscribes (once).
    void StartExecution();
    void StopExecution();
    /// Completes the running task (pays it through CompleteTaskEvent), then restarts its
    /// pack's timer when it came with one.
    void CompleteTask();
    /// Marks the first completion in the store, then raises CompleteTaskEvent(task).
    static void Complete(const Task& task);

    /// Main menu: the task stops and both members are cleared. The task's own game scene
    /// (build index = gameID): the task starts.
    void OnSceneLoaded(Scene& scene);

    /// Listens to scene loads while enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<TaskType> m_type;
};

} // namespace bv
