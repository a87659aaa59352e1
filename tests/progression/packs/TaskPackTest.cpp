// Task packs: the level draw, pre-roll tasks, random templates, the no-repeat rule, timers on
// the server clock and the price of ending a wait.
#include "app/RunStateWiring.h"
#include "foundation/RunState.h"
#include "progression/tasks/ProgressionFixture.h"

#include "engine/WebRequest.h"
#include "online/AppTimer.h"
#include "online/OnlineSettings.h"
#include "online/SHA1Tool.h"
#include "progression/TaskObject.h"
#include "progression/TaskPackRules.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace bv::test
{
namespace
{

// The name is the same for each pack built here, and timers are stored under the pack's name, so
// two packs from this helper share one timer.
TaskPack PackWith(std::array<int, 5> chances, int tasksCount = 1, int cooldown = 0)
{
    TaskPack pack;
    pack.name = "TestPack";
    pack.dropChanceTaskLvl_1 = chances[0];
    pack.dropChanceTaskLvl_2 = chances[1];
    pack.dropChanceTaskLvl_3 = chances[2];
    pack.dropChanceTaskLvl_4 = chances[3];
    pack.dropChanceTaskLvl_5 = chances[4];
    pack.tasksCount = tasksCount;
    pack.cooldown = cooldown;
    return pack;
}

// The chances are added up level by level, and the first level whose running sum reaches the roll
// is taken. For {20, 30, 25, 15, 10} the sums are 20, 50, 75, 90 and 100, so roll 75 still gives
// level 3 and roll 76 gives level 4. Rolls start at 1, which keeps a leading level with chance 0
// from being picked.
TEST(TaskPackLevels, ARollFallsOnTheLevelWhoseChanceCoversIt)
{
    const struct
    {
        std::array<int, 5> chances;
        int roll;
        int expected;
    } cases[] = {
        {{0, 0, 100, 0, 0}, 1, 3},
        {{0, 0, 100, 0, 0}, 100, 3},
        {{50, 50, 0, 0, 0}, 1, 1},
        {{50, 50, 0, 0, 0}, 50, 1},
        {{50, 50, 0, 0, 0}, 51, 2},
        {{50, 50, 0, 0, 0}, 100, 2},
        {{20, 30, 25, 15, 10}, 20, 1},
        {{20, 30, 25, 15, 10}, 21, 2},
        {{20, 30, 25, 15, 10}, 75, 3},
        {{20, 30, 25, 15, 10}, 76, 4},
        {{20, 30, 25, 15, 10}, 91, 5},
        {{20, 30, 25, 15, 10}, 100, 5},
        // Chances that add up to less than the roll give level 0, which no template has.
        {{70, 20, 0, 0, 0}, 90, 2},
        {{70, 20, 0, 0, 0}, 91, 0},
        {{0, 0, 0, 0, 0}, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TaskPackRules::TaskLevelForRoll(PackWith(c.chances), c.roll), c.expected)
            << "roll " << c.roll << " chances " << c.chances[0] << "," << c.chances[1] << ","
            << c.chances[2] << "," << c.chances[3] << "," << c.chances[4];
}

/// The player owns Korvid only; its templates, the pre-roll list and the server clock are the
/// test's.
class TaskPackTest : public ProgressionTest
{
protected:
    void SetUp() override
    {
        ProgressionTest::SetUp();
        // At this required level the player does not own Zibba, so the game draw can only give
        // Korvid. A test that wants both games sets the value back to 0.
        m_document["Games"]["Zibba"]["lvlReq"] = 3;
        // The lambdas read the members at each call, so a test moves time or drops the connection
        // simply by assigning to m_now or m_connected.
        RunState::Current().clock = {.appTime = [this] { return m_now; },
                                     .isConnected = [this] { return m_connected; }};
    }

    // The ranges are the same in each template, so a drawn value lies in 5 to 9 and the gold
    // starts from 40. A featureID of 0 ties the task to no feature.
    static Json Template(int id, int level, int type, int featureID = 0, int gameID = 1)
    {
        return {{"id", id},           {"nameKey", "task_type_" + std::to_string(type)},
                {"taskLevel", level}, {"taskType", type},
                {"gameID", gameID},   {"featureID", featureID},
                {"xMin", 5},          {"xMax", 9},
                {"awardMin", 40},     {"awardMax", 60},
                {"xpMin", 10},        {"xpMax", 20}};
    }

    // Both lists are replaced, and leaving out the second argument empties the pre-roll list so
    // that only templates can be drawn. Other edits to m_document belong before this call, because
    // it applies the document.
    void UseTemplates(Json korvid, Json preRoll = Json::array())
    {
        m_document["Tasks"]["Korvid"] = std::move(korvid);
        m_document["Tasks"]["PreRoll"] = std::move(preRoll);
        UseDocument();
    }

    static std::vector<int> Ids(const std::vector<Task>& tasks)
    {
        std::vector<int> ids;
        for (const Task& task : tasks)
            ids.push_back(task.id);
        return ids;
    }

    // Seconds on the test's server clock. The type is 64-bit because one test sets times beyond
    // the range of a 32-bit integer.
    int64_t m_now = 1'000'000;
    bool m_connected = true;
};

TEST_F(TaskPackTest, OpeningDrawsTheLevelsTheChancesAllow)
{
    Json templates = Json::array();
    for (int level = 1; level <= 5; ++level)
        templates.push_back(Template(100 + level, level, level == 3 ? 4 : level));
    UseTemplates(templates);

    const struct
    {
        std::array<int, 5> chances;
        std::set<int> levels;
    } cases[] = {
        {{0, 0, 100, 0, 0}, {3}},
        {{50, 50, 0, 0, 0}, {1, 2}},
        {{0, 0, 0, 40, 60}, {4, 5}},
    };
    for (const auto& c : cases)
    {
        const TaskPack pack = PackWith(c.chances);
        std::set<int> drawn;
        // Comparing sets checks both directions: no level without a chance appears, and none with
        // a chance is missing. Sixty openings make it practically impossible to miss the rarer
        // level by luck, even at 40 to 60.
        for (int i = 0; i < 60; ++i)
        {
            // The reference is used up within this pass, because the next OpenPack call refills
            // the same list.
            const std::vector<Task>& tasks = TaskPackRules::OpenPack(pack);
            ASSERT_EQ(tasks.size(), 1u);
            EXPECT_EQ(tasks[0].gameID, 1);
            drawn.insert(tasks[0].taskLevel);
        }
        EXPECT_EQ(drawn, c.levels) << "first chance " << c.chances[0];
    }
}

TEST_F(TaskPackTest, TheSharedListIsRefilledByTheNextOpening)
{
    UseTemplates(Json::array({Template(101, 1, 1), Template(102, 1, 2), Template(103, 2, 5)}));
    const std::vector<Task>& first = TaskPackRules::OpenPack(PackWith({100, 0, 0, 0, 0}, 2));
    // This has to be checked before the second opening, since afterwards the reference shows the
    // new pack's tasks.
    EXPECT_EQ(first.size(), 2u);
    const std::vector<Task>& second = TaskPackRules::OpenPack(PackWith({0, 100, 0, 0, 0}, 1));
    EXPECT_EQ(&first, &second);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].id, 103);
}

TEST_F(TaskPackTest, TasksAreDrawnOnCopiesOfTheTemplates)
{
    UseTemplates(Json::array({Template(101, 1, 1)}));
    // Taking the element by value keeps this task independent of the shared list and of the
    // template it came from.
    const Task drawn = TaskPackRules::OpenPack(PackWith({100, 0, 0, 0, 0}))[0];
    EXPECT_GE(drawn.TaskValue, 5);
    EXPECT_LE(drawn.TaskValue, 9);
    EXPECT_GE(drawn.AwardGold, 40);
    EXPECT_GT(drawn.AwardXP, 0);
    // The template still has 0 for both numbers, so the draw wrote its results to the copy only.
    const Task& configured = Balance::Instance().GetTasksListFor(1)[0];
    EXPECT_EQ(configured.TaskValue, 0);
    EXPECT_EQ(configured.AwardGold, 0);
}

TEST_F(TaskPackTest, APreRollTaskIsHandedOutOnceThenTheTemplatesFollow)
{
    // A pre-roll task has to match the game and the level being drawn, and the first unused match
    // in list order wins. The openings therefore give 9003, then 9004, and then only the ordinary
    // template 101.
    UseTemplates(Json::array({Template(101, 1, 1), Template(102, 2, 1)}),
                 Json::array({Template(9001, 1, 2, 0, 2), // another game
                              Template(9002, 2, 2),       // another level
                              Template(9003, 1, 2),       // the one that matches
                              Template(9004, 1, 5)}));    // matches too, but comes later
    const TaskPack pack = PackWith({100, 0, 0, 0, 0});

    EXPECT_EQ(Ids(TaskPackRules::OpenPack(pack)), std::vector<int>{9003});
    EXPECT_EQ(Ids(TaskPackRules::OpenPack(pack)), std::vector<int>{9004});
    EXPECT_EQ(Ids(TaskPackRules::OpenPack(pack)), std::vector<int>{101});
    EXPECT_EQ(Ids(TaskPackRules::OpenPack(pack)), std::vector<int>{101});

    const std::span<const int> handedOut = User::PreRollTaskIDs();
    // A span has no equality operator, so its ids are copied into a vector to compare them.
    EXPECT_EQ(std::vector<int>(handedOut.begin(), handedOut.end()), (std::vector<int>{9003, 9004}));
    // The used ids are also kept in Data as a JSON array, next to the list that the profile holds
    // in memory.
    EXPECT_EQ(Data::GetString(User::kPreRollKey), "[9003,9004]");
}

TEST_F(TaskPackTest, AComboPreRollTaskWaitsForItsFeature)
{
    // This replaces Korvid's whole Combo entry, and UseTemplates below applies it together with
    // the task lists.
    m_document["Features"]["Korvid"]["Combo"] = {
        {"id", 1}, {"gameID", 1}, {"values", {2, 3}}, {"nameKey", "f_combo"}};
    UseTemplates(Json::array({Template(101, 1, 1)}), Json::array({Template(9001, 1, 10, 1)}));
    const TaskPack pack = PackWith({100, 0, 0, 0, 0});

    // The blocked task is passed over without being marked as used. That is why it can still be
    // handed out once the feature is opened.
    EXPECT_EQ(Ids(TaskPackRules::OpenPack(pack)), std::vector<int>{101});
    Balance::Instance().FindFeature(1, "Combo")->SetLevel(1); // combo of 2 now on
    EXPECT_EQ(Ids(TaskPackRules::OpenPack(pack)), std::vector<int>{9001});
}

TEST_F(TaskPackTest, RandomTemplatesAreThoseOfTheLevelWithACountedTypeThatIsAvailable)
{
    m_document["Features"]["Korvid"]["Combo"] = {
        {"id", 1}, {"gameID", 1}, {"values", {2, 3}}, {"nameKey", "f_combo"}};
    // Each template but 101, 102 and 108 breaks one condition: level, type or feature. Types 1 and
    // 15 are in the list as the lowest and highest that count, with 0 and 16 just outside them.
    UseTemplates(Json::array({
        Template(101, 1, 1), Template(102, 1, 15), Template(103, 2, 1), // another level
        Template(104, 1, 0),                                            // no type
        Template(105, 1, 16),                                           // beyond the counted types
        Template(106, 1, 10, 1), // combo of 2, needs the Combo feature at 2
        Template(107, 1, 11, 1), // combo of 3
        Template(108, 1, 12),    // a combo task not tied to the feature
    }));
    auto drawnIds = []
    {
        std::set<int> ids;
        // With at most four ids to find, 200 draws make it very unlikely that one is missing by
        // chance, so the exact sets can be compared.
        for (int i = 0; i < 200; ++i)
            if (std::optional<Task> task = TaskPackRules::GetRandomTask(1, 1))
                ids.insert(task->id);
        return ids;
    };
    EXPECT_EQ(drawnIds(), (std::set<int>{101, 102, 108}));
    Balance::Instance().FindFeature(1, "Combo")->SetLevel(1);
    // At level 1 Combo has the value 2, which admits task 106 but not 107, since that one needs 3.
    EXPECT_EQ(drawnIds(), (std::set<int>{101, 102, 106, 108}));
    // When no template fits, the result is an empty optional rather than a task from another
    // level.
    EXPECT_FALSE(TaskPackRules::GetRandomTask(1, 4).has_value());
}

TEST_F(TaskPackTest, TwoTasksOfOneGameAndTypeOnlyAfterFifteenDraws)
{
    // Every draw finds a new pre-roll task of the same type, so the second task is the
    // fifteenth draw for it, and fifteen more pre-roll ids are used up on the way.
    Json preRoll = Json::array();
    // Sixteen ids are used in this opening, so twenty entries make sure the pre-roll list does not
    // run out and let template 101 in.
    for (int i = 1; i <= 20; ++i)
        preRoll.push_back(Template(9000 + i, 1, 1));
    UseTemplates(Json::array({Template(101, 1, 1)}), preRoll);

    // The first task takes 9001. The second tries 9002 to 9016, which is fifteen draws of the same
    // type, and keeps the last one.
    EXPECT_EQ(Ids(TaskPackRules::OpenPack(PackWith({100, 0, 0, 0, 0}, 2))),
              (std::vector<int>{9001, 9016}));
    // The count is 1 + 15: pre-roll tasks that were drawn and then turned down count as used too.
    EXPECT_EQ(User::PreRollTaskIDs().size(), 16u);
}

TEST_F(TaskPackTest, RepeatsAreAvoidedWhileAnotherTypeIsThere)
{
    UseTemplates(Json::array({Template(101, 1, 1), Template(102, 1, 2)}));
    const TaskPack pack = PackWith({100, 0, 0, 0, 0}, 2);
    for (int i = 0; i < 20; ++i)
    {
        // With two types for two places, a second task that repeats the first one's type is drawn
        // again until the types differ.
        const std::vector<Task>& tasks = TaskPackRules::OpenPack(pack);
        ASSERT_EQ(tasks.size(), 2u);
        EXPECT_NE(tasks[0].taskType, tasks[1].taskType);
    }
}

TEST_F(TaskPackTest, APackLargerThanTheDistinctTasksStillFills)
{
    // Both templates share a game and a type, so no redraw can avoid a repeat. Once the tries are
    // used up the repeat is accepted, and the pack still reaches its three tasks.
    UseTemplates(Json::array({Template(101, 1, 1), Template(102, 1, 1)}));
    const std::vector<Task>& tasks = TaskPackRules::OpenPack(PackWith({100, 0, 0, 0, 0}, 3));
    ASSERT_EQ(tasks.size(), 3u);
    for (const Task& task : tasks)
        EXPECT_EQ(task.taskType, 1);
}

TEST_F(TaskPackTest, ADrawWithoutAnyTemplateEndsTheOpeningWithALogLine)
{
    UseTemplates(Json::array({Template(101, 1, 1)}));
    // Clearing the log first ties the line found below to this opening.
    Log::Clear();
    // Level 2 has no template, and chances adding up to 50 draw level 0 half the time.
    EXPECT_TRUE(TaskPackRules::OpenPack(PackWith({0, 100, 0, 0, 0}, 2)).empty());
    EXPECT_TRUE(LogHas("no task template fits"));
    // These openings may return fewer than two tasks, so the loop checks the ones that were drawn
    // and not how many there are.
    for (int i = 0; i < 20; ++i)
        for (const Task& task : TaskPackRules::OpenPack(PackWith({50, 0, 0, 0, 0}, 2)))
            EXPECT_EQ(task.id, 101);
}

TEST_F(TaskPackTest, GamesAreDrawnAmongTheOwnedOnes)
{
    // This undoes the fixture's level requirement, so that the player owns both games.
    m_document["Games"]["Zibba"]["lvlReq"] = 0;
    UseDocument();
    std::set<int> games;
    for (int i = 0; i < 100; ++i)
        games.insert(TaskPackRules::GetRandomAvaliableGame()->id);
    EXPECT_EQ(games, (std::set<int>{1, 2}));
}

// --- Timers -------------------------------------------------------------------------------

TEST_F(TaskPackTest, ATimerEndsWhenTheClockReachesItsEnd)
{
    const TaskPack pack = PackWith({100, 0, 0, 0, 0}, 1, 7200);
    // A stored end of 0 stands for a timer that was never started. It counts as ended, so a new
    // pack can be opened at once.
    EXPECT_EQ(TaskPackRules::EndTimerUnixTime(pack), 0);
    EXPECT_TRUE(TaskPackRules::IsTimerEnded(pack)) << "a timer that never ran";
    EXPECT_EQ(TaskPackRules::GetTimeLeft(pack), 0);

    TaskPackRules::RestartTimer(pack);
    // The end is stored under "EndTimer" followed by the pack's name, here as 1,000,000 + 7200 =
    // 1,007,200.
    EXPECT_EQ(Data::GetInt("EndTimerTestPack"), m_now + 7200);
    // The end itself counts as ended: after 7199 seconds one second is left, and after 7200 none.
    // Past the end the time left stays at 0 and does not go negative.
    const struct
    {
        int elapsed;
        bool ended;
        int left;
    } steps[] = {{0, false, 7200}, {7199, false, 1}, {7200, true, 0}, {9000, true, 0}};
    // Each step is measured from this fixed start, so the elapsed values do not add up.
    const int start = m_now;
    for (const auto& s : steps)
    {
        m_now = start + s.elapsed;
        EXPECT_EQ(TaskPackRules::IsTimerEnded(pack), s.ended) << s.elapsed;
        EXPECT_EQ(TaskPackRules::GetTimeLeft(pack), s.left) << s.elapsed;
    }

    TaskPackRules::RestartTimer(pack);
    EXPECT_FALSE(TaskPackRules::IsTimerEnded(pack));
    // A restart counts from the present clock and not from the old end: 1,000,000 + 9000 + 7200 =
    // 1,016,200.
    EXPECT_EQ(TaskPackRules::EndTimerUnixTime(pack), start + 9000 + 7200);
}

TEST_F(TaskPackTest, TimersRunPast2038)
{
    const TaskPack pack = PackWith({100, 0, 0, 0, 0}, 1, 4 * 3600);
    // The first start lies just below the signed 32-bit limit of 2,147,483,647, and its end,
    // 2,147,497,400, lies above it. The second start is already beyond the limit, so together they
    // cover crossing it and living past it.
    for (const int64_t now : {int64_t{2'147'483'000}, int64_t{4'102'444'800} /* 2100 */})
    {
        SCOPED_TRACE(now);
        m_now = now;
        TaskPackRules::RestartTimer(pack);
        EXPECT_EQ(TaskPackRules::EndTimerUnixTime(pack), now + 4 * 3600);
        EXPECT_FALSE(TaskPackRules::IsTimerEnded(pack));
        EXPECT_EQ(TaskPackRules::GetTimeLeft(pack), 4 * 3600);
        m_now = now + 4 * 3600;
        EXPECT_TRUE(TaskPackRules::IsTimerEnded(pack));
        EXPECT_EQ(TaskPackRules::GetTimeLeft(pack), 0);
    }
}

TEST_F(TaskPackTest, AnEndMoreThanOneCooldownAheadIsPulledBack)
{
    const TaskPack pack = PackWith({100, 0, 0, 0, 0}, 1, 4 * 3600);
    // Ten hours cannot come from a four-hour cooldown, as they might after a change of the clock
    // or the configuration. The end reads back as 1,014,400 instead of 1,036,000, so the wait is
    // never longer than one cooldown.
    TaskPackRules::SetEndTimerUnixTime(pack, m_now + 10 * 3600);
    EXPECT_EQ(TaskPackRules::GetTimeLeft(pack), 4 * 3600);
    EXPECT_EQ(TaskPackRules::EndTimerUnixTime(pack), m_now + 4 * 3600);
}

TEST_F(TaskPackTest, WithoutAVerifiedTimeTimersNeitherRestartNorMove)
{
    const TaskPack pack = PackWith({100, 0, 0, 0, 0}, 1, 600);
    const int64_t end = m_now + 300;
    TaskPackRules::SetEndTimerUnixTime(pack, end);
    // The timer is running with 300 seconds left when the connection goes and the clock drops to
    // 0. Had RestartTimer used that clock, it would have stored an end of 600 and lost the real
    // one.
    m_connected = false;
    m_now = 0;
    TaskPackRules::RestartTimer(pack);
    TaskPackRules::EndTimerNow(pack);
    // Without a verified time the whole cooldown is reported as left, and the timer does not count
    // as ended. The stored end stays unchanged for when the time is known again.
    EXPECT_EQ(TaskPackRules::GetTimeLeft(pack), 600);
    EXPECT_FALSE(TaskPackRules::IsTimerEnded(pack));
    EXPECT_EQ(TaskPackRules::EndTimerUnixTime(pack), end);
}

TEST_F(TaskPackTest, EndingTheWaitNowEndsTheTimer)
{
    const TaskPack pack = PackWith({100, 0, 0, 0, 0}, 1, 600);
    TaskPackRules::RestartTimer(pack);
    // The exact result is about 4.75, and the price drops the fraction. In the formula 540 is 600
    // − 60, the seconds beyond the start of the curve.
    EXPECT_EQ(TaskPackRules::GetSpeedUpPrice(pack), 4); // 2 + 540 × 18 / 3540 on the first curve
    TaskPackRules::EndTimerNow(pack);
    EXPECT_TRUE(TaskPackRules::IsTimerEnded(pack));
    EXPECT_EQ(TaskPackRules::GetSpeedUpPrice(pack), 0);
}

TEST_F(TaskPackTest, ACompletedTaskCarriedWithItsPackRestartsThatPacksTimer)
{
    const TaskPack pack = PackWith({100, 0, 0, 0, 0}, 1, 900);
    Task task;
    task.id = 5;
    // The pack travels with the task, so CompleteTask knows which timer to restart without being
    // given the pack again.
    TaskObject::Instance().InitTask(task, pack);
    TaskObject::Instance().CompleteTask();
    EXPECT_EQ(TaskPackRules::EndTimerUnixTime(pack), m_now + 900);
}

TEST_F(TaskPackTest, TheSpeedUpPriceFollowsTheCurves)
{
    // Each curve lists its highest price, lowest price, longest time and shortest time. The price
    // grows linearly between the two ends, and the curves join so that 3600 and 3601 seconds both
    // cost 20.
    m_document["TimerVariables"] = {{"Interval_1", {20, 2, 3600, 60}},
                                    {"Interval_2", {60, 20, 86400, 3601}},
                                    {"Interval_3", {150, 60, 604800, 86401}}};
    UseDocument();
    // Zero or negative time is free, and anything up to 60 seconds costs 1. For 1830 seconds the
    // first curve gives 2 + 1770 × 18 / 3540 = 11. For 45000 the second gives just under 40, which
    // is cut to 39.
    const struct
    {
        int secondsLeft;
        int price;
    } cases[] = {
        {0, 0},     {-5, 0},    {1, 1},      {60, 1},     {61, 2},     {1830, 11},
        {3600, 20}, {3601, 20}, {45000, 39}, {86400, 60}, {86401, 60}, {604800, 150},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TaskPackRules::SpeedUpPriceFor(c.secondsLeft), c.price) << c.secondsLeft;

    // The cooldown of 3600 is longer than both waits set below, so the limit of one cooldown does
    // not shorten them.
    const TaskPack pack = PackWith({100, 0, 0, 0, 0}, 1, 3600);
    TaskPackRules::SetEndTimerUnixTime(pack, m_now + 60);
    EXPECT_EQ(TaskPackRules::GetSpeedUpPrice(pack), 1);
    TaskPackRules::SetEndTimerUnixTime(pack, m_now + 1830);
    EXPECT_EQ(TaskPackRules::GetSpeedUpPrice(pack), 11);
}

// --- Real-money timer packs ---------------------------------------------------------------

TEST_F(TaskPackTest, BuyingATimerPackAddsItAndMakesThePlayerPay)
{
    UseDocument();
    const TaskPack& superGold = Balance::Instance().GetTaskPack("SuperGold");
    const TaskPack& wooden = Balance::Instance().GetTaskPack("Wooden");
    User::Instance();
    // Wooden belongs to the player from the start, while SuperGold has to be bought.
    EXPECT_TRUE(IsAlreadyBought(wooden));
    EXPECT_FALSE(IsAlreadyBought(superGold));
    EXPECT_FALSE(User::IsPayer());

    Bought(superGold);
    EXPECT_TRUE(IsAlreadyBought(superGold));
    EXPECT_EQ(User::Instance().TimersTasks().back(), "SuperGold");
    EXPECT_TRUE(User::IsPayer());

    // Only the id differs in this copy. A check by id would call it not bought.
    TaskPack sameName = superGold;
    sameName.id = 99;
    EXPECT_TRUE(IsAlreadyBought(sameName)) << "owned packs are told apart by their names";
}

// --- On the server clock ------------------------------------------------------------------

TEST_F(TaskPackTest, ABoxOpensWhenTheServerClockPassesItsEnd)
{
    OnlineSettings settings = OnlineSettings::Current();
    settings.recordsUrl = "http://clock.test/";
    OnlineSettings::Set(settings);
    // The answer below has to be hashed with the same salt that the settings hold, and the lambda
    // keeps its own copy of it.
    const std::string serverSalt = settings.serverSalt;
    WebRequest::SetTransport(std::make_shared<MemoryWebTransport>(
        [serverSalt](const WebRequest& request) -> std::optional<MemoryWebTransport::Answer>
        {
            // Only the time script gets an answer; other requests see a 404, so the test needs no
            // network.
            if (request.Url().find("timetimetime.php") == std::string::npos)
                return MemoryWebTransport::Answer::WithStatus(404, "");
            // The answer is the time, a colon and a hash made from that time and the salt.
            return MemoryWebTransport::Answer::Ok("2000000:" +
                                                  SHA1Tool::GetTimeHash("2000000", serverSalt));
        }));
    // The game's own clock, in place of the fixture's.
    WireRunState();

    const TaskPack pack = PackWith({100, 0, 0, 0, 0}, 1, 3);
    AppTimer::Instance();
    // The answer arrives through the frame loop, so frames are stepped until the timer reports a
    // connection, with ten as the limit so that a failure cannot hang the test.
    for (int i = 0; i < 10 && !AppTimer::IsConnectedToServer(); ++i)
        StepFrames(1);
    ASSERT_TRUE(AppTimer::IsConnectedToServer());

    TaskPackRules::RestartTimer(pack);
    EXPECT_EQ(TaskPackRules::EndTimerUnixTime(pack), AppTimer::AppTime() + 3);
    EXPECT_FALSE(TaskPackRules::IsTimerEnded(pack));
    // Two seconds of the three have passed here, and the next step brings the total to 3.5, which
    // is beyond the end.
    StepSeconds(2.0);
    EXPECT_FALSE(TaskPackRules::IsTimerEnded(pack));
    StepSeconds(1.5);
    EXPECT_TRUE(TaskPackRules::IsTimerEnded(pack));

    // The transport and the settings are global, so they are put back for the tests that follow.
    WebRequest::SetTransport(nullptr);
    OnlineSettings::Reset();
}

} // namespace
} // namespace bv::test
