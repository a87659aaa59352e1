#pragma once
// The shop button's badge: how many shop items the player's gems buy now, gold packs and the
// task packs the level allows. Follows every change of gems.
#include "engine/Component.h"
#include "engine/Ref.h"

#include "progression/GoldPack.h"
#include "progression/TaskPack.h"

#include <string>
#include <vector>

namespace bv
{

class GameObject;
class Text;

class AvailableItemsInShopCounter : public Behaviour<AvailableItemsInShopCounter>
{
public:
    // Settings of the scene: the badge (shown only for a number above 0) and its number.
    Ref<GameObject> m_label;
    Ref<Text> m_counterText;
    /// Taken afresh from the configuration each time the badge is enabled.
    std::vector<GoldPack> m_goldItems;
    std::vector<TaskPack> m_tasksItems;
    std::vector<std::string> m_taskPackKeys = {"WoodenPack", "SilverPack", "GiantPack",
                                               "Gold",       "Platinum",   "Diamond"};

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    /// Recomputes the number and shows or hides the badge.
    void SetLabelCount();
    [[nodiscard]] int Count() const { return m_count; }
    void InitItems();
    [[nodiscard]] int HowManyGoldPackAvailable() const;
    [[nodiscard]] int HowManyTaskPacksAvailable() const;

private:
    void OnGemsChanged(int change);
    int m_count = 0;
};

} // namespace bv
