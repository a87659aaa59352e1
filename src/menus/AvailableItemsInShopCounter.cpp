/*
 * Adds the gold packs and the task packs within the player's reach into one badge number. Enabling
 * reloads both lists before counting, and each change of gems recounts from them.
 */
#include "menus/AvailableItemsInShopCounter.h"

#include "engine/GameObject.h"
#include "foundation/EventManager.h"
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
    // The base class keeps the task packs, so they are refreshed here together with the gold
    // packs.
    InitTaskPacks();
}

int AvailableItemsInShopCounter::HowManyGoldPackAvailable() const
{
    const int gems = User::Gems();
    int count = 0;
    // Each pack is weighed against the whole balance, not what the others would leave: with 50
    // gems, prices 20, 50 and 80 give 2.
    for (const GoldPack& pack : m_goldItems)
        count += pack.price <= gems ? 1 : 0;
    return count;
}

void AvailableItemsInShopCounter::SetLabelCount()
{
    ShowCount(HowManyGoldPackAvailable() + HowManyTaskPacksAvailable());
}

void AvailableItemsInShopCounter::OnGemsChanged(int /*change*/)
{
    SetLabelCount();
}

} // namespace bv
