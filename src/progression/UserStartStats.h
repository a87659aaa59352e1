#pragma once
// Start values of a new profile and the profile-wide tuning ("UserStartStats").
#include "engine/JsonFwd.h"
#include "progression/FieldBounds.h"

#include <vector>

namespace bv
{

struct UserStartStats
{
    int startGold = 0; // written to the store on the first read of gold
    int startGems = 0;
    int awardModifare = 0;      // task award bonus, percent per player level
    int taskValueModifare = 0;  // task target increase, percent per player level
    int adDelay = 0;            // seconds between two interstitials
    int interstitialLvlReq = 0; // completed tasks before interstitials are shown
    int rateUsLvlReq = 0;
    int rateUsShowsNumber = 0;
    std::vector<int> startGameIDs;
    int asisistantLvlReq = 0;

    /// What a configuration may hold (BalanceCheck).
    static constexpr FieldBound kBounds[] = {
        {"startGold", 0, bounds::kCurrency},
        {"startGems", 0, bounds::kCurrency},
        {"awardModifare", 0, bounds::kPercentPerLevel},
        {"taskValueModifare", 0, bounds::kPercentPerLevel},
        {"adDelay", 0, bounds::kSeconds},
        {"interstitialLvlReq", 0, bounds::kId},
        {"rateUsLvlReq", 0, bounds::kLevel},
        {"rateUsShowsNumber", 0, 1000},
        {"startGameIDs", 0, bounds::kId},
        {"asisistantLvlReq", 0, bounds::kLevel},
    };

    /// awardModifare × 0.01.
    [[nodiscard]] float AwardModifare() const { return static_cast<float>(awardModifare) * 0.01f; }
    /// taskValueModifare × 0.01.
    [[nodiscard]] float TaskValueModifare() const
    {
        return static_cast<float>(taskValueModifare) * 0.01f;
    }

    template <class Self, class Visit> static void Fields(Self& self, Visit&& visit)
    {
        visit("startGold", self.startGold);
        visit("startGems", self.startGems);
        visit("awardModifare", self.awardModifare);
        visit("taskValueModifare", self.taskValueModifare);
        visit("adDelay", self.adDelay);
        visit("interstitialLvlReq", self.interstitialLvlReq);
        visit("rateUsLvlReq", self.rateUsLvlReq);
        visit("rateUsShowsNumber", self.rateUsShowsNumber);
        visit("startGameIDs", self.startGameIDs);
        visit("asisistantLvlReq", self.asisistantLvlReq);
    }
    [[nodiscard]] static UserStartStats FromJson(const Json& json);
    [[nodiscard]] Json ToJson() const;
};

} // namespace bv
