// Achievements: what each kind counts, stages crossed, collecting stage by stage.
#include "progression/tasks/ProgressionFixture.h"

#include "progression/AchievementRules.h"

#include <gtest/gtest.h>

namespace bv::test
{
namespace
{

using S = GameStep;

// Raises scripted game events while a GameAchievements object is subscribed, then reads the
// progress that AchievementRules has stored. Progress lives in the store under a key made from the
// achievement's numbers, so it outlasts the object that counted it. The counting tests run one
// script for each kind; the others follow progress across thresholds, over several games and
// through collecting gems. A test subscribes before raising events, and progress meant as a
// starting point is set before subscribing.
Achievement MakeAchievement(int typeID, std::vector<int> thresholds, std::vector<int> gems = {})
{
    Achievement achievement;
    achievement.id = 4;
    achievement.gameID = 1;
    achievement.typeID = typeID;
    achievement.achValues = std::move(thresholds);
    // Without explicit awards every stage pays 1 gem. The length is taken from the field because
    // the parameter has already been moved from.
    achievement.awardGems =
        gems.empty() ? std::vector<int>(achievement.achValues.size(), 1) : std::move(gems);
    return achievement;
}

// One script for one kind. Score steps carry the current score, not a gain: 100, 250, 400 makes
// 400 points for kind 1, not 750. Kind 8 keeps the highest, so 300, 500, 200 gives 500.
struct CountingCase
{
    int typeID;
    std::vector<GameStep> steps;
    int expectedProgress;
};

// Every script also raises events the kind must ignore.
const CountingCase kCountingCases[] = {
    {1, {{S::Score, 100}, {S::Score, 250}, {S::Score, 400}, {S::Rows, 3}}, 400},
    {2, {{S::Rows, 2}, {S::Rows, 3}, {S::TopRow}, {S::Score, 50}}, 5},
    {3, {{S::Move, 0}, {S::Move, 1}, {S::Move, 3}, {S::Rows, 2}}, 3},
    {4, {{S::Completed}, {S::Completed}, {S::Move, 1}}, 2},
    {5, {{S::TopRow}, {S::Rows, 1}, {S::TopRow}, {S::Clean}}, 2},
    {6, {{S::Clean}, {S::Clean}, {S::Clean}, {S::TopRow}}, 3},
    {7, {{S::Move, 1}, {S::Move, 2}, {S::Move, 0}, {S::Move, 3}, {S::Combo, 2}}, 2},
    {8, {{S::Score, 300}, {S::Score, 500}, {S::Score, 200}}, 500},
};

class AchievementCounting : public ProgressionTest,
                            public ::testing::WithParamInterface<CountingCase>
{
};

TEST_P(AchievementCounting, CountsItsOwnEventIntoTheStore)
{
    const CountingCase& c = GetParam();
    // The threshold lies far above every expected result, so counting is not cut short by reaching
    // the last stage.
    const Achievement achievement = MakeAchievement(c.typeID, {10'000});
    GameAchievements game;
    game.Subscribe({achievement});
    ASSERT_TRUE(game.IsSubscribed());
    Raise(c.steps);
    game.Unsubscribe();
    EXPECT_EQ(AchievementRules::GetProgress(achievement), c.expectedProgress);
    // Reads the raw key as well, so a change to the key's form, which would lose players' saved
    // progress, fails here.
    EXPECT_EQ(Data::GetInt(AchievementRules::KeyStem(achievement) + "Progress"),
              c.expectedProgress);
}

// Test names must be unique within a suite. This holds because each typeID occurs once in the
// table.
INSTANTIATE_TEST_SUITE_P(EveryType, AchievementCounting, ::testing::ValuesIn(kCountingCases),
                         [](const auto& info)
                         { return "Type" + std::to_string(info.param.typeID); });

// Records the id of each announced achievement, so tests can check how often a stage was announced
// and for which achievement.
class AchievementTest : public ProgressionTest
{
protected:
    void SetUp() override
    {
        ProgressionTest::SetUp();
        m_completedToken = EventManager::AchievementCompletedEvent.Subscribe(
            [this](const Achievement& a) { m_completed.push_back(a.id); });
    }
    void TearDown() override
    {
        // The listener captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        EventManager::AchievementCompletedEvent.Unsubscribe(m_completedToken);
        ProgressionTest::TearDown();
    }

    std::vector<int> m_completed;
    EventToken m_completedToken;
};

TEST_F(AchievementTest, KeysAreTheSumOfTheThreeNumbers)
{
    Achievement achievement = MakeAchievement(3, {5});
    achievement.gameID = 2;
    achievement.id = 5;
    // The stem is the sum written as text: 2 + 3 + 5 gives 10, not the digits side by side.
    EXPECT_EQ(AchievementRules::KeyStem(achievement), "10");
    AchievementRules::SetProgress(achievement, 7);
    AchievementRules::SetAwardedLvl(achievement, 1);
    EXPECT_EQ(Data::GetInt("10Progress"), 7);
    EXPECT_EQ(Data::GetInt("10awarded"), 1);
}

TEST_F(AchievementTest, EachStageIsAnnouncedOnceWhenCrossed)
{
    const Achievement achievement = MakeAchievement(2, {10, 50, 100});
    // Starting at 8 lets the first step of 5 rows cross the threshold of 10.
    AchievementRules::SetProgress(achievement, 8);
    GameAchievements game;
    game.Subscribe({achievement});
    // Each row starts from the one before: 13, 43, 53, 120. The 30 rows reach 43, short of 50, and
    // announce nothing.
    const struct
    {
        int rows, progress, announcements, stage;
    } steps[] = {
        {5, 13, 1, 1},   {30, 43, 1, 1}, {10, 53, 2, 2},
        {67, 120, 3, 3}, {5, 120, 3, 3}, // every stage reached: nothing counts any more
    };
    for (const auto& step : steps)
    {
        Raise({S::Rows, step.rows});
        EXPECT_EQ(AchievementRules::GetProgress(achievement), step.progress);
        EXPECT_EQ(static_cast<int>(m_completed.size()), step.announcements);
        EXPECT_EQ(AchievementRules::GetCurrLevel(achievement), step.stage);
    }
    EXPECT_EQ(m_completed.front(), achievement.id);
}

TEST_F(AchievementTest, CrossingTwoStagesAtOnceAnnouncesOnce)
{
    const Achievement achievement = MakeAchievement(2, {10, 50, 100});
    AchievementRules::SetProgress(achievement, 8);
    GameAchievements game;
    game.Subscribe({achievement});
    // 8 + 60 = 68 passes both 10 and 50. The stage rises by two but listeners hear of it once, so
    // they must read the stage and not count announcements.
    Raise({S::Rows, 60});
    EXPECT_EQ(AchievementRules::GetProgress(achievement), 68);
    EXPECT_EQ(m_completed.size(), 1u);
    EXPECT_EQ(AchievementRules::GetCurrLevel(achievement), 2);
}

TEST_F(AchievementTest, ScoresAddUpOverGamesAndTheBestScoreStays)
{
    const Achievement points = MakeAchievement(1, {10'000});
    Achievement best = MakeAchievement(8, {10'000});
    best.id = 9;
    const struct
    {
        std::vector<GameStep> game;
        int points, best;
    } games[] = {
        {{{S::Score, 100}, {S::Score, 250}, {S::Score, 400}}, 400, 400},
        {{{S::Score, 100}, {S::Score, 500}}, 900, 500},
        // The undo aid lowers the score: the points go back, the best score stays.
        {{{S::Score, 300}, {S::Score, 200}}, 1100, 500},
    };
    for (const auto& game : games)
    {
        // A new object stands for each game, and the points build on the stored progress: 400,
        // then 400 + 500 = 900, then 900 + 200 = 1100.
        GameAchievements achievements;
        achievements.Subscribe({points, best});
        Raise(game.game);
        achievements.Unsubscribe();
        EXPECT_EQ(AchievementRules::GetProgress(points), game.points);
        EXPECT_EQ(AchievementRules::GetProgress(best), game.best);
    }
}

TEST_F(AchievementTest, UnsubscribedAchievementsDoNotCount)
{
    const Achievement korvid = MakeAchievement(2, {100});
    Achievement zibba = MakeAchievement(2, {100});
    zibba.gameID = 2;
    // The count is taken before subscribing and compared at the end, which shows that Unsubscribe
    // removed every listener that Subscribe added to this event.
    const int listeners = Grid::DeleteRowsEvent.ListenerCount();
    GameAchievements game;
    game.Subscribe({korvid, MakeAchievement(9, {5})}); // a type without a class is skipped
    EXPECT_EQ(game.Counters().size(), 1u);
    Raise({S::Rows, 4});
    game.Unsubscribe();
    // The same event again after unsubscribing must change nothing: progress stays at 4, not 8.
    Raise({S::Rows, 4});
    EXPECT_EQ(AchievementRules::GetProgress(korvid), 4);
    EXPECT_EQ(AchievementRules::GetProgress(zibba), 0);
    EXPECT_EQ(Grid::DeleteRowsEvent.ListenerCount(), listeners);
}

TEST_F(AchievementTest, CollectingPaysEachStageOnceInOrder)
{
    User& user = User::Instance();
    const Achievement achievement = MakeAchievement(2, {10, 50, 100}, {1, 2, 3});
    // 60 lies past the first two thresholds and short of the third, so two presses pay and the
    // third does not.
    AchievementRules::SetProgress(achievement, 60);
    std::vector<int> earned;
    // The listener refers to the local list and is therefore unsubscribed before the test ends.
    EventToken token = EventManager::GemsEarningEvent.Subscribe(
        [&](const std::string& reason, int gems)
        {
            EXPECT_EQ(reason, "getAchievement");
            earned.push_back(gems);
        });
    // Gems are compared with the balance at the start, so the test does not depend on what a new
    // player owns.
    const int gemsBefore = User::Gems();

    const struct
    {
        bool collected;
        // The gems are a running total: 1 after the first press, 1 + 2 = 3 after the second. The
        // other numbers describe the stage that would be collected next.
        int gemsGained, awarded, nextThreshold, nextAward;
        bool canCollect;
    } presses[] = {
        {true, 1, 1, 50, 2, true}, // above two thresholds: the first stage first
        {true, 3, 2, 100, 3, false},
        {false, 3, 2, 100, 3, false}, // 60 < 100: nothing more to collect
    };
    for (const auto& press : presses)
    {
        EXPECT_EQ(AchievementRules::OnGetAwardBtnDown(achievement), press.collected);
        EXPECT_EQ(User::Gems(), gemsBefore + press.gemsGained);
        EXPECT_EQ(AchievementRules::GetAwardedLvl(achievement), press.awarded);
        EXPECT_EQ(AchievementRules::GetCurrTaskValue(achievement), press.nextThreshold);
        EXPECT_EQ(AchievementRules::GetCurrAwardValue(achievement), press.nextAward);
        EXPECT_EQ(AchievementRules::CanCollect(achievement), press.canCollect);
    }

    // Reaching a threshold exactly is enough to collect it: 100 pays the last 3 gems.
    AchievementRules::SetProgress(achievement, 100);
    EXPECT_TRUE(AchievementRules::OnGetAwardBtnDown(achievement));
    EXPECT_TRUE(AchievementRules::IsCompletelyAwarded(achievement));
    // With all stages collected there is no next threshold, and the last one, 100, is still
    // returned instead of reading past the list.
    EXPECT_EQ(AchievementRules::GetCurrTaskValue(achievement), 100);
    EXPECT_FALSE(AchievementRules::OnGetAwardBtnDown(achievement));
    EXPECT_EQ(User::Gems(), gemsBefore + 6);
    EXPECT_EQ(earned, (std::vector<int>{1, 2, 3}));
    EventManager::GemsEarningEvent.Unsubscribe(token);
    (void)user;
}

} // namespace
} // namespace bv::test
