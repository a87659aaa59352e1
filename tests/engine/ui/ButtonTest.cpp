/*
 * Checks how pointer input becomes button clicks, by injecting presses, moves and releases and
 * stepping frames in the engine fixture. Gesture points are screen pixels, while rectangles are in
 * reference units, two to a pixel, placed from the screen centre with y growing upwards. A typical
 * test builds its objects, steps one frame, runs gestures and compares the clicks counted under
 * each button's name. The cases cover what decides the target: drawing order, canvas order,
 * covering graphics, masks and the switches that turn input off.
 */
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"

#include <map>
#include <string>
#include <vector>

namespace bv
{
namespace
{

// The screen is 540 x 960 pixels in the fixture, half the reference canvas.
constexpr Vec2 kOnButton{270, 480}; // the centre of a 200 x 100 button in the middle
constexpr Vec2 kNearEdge{315, 500}; // still inside (the button spans 220..320, 455..505)
constexpr Vec2 kOffButton{270, 700};

class ButtonTest : public test::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The switch is global and one test turns it off, so each test starts by turning it on.
        EventSystem::SetEnabled(true);
        m_clicks.clear();
    }

    /// A button with an image, centred at `centre` (reference units from the screen centre).
    Button& MakeButton(const std::string& name, Vec2 centre = {0, 0}, Transform* parent = nullptr)
    {
        Ref<GameObject> object = GameObject::Create(name, parent);
        auto& rect = object->AddComponent<UIRect>();
        rect.position = centre;
        rect.size = {200, 100};
        object->AddComponent<Image>();
        auto& button = object->AddComponent<Button>();
        // The name is captured by value because the listener outlives this call.
        button.AddListener([this, name] { ++m_clicks[name]; });
        return button;
    }

    /// Presses at `down`, moves through `path` one frame each, releases at `up`.
    void Gesture(Vec2 down, const std::vector<Vec2>& path, Vec2 up)
    {
        // A frame after each injection lets the event system see the steps one at a time. An empty
        // path is a plain tap over two frames.
        Input::InjectPress(down);
        StepFrames(1);
        for (Vec2 point : path)
        {
            Input::InjectMove(point);
            StepFrames(1);
        }
        Input::InjectRelease(up);
        StepFrames(1);
    }

    // Indexing the map adds a zero for a new name, so a button that was never clicked reads as 0.
    int Clicks(const std::string& name) { return m_clicks[name]; }

private:
    std::map<std::string, int> m_clicks;
};

struct GestureCase
{
    const char* what;
    Vec2 down;
    std::vector<Vec2> path;
    Vec2 up;
    int clicks;
};

TEST_F(ButtonTest, ClickNeedsAPressThatBeginsAndEndsOnTheButton)
{
    // Only the two ends of the press count: sliding off and coming back still clicks, while a
    // press begun elsewhere does not.
    const GestureCase cases[] = {
        {"tap", kOnButton, {}, kOnButton, 1},
        {"small slide inside", kOnButton, {kNearEdge}, kNearEdge, 1},
        {"slides off before release", kOnButton, {kOffButton}, kOffButton, 0},
        {"comes back before release", kOnButton, {kOffButton, kOnButton}, kOnButton, 1},
        {"begins elsewhere", kOffButton, {kOnButton}, kOnButton, 0},
    };
    MakeButton("btn_ok");
    StepFrames(1);
    for (const GestureCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The counter runs on through all the cases, so each is measured from its own start.
        const int before = Clicks("btn_ok");
        Gesture(c.down, c.path, c.up);
        EXPECT_EQ(Clicks("btn_ok") - before, c.clicks);
    }
}

