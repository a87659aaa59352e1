#pragma once
// What a task pack does: opening it (drawing its tasks for the player's games), and, for the
// packs that refill on a timer, the timer on the server clock with its gem price for ending
// the wait early.
//
// Stored values: the end of a pack's timer, as a plain int of server seconds, under
// "EndTimer" + the pack's name; 0 (or missing) when it never ran.
#include "progression/Task.h"
#include "progression/TaskPack.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bv
{

struct Game;

class TaskPackRules
{
public:
    TaskPackRules() = delete;

    /// How often a task that repeats the game and type of one already drawn is drawn again
    /// before it is taken anyway.
    static constexpr int kMaxRedraws = 14;
    static constexpr const char* kEndTimerKeyPrefix = "EndTimer";

    // --- Opening --------------------------------------------------------------------------

    /// Draws pack.tasksCount tasks, no two of one game and type unless 15 draws in a row gave
    /// nothing else. The list is shared by every pack and refilled by the next OpenPack, so
    /// use (copy) it at once. A configuration whose drop chances or templates leave a draw
    /// without any candidate gives a shorter list and a log line.
    static const std::vector<Task>& OpenPack(const TaskPack& pack);
    /// One drawn task: a random owned game, a level by the drop chances, the first unused
    /// pre-roll task of that game and level or else a random template, drawn on a copy. None
    /// when no template fits.
    [[nodiscard]] static std::optional<Task> GetGeneratedTask(const TaskPack& pack);
    /// A uniformly chosen owned game; null when the player owns none.
    [[nodiscard]] static const Game* GetRandomAvaliableGame();
    /// A level 1..5 by the drop chances, for a roll uniform in 1..100; 0 when the chances add
    /// up to less than the roll.
    [[nodiscard]] static int GetRandomTaskLevel(const TaskPack& pack);
    /// The level a roll r (1..100) falls on: level i covers s < r ≤ s + chance(i), s the sum
    /// of the chances below it; 0 when none does.
    [[nodiscard]] static int TaskLevelForRoll(const TaskPack& pack, int roll);
    /// The first task of the "PreRoll" list (file order) of this game and level, available,
    /// and not yet handed out. Its id is recorded as handed out at once.
    [[nodiscard]] static std::optional<Task> TryGetPreRollTask(int gameID, int taskLevel);
    /// A uniformly chosen template of the game's list with this level, a type 1..15, and
    /// available now; none when there is no such template.
    [[nodiscard]] static std::optional<Task> GetRandomTask(int gameID, int taskLevel);

    // --- Timer ----------------------------------------------------------------------------

    /// The server second at which the pack's timer ends; 0 when it never ran.
    /// Seconds since 1970: an integer while it fits one, else its decimal text (past 2038).
    [[nodiscard]] static int64_t EndTimerUnixTime(const TaskPack& pack);
    static void SetEndTimerUnixTime(const TaskPack& pack, int64_t seconds);
    [[nodiscard]] static std::string EndTimerKey(const TaskPack& pack);
    /// The clock has reached the end of the timer.
    [[nodiscard]] static bool IsTimerEnded(const TaskPack& pack);
    /// Seconds until the timer ends, 0 once it has. An end more than one cooldown ahead (the
    /// clock went back) is pulled back to one cooldown from now. Without a verified time
    /// nothing is pulled back: the stored end stays for when the clock is back.
    [[nodiscard]] static int GetTimeLeft(const TaskPack& pack);
    /// The timer ends one cooldown from now. Does nothing without a verified time.
    static void RestartTimer(const TaskPack& pack);
    /// The timer ends now (the wait was paid for). Does nothing without a verified time.
    static void EndTimerNow(const TaskPack& pack);
    /// Gems that end the wait now, from the time left (see SpeedUpPriceFor).
    [[nodiscard]] static int GetSpeedUpPrice(const TaskPack& pack);
    /// Gems for `secondsLeft`: 0 for none, 1 up to a minute, else along the curve
    /// "Interval_1" (up to an hour), "Interval_2" (up to a day) or "Interval_3", each
    /// [maximum price, minimum price, maximum seconds, minimum seconds]:
    /// min + (t − minSeconds) × ((max − min) / (maxSeconds − minSeconds)), in single
    /// precision, truncated toward zero.
    [[nodiscard]] static int SpeedUpPriceFor(int secondsLeft);

    /// The run's clock (the server time); 0 and false without one.
    [[nodiscard]] static int64_t AppTime();
    [[nodiscard]] static bool IsConnectedToServer();

private:
    static inline std::vector<Task> s_cacheTasks;
};

/// Whether the player already owns a timer pack of this name.
[[nodiscard]] bool IsAlreadyBought(const TaskPack& pack);
/// Grants a real-money timer pack: TimerTaskkWasBoughtEvent(pack) (the profile adds it to its
/// timer packs), then SuccessfulIAPEvent(pack name) (the player becomes a paying one).
void Bought(const TaskPack& pack);

} // namespace bv
