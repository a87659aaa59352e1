/*
 * Shows the number of obtainable task packs as counted by the base class, loading the packs at
 * enable and recounting at each change of gems. Start, which runs after the first enable, may
 * switch the whole object off instead.
 */
#include "menus/AvailableTasksInShopCounter.h"

#include "engine/GameObject.h"
#include "foundation/EventManager.h"
#include "progression/TaskObject.h"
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
    // Must name the same object and handler as the subscription in OnEnable, or the badge would go
    // on being called while disabled.
    EventManager::GemsHadBeenChangedOnEvent.Unsubscribe(
        this, &AvailableTasksInShopCounter::OnGemsChanged);
}

void AvailableTasksInShopCounter::InitItems()
{
    InitTaskPacks();
}

void AvailableTasksInShopCounter::SetLabelCount()
{
    ShowCount(HowManyTaskPacksAvailable());
}

void AvailableTasksInShopCounter::OnGemsChanged(int /*change*/)
{
    SetLabelCount();
}

} // namespace bv