TEST_F(ButtonTest, ButtonLooksPressedOnlyWhileHeldOverIt)
{
    Button& button = MakeButton("btn_ok");
    StepFrames(1);
    Input::InjectPress(kOnButton);
    StepFrames(1);
    EXPECT_TRUE(button.IsPressed());
    // Leaving the button ends its pressed look although the pointer is still down.
    Input::InjectMove(kOffButton);
    StepFrames(1);
    EXPECT_FALSE(button.IsPressed());
    Input::InjectRelease(kOffButton);
    StepFrames(1);
    EXPECT_FALSE(button.IsPressed());
}

TEST_F(ButtonTest, SwitchedOffEventSystemBlocksEveryPress)
{
    MakeButton("btn_ok");
    StepFrames(1);

    EventSystem::SetEnabled(false);
    Gesture(kOnButton, {}, kOnButton);
    EXPECT_EQ(Clicks("btn_ok"), 0);

    // Switched off in the middle of a press: that press is lost even when switched back on.
    EventSystem::SetEnabled(true);
    Input::InjectPress(kOnButton);
    StepFrames(1);
    // The frame stepped while the system is off matters: it is when the held press gets dropped.
    EventSystem::SetEnabled(false);
    StepFrames(1);
    EventSystem::SetEnabled(true);
    Input::InjectRelease(kOnButton);
    StepFrames(1);
    EXPECT_EQ(Clicks("btn_ok"), 0);

    Gesture(kOnButton, {}, kOnButton);
    EXPECT_EQ(Clicks("btn_ok"), 1);
}

TEST_F(ButtonTest, ButtonThatCannotBeUsedIgnoresPresses)
{
    Button& locked = MakeButton("btn_locked");
    locked.interactable = false;
    StepFrames(1);
    Gesture(kOnButton, {}, kOnButton);
    // A click made from code obeys interactable too. FindButton likewise skips buttons that are
    // locked or inactive, with no frame needed in between.
    locked.Click();
    EXPECT_EQ(Clicks("btn_locked"), 0);
    EXPECT_EQ(EventSystem::FindButton("btn_locked"), nullptr);

    locked.interactable = true;
    EXPECT_EQ(EventSystem::FindButton("btn_locked"), &locked);
    locked.gameObject().SetActive(false);
    EXPECT_EQ(EventSystem::FindButton("btn_locked"), nullptr);
}

TEST_F(ButtonTest, PressGoesToTheTopmostButton)
{
    // Two buttons over the same point; the one drawn later is on top.
    MakeButton("btn_under");
    MakeButton("btn_over");
    StepFrames(1);
    Gesture(kOnButton, {}, kOnButton);
    EXPECT_EQ(Clicks("btn_under"), 0);
    EXPECT_EQ(Clicks("btn_over"), 1);
}

TEST_F(ButtonTest, CanvasOrderOutranksHierarchyOrder)
{
    // Front is created first, so by hierarchy order alone btn_back would be on top. The higher
    // sortingOrder has to decide instead.
    Ref<GameObject> front = GameObject::Create("Front");
    front->AddComponent<Canvas>().sortingOrder = 5;
    Ref<GameObject> back = GameObject::Create("Back");
    back->AddComponent<Canvas>().sortingOrder = 0;
    MakeButton("btn_front", {0, 0}, &front->transform());
    MakeButton("btn_back", {0, 0}, &back->transform());
    StepFrames(1);
    Gesture(kOnButton, {}, kOnButton);
    EXPECT_EQ(Clicks("btn_front"), 1);
    EXPECT_EQ(Clicks("btn_back"), 0);
}

TEST_F(ButtonTest, GraphicOverAButtonBlocksItUnlessItLetsPressesThrough)
{
    MakeButton("btn_ok");
    Ref<GameObject> cover = GameObject::Create("Cover");
    // 1080 x 1920 units fill the screen, so the cover, created after the button, lies over it
    // everywhere.
    cover->AddComponent<UIRect>().size = {1080, 1920};
    Image& shade = cover->AddComponent<Image>();
    StepFrames(1);

    Gesture(kOnButton, {}, kOnButton);
    EXPECT_EQ(Clicks("btn_ok"), 0);
    EXPECT_TRUE(EventSystem::IsPointerOverUI());

    // The cover stays in place; turning off its raycastTarget is enough for the press to reach the
    // button.
    shade.raycastTarget = false;
    Gesture(kOnButton, {}, kOnButton);
    EXPECT_EQ(Clicks("btn_ok"), 1);
}

