#pragma once
// What the shop's badges share: the badge, shown only for a number above 0, with its number,
// and the reckoning of the task packs the player can buy now.
#include "engine/Ref.h"

#include "progression/TaskPack.h"

#include <string>
#include <vector>

namespace bv
{

class GameObject;
class Text;

class ShopBadgeCount
{
public:
    // Settings of the scene: the badge (shown only for a number above 0) and its number.
    Ref<GameObject> m_label;
    Ref<Text> m_counterText;

    [[nodiscard]] int Count() const { return m_count; }

protected:
    /// Keeps `count` and shows or hides the badge for it.
    void ShowCount(int count);

private:
    int m_count = 0;
};

/// The task packs the shop sells for gems, in the order of its section.
[[nodiscard]] std::vector<std::string> ShopTaskPackKeys();

/// A badge that counts, among what else it counts, the task packs the gems and level buy now.
class ShopTaskPacksCount : public ShopBadgeCount
{
public:
    /// Taken afresh from the configuration each time the badge is enabled.
    std::vector<TaskPack> m_tasksItems;
    std::vector<std::string> m_taskPackKeys = ShopTaskPackKeys();

    [[nodiscard]] int HowManyTaskPacksAvailable() const;

protected:
    /// Takes the packs of `m_taskPackKeys` the configuration knows.
    void InitTaskPacks();
};

} // namespace bv
