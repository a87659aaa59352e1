#pragma once
// The assistant's advice: what the player could do now, most worth doing first. Collect an
// achievement's gems, open a ready box, buy a game, buy a feature level, watch a video for
// tasks, buy a task pack, rate the game, share it, buy gold, play a game. It only reads the
// profile and the configuration; the random choices are drawn afresh for every list.
#include "progression/Achievement.h"
#include "progression/Feature.h"
#include "progression/Game.h"
#include "progression/GoldPack.h"
#include "progression/TaskPack.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace bv
{

class BalanceRecords;

/// One suggestion: a game (to play when owned, else to buy), a feature, a task pack (the
/// video pack, a pack to buy, or a ready timer box), an achievement, a gold pack, or the
/// texts "Rate" and "Share".
using AssistantAdvice = std::variant<Game, Feature, TaskPack, Achievement, GoldPack, std::string>;

class AssistantData
{
public:
    /// Seeded from the clock.
    explicit AssistantData(const BalanceRecords& balance);
    AssistantData(const BalanceRecords& balance, uint64_t seed);

    static constexpr const char* kRate = "Rate";
    static constexpr const char* kShare = "Share";
    static constexpr const char* kVideoPack = "VideoPack";
    static constexpr const char* kAlreadyRatedKey = "AlreadyRated";
    /// The task packs sold for gems.
    static constexpr const char* kTaskPackKeys[] = {"WoodenPack", "SilverPack", "GiantPack",
                                                    "Gold",       "Platinum",   "Diamond"};

    /// The advice in priority order: 2 to 10 entries ("Share" and a game to play always).
    [[nodiscard]] std::vector<AssistantAdvice> GetActualData();

    [[nodiscard]] std::optional<Achievement> GetAvailableFirstAchievement() const;
    /// Only with a verified server time.
    [[nodiscard]] std::optional<TaskPack> GetOpenedTaskPack() const;
    [[nodiscard]] std::optional<Game> GetAvailableToBuyRandomGame();
    [[nodiscard]] std::optional<Feature> GetRandomAvailableFeature();
    [[nodiscard]] std::optional<TaskPack> GetRandomAvailableTaskPack();
    [[nodiscard]] std::optional<GoldPack> GetRandomAvailableGoldPack();
    [[nodiscard]] std::optional<Game> GetRandomOwnedGame();

private:
    template <class T> std::optional<T> PickOne(const std::vector<T>& candidates);

    const BalanceRecords& m_balance;
    std::mt19937_64 m_random;
};

} // namespace bv
