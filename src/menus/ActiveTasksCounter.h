#pragma once
// The tasks button's badge: how many tasks the player has to play. Follows every task that
// is added or removed.
#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace bv
{

class GameObject;
class Text;
struct Task;
struct TaskPack;

class ActiveTasksCounter : public Behaviour<ActiveTasksCounter>
{
public:
    // Settings of the scene: the badge (shown only for a number above 0) and its number.
    Ref<GameObject> m_label;
    Ref<Text> m_tasksCounterText;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    /// Recomputes the number and shows or hides the badge.
    void SetCounter();
    [[nodiscard]] int Count() const { return m_count; }

private:
    void OnTasksAdded(const std::vector<Task>& tasks);
    void OnTaskChanged(const Task& task);
    void OnTimerTaskUnlocked(const TaskPack& pack);
    int m_count = 0;
};

} // namespace bv
