#include "menus/AvailableItemsInShopCounter.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "foundation/TextExtensions.h"
#include "progression/Balance.h"
#include "progression/User.h"

namespace bv
{

void AvailableItemsInShopCounter::OnEnable()
{
    InitItems();
    EventManager::GemsHadBeenChangedOnEvent.Subscribe(this,
                                                      &AvailableItemsInShopCounter::OnGemsChanged);
    SetLabelCount();
}

void AvailableItemsInShopCounter::Start()
{
    SetLabelCount();
}

void AvailableItemsInShopCounter::OnDisable()
{
    EventManager::GemsHadBeenChangedOnEvent.Unsubscribe(
        this, &AvailableItemsInShopCounter::OnGemsChanged);
}

void AvailableItemsInShopCounter::InitItems()
{
    const Balance& balance = Balance::Instance();
    m_goldItems.clear();
    for (const auto& [key, pack] : balance.GoldPacksDictionary)
        m_goldItems.push_back(pack);
    m_tasksItems.clear();
    for (const std::string& key : m_taskPackKeys)
        if (const TaskPack* pack = balance.TaskPackDictionary.Find(key))
            m_tasksItems.push_back(*pack);
}

int AvailableItemsInShopCounter::HowManyGoldPackAvailable() const
{
    const int gems = User::Gems();
    int count = 0;
    for (const GoldPack& pack : m_goldItems)
        count += pack.price <= gems ? 1 : 0;
    return count;
}

int AvailableItemsInShopCounter::HowManyTaskPacksAvailable() const
{
    const int gems = User::Gems();
    const int level = User::Instance().CurrentLevel().levelValue;
    int count = 0;
    for (const TaskPack& pack : m_tasksItems)
        count += pack.lvlRequired <= level && pack.price <= gems ? 1 : 0;
    return count;
}

void AvailableItemsInShopCounter::SetLabelCount()
{
    m_count = HowManyGoldPackAvailable() + HowManyTaskPacksAvailable();
    if (GameObject* label = m_label.Get())
        label->SetActive(m_count > 0);
    if (Text* text = m_counterText.Get(); text && m_count > 0)
        TextExtensions::SetText(*text, m_count);
}

void AvailableItemsInShopCounter::OnGemsChanged(int /*change*/)
{
    SetLabelCount();
}

} // namespace bv
