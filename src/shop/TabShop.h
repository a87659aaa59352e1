#pragma once
// The shop tab (the menu's first) and the owner of the menu's spending, wherever the button
// that starts a purchase sits: a game with gold, a task pack with gems, a gold pack with
// gems, a feature's next level with gold, the end of a timer pack's wait with gems. Every
// operation checks the balance first; a short balance changes nothing and offers the way to
// the shop.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "menus/TabAbstract.h"

#include <functional>
#include <string>

namespace bv
{

class Button;
class GemsShopSection;
class GoldShopSection;
class TasksShopSection;
class VerticalAutoSlider;
struct Feature;
struct Game;
struct GoldPack;
struct TaskPack;

class TabShop : public Behaviour<TabShop, TabAbstract>
{
public:
    static inline Ref<TabShop> instance;

    Ref<GemsShopSection> m_gemsSections;
    Ref<GoldShopSection> m_goldSection;
    Ref<TasksShopSection> m_tasksSection;
    /// The glide of the tab's scroll view.
    Ref<VerticalAutoSlider> m_autoSlider;

    /// The sections, in the tab's order; their names are what the spending operations hand
    /// to the go-to-shop dialog.
    enum class Sections
    {
        Gems = 0,
        Gold = 1,
        Tasks = 2,
        Games = 3,
    };
    static constexpr const char* kGemsSection = "Gems";
    static constexpr const char* kGoldSection = "Gold";
    static constexpr const char* kTasksSection = "Tasks";
    static constexpr const char* kGamesSection = "Games";
    [[nodiscard]] static const char* SectionName(Sections section);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Init() override;

    /// Takes `price` gold, adds the game and its bonus task; with less gold, offers the shop.
    /// A game the profile already owns is not sold again.
    static void BuyGame(const Game& game, int price, bool isAssistant);
    /// Takes the pack's price in gems (truncated; affordable when price <= gems) and adds the
    /// pack's freshly drawn tasks.
    static void BuyTaskPack(const TaskPack& pack, bool isAssistant);
    /// Takes the pack's price in gems, adds its gold and flies coins from `btn`.
    static void BuyGold(const GoldPack& goldPack, Button& btn, bool isAssistant);
    /// Buys the feature's next level with gold; when that level has a task, every dialog
    /// closes and the task is added. A feature at its last level is not sold again.
    static void BuyFeature(Feature& feature, bool isAssistant);
    /// Ends the pack's wait now for GetSpeedUpPrice() gems (0 once the timer has run out).
    /// Without a verified server time nothing is charged and the player is told why.
    static void SpeedUpTimerPack(const TaskPack& pack);
    /// Opens the go-to-shop dialog and changes nothing else.
    static void GoToShop(const std::string& shopSection, const std::string& source);
    /// Pays for a real-money item through the run's payments provider and runs `grant` once
    /// it is paid. While a payment is pending, further presses ask for nothing.
    static void BuyForRealMoney(const std::string& productId, double price,
                                std::function<void()> grant);

    /// Hides the no-ads labels for a paying player.
    void UpdateNoAds(bool isPayer);

    // Glides of the tab's page: to the top, to the gold section, to the bottom.
    void GoToGems();
    void GoToGold();
    void GoToTasks();
    void GoToGames();

private:
    void OnTryBuyGoldPack(const GoldPack& goldPack, Button& btn, bool isAssistant);
};

} // namespace bv
