#include "menus/AvailableTasksInShopCounter.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "foundation/TextExtensions.h"
#include "progression/Balance.h"
#include "progression/TaskObject.h"
#include "progression/User.h"
#include "store/Data.h"

namespace bv
{

void AvailableTasksInShopCounter::OnEnable()
{
    InitItems();
    EventManager::GemsHadBeenChangedOnEvent.Subscribe(this,
                                                      &AvailableTasksInShopCounter::OnGemsChanged);
    SetLabelCount();
}

void AvailableTasksInShopCounter::Start()
{
    // The task packs mean nothing to a player who has not yet finished a task.
    if (!Data::GetBool(TaskObject::kFirstTaskCompleteKey))
        gameObject().SetActive(false);
}

void AvailableTasksInShopCounter::OnDisable()
{
    EventManager::GemsHadBeenChangedOnEvent.Unsubscribe(
        this, &AvailableTasksInShopCounter::OnGemsChanged);
}

void AvailableTasksInShopCounter::InitItems()
{
    const Balance& balance = Balance::Instance();
    m_tasksItems.clear();
    for (const std::string& key : m_taskPackKeys)
        if (const TaskPack* pack = balance.TaskPackDictionary.Find(key))
            m_tasksItems.push_back(*pack);
}

int AvailableTasksInShopCounter::HowManyTaskPacksAvailable() const
{
    const int gems = User::Gems();
    const int level = User::Instance().CurrentLevel().levelValue;
    int count = 0;
    for (const TaskPack& pack : m_tasksItems)
        count += pack.lvlRequired <= level && pack.price <= gems ? 1 : 0;
    return count;
}

void AvailableTasksInShopCounter::SetLabelCount()
{
    m_count = HowManyTaskPacksAvailable();
    if (GameObject* label = m_label.Get())
        label->SetActive(m_count > 0);
    if (Text* text = m_counterText.Get(); text && m_count > 0)
        TextExtensions::SetText(*text, m_count);
}

void AvailableTasksInShopCounter::OnGemsChanged(int /*change*/)
{
    SetLabelCount();
}

} // namespace bv
