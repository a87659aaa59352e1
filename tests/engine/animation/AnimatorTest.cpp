/*
 * Checks the animator frame by frame at sixty frames a second: curve evaluation, triggers and
 * bools, end callbacks, and which values a clip writes to the object and its children. Most tests
 * build small state tables by hand, start a clip or set a parameter, step a counted number of
 * frames and compare state, time and placement. Later tests cover disabling, unscaled time,
 * copying and unknown states. Expected values follow from the frame count, so a changed clip
 * length or key means working them out again.
 */
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/ui/Widgets.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace bv
{
namespace
{

// Wide enough for the rounding that builds up when frame times are summed, yet far below the
// change one frame makes in these clips.
constexpr float kTolerance = 1e-3f;

AnimationCurve Curve(AnimProperty property, std::vector<Keyframe> keys)
{
    return AnimationCurve{.property = property, .keys = std::move(keys)};
}

/// Idle (scale 1) -> "Pop" trigger -> Pop (scale 1 to 2 and alpha 1 to 0 over 0.5 s) -> back
/// to Idle when the clip has played.
void AddPopStates(Animator& animator)
{
    // A single key holds the scale at 1 for as long as Idle plays, so coming back from Pop visibly
    // resets what Pop had changed.
    animator.states["Idle"] = AnimationClip{.name = "Idle",
                                            .length = 1.0f,
                                            .loop = true,
                                            .curves = {Curve(AnimProperty::Scale, {{0.0f, 1.0f}})}};
    animator.states["Pop"] =
        AnimationClip{.name = "Pop",
                      .length = 0.5f,
                      .curves = {Curve(AnimProperty::Scale, {{0.0f, 1.0f}, {0.5f, 2.0f}})}};
    // Pop is left by the end of its clip, not by a parameter, and has no transition that uses the
    // trigger.
    animator.transitions = {
        {.from = "Idle", .to = "Pop", .trigger = "Pop"},
        {.from = "Pop", .to = "Idle", .atEnd = true},
    };
    animator.defaultState = "Idle";
}

class AnimatorTest : public test::EngineTest
{
protected:
    Animator& MakeAnimator(const std::string& name = "Animated")
    {
        // Each call replaces the object held by the fixture. A test that makes two animators must
        // keep its own reference to the first object.
        m_object = GameObject::Create(name);
        return m_object->AddComponent<Animator>();
    }
    [[nodiscard]] Transform& Placed() const { return m_object->transform(); }

    Ref<GameObject> m_object;
};

TEST(AnimationCurveTest, EvaluatesLinearlyBetweenKeysAndHoldsOutside)
{
    // Two keys share the time 3. The later one wins from that moment on, which gives a curve a
    // sudden jump from 0 to 7.
    const AnimationCurve curve =
        Curve(AnimProperty::Scale, {{0.0f, 0.0f}, {1.0f, 10.0f}, {3.0f, 0.0f}, {3.0f, 7.0f}});
    struct Case
    {
        float time;
        float expected;
    };
    // Between the keys at 1 and 3 the value falls from 10 to 0, so time 2 gives 5 and time 2.5
    // gives 2.5. Before the first key and after the last, the end values hold.
    const Case cases[] = {
        {-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 2.5f}, {1.0f, 10.0f},
        {2.0f, 5.0f},  {2.5f, 2.5f}, {3.0f, 7.0f},  {9.0f, 7.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, kTolerance) << "at t=" << c.time;
    // A curve without keys gives 0 and must not read a first key.
    EXPECT_EQ(AnimationCurve{}.Evaluate(0.5f), 0.0f);
}

TEST_F(AnimatorTest, TriggerEntersStatePlaysItsValuesAndIsUsedUp)
{
    Animator& animator = MakeAnimator();
    AddPopStates(animator);
    StepFrames(2);
    ASSERT_EQ(animator.CurrentState(), "Idle");

    animator.SetTrigger("Pop");
    StepFrames(1);
    EXPECT_EQ(animator.CurrentState(), "Pop");
    // The transition uses up the trigger in the frame that enters Pop, and that frame shows the
    // clip at time 0, so the scale is still 1.
    EXPECT_FALSE(animator.IsTriggerSet("Pop"));
    EXPECT_NEAR(Placed().LocalScale().x, 1.0f, kTolerance);

    StepFrames(15); // a quarter second into the clip
    EXPECT_NEAR(animator.StateTime(), 0.25f, kTolerance);
    // Half of the 0.5 second clip has played, so the scale is half way from 1 to 2.
    EXPECT_NEAR(Placed().LocalScale().x, 1.5f, kTolerance);
    EXPECT_NEAR(Placed().LocalScale().y, 1.5f, kTolerance);

    // The clip ends after another quarter second; the end transition returns to Idle and
    // the used trigger does not send it straight back.
    StepFrames(16);
    EXPECT_EQ(animator.CurrentState(), "Idle");
    EXPECT_NEAR(Placed().LocalScale().x, 1.0f, kTolerance);
    // Half a second more in Idle would give a trigger that had not been used up time to start Pop
    // again.
    StepFrames(30);
    EXPECT_EQ(animator.CurrentState(), "Idle");
}

TEST_F(AnimatorTest, TriggerWaitsUntilAStateCanUseIt)
{
    Animator& animator = MakeAnimator();
    AddPopStates(animator);
    animator.Play("Pop");
    animator.SetTrigger("Pop"); // Pop has no "Pop" transition: kept for Idle
    // Pop lasts thirty frames; the extra ones leave room for the end transition and for the kept
    // trigger to act in Idle.
    StepFrames(31);             // the clip ends, back in Idle, where the trigger applies
    StepFrames(1);
    EXPECT_EQ(animator.CurrentState(), "Pop");
    EXPECT_FALSE(animator.IsTriggerSet("Pop"));
}

TEST_F(AnimatorTest, BoolTransitionsFollowTheValueWithoutRestarting)
{
    Animator& animator = MakeAnimator();
    animator.states["Off"] = AnimationClip{
        .name = "Off", .length = 0.2f, .curves = {Curve(AnimProperty::PositionX, {{0, 0}})}};
    animator.states["On"] =
        AnimationClip{.name = "On",
                      .length = 0.2f,
                      .curves = {Curve(AnimProperty::PositionX, {{0.0f, 0.0f}, {0.2f, 3.0f}})}};
    animator.transitions = {
        {.from = "Off", .to = "On", .boolName = "isOn", .boolValue = true},
        {.from = "On", .to = "Off", .boolName = "isOn", .boolValue = false},
    };
    animator.defaultState = "Off";
    StepFrames(3);
    ASSERT_EQ(animator.CurrentState(), "Off");

    animator.SetBool("isOn", true);
    EXPECT_TRUE(animator.GetBool("isOn"));
    StepFrames(1);
    EXPECT_EQ(animator.CurrentState(), "On");
    StepFrames(30); // stays in On (the bool still holds) and plays the clip to its end
    EXPECT_EQ(animator.CurrentState(), "On");
    // Thirty frames are 0.5 seconds, well past the 0.2 second clip. A clip that does not loop
    // holds its last value, here 3.
    EXPECT_NEAR(Placed().LocalPosition().x, 3.0f, kTolerance);

    animator.SetBool("isOn", false);
    StepFrames(1);
    EXPECT_EQ(animator.CurrentState(), "Off");
    EXPECT_NEAR(Placed().LocalPosition().x, 0.0f, kTolerance);
}

TEST_F(AnimatorTest, AnyStateTransitionOnBoolDoesNotReenterItsTarget)
{
    Animator& animator = MakeAnimator();
    AddPopStates(animator);
    // With no starting state named, the transition applies from any state, including Pop itself.
    animator.transitions.push_back({.to = "Pop", .boolName = "burst"});
    animator.SetBool("burst", true);
    StepFrames(1);
    ASSERT_EQ(animator.CurrentState(), "Pop");
    StepFrames(10);
    EXPECT_EQ(animator.CurrentState(), "Pop");
    // The bool is still true in every frame. If Pop were entered again each time, the state time
    // would stay near 0 instead of reaching ten frames.
    EXPECT_NEAR(animator.StateTime(), 10.0f / 60.0f, kTolerance);
}

// A row gives the clip and the number of frames to run, with the calls expected in that span.
struct EndCallbackCase
{
    const char* name;
    bool loop;
    float length;
    int frames;
    int expectedCalls;
};

class AnimatorEndCallbackTest : public AnimatorTest,
                                public ::testing::WithParamInterface<EndCallbackCase>
{
};

TEST_P(AnimatorEndCallbackTest, FiresOncePerPlayOrPerLoop)
{
    const EndCallbackCase& c = GetParam();
    Animator& animator = MakeAnimator();
    animator.states["Clip"] =
        AnimationClip{.name = "Clip",
                      .length = c.length,
                      .loop = c.loop,
                      .curves = {Curve(AnimProperty::Rotation, {{0.0f, 0.0f}, {c.length, 90.0f}})}};
    std::vector<std::string> ended;
    animator.onClipEnd = [&](const std::string& state) { ended.push_back(state); };
    animator.Play("Clip");

    // With 61 frames, a 0.25 second loop ends at 0.25, 0.5, 0.75 and 1 second, which makes four
    // calls. The frame beyond sixty keeps rounding from hiding the last one. At 29 frames a 0.5
    // second clip is one frame short, so there is no call.
    StepFrames(c.frames);
    EXPECT_EQ(static_cast<int>(ended.size()), c.expectedCalls);
    for (const std::string& state : ended)
        EXPECT_EQ(state, "Clip");

    // Playing again starts a new play with its own end.
    ended.clear();
    // In the 29 frame case the first play is still running. Had its time carried on, the end would
    // fall within the next 29 frames, so no call shows that the clip restarted.
    animator.Play("Clip");
    StepFrames(c.frames);
    EXPECT_EQ(static_cast<int>(ended.size()), c.expectedCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, AnimatorEndCallbackTest,
    ::testing::Values(EndCallbackCase{"OnceLongAfterTheEnd", false, 0.5f, 120, 1},
                      EndCallbackCase{"NotBeforeTheEnd", false, 0.5f, 29, 0},
                      EndCallbackCase{"EveryQuarterSecondLoop", true, 0.25f, 61, 4},
                      EndCallbackCase{"EveryHalfSecondLoop", true, 0.5f, 61, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, EndCallbackMayChooseTheNextState)
{
    Animator& animator = MakeAnimator();
    AddPopStates(animator);
    // Without transitions the callback alone decides what follows the end of a clip.
    animator.transitions.clear();
    int pops = 0;
    animator.onClipEnd = [&](const std::string& state)
    {
        // The count goes up at every end of Pop, but the first two ends alone start it again.
        // Three plays take 1.5 seconds, and the 200 frames run well beyond that, so a fourth call
        // would be noticed.
        if (state == "Pop" && ++pops < 3)
            animator.Play("Pop");
    };
    animator.Play("Pop");
    StepFrames(200);
    EXPECT_EQ(pops, 3);
    EXPECT_EQ(animator.CurrentState(), "Pop");
}

// A callback may swap the clips out from under the frame that called it: that frame must show
// the new clip's values, not read the one it had looked up before.
TEST_F(AnimatorTest, EndCallbackMayReplaceTheClips)
{
    Animator& animator = MakeAnimator();
    animator.states["Spin"] =
        AnimationClip{.name = "Spin",
                      .length = 0.1f,
                      .loop = true,
                      .curves = {Curve(AnimProperty::Scale, {{0.0f, 1.0f}, {0.1f, 1.0f}})}};
    animator.defaultState = "Spin";
    std::map<std::string, AnimationClip> retired; // keeps the old clip's memory readable
    int ends = 0;
    animator.onClipEnd = [&](const std::string&)
    {
        ++ends;
        // Moving the map hands over its elements without copying them, so the old clip lives on in
        // the retired map while the animator gets a new one of the same name.
        retired = std::move(animator.states);
        animator.states = {
            {"Spin",
             AnimationClip{.name = "Spin",
                           .length = 0.1f,
                           .loop = true,
                           .curves = {Curve(AnimProperty::Scale, {{0.0f, 3.0f}, {0.1f, 3.0f}})}}}};
    };
    animator.Play("Spin");
    // Play shows the first values at once, before any frame is stepped.
    EXPECT_NEAR(Placed().LocalScale().x, 1.0f, kTolerance);
    // Stops in the very frame whose callback swapped the clips, since a later frame would show the
    // new scale anyway.
    for (int frame = 0; frame < 100 && ends == 0; ++frame)
        StepFrames(1);
    ASSERT_EQ(ends, 1);
    EXPECT_NEAR(Placed().LocalScale().x, 3.0f, kTolerance);
    EXPECT_EQ(animator.CurrentState(), "Spin");
}

TEST_F(AnimatorTest, AlphaReachesRenderersAndGraphicsOfChildren)
{
    Animator& animator = MakeAnimator("Panel");
    auto& own = m_object->AddComponent<SpriteRenderer>();
    Ref<GameObject> child = GameObject::Create("Child", &Placed());
    auto& childSprite = child->AddComponent<SpriteRenderer>();
    // Placed under the child and not under the panel, so the alpha must travel more than one level
    // down.
    Ref<GameObject> label = GameObject::Create("Label", &child->transform());
    auto& text = label->AddComponent<Text>();
    Ref<GameObject> hidden = GameObject::Create("Hidden", &Placed());
    auto& hiddenImage = hidden->AddComponent<Image>();
    // Inactive objects are included in the fade; otherwise this image would appear at full
    // strength when switched on.
    hidden->SetActive(false);
    // Has no parent, so it lies outside the animated panel and must keep its alpha.
    Ref<GameObject> outside = GameObject::Create("Outside");
    auto& outsideSprite = outside->AddComponent<SpriteRenderer>();

    animator.states["Fade"] =
        AnimationClip{.name = "Fade",
                      .length = 1.0f,
                      .curves = {Curve(AnimProperty::Alpha, {{0.0f, 1.0f}, {1.0f, 0.0f}})}};
    animator.Play("Fade");
    StepFrames(30);

    EXPECT_NEAR(own.color.a, 0.5f, kTolerance);
    EXPECT_NEAR(childSprite.color.a, 0.5f, kTolerance);
    EXPECT_NEAR(text.color.a, 0.5f, kTolerance);
    EXPECT_NEAR(hiddenImage.color.a, 0.5f, kTolerance); // shows faded when it appears
    EXPECT_EQ(outsideSprite.color.a, 1.0f);
    EXPECT_EQ(own.color.r, 1.0f); // only alpha changes
}

TEST_F(AnimatorTest, EachPropertyDrivesOnlyItsOwnValue)
{
    // Every clip goes from 0 to 4 in one second; half way the property reads 2 and the
    // rest of the placement (position 1, 5, 3; scale 1; no rotation) is untouched.
    struct Case
    {
        // The property to animate, followed by the whole placement expected half way through.
        AnimProperty property;
        Vec3 position;
        Vec2 scale;
        float rotation;
    };
    const Case cases[] = {
        {AnimProperty::Scale, {1, 5, 3}, {2, 2}, 0},
        {AnimProperty::ScaleX, {1, 5, 3}, {2, 1}, 0},
        {AnimProperty::ScaleY, {1, 5, 3}, {1, 2}, 0},
        {AnimProperty::PositionX, {2, 5, 3}, {1, 1}, 0},
        {AnimProperty::PositionY, {1, 2, 3}, {1, 1}, 0},
        {AnimProperty::Rotation, {1, 5, 3}, {1, 1}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.property));
        Animator& animator = MakeAnimator();
        // Three different coordinates, none of them 0 or 2, so a value written to the wrong axis
        // or a reset position shows up.
        Placed().SetLocalPosition({1, 5, 3});
        animator.states["S"] =
            AnimationClip{.name = "S",
                          .length = 1.0f,
                          .curves = {Curve(c.property, {{0.0f, 0.0f}, {1.0f, 4.0f}})}};
        animator.Play("S");
        StepFrames(30);
        EXPECT_NEAR(Placed().LocalPosition().x, c.position.x, kTolerance);
        EXPECT_NEAR(Placed().LocalPosition().y, c.position.y, kTolerance);
        EXPECT_NEAR(Placed().LocalPosition().z, c.position.z, kTolerance);
        EXPECT_NEAR(Placed().LocalScale().x, c.scale.x, kTolerance);
        EXPECT_NEAR(Placed().LocalScale().y, c.scale.y, kTolerance);
        EXPECT_NEAR(Placed().LocalRotation(), c.rotation, kTolerance);
        // Every round makes a new object, so what one property wrote cannot leak into the next
        // case.
        DestroyImmediate(*m_object);
    }
}

TEST_F(AnimatorTest, DisabledOrInactiveAnimatorStandsStillAndRestartsWhenBack)
{
    // Both ways of stopping an animator must behave alike, so the same steps run for each.
    for (bool deactivateObject : {false, true})
    {
        SCOPED_TRACE(deactivateObject ? "object inactive" : "component disabled");
        Animator& animator = MakeAnimator();
        AddPopStates(animator);
        int ends = 0;
        animator.onClipEnd = [&](const std::string& state) { ends += state == "Pop"; };
        StepFrames(1);
        animator.Play("Pop");
        StepFrames(6);
        // Six frames are 0.1 seconds, a fifth of the clip, so the scale has gone from 1 to 1.2.
        ASSERT_NEAR(Placed().LocalScale().x, 1.2f, kTolerance);

        if (deactivateObject)
            m_object->SetActive(false);
        else
            animator.SetEnabled(false);
        // One second is twice the length of Pop, so an animator that was still running would have
        // finished and raised the callback.
        StepFrames(60);
        EXPECT_NEAR(Placed().LocalScale().x, 1.2f, kTolerance);
        EXPECT_EQ(ends, 0);

        if (deactivateObject)
            m_object->SetActive(true);
        else
            animator.SetEnabled(true);
        // No frame is stepped after switching back on, so the return to the default state and its
        // scale happens at once. The interrupted Pop is not resumed and its end is not reported.
        EXPECT_EQ(animator.CurrentState(), "Idle");
        EXPECT_NEAR(Placed().LocalScale().x, 1.0f, kTolerance);
        DestroyImmediate(*m_object);
    }
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsWhileGameTimeIsStopped)
{
    Animator& scaled = MakeAnimator("Scaled");
    // The next call replaces the fixture's object, so the first one is kept here for the scale
    // check below.
    Ref<GameObject> scaledObject = m_object;
    Animator& unscaled = MakeAnimator("Unscaled");
    unscaled.unscaledTime = true;
    for (Animator* a : {&scaled, &unscaled})
    {
        AddPopStates(*a);
        a->Play("Pop");
    }
    Time::SetTimeScale(0.0f);
    StepFrames(15);
    // The time scale is shared by everything that runs, so it is put back before the checks, which
    // could end the test early.
    Time::SetTimeScale(1.0f);
    EXPECT_NEAR(scaled.StateTime(), 0.0f, kTolerance);
    EXPECT_NEAR(scaledObject->transform().LocalScale().x, 1.0f, kTolerance);
    EXPECT_NEAR(unscaled.StateTime(), 0.25f, kTolerance);
    EXPECT_NEAR(Placed().LocalScale().x, 1.5f, kTolerance);
}

TEST_F(AnimatorTest, CopyStartsAtItsDefaultStateAndPlaysOnItsOwn)
{
    Animator& original = MakeAnimator("Original");
    AddPopStates(original);
    original.SetBool("kept", true);
    original.Play("Pop");
    StepFrames(6);
    Ref<GameObject> copy = Instantiate(*m_object);
    auto* copied = copy->GetComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    // The copy takes the parameters but not the running state. The original stands at scale 1.2 in
    // Pop, while the copy shows Idle's scale of 1 straight away.
    EXPECT_EQ(copied->CurrentState(), "Idle");
    EXPECT_TRUE(copied->GetBool("kept"));
    EXPECT_NEAR(copy->transform().LocalScale().x, 1.0f, kTolerance);

    copied->SetTrigger("Pop");
    // One frame enters Pop and fifteen play it, which brings the copy to 0.25 seconds and a scale
    // of 1.5.
    StepFrames(16);
    EXPECT_EQ(copied->CurrentState(), "Pop");
    EXPECT_NEAR(copy->transform().LocalScale().x, 1.5f, kTolerance);
    EXPECT_EQ(original.CurrentState(), "Pop");
    // The original ran six frames before the copy and sixteen after it. That makes 22, short of
    // the thirty at which Pop ends, and the copy's trigger did not affect it.
    EXPECT_NEAR(original.StateTime(), 22.0f / 60.0f, kTolerance);
}

TEST_F(AnimatorTest, PlayOfUnknownStateKeepsTheCurrentOne)
{
    Animator& animator = MakeAnimator();
    AddPopStates(animator);
    animator.Play("Pop");
    // An unknown name is ignored, so a clip already playing is not interrupted by it.
    animator.Play("NoSuchState");
    EXPECT_EQ(animator.CurrentState(), "Pop");
    EXPECT_FALSE(animator.HasState("NoSuchState"));
}

} // namespace
} // namespace bv
