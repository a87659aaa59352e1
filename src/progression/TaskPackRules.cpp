/*
 * Draws the tasks of an opened pack and runs its refill timer. OpenPack fills one shared static
 * list from GetGeneratedTask, which picks a game, then a level, then a pre-roll task or a
 * template, and lets TaskGenerator set the values. The timer keeps just its end time in Data and
 * compares it with the run-state clock, so the methods that move the end first ask whether the
 * clock is connected. The two free functions at the end deal with real-money packs through the
 * profile and its events.
 */
#include "progression/TaskPackRules.h"

#include "foundation/RunState.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "foundation/ClampedMath.h"
#include "foundation/EventManager.h"
#include "progression/Balance.h"
#include "progression/TaskGenerator.h"
#include "progression/TaskObject.h"
#include "progression/User.h"
#include "store/Data.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <span>

namespace bv
{

namespace
{

constexpr int kMinTaskType = 1;
constexpr int kMaxTaskType = 15;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerDay = 86400;
// In seconds: a wait of 1 to 60 costs a flat single gem, before a curve is looked up.
constexpr int kMinuteOfOneGem = 60;

bool SameGameAndType(const Task& a, const Task& b)
{
    return a.gameID == b.gameID && a.taskType == b.taskType;
}

bool Repeats(const std::vector<Task>& drawn, const Task& task)
{
    return std::any_of(drawn.begin(), drawn.end(),
                       [&](const Task& other) { return SameGameAndType(other, task); });
}

bool IsHandedOut(int preRollId)
{
    const std::span<const int> ids = User::PreRollTaskIDs();
    return std::find(ids.begin(), ids.end(), preRollId) != ids.end();
}

} // namespace

// --- Opening ------------------------------------------------------------------------------

const std::vector<Task>& TaskPackRules::OpenPack(const TaskPack& pack)
{
    s_cacheTasks.clear();
    // The size is cast to int so that the comparison is signed: a tasksCount of 0 or less gives an
    // empty list.
    while (static_cast<int>(s_cacheTasks.size()) < pack.tasksCount)
    {
        std::optional<Task> taken;
        // Counts from 0 to kMaxRedraws inclusive, so 15 draws; a draw that finds no task uses one
        // up too. `taken` keeps the latest task found, which is why a repeat is still accepted
        // when the draws run out.
        for (int draw = 0; draw <= kMaxRedraws; ++draw)
        {
            std::optional<Task> task = GetGeneratedTask(pack);
            if (!task)
                continue;
            taken = std::move(task);
            if (!Repeats(s_cacheTasks, *taken))
                break;
        }
        // Reached only when all 15 draws came back empty. The pack is then closed with what it
        // has, which also keeps the outer loop from running forever.
        if (!taken)
        {
            Log::Info("Task pack {}: no task template fits its drop chances and the owned games",
                      pack.name);
            break;
        }
        s_cacheTasks.push_back(std::move(*taken));
    }
    return s_cacheTasks;
}

std::optional<Task> TaskPackRules::GetGeneratedTask(const TaskPack& pack)
{
    const Game* game = GetRandomAvaliableGame();
    if (game == nullptr)
        return std::nullopt;
    // When the chances add up to less than 100 the level can be 0, which then matches only records
    // whose own taskLevel is 0.
    const int level = GetRandomTaskLevel(pack);
    // Pre-roll tasks come before the random templates; a template is drawn only once no unused one
    // fits this game and level.
    std::optional<Task> task = TryGetPreRollTask(game->id, level);
    if (!task)
        task = GetRandomTask(game->id, level);
    if (!task)
        return std::nullopt;
    // The template is a copy already; drawing on it leaves the configuration as it was.
    TaskGenerator::GenerateValues(*task);
    return task;
}

const Game* TaskPackRules::GetRandomAvaliableGame()
{
    const std::vector<Game>& games = User::ActiveGames();
    if (games.empty())
        return nullptr;
    return &games[Random::Range(0, static_cast<int>(games.size()))];
}

int TaskPackRules::GetRandomTaskLevel(const TaskPack& pack)
{
    // The upper bound is exclusive, so the roll is 1..100, matching the percent chances.
    return TaskLevelForRoll(pack, Random::Range(1, 101));
}

int TaskPackRules::TaskLevelForRoll(const TaskPack& pack, int roll)
{
    const std::array<int, TaskPack::kTaskLevels> dropChances = {
        pack.dropChanceTaskLvl_1, pack.dropChanceTaskLvl_2, pack.dropChanceTaskLvl_3,
        pack.dropChanceTaskLvl_4, pack.dropChanceTaskLvl_5};
    int sum = 0;
    for (int i = 0; i < TaskPack::kTaskLevels; ++i)
    {
        // With chances 50, 30, 20, 0, 0 a roll of 50 gives level 1, 51 gives level 2 (50 < 51 ≤
        // 80) and 81 gives level 3. A chance of 0 covers an empty range and cannot be hit.
        if (sum < roll && roll <= sum + dropChances[i])
            return i + 1;
        sum += dropChances[i];
    }
    return 0;
}

std::optional<Task> TaskPackRules::TryGetPreRollTask(int gameID, int taskLevel)
{
    const std::vector<Task>& preRoll =
        Balance::Instance().GetTasksListFor(BalanceRecords::kPreRollTasks);
    for (const Task& task : preRoll)
    {
        if (task.gameID != gameID || task.taskLevel != taskLevel)
            continue;
        if (!TaskGenerator::IsAvaliableType(task) || IsHandedOut(task.id))
            continue;
        // Recorded before the pack decides whether it keeps the draw: a scripted task is
        // offered once, whatever happens to it.
        User::AddPreRollTaskID(task.id);
        return task;
    }
    return std::nullopt;
}

std::optional<Task> TaskPackRules::GetRandomTask(int gameID, int taskLevel)
{
    const std::vector<Task>& templates = Balance::Instance().GetTasksListFor(gameID);
    // Pointers into the configuration's list avoid copying each match; they hold because the list
    // is not changed here, and the chosen task is copied on return.
    std::vector<const Task*> candidates;
    for (const Task& task : templates)
    {
        if (task.taskLevel != taskLevel || task.taskType < kMinTaskType ||
            task.taskType > kMaxTaskType)
            continue;
        if (TaskGenerator::IsAvaliableType(task))
            candidates.push_back(&task);
    }
    if (candidates.empty())
        return std::nullopt;
    return *candidates[Random::Range(0, static_cast<int>(candidates.size()))];
}

// --- Timer --------------------------------------------------------------------------------

std::string TaskPackRules::EndTimerKey(const TaskPack& pack)
{
    return kEndTimerKeyPrefix + pack.name;
}

int64_t TaskPackRules::EndTimerUnixTime(const TaskPack& pack)
{
    const std::string key = EndTimerKey(pack);
    const std::string text = Data::GetString(key);
    int64_t seconds = 0;
    // The text counts only if it is a number from its first to its last character; anything else,
    // including a value too big for 64 bits, falls through to the integer form.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (!text.empty() && error == std::errc() && end == text.data() + text.size())
        return seconds;
    return Data::GetInt(key);
}

void TaskPackRules::SetEndTimerUnixTime(const TaskPack& pack, int64_t seconds)
{
    // Kept as an integer while one holds it, as it always was; a time past 2038 as text.
    if (seconds == ClampToInt(seconds))
        Data::SetInt(static_cast<int>(seconds), EndTimerKey(pack));
    else
        Data::SetString(std::to_string(seconds), EndTimerKey(pack));
}

bool TaskPackRules::IsTimerEnded(const TaskPack& pack)
{
    // Without a clock the time reads 0, so a pack whose timer has run is still waiting, while one
    // with no stored end counts as ended.
    return AppTime() >= EndTimerUnixTime(pack);
}

int TaskPackRules::GetTimeLeft(const TaskPack& pack)
{
    const int64_t now = AppTime();
    const int64_t left = EndTimerUnixTime(pack) - now;
    // The normal case. A negative rest becomes 0, and the cast cannot overflow because the rest is
    // at most the int cooldown.
    if (left <= pack.cooldown)
        return static_cast<int>(std::max<int64_t>(left, 0));
    if (!IsConnectedToServer())
        // Measured against a clock that reads 0: the stored end is not too far ahead, the
        // clock is simply not there yet.
        return pack.cooldown;
    // The query repairs the stored value: with a cooldown of 3600 and an end 5000 seconds ahead,
    // the end is rewritten to now + 3600 and 3600 is returned.
    SetEndTimerUnixTime(pack, now + pack.cooldown);
    return pack.cooldown;
}

void TaskPackRules::RestartTimer(const TaskPack& pack)
{
    // On a clock that reads 0 the stored end would be the bare cooldown, which real server time
    // has long passed, so the pack would open at once.
    if (!IsConnectedToServer())
        return;
    SetEndTimerUnixTime(pack, AppTime() + pack.cooldown);
}

void TaskPackRules::EndTimerNow(const TaskPack& pack)
{
    if (!IsConnectedToServer())
        return;
    // Storing the current second is enough, since IsTimerEnded accepts equality.
    SetEndTimerUnixTime(pack, AppTime());
}

int TaskPackRules::GetSpeedUpPrice(const TaskPack& pack)
{
    return SpeedUpPriceFor(GetTimeLeft(pack));
}

int TaskPackRules::SpeedUpPriceFor(int secondsLeft)
{
    if (secondsLeft <= 0)
        return 0;
    if (secondsLeft <= kMinuteOfOneGem)
        return 1;
    // Both limits are inclusive: 3600 seconds still use "Interval_1", 3601 use "Interval_2".
    const char* interval = secondsLeft <= kSecondsPerHour  ? "Interval_1"
                           : secondsLeft <= kSecondsPerDay ? "Interval_2"
                                                           : "Interval_3";
    const TimerVariables& curve = Balance::Instance().GetTimerVariables(interval);
    const int maxPrice = curve[0];
    const int minPrice = curve[1];
    const int maxSeconds = curve[2];
    const int minSeconds = curve[3];
    // Equal bounds leave no slope to compute; the division below would be by zero.
    if (maxSeconds == minSeconds)
        return minPrice;
    const float slope =
        static_cast<float>(maxPrice - minPrice) / static_cast<float>(maxSeconds - minSeconds);
    // With a curve of [10, 2, 3600, 60] and 1000 seconds left: 2 + 940 × 8 / 3540 ≈ 4.12, so 4
    // gems. The line is not clamped, so seconds outside the curve's range give prices beyond its
    // two ends.
    const float price =
        static_cast<float>(minPrice) + static_cast<float>(secondsLeft - minSeconds) * slope;
    return static_cast<int>(price);
}

int64_t TaskPackRules::AppTime()
{
    const ClockService& clock = RunState::Current().clock;
    // The clock functions are optional hooks; calling an empty one would throw.
    return clock.appTime ? clock.appTime() : 0;
}

bool TaskPackRules::IsConnectedToServer()
{
    const ClockService& clock = RunState::Current().clock;
    return clock.isConnected && clock.isConnected();
}

// --- Real-money timer packs ---------------------------------------------------------------

bool IsAlreadyBought(const TaskPack& pack)
{
    const BalanceRecords& balance = Balance::Instance();
    for (const std::string& key : User::Instance().TimersTasks())
    {
        // The profile holds configuration keys while the caller has a pack, so the two are matched
        // by name. Keys that are no longer configured are skipped.
        const TaskPack* owned = balance.TaskPackDictionary.Find(key);
        if (owned != nullptr && owned->name == pack.name)
            return true;
    }
    return false;
}

void Bought(const TaskPack& pack)
{
    // Pass the configured pack itself where possible: the profile looks for its key by address
    // first and compares fields only after that.
    EventManager::TimerTaskkWasBoughtEvent.SafeInvoke(pack);
    EventManager::SuccessfulIAPEvent.SafeInvoke(pack.name);
}

} // namespace bv
