#pragma once
// The shop button's badge: how many shop items the player's gems buy now, gold packs and the
// task packs the level allows. Follows every change of gems.
#include "engine/Component.h"

#include "menus/ShopBadgeCount.h"
#include "progression/GoldPack.h"

#include <string>
#include <vector>

namespace bv
{

class AvailableItemsInShopCounter : public Behaviour<AvailableItemsInShopCounter>,
                                    public ShopTaskPacksCount
{
public:
    /// Taken afresh from the configuration each time the badge is enabled.
    std::vector<GoldPack> m_goldItems;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    /// Recomputes the number and shows or hides the badge.
    void SetLabelCount();
    void InitItems();
    [[nodiscard]] int HowManyGoldPackAvailable() const;

private:
    void OnGemsChanged(int change);
};

} // namespace bv