TEST_F(ButtonTest, TextOnAButtonPassesThePressToIt)
{
    Button& button = MakeButton("btn_ok");
    Ref<GameObject> label = GameObject::Create("Label", &button.transform());
    // Stretched over its parent, the label also lies under the press point, on top of the button's
    // image.
    label->AddComponent<UIRect>().stretch = true;
    label->AddComponent<Text>().text = "OK";
    StepFrames(1);
    Gesture(kOnButton, {}, kOnButton);
    EXPECT_EQ(Clicks("btn_ok"), 1);
}

TEST_F(ButtonTest, MaskHidesAndShieldsWhatLiesOutsideIt)
{
    // A 200 x 200 viewport in the middle; a button inside it, moved above its top edge.
    Ref<GameObject> viewport = GameObject::Create("Viewport");
    viewport->AddComponent<UIRect>().size = {400, 400}; // pixels 170..370, 380..580
    viewport->AddComponent<RectMask>();
    // 500 units are 250 pixels, which puts the centre at 480 + 250 = 730, well above the
    // viewport's top edge at 580.
    MakeButton("btn_row", {0, 500}, &viewport->transform()); // pixels 220..320, 705..755
    StepFrames(1);
    const Vec2 onHiddenPart{270, 730};
    Gesture(onHiddenPart, {}, onHiddenPart);
    EXPECT_EQ(Clicks("btn_row"), 0);
    EXPECT_EQ(EventSystem::Raycast(onHiddenPart), nullptr);

    // The same gesture now clicks, which shows that the mask was what blocked it and not the
    // button's place.
    viewport->GetComponent<RectMask>()->SetEnabled(false);
    Gesture(onHiddenPart, {}, onHiddenPart);
    EXPECT_EQ(Clicks("btn_row"), 1);
}

TEST_F(ButtonTest, PointerIsOverUiOnlyAboveGraphicsThatTakePresses)
{
    MakeButton("btn_ok");
    Ref<GameObject> caption = GameObject::Create("Caption");
    auto& captionRect = caption->AddComponent<UIRect>();
    captionRect.position = {0, 400}; // pixels 220..320, 655..705
    captionRect.size = {200, 100};
    caption->AddComponent<Text>().text = "Score";
    StepFrames(1);

    struct Case
    {
        Vec2 point;
        bool over;
    };
    // The second point is the caption's centre, 480 + 400 / 2 = 680: text alone does not count as
    // UI under the pointer.
    for (const Case& c : {Case{kOnButton, true}, Case{{270, 680}, false}, Case{kOffButton, false}})
    {
        Input::InjectPress(c.point);
        StepFrames(1);
        EXPECT_EQ(EventSystem::IsPointerOverUI(), c.over) << c.point.x << "," << c.point.y;
        Input::InjectRelease(c.point);
        StepFrames(1);
    }
}

TEST_F(ButtonTest, ListenerMayDestroyItsButton)
{
    Button& button = MakeButton("btn_close");
    int calls = 0;
    // Destroying the object in the first listener must not cut off the second, so one click brings
    // calls to 2. A frame later the button can no longer be found.
    button.AddListener(
        [&]
        {
            ++calls;
            Destroy(button.gameObject());
        });
    button.AddListener([&] { ++calls; });
    StepFrames(1);
    Gesture(kOnButton, {}, kOnButton);
    EXPECT_EQ(calls, 2);
    StepFrames(1);
    EXPECT_EQ(EventSystem::FindButton("btn_close"), nullptr);
}

} // namespace
} // namespace bv
