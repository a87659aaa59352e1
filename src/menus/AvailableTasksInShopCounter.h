#pragma once
// The shop's task packs card badge: how many task packs the player's gems and level buy now.
// Hidden altogether until the player has completed a first task.
#include "engine/Component.h"

#include "menus/ShopBadgeCount.h"

#include <string>
#include <vector>

namespace bv
{

class AvailableTasksInShopCounter : public Behaviour<AvailableTasksInShopCounter>,
                                    public ShopBadgeCount
{
public:
    /// Taken afresh from the configuration each time the badge is enabled.
    std::vector<TaskPack> m_tasksItems;
    std::vector<std::string> m_taskPackKeys = ShopTaskPackKeys();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    /// Recomputes the number and shows or hides the badge.
    void SetLabelCount();
    void InitItems();
    [[nodiscard]] int HowManyTaskPacksAvailable() const;

private:
    void OnGemsChanged(int change);
};

} // namespace bv
