#pragma once
// The task's part of a game scene's header: the countdown of a timed task and the task's
// progress bar with its name and info button. Both stay hidden in free play; the countdown
// also for a task without a time limit.
#include "engine/Math.h"

namespace bv
{

/// Where the countdown and the bar sit, in canvas reference units from the top centre of
/// the screen.
struct TaskTimerViewSettings
{
    Vec2 timerPosition{0.0f, -280.0f};
    Vec2 progressPosition{0.0f, -392.0f};
};

/// Adds a canvas "TaskCanvas" with the countdown "txt_timer" (a GameTimer) and the progress
/// bar "TaskProgressbar" (name "txt_taskName", bar "sld_taskProgress", "txt_taskProgress"
/// with "progress / target", button "btn_taskInfo") to the scene being built. The scene's
/// HUD controller, when there is one, starts the bar with the game.
void AddTaskTimerView(const TaskTimerViewSettings& settings = {});

} // namespace bv
