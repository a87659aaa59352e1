#pragma once
// What an achievement answers and does: its stored progress and collected stages, the stage
// the player is at, collecting a stage's gems, and the counting objects of a game's list
// while one of its games runs.
//
// Stored values (plain ints): the key stem is the decimal sum gameID + typeID + id, followed
// by "Progress" (the progress) or "awarded" (stages already collected).
#include "progression/Achievement.h"
#include "progression/AchievementTypeAbstract.h"

#include <memory>
#include <string>
#include <vector>

namespace bv
{

class AchievementRules
{
public:
    AchievementRules() = delete;

    /// A new counting object for a type number 1..8; none for any other number.
    [[nodiscard]] static std::unique_ptr<AchievementTypeAbstract> GetAchType(int typeID);
    /// The counting object of an achievement, bound to it, its callback raising
    /// AchievementCompletedEvent; none for a type without a class.
    [[nodiscard]] static std::unique_ptr<AchievementTypeAbstract>
    MakeCounter(const Achievement& achievement);

    [[nodiscard]] static std::string KeyStem(const Achievement& achievement);
    [[nodiscard]] static int GetProgress(const Achievement& achievement);
    static void SetProgress(const Achievement& achievement, int value);
    [[nodiscard]] static int GetAwardedLvl(const Achievement& achievement);
    static void SetAwardedLvl(const Achievement& achievement, int stages);

    /// Stage reached: the index of the first threshold above the stored progress.
    [[nodiscard]] static int GetCurrLevel(const Achievement& achievement);
    /// Threshold of the next stage to collect; the last one once every stage is collected.
    [[nodiscard]] static int GetCurrTaskValue(const Achievement& achievement);
    /// Gems of the next stage to collect; 0 when there is none.
    [[nodiscard]] static int GetCurrAwardValue(const Achievement& achievement);
    /// The progress reached the threshold of the next stage to collect.
    [[nodiscard]] static bool CurrentTaskIsDone(const Achievement& achievement);
    [[nodiscard]] static bool IsCompletelyAwarded(const Achievement& achievement);
    /// A stage can be collected now.
    [[nodiscard]] static bool CanCollect(const Achievement& achievement);

    /// Collects the lowest uncollected stage: AchievementWasAwardedEvent,
    /// GemsEarningEvent("getAchievement", gems), one more collected stage, gems paid. Does
    /// nothing (false) when no stage can be collected, so a second press cannot pay twice.
    static bool OnGetAwardBtnDown(const Achievement& achievement);

    static constexpr const char* kGemsReason = "getAchievement";
};

/// The counting objects of one game's achievements while a game of it runs. The game
/// controller subscribes them when the game starts and unsubscribes them when it ends.
class GameAchievements
{
public:
    /// Makes a counting object for each achievement (reading its stored progress) and
    /// subscribes it. Subscribing again first drops the earlier ones.
    void Subscribe(const std::vector<Achievement>& achievements);
    void Unsubscribe();
    [[nodiscard]] bool IsSubscribed() const { return !m_counters.empty(); }
    [[nodiscard]] const std::vector<std::unique_ptr<AchievementTypeAbstract>>& Counters() const
    {
        return m_counters;
    }

private:
    std::vector<std::unique_ptr<AchievementTypeAbstract>> m_counters;
};

} // namespace bv
