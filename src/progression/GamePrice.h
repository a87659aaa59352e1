#pragma once
// Prices that depend on a game's position in the player's collection ("Prices"): the gold
// price of the n-th game acquired and the four feature price tiers of that game.
#include "engine/Json.h"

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

    [[nodiscard]] static Tier FromJson(const Json& json);
    [[nodiscard]] Json ToJson() const;
};

struct GamePrice
{
    int price = 0; // gold price of the n-th game the player acquires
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

    [[nodiscard]] static GamePrice FromJson(const Json& json);
    [[nodiscard]] Json ToJson() const;
};

} // namespace bv
