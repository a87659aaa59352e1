/*
 * Shows the active tasks through a recycling list and sets up the timer boxes. The tab holds its
 * own copy of the task list: the pool controller is told only how many there are and calls back
 * with an index when a row needs its content. Added tasks cause a fresh copy from the profile and
 * a return to the top, while a removal edits the copy in place.
 */
#include "menus/TabTasks.h"

#include "engine/GameObject.h"
#include "engine/Json.h"
#include "foundation/EventManager.h"
#include "menus/BoxUI.h"
#include "menus/SliderPoolController.h"
#include "menus/TaskUI.h"
#include "progression/User.h"

#include <algorithm>

namespace bv
{

namespace
{

// Tasks are compared by their whole serialised form, so two tasks with equal JSON count as the
// same one.
bool SameTask(const Task& a, const Task& b)
{
    return a.ToJson() == b.ToJson();
}

} // namespace

void TabTasks::Awake()
{
    if (instance && instance.Get() != this)
    {
        Destroy(*this);
        return;
    }
    instance = RefAs<TabTasks>();
}

void TabTasks::OnDestroy()
{
    // A duplicate destroyed by Awake must not clear the reference to the tab that stays.
    if (instance.Get() == this)
        instance = {};
}

void TabTasks::OnEnable()
{
    // The callback captures this tab, so OnDisable has to clear it again.
    if (SliderPoolController* list = m_optimisator.Get())
        list->ShowItemEvent = [this](int index, SliderElemet& element)
        { OnTaskUIShow(index, element); };
    EventManager::NewTasksHadBeenAddedEvent.Subscribe(this, &TabTasks::OnAddTasks);
    EventManager::TaskHasBeenRemovedEvent.Subscribe(this, &TabTasks::OnRemoveTask);
}

void TabTasks::OnDisable()
{
    if (SliderPoolController* list = m_optimisator.Get())
        list->ShowItemEvent = nullptr;
    EventManager::NewTasksHadBeenAddedEvent.Unsubscribe(this, &TabTasks::OnAddTasks);
    EventManager::TaskHasBeenRemovedEvent.Unsubscribe(this, &TabTasks::OnRemoveTask);
}

void TabTasks::Init()
{
    for (const Ref<BoxUI>& ref : m_timerPacks)
        if (BoxUI* box = ref.Get())
            box->Init();
    ShowFromTop();
}

void TabTasks::ShowFromTop()
{
    m_tasks = User::Instance().ActiveTasks();
    SliderPoolController* list = m_optimisator.Get();
    if (list == nullptr)
        return;
    list->SetContentSize(static_cast<int>(m_tasks.size()));
    list->ResetContentPosition();
    list->SetElementsToBegin();
}

void TabTasks::OnAddTasks(const std::vector<Task>& /*tasks*/)
{
    // The profile has sorted the new tasks in among the old: the whole list is shown again.
    ShowFromTop();
}

void TabTasks::OnTaskUIShow(int index, SliderElemet& element)
{
    // With three tasks only 0 to 2 pass; a row asked for beyond them keeps its content.
    if (index < 0 || index >= static_cast<int>(m_tasks.size()))
        return;
    if (TaskUI* row = element.gameObject().GetComponent<TaskUI>())
        row->Init(m_tasks[static_cast<size_t>(index)]);
}

void TabTasks::OnRemoveTask(const Task& task)
{
    const auto it = std::find_if(m_tasks.begin(), m_tasks.end(),
                                 [&task](const Task& shown) { return SameTask(shown, task); });
    // Only the first match goes, so of two identical tasks one stays listed.
    if (it != m_tasks.end())
        m_tasks.erase(it);
    if (SliderPoolController* list = m_optimisator.Get())
    {
        // The new size goes in before the rows are refreshed, and the scroll position is not reset
        // here.
        list->SetContentSize(static_cast<int>(m_tasks.size()));
        list->RefreshElements();
    }
}

bool TabTasks::AreThereAnyOpenBox() const
{
    return std::any_of(m_timerPacks.begin(), m_timerPacks.end(),
                       [](const Ref<BoxUI>& ref)
                       {
                           const BoxUI* box = ref.Get();
                           return box && box->IsInGetState();
                       });
}

} // namespace bv
