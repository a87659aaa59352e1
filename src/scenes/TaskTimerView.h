#pragma once
// The task's part of a game scene's header: the countdown of a timed task and, in task mode,
// how far the task has come. Both stay hidden in free play; the countdown also for a task
// without a time limit. Plain texts until the game's HUD takes them over.
#include "engine/Math.h"

namespace bv
{

/// Where the two texts sit, in canvas reference units from the top centre of the screen.
struct TaskTimerViewSettings
{
    Vec2 timerPosition{0.0f, -280.0f};
    Vec2 progressPosition{0.0f, -350.0f};
};

/// Adds a canvas "TaskCanvas" with the countdown "txt_timer" (a GameTimer) and the progress
/// text "txt_taskProgress" to the scene being built.
void AddTaskTimerView(const TaskTimerViewSettings& settings = {});

} // namespace bv
