#pragma once
// The tasks tab inside a tab page of the menu's strip (the timer boxes over the recycling
// list of tasks), and the hand-out scene that shows tasks as they arrive.
namespace bv
{

class GameObject;
class TabTasks;
class TasksBox_OpenScene;

/// The tasks tab on `page`: one box per timer pack, then the list of active tasks.
TabTasks& AddTasksTab(GameObject& page);
/// The hand-out on a canvas of its own, over the menu and its dialogs.
TasksBox_OpenScene& AddTasksHandOut();

} // namespace bv
