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
                                    public ShopBadgeCount
{
public:
    /// Taken afresh from the configuration each time the badge is enabled.
    std::vector<GoldPack> m_goldItems;
    std::vector<TaskPack> m_tasksItems;
    std::vector<std::string> m_taskPackKeys = ShopTaskPackKeys();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    /// Recomputes the number and shows or hides the badge.
    void SetLabelCount();
    void InitItems();
    [[nodiscard]] int HowManyGoldPackAvailable() const;
    [[nodiscard]] int HowManyTaskPacksAvailable() const;

private:
    void OnGemsChanged(int change);
};

} // namespace bv
