// The tutorial framework on small scenes of its own: which scenario the controller starts,
// taps meant for another scenario, the mask's fades and the hand's looping demonstration.
#include "engine/GameObject.h"
#include "foundation/EventManager.h"
#include "games/common/GameFixture.h"
#include "progression/Balance.h"
#include "progression/FeatureRules.h"
#include "progression/User.h"
#include "store/Data.h"
#include "tutorials/HandTutorial.h"
#include "tutorials/SetTutorialStepOnClick.h"
#include "tutorials/TutorialController.h"
#include "tutorials/TutorialMask.h"
#include "tutorials/TutorialScenarioAbstract.h"

#include <vector>

namespace bv::test
{

namespace
{

/// A scenario that may start when told and remembers its steps.
class ProbeScenario : public Behaviour<ProbeScenario, TutorialScenarioAbstract>
{
public:
    // This and m_mayStart are set by AddProbe only after the component has been added, so the
    // defaults hold until then.
    TutorialScenario m_kind = TutorialScenario::AddGame;
    bool m_mayStart = true;
    // Holds one entry for each SetStep call, in order, so it shows repeated or unwanted calls that
    // CurrentStep alone would hide.
    std::vector<int> m_steps;

    [[nodiscard]] TutorialScenario MyScenario() const override { return m_kind; }
    // Keeps the IsEnd check beside the test's switch, so a probe that has ended does not offer
    // itself again.
    [[nodiscard]] bool CanIStartTutorial() override { return m_mayStart && !IsEnd(); }
    // Left empty so that no tab change can move a probe's step.
    void OnTabHasBeenOpened(int /*tabIndex*/) override {}
    void SetStep(int step) override
    {
        // The base makes the real step change; the probe only notes the number afterwards.
        TutorialScenarioAbstract::SetStep(step);
        m_steps.push_back(step);
    }
};

class TutorialFrameworkTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Clears just the two kinds that the probes use; the feature test at the end removes its
        // own flag.
        Data::DeleteKey(ToString(TutorialScenario::AddGame));
        Data::DeleteKey(ToString(TutorialScenario::KeepPlaying));
    }

    // The object owns the probe, so the reference is good only until that object is destroyed.
    static ProbeScenario& AddProbe(TutorialScenario kind, bool mayStart)
    {
        auto& probe = GameObject::Create(ToString(kind))->AddComponent<ProbeScenario>();
        probe.m_kind = kind;
        probe.m_mayStart = mayStart;
        return probe;
    }
};

} // namespace

