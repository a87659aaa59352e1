// Drawing tasks: rounding, award ranges, level modifiers, the kind roll and cumulative targets.
#include "ProgressionFixture.h"

#include "progression/FeatureRules.h"
#include "progression/TaskGenerator.h"

#include <gtest/gtest.h>

#include <set>

namespace bv::test
{
namespace
{

// Pins down the arithmetic that turns a task template into a drawn task: half-to-even rounding,
// the slice of awards that belongs to a target, the kind roll and the level modifiers. The first
// tests fill a Task by hand and pass the roll in, so chance plays no part. The TaskDrawTest cases
// go through the configuration instead: they edit m_document, call UseDocument, and then let
// TaskGenerator read Balance and User. Expected values are worked out by hand, so another rounding
// mode or order of steps shows up as a different number.
TEST(TaskRounding, NearestGoesToTheEvenNeighbourOnHalves)
{
    const struct
    {
        float x;
        int expected;
    } cases[] = {{2.5f, 2},     {3.5f, 4},    {-2.5f, -2}, {0.5f, 0}, {1.5f, 2},
                 {72.727f, 73}, {77.49f, 77}, {-0.4f, 0},  {4.0f, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(TaskGenerator::Nearest(c.x), c.expected) << c.x;
}

// The award range is cut into rangeQuality equal steps, one per possible target, and the target's
// distance from xMin picks the step. The upper bound starts from the already rounded lower one:
// for target 15, 50 + 5 × 4.545 = 72.7 gives 73, and 73 + 4.545 = 77.5 gives 78. Taking it from
// the unrounded 77.27 would give 77.
TEST(TaskRounding, AwardRangeMapsTheAwardsOntoTheTargets)
{
    const struct
    {
        // rangeQuality counts both ends, so 10 to 20 makes 11 and xMin = xMax makes 1, which keeps
        // the step's divisor above zero.
        int awardMin, awardMax, rangeQuality, taskValue, xMin;
        AwardRange expected;
    } cases[] = {
        // xMin 10, xMax 20, awards 50..100, target 15: step 50/11.
        {50, 100, 11, 15, 10, {73, 78}},
        {50, 100, 11, 10, 10, {50, 55}},
        {50, 100, 11, 20, 10, {95, 100}},
        // xMin = xMax: one possible target, the whole award range.
        {30, 40, 1, 7, 7, {30, 40}},
        // A step of exactly 2.5 rounds the upper bound to the even neighbour.
        {0, 5, 2, 1, 0, {2, 4}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(TaskGenerator::GetAwardRange(c.awardMin, c.awardMax, c.rangeQuality, c.taskValue,
                                               c.xMin),
                  c.expected)
            << c.awardMin << ".." << c.awardMax << " target " << c.taskValue;
    }
}

TEST(TaskRounding, CumulativeTargetsRoundUpByTheirSize)
{
    // The pairs straddle the limits where the rounding step grows: 50 stays but 51 goes to 60, 200
    // stays but 201 goes to 250, 500 stays but 501 goes to 600. A value already on a step must not
    // move up to the next.
    const struct
    {
        int value, expected;
    } cases[] = {{5, 5},     {10, 10},   {11, 15},   {50, 50},   {51, 60},     {200, 200},
                 {201, 250}, {499, 500}, {500, 500}, {501, 600}, {1000, 1000}, {1001, 1100}};
    for (const auto& c : cases)
        EXPECT_EQ(TaskGenerator::RoundUpTotalValue(c.value), c.expected) << c.value;
}

// Both chances are percentages laid end to end on one roll: 1 to 30 makes a timer task, 31 to 50 a
// cumulative one, and the rest stay plain. The rolls tested sit on both sides of each border.
TEST(TaskKinds, TheRollPicksTimerCumulativeOrPlain)
{
    Task task;
    task.timer = 60;
    task.timerChance = 30;
    task.totalChance = 20;
    task.timerRate = 0.25;
    task.totalRate = 0.5;
    const struct
    {
        int roll;
        bool isTimer, isTotal;
        int value, timer;
    } cases[] = {
        {1, true, false, 15, 60},  // 20 − nearest(5)
        {30, true, false, 15, 60}, // the timer chance itself still makes a timer task
        {31, false, true, 30, 0},  // 20 + nearest(10)
        {50, false, true, 30, 0},  // timer + cumulative chance still makes a cumulative task
        {51, false, false, 20, 0}, // plain: no time limit
        {100, false, false, 20, 0},
    };
    for (const auto& c : cases)
    {
        // ApplyKindRoll changes the target and the timer in place, so each roll starts from a new
        // copy; a shared one would carry 15 into the next case.
        Task drawn = task;
        drawn.TaskValue = 20;
        TaskGenerator::ApplyKindRoll(drawn, c.roll);
        EXPECT_EQ(drawn.IsTimer, c.isTimer) << "roll " << c.roll;
        EXPECT_EQ(drawn.IsTotal, c.isTotal) << "roll " << c.roll;
        EXPECT_EQ(drawn.TaskValue, c.value) << "roll " << c.roll;
        EXPECT_EQ(drawn.timer, c.timer) << "roll " << c.roll;
    }
}

TEST(TaskKinds, WithoutChancesEveryTaskIsPlain)
{
    Task task;
    task.timer = 45;
    task.TaskValue = 12;
    // 1 is the lowest roll used here, so it would be the first to slip through if a chance of zero
    // still matched.
    TaskGenerator::ApplyKindRoll(task, 1);
    EXPECT_FALSE(task.IsTimer);
    EXPECT_FALSE(task.IsTotal);
    EXPECT_EQ(task.timer, 0);
    EXPECT_EQ(task.TaskValue, 12);
}

// The share is rounded before it is added, not the sum afterwards: 7 + 3.5 rounded as a sum would
// be 10 and stay 10, while 7 + 4 = 11 goes on to 15. Only the cumulative branch applies the final
// rounding up, so timer targets such as 8 stay as they are.
TEST(TaskKinds, TargetChangesRoundHalvesToEven)
{
    const struct
    {
        int value;
        double rate;
        bool total;
        int expected;
    } cases[] = {
        {7, 0.5, true, 15},     // 7 + nearest(3.5) = 11, rounded up to 15
        {5, 0.5, true, 7},      // 5 + nearest(2.5) = 7, at most 10: unchanged
        {150, 0.34, true, 250}, // 150 + 51 = 201 → 250
        {10, 0.25, false, 8},   // 10 − nearest(2.5) = 8
        {14, 0.25, false, 10},  // 14 − nearest(3.5) = 10
    };
    for (const auto& c : cases)
    {
        Task task;
        task.TaskValue = c.value;
        if (c.total)
        {
            task.totalRate = c.rate;
            TaskGenerator::SetAsTotalTask(task);
        }
        else
        {
            task.timerRate = c.rate;
            TaskGenerator::SetAsTimerTask(task);
        }
        EXPECT_EQ(task.TaskValue, c.expected) << c.value << " × " << c.rate;
    }
}

// One factor raises both gold and XP, the other raises the target alone. Each share is rounded on
// its own and then added to its base, so a factor of zero leaves the values untouched.
TEST(TaskKinds, LevelModifiersAddRoundedShares)
{
    const struct
    {
        int gold, xp, value;
        float award, target;
        int expectedGold, expectedXp, expectedValue;
    } cases[] = {
        {100, 30, 20, 0.2f, 0.1f, 120, 36, 22},
        {5, 7, 3, 0.5f, 0.5f, 7, 11, 5}, // 2.5 → 2, 3.5 → 4, 1.5 → 2
        {80, 40, 10, 0.0f, 0.0f, 80, 40, 10},
    };
    for (const auto& c : cases)
    {
        Task task;
        task.AwardGold = c.gold;
        task.AwardXP = c.xp;
        task.TaskValue = c.value;
        TaskGenerator::ApplyLevelModifiers(task, c.award, c.target);
        EXPECT_EQ(task.AwardGold, c.expectedGold);
        EXPECT_EQ(task.AwardXP, c.expectedXp);
        EXPECT_EQ(task.TaskValue, c.expectedValue);
    }
}

// The key is "T:" followed by id 12, game 3, type 5, target 1500, gold 120 and XP 33 with nothing
// between them. Cumulative progress is stored under this key, so another field order or digit
// grouping would no longer find progress already saved.
TEST(TaskKinds, DataKeyJoinsTheNumbersInPlainDecimal)
{
    Task task;
    task.id = 12;
    task.gameID = 3;
    task.taskType = 5;
    task.TaskValue = 1500;
    task.AwardGold = 120;
    task.AwardXP = 33;
    EXPECT_EQ(TaskGenerator::GetDataKey(task), "T:1235150012033");
    EXPECT_EQ(TaskGenerator::GetHelpDescriptionKey(task), "task_help_type_5");
}

class TaskDrawTest : public ProgressionTest
{
};

// Target 15 of 10 to 20 owns the awards 73 to 78, as in the range test above. With 300 draws over
// six values, missing one by bad luck is practically impossible, so the set comparison checks that
// both ends can be drawn and that nothing falls outside.
TEST_F(TaskDrawTest, AwardsAreDrawnOverTheWholeRangeOfTheTarget)
{
    Task task;
    task.xMin = 10;
    task.xMax = 20;
    task.awardMin = 50;
    task.awardMax = 100;
    task.TaskValue = 15;
    std::set<int> seen;
    for (int draw = 0; draw < 300; ++draw)
        seen.insert(TaskGenerator::CalculateAwardGold(task, TaskGenerator::RangeQuality(task)));
    EXPECT_EQ(seen, (std::set<int>{73, 74, 75, 76, 77, 78}));
}

TEST_F(TaskDrawTest, PlainTasksTakeTheLevelModifiersAndBonusTasksDoNot)
{
    // Level 2 with 10 % awards and 50 % targets per level: factors 0.2 and 1.0.
    m_document["UserStartStats"]["awardModifare"] = 10;
    m_document["UserStartStats"]["taskValueModifare"] = 50;
    Json templateTask = TaskJson(7, 1, 10);
    templateTask["awardMin"] = 100;
    // Equal minimum and maximum leave the draw a single possible result, so the test can expect
    // exact numbers from GenerateValues.
    templateTask["awardMax"] = 100;
    templateTask["xpMin"] = 40;
    templateTask["xpMax"] = 40;
    templateTask["timer"] = 30;
    // A chance of 100 covers every roll from 1 to 100, which makes the plain task a timer task on
    // each run.
    templateTask["timerChance"] = 100;
    templateTask["timerRate"] = 0.5;
    m_document["Tasks"]["Korvid"] = Json::array({templateTask});
    Json bonus = templateTask;
    bonus["id"] = 1001;
    m_document["Tasks"]["GameTask"][0] = bonus;
    // Has to follow the edits: the document is handed over as text here, so later changes to
    // m_document would not reach Balance.
    UseDocument();
    // Data::SetInt takes the value first and the key second.
    Data::SetInt(2, User::kLevelKey);

    const struct
    {
        // Both records end at target 10 by different routes: the plain one goes 10, 20, then 20 −
        // 10 = 10, the bonus one never moves. Gold, XP and isTimer are what tell the two apart.
        Json record;
        int value, gold, xp;
        bool isTimer;
    } cases[] = {
        // 10 + nearest(10 × 1.0) = 20, then the timer halves it; 100 + 20 gold; 40 + 8 xp.
        {templateTask, 10, 120, 48, true},
        // A bonus task keeps its drawn values and its template timer.
        {bonus, 10, 100, 40, false},
    };
    for (const auto& c : cases)
    {
        Task task = Task::FromJson(c.record);
        TaskGenerator::GenerateValues(task);
        EXPECT_EQ(task.TaskValue, c.value) << task.id;
        EXPECT_EQ(task.AwardGold, c.gold) << task.id;
        EXPECT_EQ(task.AwardXP, c.xp) << task.id;
        EXPECT_EQ(task.IsTimer, c.isTimer) << task.id;
        EXPECT_FALSE(task.IsTotal) << task.id;
        EXPECT_EQ(task.timer, 30) << task.id;
    }
}

// Combo level 2 selects the second entry of the feature's values, 3, so just the task for combos
// of 3 is offered. At level 0 no combo task is, and at level 3 the value has moved on to 4. Other
// task types, tasks without a feature and games without a "Combo" feature pass regardless of the
// level.
TEST_F(TaskDrawTest, ComboTasksFollowTheComboFeature)
{
    m_document["Features"]["Korvid"] = {
        {"Combo", {{"id", 1}, {"gameID", 1}, {"tier", 1}, {"values", {2, 3, 4}}}}};
    UseDocument();
    (void)User::Instance(); // levels come from the store from now on

    Task comboOf3;
    comboOf3.gameID = 1;
    comboOf3.featureID = 1;
    comboOf3.taskType = 11;
    Task comboOf2 = comboOf3;
    comboOf2.taskType = 10;
    Task rowsWithFeature = comboOf3;
    rowsWithFeature.taskType = 1;
    Task withoutFeature = comboOf3;
    withoutFeature.featureID = 0;
    Task otherGame = comboOf3;
    otherGame.gameID = 2; // Zibba has no "Combo" feature

    // Looked up after UseDocument, which shuts Balance down; the reference must belong to the
    // configuration in use now.
    Feature& combo = *Balance::Instance().FindFeature(1, "Combo");
    const struct
    {
        int comboLevel;
        const Task& task;
        bool expected;
    } cases[] = {
        {0, comboOf3, false},      {0, comboOf2, false}, {0, rowsWithFeature, true},
        {0, withoutFeature, true}, {0, otherGame, true}, {2, comboOf3, true},
        {2, comboOf2, false},      {3, comboOf3, false},
    };
    for (const auto& c : cases)
    {
        // The cases share one Feature object, so the level is set again for each of them.
        combo.SetLevel(c.comboLevel);
        EXPECT_EQ(TaskGenerator::IsAvaliableType(c.task), c.expected)
            << "combo level " << c.comboLevel << ", type " << c.task.taskType << ", game "
            << c.task.gameID;
    }
}

} // namespace
} // namespace bv::test
