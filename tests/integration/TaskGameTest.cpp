// A Korvid game started for a task, as the task list starts it, and played to its end by
// the bot through the real input: the task decides how the game ends and what is paid.
#include "GameRun.h"

#include "core/Figure.h"
#include "core/GameController.h"
#include "core/GameTimer.h"
#include "core/Grid.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "foundation/EventManager.h"
#include "progression/AchievementRules.h"
#include "progression/Balance.h"
#include "progression/GameStatistics.h"
#include "progression/TaskObject.h"
#include "progression/User.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace bv::test
{
namespace
{

constexpr int kAwardGold = 55;
constexpr int kAwardXP = 7;

/// The Korvid achievement of a counting type (2 rows removed, 4 tasks completed).
const Achievement& KorvidAchievement(int typeID)
{
    const std::vector<Achievement>& list = Balance::Instance().GetAchievementsFor("Korvid");
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const Achievement& a) { return a.typeID == typeID; });
    if (found == list.end())
        throw std::runtime_error(fmt::format("no Korvid achievement of type {}", typeID));
    return *found;
}
constexpr int kRowsAchievement = 2;
constexpr int kTasksAchievement = 4;

struct TaskGameCase
{
    const char* what;
    int rows;                              // the task's target
    int timer;                             // seconds, 0: no limit
    bool lost;                             // how the game must end
    std::optional<std::string> timerShown; // the countdown's text at the end
};

class TaskGameTest : public ::testing::TestWithParam<TaskGameCase>
{
protected:
    void SetUp() override { ASSERT_TRUE(GameRun::Start({}, 3)); }
    void TearDown() override { GameRun::Stop(); }
};

TEST_P(TaskGameTest, TheTaskDecidesTheEndAndThePay)
{
    const TaskGameCase& c = GetParam();
    User& user = User::Instance();
    const Task task = MakeKorvidRowsTask(c.rows, kAwardGold, kAwardXP, c.timer);
    user.AddTasks({task});
    ASSERT_TRUE(HasTask(StoredTasks(), task));
    const int goldBefore = User::Gold();

    Raises<bool> ends(GameController::EndOfGameEvent);
    Raises<const Task&> failures(EventManager::TaskWasFailedEvent);
    const KorvidAutoplayReport report = PlayTask(task);

    ASSERT_TRUE(report.allEnded) << report.Line();
    EXPECT_EQ(report.failedDrags, 0) << report.Line();
    EXPECT_EQ(SceneManager::ActiveScene().BuildIndex(), task.gameID);
    ASSERT_EQ(ends.calls.size(), 1u) << "the game ends once";
    EXPECT_EQ(std::get<0>(ends.calls.front()), c.lost);

    // The task counted the game's own rows, and was reached exactly when the game was won.
    const int rowsRemoved = GameStatistics::Instance().CurrentDeletedRowsCount();
    EXPECT_EQ(TaskObject::Instance().GetProgress(), rowsRemoved);
    EXPECT_EQ(rowsRemoved >= c.rows, !c.lost) << rowsRemoved << " rows removed";

    EXPECT_EQ(User::Gold(), goldBefore + (c.lost ? 0 : kAwardGold));
    EXPECT_EQ(HasTask(user.ActiveTasks(), task), c.lost);
    EXPECT_EQ(HasTask(StoredTasks(), task), c.lost) << "the stored list follows the profile";
    EXPECT_EQ(failures.calls.size(), c.lost ? 1u : 0u);
    if (!failures.calls.empty())
    {
        EXPECT_EQ(std::get<0>(failures.calls.front()).id, task.id);
    }

    // The header: the countdown only for a time limit, the progress in task mode.
    EXPECT_EQ(ShownText("txt_timer"), c.timerShown);
    if (c.timer > 0)
    {
        EXPECT_EQ(GameTimer::TimeLeft, 0);
        EXPECT_GE(Time::GameTime(), c.timer) << "the game lasted the whole limit";
    }
    EXPECT_EQ(ShownText("txt_taskProgress"),
              fmt::format("{} / {}", std::min(rowsRemoved, c.rows), c.rows));

    // The game's achievements counted along.
    EXPECT_EQ(AchievementRules::GetProgress(KorvidAchievement(kRowsAchievement)), rowsRemoved);
    EXPECT_EQ(AchievementRules::GetProgress(KorvidAchievement(kTasksAchievement)), c.lost ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Korvid, TaskGameTest,
                         ::testing::Values(TaskGameCase{"RemoveTenRows", 10, 0, false,
                                                        std::nullopt},
                                           TaskGameCase{"TimedTaskRunsOut", 400, 4, true, "0"}),
                         [](const ::testing::TestParamInfo<TaskGameCase>& info)
                         { return info.param.what; });

class FreeGameTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(GameRun::Start({}, 5)); }
    void TearDown() override { GameRun::Stop(); }

    static void StepUntilPlayable()
    {
        for (int i = 0; i < 600; ++i)
        {
            Engine::Step();
            const GameController* controller = GameController::instance.Get();
            if (controller && !controller->IsPause && GameController::CurrentFigure)
                return;
        }
    }
};

TEST_F(FreeGameTest, NoTaskShowsNoTaskAndAchievementsCountOnlyWhileTheGameRuns)
{
    TaskObject::Instance().InitTask(std::nullopt);
    SceneManager::LoadScene("Korvid");
    StepUntilPlayable();
    GameController* controller = GameController::instance.Get();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->CurrPlayMode, PlayMode::Free);
    EXPECT_EQ(ShownText("txt_timer"), std::nullopt);
    EXPECT_EQ(ShownText("txt_taskProgress"), std::nullopt);

    const Achievement& rows = KorvidAchievement(kRowsAchievement);
    ASSERT_NE(controller->AchievementCounters(), nullptr);
    EXPECT_EQ(controller->AchievementCounters()->Counters().size(),
              Balance::Instance().GetAchievementsFor("Korvid").size());
    Grid::DeleteRowsEvent.SafeInvoke(2);
    EXPECT_EQ(AchievementRules::GetProgress(rows), 2);

    // Leaving the game scene unsubscribes them: rows removed elsewhere do not count.
    SceneManager::LoadScene("Test");
    Engine::Step();
    Engine::Step();
    ASSERT_FALSE(GameController::instance.IsValid());
    Grid::DeleteRowsEvent.SafeInvoke(3);
    EXPECT_EQ(AchievementRules::GetProgress(rows), 2);
}

} // namespace
} // namespace bv::test
