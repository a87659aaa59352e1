#pragma once
// The tasks tab (index 2): a row of timer boxes at the top and, below, the player's active
// tasks in a recycling list. The list follows the profile: tasks added anywhere in the menu
// and tasks removed show at once.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "menus/TabAbstract.h"
#include "progression/Task.h"

#include <vector>

namespace bv
{

class BoxUI;
class SliderElemet;
class SliderPoolController;

class TabTasks : public Behaviour<TabTasks, TabAbstract>
{
public:
    static inline Ref<TabTasks> instance;

    // Set by the scene.
    Ref<SliderPoolController> m_optimisator;
    std::vector<Ref<BoxUI>> m_timerPacks;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Once at the menu's entry: the boxes, and the list from the first task.
    void Init() override;
    void OnAddTasks(const std::vector<Task>& tasks);
    /// Fills a row for the task at `index`.
    void OnTaskUIShow(int index, SliderElemet& element);
    void OnRemoveTask(const Task& task);
    /// Whether some box is ready to open.
    [[nodiscard]] bool AreThereAnyOpenBox() const;

    [[nodiscard]] const std::vector<Ref<BoxUI>>& Boxes() const { return m_timerPacks; }
    /// The tasks the list shows, in order.
    [[nodiscard]] const std::vector<Task>& Tasks() const { return m_tasks; }

private:
    void ShowFromTop();

    std::vector<Task> m_tasks;
};

} // namespace bv
