// Delayed invocation on components, the enable/disable subscription rule, and the
// transform and text helpers.
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/ui/Widgets.h"
#include "foundation/BehaviourExtensions.h"
#include "foundation/Event.h"
#include "foundation/RunState.h"
#include "foundation/TextExtensions.h"
#include "foundation/TransformExtensions.h"
#include "games/common/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace bv::test
{

namespace
{

// Checks the small helpers that game code calls on components, transforms and labels, in scenes
// stepped by the game fixture. This empty component serves as the owner of delayed calls, because
// an Invoke lives and ends with the component it is given. EnabledListener covers subscriptions
// that follow a component's enabled state. Timed tests advance game time with StepSeconds;
// destroyed objects are looked at only after a stepped frame.
class Idle : public Behaviour<Idle>
{
};

/// Follows the game's rule: listens while enabled.
class EnabledListener : public Behaviour<EnabledListener>
{
public:
    // Static, so all instances and tests in the process share it. The test that uses it ends with
    // the object inactive and the event empty.
    static inline Event<int> s_event;
    int received = 0;
    // Subscribing here and removing in OnDisable keeps the two in balance: each enable adds one
    // entry and each disable takes one off, however often the component is switched.
    void OnEnable() override { s_event.Subscribe(this, &EnabledListener::OnValue); }
    void OnDisable() override { s_event.Unsubscribe(this, &EnabledListener::OnValue); }
    void OnValue(int) { ++received; }
};

class HelpersTest : public GameTest
{
};

} // namespace

TEST_F(HelpersTest, InvokeCallsOnceAfterTheDelayInGameTime)
{
    Ref<GameObject> object = GameObject::Create("Invoker");
    auto& component = object->AddComponent<Idle>();
    int calls = 0;
    const double start = Time::GameTime();
    // Starts at a value that game time can't have, so a call that never came can't pass the check
    // at the end.
    double calledAt = -1.0;
    BehaviourExtensions::Invoke(
        component,
        [&]
        {
            ++calls;
            calledAt = Time::GameTime();
        },
        0.5f);
    // Stops just short of the half second. The next step goes well past it, to 1.45 seconds, which
    // would also reveal a second call.
    StepSeconds(0.45);
    EXPECT_EQ(calls, 0);
    StepSeconds(1.0);
    EXPECT_EQ(calls, 1);
    // The call can only come on a frame, so it may be late by up to one frame of 1/60 second; the
    // small extra absorbs rounding.
    EXPECT_NEAR(calledAt - start, 0.5, 1.0 / 60.0 + 1e-6);
}

TEST_F(HelpersTest, InvokeDoesNothingWhenTheComponentIsDisabledFirst)
{
    Ref<GameObject> object = GameObject::Create("Invoker");
    auto& component = object->AddComponent<Idle>();
    int calls = 0;
    RoutineHandle handle = BehaviourExtensions::Invoke(
        component, [&] { ++calls; }, 0.5f);
    EXPECT_TRUE(handle.IsRunning());
    // Disabling ends the wait for good. After enabling again a full second passes, longer than the
    // whole delay, so a wait that had merely been paused would have fired.
    component.SetEnabled(false);
    StepSeconds(0.2);
    component.SetEnabled(true);
    StepSeconds(1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(HelpersTest, InvokeWithAnArgumentCapturesItWhenCalled)
{
    Ref<GameObject> object = GameObject::Create("Invoker");
    auto& component = object->AddComponent<Idle>();
    std::string value = "first";
    std::vector<std::string> received;
    BehaviourExtensions::Invoke(
        component, std::function<void(std::string)>([&](std::string v) { received.push_back(v); }),
        0.5f, value);
    // The argument was taken when Invoke was called, so this later change doesn't reach the
    // callback.
    value = "changed";
    StepSeconds(0.6);
    EXPECT_EQ(received, (std::vector<std::string>{"first"}));
}

TEST_F(HelpersTest, EnablingAndDisablingTwiceLeavesTheEventEmpty)
{
    Ref<GameObject> object = GameObject::Create("Listener");
    auto& listener = object->AddComponent<EnabledListener>();
    // No frame has been stepped yet: OnEnable runs as part of adding the component to an active
    // object.
    EXPECT_EQ(EnabledListener::s_event.ListenerCount(), 1);
    for (int i = 0; i < 2; ++i)
    {
        listener.SetEnabled(false);
        listener.SetEnabled(true);
    }
    EXPECT_EQ(EnabledListener::s_event.ListenerCount(), 1);
    EnabledListener::s_event.SafeInvoke(1);
    EXPECT_EQ(listener.received, 1);
    // Deactivating the object disables its components too, so OnDisable runs without SetEnabled
    // being called.
    object->SetActive(false);
    EXPECT_TRUE(EnabledListener::s_event.IsEmpty());
    object->SetActive(true);
    object->SetActive(false);
    EXPECT_TRUE(EnabledListener::s_event.IsEmpty());
}

TEST_F(HelpersTest, SetCoordinateKeepsTheOtherTwoInWorldSpace)
{
    Ref<GameObject> parent = GameObject::Create("Parent");
    parent->transform().SetPosition({10.0f, 20.0f, 1.0f});
    Ref<GameObject> child = GameObject::Create("Child", &parent->transform());
    // In world space the child starts at (10 + 1, 20 + 2, 1 + 3) = (11, 22, 4). A helper that
    // wrote the local x instead would put it at world x 15, not 5.
    child->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    Transform& t = child->transform();
    TransformExtensions::SetX(t, 5.0f);
    EXPECT_EQ(t.Position(), (Vec3{5.0f, 22.0f, 4.0f}));
    TransformExtensions::SetY(t, -1.0f);
    EXPECT_EQ(t.Position(), (Vec3{5.0f, -1.0f, 4.0f}));
    TransformExtensions::SetZ(t, 0.5f);
    EXPECT_EQ(t.Position(), (Vec3{5.0f, -1.0f, 0.5f}));
}

TEST_F(HelpersTest, ClearChildsDestroysEveryChildAndKeepsTheParent)
{
    Ref<GameObject> parent = GameObject::Create("Parent");
    std::vector<Ref<GameObject>> children;
    for (int i = 0; i < 3; ++i)
        children.push_back(GameObject::Create("Child" + std::to_string(i), &parent->transform()));
    // Returns the transform it was given, so calls can be chained.
    Transform& returned = TransformExtensions::ClearChilds(parent->transform());
    EXPECT_EQ(&returned, &parent->transform());
    // The children are destroyed with the frame, so the references and the child count are checked
    // after it. The references don't keep the objects alive.
    StepFrames(1);
    for (const auto& child : children)
        EXPECT_FALSE(child.IsValid());
    EXPECT_TRUE(parent.IsValid());
    EXPECT_EQ(parent->transform().ChildCount(), 0);
}

TEST_F(HelpersTest, BoundsOfATurnedAndScaledBox)
{
    Ref<GameObject> object = GameObject::Create("Box");
    Transform& t = object->transform();
    t.SetPosition({1.0f, 2.0f, 0.0f});
    t.SetLocalScale(Vec2{2.0f, 3.0f});
    t.SetLocalRotation(90.0f);
    // Centre (1, 0) with half sizes (1, 0.5). Scaling gives (2, 0) and (2, 1.5), the quarter turn
    // (0, 2) and (1.5, 2), and the position moves the centre to (1, 4).
    const Bounds local{{1.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.0f}};
    const Bounds world = TransformExtensions::TransformBounds(t, local);
    // Local x (scaled by 2) now points up, local y (scaled by 3) points left.
    EXPECT_NEAR(world.center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(world.center.y, 4.0f, 1e-5f);
    EXPECT_NEAR(world.extents.x, 1.5f, 1e-5f);
    EXPECT_NEAR(world.extents.y, 2.0f, 1e-5f);

    // Going back gives the same box only because the turn is a quarter: at other angles an upright
    // box around a turned one is larger than it.
    const Bounds back = TransformExtensions::InverseTransformBounds(t, world);
    EXPECT_NEAR(back.center.x, local.center.x, 1e-5f);
    EXPECT_NEAR(back.center.y, local.center.y, 1e-5f);
    EXPECT_NEAR(back.extents.x, local.extents.x, 1e-5f);
    EXPECT_NEAR(back.extents.y, local.extents.y, 1e-5f);
}

TEST_F(HelpersTest, SetAlphaReachesChildrenAndKeepsColours)
{
    Ref<GameObject> root = GameObject::Create("Root");
    auto& own = root->AddComponent<SpriteRenderer>();
    own.color = Color{1.0f, 0.0f, 0.0f, 1.0f};
    Ref<GameObject> child = GameObject::Create("Child", &root->transform());
    auto& nested = child->AddComponent<SpriteRenderer>();
    nested.color = Color{0.0f, 0.5f, 1.0f, 0.2f};
    // Sets the alpha rather than multiplying it: the child goes from 0.2 to 0.5, not to 0.1.
    TransformExtensions::SetAlpha(root->transform(), 0.5f);
    EXPECT_EQ(own.color, (Color{1.0f, 0.0f, 0.0f, 0.5f}));
    EXPECT_EQ(nested.color, (Color{0.0f, 0.5f, 1.0f, 0.5f}));
}

TEST_F(HelpersTest, SetTextTakesTextsAndValues)
{
    Ref<GameObject> object = GameObject::Create("Label");
    auto& text = object->AddComponent<Text>();
    TextExtensions::SetText(text, std::string("score"));
    EXPECT_EQ(text.text, "score");
    // Numbers are written as plain digits, with no separator for the thousands.
    TextExtensions::SetText(text, 1250);
    EXPECT_EQ(text.text, "1250");
}

TEST_F(HelpersTest, FontIsLoadedOnceFromTheLocalizedName)
{
    std::vector<std::string> asked;
    // Stands in for the game's translation, notes each key asked for and answers with the name of
    // a font to load.
    RunState::Current().texts.translate = [&](const std::string& key)
    {
        asked.push_back(key);
        return std::string("DejaVuSans");
    };
    // The font is kept between calls, so one loaded by an earlier test would keep translate from
    // being asked at all.
    TextExtensions::ForgetFont();
    const auto first = TextExtensions::GetFont();
    ASSERT_NE(first, nullptr);
    const auto second = TextExtensions::GetFont();
    EXPECT_EQ(first, second);
    // A single entry shows that the second GetFont used the kept font and didn't look the name up
    // again.
    EXPECT_EQ(asked, (std::vector<std::string>{"font_regular"}));
}

} // namespace bv::test
