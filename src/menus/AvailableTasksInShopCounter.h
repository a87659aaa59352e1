#pragma once
// The shop's task packs card badge: how many task packs the player's gems and level buy now.
// Hidden altogether until the player has completed a first task.
#include "engine/Component.h"

#include "menus/ShopBadgeCount.h"

namespace bv
{

class AvailableTasksInShopCounter : public Behaviour<AvailableTasksInShopCounter>,
                                    public ShopTaskPacksCount
{
public:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    /// Recomputes the number and shows or hides the badge.
    void SetLabelCount();
    void InitItems();

private:
    void OnGemsChanged(int change);
};

} // namespace bv
