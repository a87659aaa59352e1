#pragma once
// Prices that depend on a game's position in the player's collection ("Prices"): the gold
// price of the n-th game acquired and the four feature price tiers of that game.
#include "engine/JsonFwd.h"
#include "progression/FieldBounds.h"

#include <vector>

namespace bv
{

enum class FeatureTier
{
    Tier_1 = 1,
    Tier_2 = 2,
    Tier_3 = 3,
    Tier_4 = 4,
};

struct Tier
{
    int levelRequired = 0;           // player level from which features of the tier open
    int singlePrice = 0;             // gold price of a feature with one level
    std::vector<int> multiplePrices; // gold price of the next level, by current level

    /// What a configuration may hold (BalanceCheck).
    static constexpr FieldBound kBounds[] = {
        {"levelRequired", 0, bounds::kLevel},
        {"singlePrice", 0, bounds::kCurrency},
        {"multiplePrices", 0, bounds::kCurrency},
    };

    template <class Self, class Visit> static void Fields(Self& self, Visit&& visit)
    {
        visit("levelRequired", self.levelRequired);
        visit("singlePrice", self.singlePrice);
        visit("multiplePrices", self.multiplePrices);
    }
    [[nodiscard]] static Tier FromJson(const Json& json);
    [[nodiscard]] Json ToJson() const;
};

struct GamePrice
{
    int price = 0; // gold price of the n-th game the player acquires
    /// What a configuration may hold (BalanceCheck); each Tier_n keeps Tier's bounds.
    static constexpr FieldBound kBounds[] = {{"price", 0, bounds::kCurrency}};
    Tier Tier_1;
    Tier Tier_2;
    Tier Tier_3;
    Tier Tier_4;

    /// Tier_2, Tier_3 or Tier_4 for 2, 3 or 4; Tier_1 for any other number.
    [[nodiscard]] const Tier& GetTierBy(int tier) const;
    [[nodiscard]] const Tier& GetTierBy(FeatureTier tier) const
    {
        return GetTierBy(static_cast<int>(tier));
    }

    /// A tier that is missing keeps its defaults.
    template <class Self, class Visit> static void Fields(Self& self, Visit&& visit)
    {
        visit("price", self.price);
        visit("Tier_1", self.Tier_1);
        visit("Tier_2", self.Tier_2);
        visit("Tier_3", self.Tier_3);
        visit("Tier_4", self.Tier_4);
    }
    [[nodiscard]] static GamePrice FromJson(const Json& json);
    [[nodiscard]] Json ToJson() const;
};

} // namespace bv
