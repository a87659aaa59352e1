/*
 * Turns a task template into a concrete task by overwriting the drawn members of the task it is
 * given. GenerateValues draws the target first, places both awards by that target, then applies
 * the player's level modifiers and finally the kind roll, each step working on the result of the
 * one before. Tasks in the bonus list stop after the awards. The remaining functions work out
 * availability, combo sizes and keys from a task without changing it.
 */
#include "progression/TaskGenerator.h"

#include "engine/Random.h"
#include "progression/Balance.h"
#include "progression/Task.h"
#include "progression/User.h"

#include <algorithm>
#include <cmath>

namespace bv
{

namespace
{

/// Uniform over every integer from lo to hi inclusive.
int UniformInclusive(int lo, int hi)
{
    // The upper bound of Range is exclusive, hence the added one.
    return Random::Range(lo, hi + 1);
}

constexpr int kFirstComboTaskType = 10;
constexpr int kLastComboTaskType = 14;
constexpr int kSmallestComboSize = 2;

} // namespace

int TaskGenerator::Nearest(float x)
{
    // The default floating-point environment rounds to nearest, ties to even.
    return static_cast<int>(std::nearbyint(x));
}

Task& TaskGenerator::GenerateValues(Task& task)
{
    // Cleared first because the kind roll only ever sets these flags, and a bonus task skips that
    // roll altogether.
    task.IsTimer = false;
    task.IsTotal = false;
    // The target has to be drawn before the awards, which are placed according to where it falls
    // between xMin and xMax.
    task.TaskValue = UniformInclusive(task.xMin, task.xMax);
    const int rangeQuality = RangeQuality(task);
    task.AwardGold = CalculateAwardGold(task, rangeQuality);
    task.AwardXP = CalculateAwardXP(task, rangeQuality);
    if (!IsIBonusGameTask(task))
    {
        // Modifiers come before the kind roll, so the timer and total rates act on the target
        // already adjusted for level.
        ApplyLevelModifiers(task, User::AwardModifare(), User::TaskValueModifare());
        ApplyKindRoll(task, UniformInclusive(1, 100));
    }
    return task;
}

int TaskGenerator::RangeQuality(const Task& task)
{
    // The floor of 1 keeps GetAwardRange from dividing by zero or a negative count.
    return std::max(task.xMax - task.xMin + 1, 1);
}

AwardRange TaskGenerator::GetAwardRange(int awardMin, int awardMax, int rangeQuality, int taskValue,
                                        int xMin)
{
    // Splits the award range into one slice per possible target. With awards 10 to 20 and targets
    // 1 to 5 the step is 2, so target 3 gives 14 to 16 and target 5 gives 18 to 20.
    const float step = static_cast<float>(awardMax - awardMin) / static_cast<float>(rangeQuality);
    const int lo =
        Nearest(step * static_cast<float>(taskValue - xMin) + static_cast<float>(awardMin));
    const int hi = Nearest(step + static_cast<float>(lo));
    return {lo, hi};
}

int TaskGenerator::CalculateAwardGold(const Task& task, int rangeQuality)
{
    const AwardRange range =
        GetAwardRange(task.awardMin, task.awardMax, rangeQuality, task.TaskValue, task.xMin);
    return UniformInclusive(range.lo, range.hi);
}

int TaskGenerator::CalculateAwardXP(const Task& task, int rangeQuality)
{
    const AwardRange range =
        GetAwardRange(task.xpMin, task.xpMax, rangeQuality, task.TaskValue, task.xMin);
    return UniformInclusive(range.lo, range.hi);
}

void TaskGenerator::ApplyLevelModifiers(Task& task, float awardModifier, float valueModifier)
{
    // Each amount is rounded by itself before it is added: 5 gold with a modifier of 0.5 gains 2,
    // since 2.5 goes to the even neighbour, and becomes 7.
    task.AwardGold += Nearest(awardModifier * static_cast<float>(task.AwardGold));
    task.AwardXP += Nearest(awardModifier * static_cast<float>(task.AwardXP));
    task.TaskValue += Nearest(valueModifier * static_cast<float>(task.TaskValue));
}

void TaskGenerator::ApplyKindRoll(Task& task, int roll)
{
    // One roll decides between all three kinds. With timerChance 20 and totalChance 30, rolls 1 to
    // 20 give a timer task, 21 to 50 a cumulative one and 51 to 100 a plain one.
    if (roll <= task.timerChance)
    {
        SetAsTimerTask(task);
    }
    else if (roll <= task.timerChance + task.totalChance)
    {
        SetAsTotalTask(task);
    }
    else
    {
        task.timer = 0;
    }
}

void TaskGenerator::SetAsTimerTask(Task& task)
{
    task.IsTimer = true;
    task.TaskValue -=
        Nearest(static_cast<float>(task.TaskValue) * static_cast<float>(task.timerRate));
}

void TaskGenerator::SetAsTotalTask(Task& task)
{
    task.IsTotal = true;
    task.TaskValue +=
        Nearest(static_cast<float>(task.TaskValue) * static_cast<float>(task.totalRate));
    task.timer = 0;
    // Rounding follows the raise so that the final target is the round number: 31 at a rate of 0.5
    // becomes 47, then 50.
    task.TaskValue = RoundUpTotalValue(task.TaskValue);
}

int TaskGenerator::RoundUpTotalValue(int value)
{
    if (value <= 10)
        return value;
    // The step is picked from the value before rounding: 51 goes up to 60, 201 to 250 and 501 to
    // 600.
    const int multiple = value <= 50 ? 5 : value <= 200 ? 10 : value <= 500 ? 50 : 100;
    // Integer ceiling: the same as ceil(value × 1/multiple) × multiple for every target the
    // game can draw, without depending on how 0.2, 0.1, 0.02 or 0.01 round in a float.
    return (value + multiple - 1) / multiple * multiple;
}

bool TaskGenerator::IsIBonusGameTask(const Task& task)
{
    const std::vector<Task>& bonusTasks =
        Balance::Instance().GetTasksListFor(BalanceRecords::kBonusTasks);
    // Only the id is compared, so a task whose values have been drawn still matches its template.
    return std::any_of(bonusTasks.begin(), bonusTasks.end(),
                       [&](const Task& bonus) { return bonus.id == task.id; });
}

int TaskGenerator::ComboSizeOf(int taskType)
{
    if (taskType < kFirstComboTaskType || taskType > kLastComboTaskType)
        return 0;
    return taskType - kFirstComboTaskType + kSmallestComboSize;
}

bool TaskGenerator::IsAvaliableType(const Task& task)
{
    if (task.featureID == 0)
        return true;
    const Feature* combo = Balance::Instance().FindFeature(task.gameID, "Combo");
    // A missing feature, like a type outside the combo range below, leaves the task available
    // instead of blocking it.
    if (combo == nullptr)
        return true;
    const int comboSize = ComboSizeOf(task.taskType);
    if (comboSize == 0)
        return true;
    return combo->CurrentValue() == comboSize;
}

std::string TaskGenerator::GetDataKey(const Task& task)
{
    // The drawn values are part of the key, so a new draw of the same template with another target
    // or award normally counts separately.
    return "T:" + std::to_string(task.id) + std::to_string(task.gameID) +
           std::to_string(task.taskType) + std::to_string(task.TaskValue) +
           std::to_string(task.AwardGold) + std::to_string(task.AwardXP);
}

std::string TaskGenerator::GetHelpDescriptionKey(const Task& task)
{
    return "task_help_type_" + std::to_string(task.taskType);
}

} // namespace bv
