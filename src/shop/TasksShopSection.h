#pragma once
// The shop's tasks section: six task packs sold for gems, the video pack, and two premium
// timer boxes paid with real money ("SuperGold", "SuperPlatinum"). A pack above the player's
// level stays hidden until the level-up that reaches it; the shown ones close up in a grid.
#include "engine/Math.h"
#include "progression/OrderedDictionary.h"
#include "progression/TaskPack.h"
#include "shop/ShopSection.h"

#include <string>
#include <vector>

namespace bv
{

class BuyTaskPackShopBtn;
class Text;
struct Level;
struct TaskPack;

class TasksShopSection : public Behaviour<TasksShopSection, ShopSection>
{
public:
    static constexpr const char* kPackKeys[] = {"WoodenPack", "SilverPack", "GiantPack",
                                                "Gold",       "Platinum",   "Diamond",
                                                "VideoPack",  "SuperGold",  "SuperPlatinum"};

    std::vector<std::string> m_packKeys{std::begin(kPackKeys), std::end(kPackKeys)};
    std::vector<Ref<BuyTaskPackShopBtn>> m_taskShopElements; // parallel to m_packKeys
    Ref<Text> m_noAdsText;

    // The grid the shown elements fill, in reference units (set by the scene): cells from the
    // top of the section below its heading, and the room left under the section's page.
    int m_columns = 3;
    Vec2 m_cellSize{320.0f, 480.0f};
    Vec2 m_spacing{20.0f, 24.0f};
    float m_gridTop = 110.0f;
    float m_pageBottom = 200.0f;

    void InitSection() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Each element refreshed, and shown exactly from its pack's level on.
    void Refresh();
    /// Hides the no-ads line for a paying player.
    void UpdateSectionNoAds(bool isPayer);

    /// The packs found in the configuration, by key, in the section's order.
    [[nodiscard]] const OrderedDictionary<TaskPack>& TaskPacks() const { return m_taskPacks; }

private:
    [[nodiscard]] bool IsShown(size_t element) const;
    /// Places the shown elements cell by cell and sizes the section and the page to them.
    void LayOut();
    void OnTimerTaskAdded(const std::string& key);
    void OnTimerTaskRemoved(const TaskPack& pack);
    void OnGemsChanged(int delta);
    void OnLevelUp(const Level& level);

    OrderedDictionary<TaskPack> m_taskPacks;
    bool m_packsTaken = false;
    bool m_isInitialised = false;
};

} // namespace bv
