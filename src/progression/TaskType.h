#pragma once
// The counting side of a running task: one class per kind of goal, each listening to the one
// event of the game that moves it. A type object is bound to its task for as long as the task
// is carried into games; it subscribes when the task's game scene loads and leaves when the
// main menu loads (or when it is destroyed).
#include "foundation/Event.h"
#include "foundation/EventAttachment.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace bv
{

struct Task;

class TaskType : protected EventAttachment
{
public:
    /// The class for a task-type number (1, 2 and 4..15) bound to `task`, which must outlive
    /// it; none for 3 and for numbers without a class.
    [[nodiscard]] static std::unique_ptr<TaskType> Create(int typeID, Task& task);

    virtual ~TaskType();
    TaskType(const TaskType&) = delete;
    TaskType& operator=(const TaskType&) = delete;

    /// Attaches the handler unless it is attached already.
    virtual void StartExecution();
    /// Detaches the handler.
    virtual void StopExecution();

    /// Set once the progress reached the task's TaskValue; lives in memory only.
    [[nodiscard]] bool IsComplete() const { return m_isComplete; }
    [[nodiscard]] bool IsSubscribed() const { return m_alreadySubscribed; }
    [[nodiscard]] const Task& GetTask() const { return m_task; }

    /// A cumulative task's progress is the stored value under its data key; any other task's
    /// lives here and is lost with the type object.
    [[nodiscard]] int GetProgress() const;
    void SetProgress(int value);

protected:
    explicit TaskType(Task& task) : m_task(task) {}

    /// Attaches (true) or detaches (false) the handler of the class.
    virtual void SubscribeToRightEvent(bool subscribe) = 0;

    /// Raises MakeProgressTaskEvent; completes the task when the target is reached.
    void MakingTaskProgress(int progress);
    /// The common handler step: store the new progress, then report what reads back.
    void AddProgress(int delta);

    Task& m_task;
    bool m_alreadySubscribed = false;

private:
    bool m_isComplete = false;
    int m_progress = 0;
};

/// + the number of rows each move removes.
class DropRows_TaskType final : public TaskType
{
public:
    explicit DropRows_TaskType(Task& task) : TaskType(task) {}

protected:
    void SubscribeToRightEvent(bool subscribe) override;
};

/// + the points scored since the previous score of this game.
class CollectScore_TaskType final : public TaskType
{
public:
    explicit CollectScore_TaskType(Task& task) : TaskType(task) {}
    /// Every game starts counting from a score of 0, even when already subscribed.
    void StartExecution() override;

protected:
    void SubscribeToRightEvent(bool subscribe) override;

private:
    int m_previousScore = 0;
};

/// + 1 each time the top row of the board is removed.
class DropTopRows_TaskType final : public TaskType
{
public:
    explicit DropTopRows_TaskType(Task& task) : TaskType(task) {}

protected:
    void SubscribeToRightEvent(bool subscribe) override;
};

/// + 1 for each move that removes exactly `Rows` rows.
template <int Rows> class DropRowsXtimesTaskType : public TaskType
{
public:
    explicit DropRowsXtimesTaskType(Task& task) : TaskType(task) {}

protected:
    void SubscribeToRightEvent(bool subscribe) override;
};

class Drop1RowXtimes_TaskType final : public DropRowsXtimesTaskType<1>
{
    using DropRowsXtimesTaskType::DropRowsXtimesTaskType;
};
class Drop2RowsXtimes_TaskType final : public DropRowsXtimesTaskType<2>
{
    using DropRowsXtimesTaskType::DropRowsXtimesTaskType;
};
class Drop3RowsXtimes_TaskType final : public DropRowsXtimesTaskType<3>
{
    using DropRowsXtimesTaskType::DropRowsXtimesTaskType;
};
class Drop4RowsXtimes_TaskType final : public DropRowsXtimesTaskType<4>
{
    using DropRowsXtimesTaskType::DropRowsXtimesTaskType;
};
class Drop5RowsXtimes_TaskType final : public DropRowsXtimesTaskType<5>
{
    using DropRowsXtimesTaskType::DropRowsXtimesTaskType;
};

/// + 1 for each combo of exactly `Combo`.
template <int Combo> class MakeComboXtimesTaskType : public TaskType
{
public:
    explicit MakeComboXtimesTaskType(Task& task) : TaskType(task) {}

protected:
    void SubscribeToRightEvent(bool subscribe) override;
};

class MakeCombo2Xtimes_TaskType final : public MakeComboXtimesTaskType<2>
{
    using MakeComboXtimesTaskType::MakeComboXtimesTaskType;
};
class MakeCombo3Xtimes_TaskType final : public MakeComboXtimesTaskType<3>
{
    using MakeComboXtimesTaskType::MakeComboXtimesTaskType;
};
class MakeCombo4Xtimes_TaskType final : public MakeComboXtimesTaskType<4>
{
    using MakeComboXtimesTaskType::MakeComboXtimesTaskType;
};
class MakeCombo5Xtimes_TaskType final : public MakeComboXtimesTaskType<5>
{
    using MakeComboXtimesTaskType::MakeComboXtimesTaskType;
};
class MakeCombo6Xtimes_TaskType final : public MakeComboXtimesTaskType<6>
{
    using MakeComboXtimesTaskType::MakeComboXtimesTaskType;
};

/// + 1 each time a move leaves the board empty.
class CleanFiledXtimes_TaskType final : public TaskType
{
public:
    explicit CleanFiledXtimes_TaskType(Task& task) : TaskType(task) {}

protected:
    void SubscribeToRightEvent(bool subscribe) override;
};

} // namespace bv
