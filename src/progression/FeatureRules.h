#pragma once
// What the player can do with a feature: whether it can be bought now (the level of its
// price tier and the feature tree), buying its next level, and the task that practises the
// level just bought. The level, value and price rules themselves sit on Feature.
#include "progression/Feature.h"
#include "progression/Task.h"

#include <optional>

namespace bv
{

class FeatureRules
{
public:
    FeatureRules() = delete;

    /// The player's level reaches the tier's levelRequired and the parent (if any) is opened.
    /// A parent id that names no feature of the game makes the feature unavailable.
    [[nodiscard]] static bool IsAvailabe(const Feature& feature);
    /// Whether the features screen offers the buy button: available and not at its last level.
    [[nodiscard]] static bool CanBuy(const Feature& feature);

    /// Buys the next level: NewFeatureHasBeenOpenedEvent for the first level (before the price
    /// is taken), gold −= CurrentPrice, level + 1, FeatureHasBeenBoughtEvent. The shop checks
    /// that the player can pay before it calls.
    static void BuyFeature(Feature& feature);

    /// The task of the current level, drawn afresh: taskIDs[level − 1] (the last id once past
    /// the end) looked up in the game's task list. None without taskIDs or when the id is not
    /// in the list. The configuration's template is left as it was.
    [[nodiscard]] static std::optional<Task> GetCurrentTask(const Feature& feature);
};

} // namespace bv
