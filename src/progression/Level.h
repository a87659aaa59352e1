#pragma once
// One player level ("Levels" → "Level_" + number).
#include "engine/JsonFwd.h"
#include "progression/FieldBounds.h"

#include <string>
#include <vector>

namespace bv
{

struct Game;
struct TaskPack;

struct Level
{
    int levelValue = 0;
    int expRequired = 0; // experience from the level below, counted from the level-up
    int maxGames = 0;
    std::string awardPackName; // key in "TasksPacks" of the pack given on reaching it

    /// What a configuration may hold (BalanceCheck).
    static constexpr FieldBound kBounds[] = {
        {"levelValue", 0, bounds::kLevel},
        {"expRequired", 0, bounds::kExperience},
        {"maxGames", 0, bounds::kId},
    };

    /// The pack given on reaching this level; null (and a log line) when the configuration
    /// has no pack of that name.
    [[nodiscard]] const TaskPack* GetAwardTasksPack() const;
    /// Games that become purchasable at this level, in file order.
    [[nodiscard]] std::vector<const Game*> GetNewGamesOnLevel() const;

    template <class Self, class Visit> static void Fields(Self& self, Visit&& visit)
    {
        visit("levelValue", self.levelValue);
        visit("expRequired", self.expRequired);
        visit("maxGames", self.maxGames);
        visit("awardPackName", self.awardPackName);
    }
    [[nodiscard]] static Level FromJson(const Json& json);
    [[nodiscard]] Json ToJson() const;
};

} // namespace bv
