#pragma once
// The shop's task packs card badge: how many task packs the player's gems and level buy now.
// Hidden altogether until the player has completed a first task.
#include "engine/Component.h"
#include "engine/Ref.h"

#include "progression/TaskPack.h"

#include <string>
#include <vector>

namespace bv
{

class GameObject;
class Text;

class AvailableTasksInShopCounter : public Behaviour<AvailableTasksInShopCounter>
{
public:
    // Settings of the scene: the badge (shown only for a number above 0) and its number.
    Ref<GameObject> m_label;
    Ref<Text> m_counterText;
    /// Taken afresh from the configuration each time the badge is enabled.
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
    [[nodiscard]] int HowManyTaskPacksAvailable() const;

private:
    void OnGemsChanged(int change);
    int m_count = 0;
};

} // namespace bv
