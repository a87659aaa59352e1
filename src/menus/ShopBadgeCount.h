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
/// The packs of `keys` the configuration knows, taken afresh.
[[nodiscard]] std::vector<TaskPack> TaskPacksOf(const std::vector<std::string>& keys);
/// How many of `packs` the player's gems and level buy now.
[[nodiscard]] int HowManyTaskPacksAvailable(const std::vector<TaskPack>& packs);

} // namespace bv
