// The countdown of a timed task: seconds shown, warning colour, dialogs, tutorial, the end.
#include "ProgressionFixture.h"

#include "core/GameTimer.h"
#include "progression/TaskObject.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

namespace bv::test
{
namespace
{

class GameTimerTest : public ProgressionTest
{
protected:
    void SetUp() override
    {
        ProgressionTest::SetUp();
        // The event is static and shared by all timers, so the fixture counts its calls and keeps
        // the token to unsubscribe with.
        m_endedToken = GameTimer::TimerEndedEvent.Subscribe([this] { ++m_ended; });
    }
    void TearDown() override
    {
        // The handler points at this fixture; left subscribed, it would be called after the
        // fixture is gone when a later test ends a timer.
        GameTimer::TimerEndedEvent.Unsubscribe(m_endedToken);
        ProgressionTest::TearDown();
    }

    /// Starts a game for a task with this limit (none: a free game) and lets the timer start.
    GameTimer& StartGame(std::optional<int> timerSeconds)
    {
        if (timerSeconds)
        {
            Task task = Task::FromJson(TaskJson(5, 1, 10));
            task.TaskValue = 10;
            task.timer = *timerSeconds;
            // The task has to be in place before the timer's first frame, because that is where
            // the timer finds its limit.
            TaskObject::Instance().InitTask(task);
        }
        else
        {
            TaskObject::Instance().InitTask(std::nullopt);
        }
        m_object = GameObject::Create("Timer");
        Ref<GameObject> textObject = GameObject::Create("TimerText", &m_object->transform());
        GameTimer& timer = m_object->AddComponent<GameTimer>();
        // The text and the animator are attached before the frame below lets the timer start,
        // since it shows its first value at once.
        timer.m_timerText = textObject->AddComponent<bv::Text>().RefAs<bv::Text>();
        timer.m_animatorText = textObject->AddComponent<Animator>().RefAs<Animator>();
        StepFrames(1);
        return timer;
    }

    /// The timer never looks at the dialog it is told about.
    static DlgAbstract& AnyDialog()
    {
        alignas(std::max_align_t) static unsigned char storage[64];
        return *reinterpret_cast<DlgAbstract*>(storage);
    }
    static void OpenDialog() { EventManager::DlgHasBeenOpenedEvent.SafeInvoke(AnyDialog()); }
    static void CloseAllDialogs() { EventManager::AllDlgsClosedEvent.SafeInvoke(); }

    [[nodiscard]] std::string Shown(GameTimer& timer) const { return timer.m_timerText->text; }

    Ref<GameObject> m_object;
    int m_ended = 0;
    EventToken m_endedToken;
};

TEST_F(GameTimerTest, CountsDownWarnsAtNineAndEndsOnce)
{
    GameTimer& timer = StartGame(60);
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_EQ(Shown(timer), "60");
    EXPECT_EQ(timer.m_timerText->color, GameTimer::kNormalColor);

    // The half second keeps every check away from the moment a second changes. After 50.5 seconds
    // 50 have been counted and 10 are left; 51.5 leaves 9, 59.5 leaves 1, and 60.5 is past the
    // end.
    StepSeconds(50.5);
    EXPECT_EQ(Shown(timer), "10");
    EXPECT_EQ(timer.m_timerText->color, GameTimer::kNormalColor);
    EXPECT_FALSE(timer.m_animatorText->GetBool("bulb"));
    StepSeconds(1.0);
    EXPECT_EQ(Shown(timer), "9");
    EXPECT_EQ(timer.m_timerText->color, GameTimer::kWarningColor);
    EXPECT_TRUE(timer.m_animatorText->GetBool("bulb"));

    StepSeconds(8.0);
    EXPECT_EQ(Shown(timer), "1");
    EXPECT_EQ(m_ended, 0);
    StepSeconds(1.0);
    EXPECT_EQ(GameTimer::TimeLeft, 0);
    EXPECT_EQ(m_ended, 1);
    StepSeconds(5.0);
    // The count stays at one and the time at 0, so the timer does not run on below zero or report
    // its end again.
    EXPECT_EQ(m_ended, 1);
    EXPECT_EQ(GameTimer::TimeLeft, 0);
}

TEST_F(GameTimerTest, ADialogStopsTheCountAndClosingGivesAFullSecond)
{
    GameTimer& timer = StartGame(10);
    // Two whole seconds are counted, leaving 8, and half of the third has passed. Being below ten,
    // the warning effect is already on.
    StepSeconds(2.5);
    EXPECT_EQ(GameTimer::TimeLeft, 8);
    EXPECT_TRUE(timer.m_animatorText->GetBool("bulb"));

    OpenDialog();
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_FALSE(timer.m_animatorText->GetBool("bulb"));
    StepSeconds(5.0);
    EXPECT_EQ(GameTimer::TimeLeft, 8);

    // A second dialog opening and only the last close resume.
    OpenDialog();
    StepSeconds(1.0);
    CloseAllDialogs();
    EXPECT_TRUE(timer.IsRunning());
    // Had the earlier half second been kept, 0.5 + 0.9 = 1.4 would already have taken a second
    // off. Only with the next 0.2, at 1.1 seconds after closing, does 8 become 7.
    StepSeconds(0.9);
    EXPECT_EQ(GameTimer::TimeLeft, 8) << "the half second before the dialog is not counted";
    StepSeconds(0.2);
    EXPECT_EQ(GameTimer::TimeLeft, 7);
    EXPECT_EQ(Shown(timer), "7");
    EXPECT_TRUE(timer.m_animatorText->GetBool("bulb")) << "the effect comes back after a stop";
}

// Closing the dialogs normally sets the timer going again. Once the time is up it must not, or the
// end would be reported twice.
TEST_F(GameTimerTest, ClosingDialogsAfterTheEndDoesNotStartAgain)
{
    StartGame(2);
    StepSeconds(2.1);
    EXPECT_EQ(m_ended, 1);
    OpenDialog();
    CloseAllDialogs();
    StepSeconds(3.0);
    EXPECT_EQ(m_ended, 1);
}

TEST_F(GameTimerTest, TimeStandsStillWhileTheTutorialRuns)
{
    bool tutorialRunning = true;
    GameTimer& timer = StartGame(20);
    // Set after the timer has started, so the timer has to ask while it counts. The 4.5 seconds
    // under the tutorial are lost and not made up for: the 2 seconds after it take 20 to 18.
    timer.isTutorialRunning = [&] { return tutorialRunning; };
    StepSeconds(4.5);
    EXPECT_EQ(GameTimer::TimeLeft, 20);
    tutorialRunning = false;
    StepSeconds(2.0);
    EXPECT_EQ(GameTimer::TimeLeft, 18);
}

TEST_F(GameTimerTest, NoLimitOrNoTaskShowsNoTimer)
{
    // A task with a limit of 0 and a game without a task must look the same: the timer hides its
    // own object and never reports an end.
    const std::optional<int> limits[] = {0, std::nullopt};
    for (const std::optional<int>& limit : limits)
    {
        GameTimer& timer = StartGame(limit);
        EXPECT_FALSE(timer.IsRunning());
        EXPECT_FALSE(m_object->ActiveSelf()) << (limit ? "timer 0" : "free play");
        StepSeconds(3.0);
        EXPECT_EQ(m_ended, 0);
    }
}

} // namespace
} // namespace bv::test