TEST_F(TutorialFrameworkTest, OnlyTheFirstScenarioThatMayStartStarts)
{
    struct Case
    {
        const char* what;
        bool firstMay;
        bool secondMay;
        int started; // -1: none
    };
    const Case cases[] = {
        {"both may start", true, true, 0},
        {"only the second may", false, true, 1},
        {"neither may", false, false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProbeScenario& first = AddProbe(TutorialScenario::AddGame, c.firstMay);
        ProbeScenario& second = AddProbe(TutorialScenario::KeepPlaying, c.secondMay);
        TutorialController& controller = TutorialController::Instance();
        controller.SetScenarios(
            {first.RefAs<TutorialScenarioAbstract>(), second.RefAs<TutorialScenarioAbstract>()});
        // One number drives three checks: 0 means that the first runs and 1 the second, while -1
        // makes all three comparisons false.
        EXPECT_EQ(controller.TryInitTutorialOnTabsScreen(), c.started >= 0);
        EXPECT_EQ(first.IsRunning(), c.started == 0);
        EXPECT_EQ(second.IsRunning(), c.started == 1);
        // In the first two cases the running scenario blocks a second start. In the third nothing
        // runs, and the answer is false because still neither may start.
        EXPECT_FALSE(controller.TryInitTutorialOnTabsScreen()) << "one at a time";
        first.EndTutorial();
        second.EndTutorial();
        // Destroyed at once, because the next case creates objects with the same names.
        DestroyImmediate(first.gameObject());
        DestroyImmediate(second.gameObject());
        // Deleted after both scenarios have ended, so that a flag stored by the ending cannot keep
        // the next case's probes from starting.
        Data::DeleteKey(ToString(TutorialScenario::AddGame));
        Data::DeleteKey(ToString(TutorialScenario::KeepPlaying));
    }
}

TEST_F(TutorialFrameworkTest, ATapForAnotherScenarioLeavesTheRunningOneWhereItIs)
{
    ProbeScenario& running = AddProbe(TutorialScenario::AddGame, true);
    TutorialController::Instance().SetScenarios({running.RefAs<TutorialScenarioAbstract>()});
    ASSERT_TRUE(TutorialController::Instance().TryInitTutorialOnTabsScreen());

    auto& other = GameObject::Create("other")->AddComponent<SetTutorialStepOnClick>();
    other.m_scenario = TutorialScenario::KeepPlaying;
    other.m_setStep = 3;
    // Calls the handler directly, so the test needs no canvas and no finger press.
    other.OnClick();
    EXPECT_EQ(running.CurrentStep, 1);

    auto& own = GameObject::Create("own")->AddComponent<SetTutorialStepOnClick>();
    own.m_scenario = TutorialScenario::AddGame;
    own.m_setStep = 2;
    own.OnClick();
    EXPECT_EQ(running.CurrentStep, 2);
    // The 1 comes from the start and the 2 from the matching tap. The other tap's 3 is absent, so
    // it never got as far as SetStep.
    EXPECT_EQ(running.m_steps, (std::vector<int>{1, 2}));
}

TEST_F(TutorialFrameworkTest, AMaskFadeTakesOverFromWhereTheRunningOneHasGot)
{
    auto& mask = GameObject::Create("mask")->AddComponent<TutorialMask>();
    EXPECT_FALSE(mask.IsDimming());
    EventManager::ShowMaskEvent.SafeInvoke();
    StepFrames(3);
    // The fade moves by 0.1 a frame, so three frames give 0.3.
    EXPECT_NEAR(mask.Alpha(), 0.3f, 1e-5f);
    EventManager::HideMaskEvent.SafeInvoke();
    StepFrames(1);
    // One step back from 0.3 is 0.2. A hide that began at the full 0.7 would stand at 0.6 here.
    EXPECT_NEAR(mask.Alpha(), 0.2f, 1e-5f);
    // Two frames would do from 0.2; the others show that the alpha stays at 0 and does not go
    // below it.
    StepFrames(5);
    EXPECT_FLOAT_EQ(mask.Alpha(), 0.0f);
    EXPECT_FALSE(mask.IsDimming());
    EventManager::HideAllScreenEvent.SafeInvoke();
    // The shown opacity is reached after seven frames, so the remaining five would reveal a fade
    // that runs past it.
    StepFrames(12);
    EXPECT_FLOAT_EQ(mask.Alpha(), 0.7f) << "it stops at the shown opacity";
    EXPECT_EQ(mask.HoleOnScreen().width, 0.0f) << "the whole screen is dimmed";
}

TEST_F(TutorialFrameworkTest, AHandDemonstrationLoopsBetweenItsPointsUntilHidden)
{
    auto& hand = GameObject::Create("hand")->AddComponent<HandTutorial>();
    hand.m_moveSpeed = 10.0f;
    hand.MoveThroughPoints({{0.0f, 0.0f}, {2.0f, 0.0f}});
    bool reachedEnd = false;
    bool cameBack = false;
    // Stops as soon as the hand is back; the limit of 600 frames keeps a hand that never returns
    // from hanging the test.
    for (int frame = 0; frame < 600 && !cameBack; ++frame)
    {
        StepFrames(1);
        // Stays true once set, as the hand soon leaves the end point. The exact comparison needs
        // the hand to land on the point and not merely pass it.
        reachedEnd = reachedEnd || hand.Position().x == 2.0f;
        // The first point counts only after the end has been reached, otherwise the hand's start
        // at x = 0 would pass for a return.
        cameBack = reachedEnd && hand.Position().x == 0.0f && hand.IsHolding();
    }
    EXPECT_TRUE(reachedEnd);
    EXPECT_TRUE(cameBack) << "after fading out it starts again at the first point";
    hand.Hide();
    // Leaves time for the fade-out, since the alpha has to be exactly 0 below.
    StepFrames(30);
    EXPECT_FALSE(hand.IsMoving());
    EXPECT_FLOAT_EQ(hand.Alpha(), 0.0f);
}

TEST_F(TutorialFrameworkTest, BuyingAFeatureOnOnesOwnFinishesTheFeatureScenario)
{
    Data::DeleteKey(ToString(TutorialScenario::BuyFeature));
    (void)TutorialController::Instance();
    (void)User::Instance();
    Feature* feature = Balance::Instance().FindFeature(1, "NextFigure");
    ASSERT_NE(feature, nullptr);
    // Adds the whole price to whatever gold there is, so the purchase cannot fail for lack of it.
    User::Instance().ChangeGold(feature->CurrentPrice());
    // Checked between the gold and the purchase, to show that having the gold does not finish the
    // scenario.
    EXPECT_FALSE(TutorialController::IsTutorialFinished(TutorialScenario::BuyFeature));
    // No scenario is running here, so the flag must come from the purchase itself. The controller
    // was created above so that it is already there when the purchase happens.
    FeatureRules::BuyFeature(*feature);
    EXPECT_TRUE(TutorialController::IsTutorialFinished(TutorialScenario::BuyFeature));
}

} // namespace bv::test
