/*
 * Checks the coroutines that a component runs across frames: when each kind of wait ends, how one
 * routine awaits another, and what stops them. StartRoutine runs the body up to its first wait,
 * and StepFrames resumes it from there. The routines report through references to test locals,
 * which therefore have to outlive the frames in which the routine may still run. Routines belong
 * to their component, so disabling, deactivating or destroying the host ends them.
 */
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <string>
#include <vector>

namespace bv
{
namespace
{

class Host : public Behaviour<Host>
{
};

class RoutineTest : public test::EngineTest
{
protected:
    // Remembers only the latest host. The returned reference is usable until that host is
    // destroyed, while m_host can still be asked afterwards whether it is valid.
    Host& MakeHost()
    {
        auto go = GameObject::Create("Host");
        Host& h = go->AddComponent<Host>();
        m_host = go;
        return h;
    }
    Ref<GameObject> m_host;
};

// Counts once before its first wait, so after n frames the counter stands at n + 1. It has no end
// of its own and has to be stopped from outside.
Routine CountFrames(int& counter)
{
    for (;;)
    {
        ++counter;
        co_await Wait::Frames(1);
    }
}

TEST_F(RoutineTest, RunsUpToTheFirstWaitInsideStartRoutine)
{
    Host& h = MakeHost();
    int counter = 0;
    h.StartRoutine(CountFrames(counter));
    EXPECT_EQ(counter, 1);
    StepFrames(3);
    EXPECT_EQ(counter, 4);
}

struct WaitCase
{
    const char* name;
    std::function<detail::WaitAwaiter()> wait;
    float timeScale;
    int framesBefore; // frames that pass without the routine resuming
};

// Takes the wait as a function so that the awaiter is built when the routine runs, under the time
// scale then in force. It is held by value because the routine outlives the caller's temporary
// lambda.
Routine WaitThenMark(std::function<detail::WaitAwaiter()> wait, bool& done)
{
    co_await wait();
    done = true;
}

TEST_F(RoutineTest, WaitsEndAtTheRightFrame)
{
    // 1/60 s frames. Game time stops at time scale 0; real time and frames do not.
    const std::vector<WaitCase> cases{
        {"frames", [] { return Wait::Frames(3); }, 1.0f, 2},
        {"next frame", [] { return Wait::NextFrame(); }, 1.0f, 0},
        {"seconds", [] { return Wait::Seconds(0.5); }, 1.0f, 29},
        {"zero seconds waits a frame", [] { return Wait::Seconds(0.0); }, 1.0f, 0},
        {"half-speed seconds", [] { return Wait::Seconds(0.5); }, 0.5f, 59},
        {"real seconds ignore the time scale", [] { return Wait::RealSeconds(0.5); }, 0.0f, 29},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Time::SetTimeScale(c.timeScale);
        Host& h = MakeHost();
        bool done = false;
        h.StartRoutine(WaitThenMark(c.wait, done));
        StepFrames(c.framesBefore);
        EXPECT_FALSE(done);
        StepFrames(1);
        EXPECT_TRUE(done);
        // Takes effect in the next case's first frame. The old routine has ended by then and no
        // longer writes to this case's local.
        Destroy(*m_host);
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(RoutineTest, GameTimeWaitNeverEndsWhilePaused)
{
    Host& h = MakeHost();
    bool done = false;
    Time::SetTimeScale(0.0f);
    h.StartRoutine(WaitThenMark([] { return Wait::Seconds(0.1); }, done));
    StepFrames(600);
    EXPECT_FALSE(done);
    Time::SetTimeScale(1.0f);
    // 0.1 s is six frames at full speed; the seventh leaves room for rounding.
    StepFrames(7);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, UntilAndWhileFollowTheirCondition)
{
    Host& h = MakeHost();
    bool flag = false;
    bool untilDone = false;
    bool whileDone = false;
    h.StartRoutine(WaitThenMark([&] { return Wait::Until([&] { return flag; }); }, untilDone));
    // The condition is negated, so While ends in the same frame as Until once the flag is set.
    h.StartRoutine(WaitThenMark([&] { return Wait::While([&] { return !flag; }); }, whileDone));
    StepFrames(5);
    EXPECT_FALSE(untilDone);
    EXPECT_FALSE(whileDone);
    flag = true;
    StepFrames(1);
    EXPECT_TRUE(untilDone);
    EXPECT_TRUE(whileDone);
}

Routine Child(std::vector<std::string>& log)
{
    log.push_back("child start");
    co_await Wait::Frames(2);
    log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log)
{
    log.push_back("parent start");
    co_await Child(log);
    log.push_back("parent end");
}

TEST_F(RoutineTest, AwaitingARoutineResumesWhenItEnds)
{
    Host& h = MakeHost();
    std::vector<std::string> log;
    auto handle = h.StartRoutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    StepFrames(2);
    EXPECT_EQ(log.back(), "child end");
    // The child ends in the second frame, but its parent resumes only in the one after.
    StepFrames(1);
    EXPECT_EQ(log.back(), "parent end");
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, DisableDestroyAndStopEndRoutines)
{
    enum class Ender
    {
        Disable,
        Deactivate,
        Destroy,
        StopRoutine,
        StopAll,
    };
    for (Ender ender :
         {Ender::Disable, Ender::Deactivate, Ender::Destroy, Ender::StopRoutine, Ender::StopAll})
    {
        SCOPED_TRACE(static_cast<int>(ender));
        Host& h = MakeHost();
        int counter = 0;
        auto handle = h.StartRoutine(CountFrames(counter));
        StepFrames(2);
        // One count inside StartRoutine and one for each of the two frames.
        EXPECT_EQ(counter, 3);
        switch (ender)
        {
        case Ender::Disable:
            h.SetEnabled(false);
            break;
        case Ender::Deactivate:
            m_host->SetActive(false);
            break;
        case Ender::Destroy:
            Destroy(*m_host);
            break;
        case Ender::StopRoutine:
            h.StopRoutine(handle);
            break;
        case Ender::StopAll:
            h.StopAllRoutines();
            break;
        }
        StepFrames(3);
        // Destruction takes effect at the end of the frame, so its routines run once more.
        EXPECT_EQ(counter, ender == Ender::Destroy ? 4 : 3);
        // Re-enabling does not bring a stopped routine back.
        if (ender == Ender::Disable)
        {
            h.SetEnabled(true);
            StepFrames(2);
            EXPECT_EQ(counter, 3);
        }
        if (m_host.IsValid())
            Destroy(*m_host);
        // Lets the deferred destruction finish before the next case makes its host.
        StepFrames(1);
    }
}

TEST_F(RoutineTest, NotStartedOnADisabledComponent)
{
    Host& h = MakeHost();
    h.SetEnabled(false);
    int counter = 0;
    auto handle = h.StartRoutine(CountFrames(counter));
    EXPECT_FALSE(handle.IsRunning());
    // Not even the part before the first wait has run.
    EXPECT_EQ(counter, 0);
}

Routine SelfDisabling(Host& h, int& steps)
{
    ++steps;
    co_await Wait::NextFrame();
    ++steps;
    h.SetEnabled(false); // stops this very routine; it must not resume again
    // Still runs: stopping a routine from within takes hold at its next wait, so three steps are
    // counted and the fourth is not.
    ++steps;
    co_await Wait::NextFrame();
    ++steps;
}

TEST_F(RoutineTest, RoutineThatStopsItselfFinishesItsStepSafely)
{
    Host& h = MakeHost();
    int steps = 0;
    h.StartRoutine(SelfDisabling(h, steps));
    StepFrames(4);
    EXPECT_EQ(steps, 3);
}

Routine Throwing()
{
    // Puts the throw into a stepped frame rather than into the StartRoutine call.
    co_await Wait::NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnErrorStopsTheRoutineAndIsLogged)
{
    Host& h = MakeHost();
    (void)Log::TakeRecent();
    auto handle = h.StartRoutine(Throwing());
    StepFrames(2);
    EXPECT_FALSE(handle.IsRunning());
    bool logged = false;
    for (const auto& line : Log::TakeRecent())
        logged = logged || line.find("boom") != std::string::npos;
    EXPECT_TRUE(logged);
}

} // namespace
} // namespace bv
