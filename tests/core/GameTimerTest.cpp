// The task's clock in a window that is hidden: the game stands still with it, and the clock
// goes on from the same second when the window is back.
#include "games/korvid/KorvidSceneFixture.h"

#include "core/GameTimer.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "progression/TaskObject.h"

#include <gtest/gtest.h>

namespace bv::test
{
namespace
{

class GameTimerTest : public KorvidSceneTest
{
protected:
    void TearDown() override
    {
        Engine::SetWindowHidden(false);
        KorvidSceneTest::TearDown();
    }
};

TEST_F(GameTimerTest, AHiddenWindowStopsTheClockUntilItIsBack)
{
    Task task;
    task.id = 4343;
    task.nameKey = "task_type_1";
    task.taskLevel = 1;
    task.taskType = 1;
    task.gameID = 1;
    task.TaskValue = 50;
    task.timer = 60;
    task.IsTimer = true;
    TaskObject::Instance().InitTask(task);
    SceneManager::LoadScene("Korvid");
    StepFrames(1);
    WaitUntilReady();
    ASSERT_TRUE(GameTimer::instance.IsValid());
    StepFrames(2 * 60);
    const int shown = GameTimer::TimeLeft;
    ASSERT_LT(shown, 60);

    Engine::SetWindowHidden(true); // as the window backend does on minimising
    const double gameTime = Time::GameTime();
    StepFrames(90 * 60); // longer than the whole task
    EXPECT_EQ(GameTimer::TimeLeft, shown);
    EXPECT_EQ(Time::GameTime(), gameTime);
    EXPECT_TRUE(GameTimer::instance->IsRunning());

    Engine::SetWindowHidden(false);
    StepFrames(3 * 60);
    EXPECT_LT(GameTimer::TimeLeft, shown);
    EXPECT_GT(GameTimer::TimeLeft, shown - 5);
}

} // namespace
} // namespace bv::test
