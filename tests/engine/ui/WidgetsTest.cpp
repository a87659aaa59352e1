/*
 * Drives the slider, toggle, text field and scroll list the way a user would, by injecting
 * presses, moves and releases at pixel positions and stepping frames so the widgets react. Each
 * group builds its objects from centred rects, records listener calls in vectors or counters, and
 * compares both the state and the calls. Typed text goes through static functions to whichever
 * field has the focus. Sizes are given in reference units while pointer positions and screen
 * rectangles are in pixels, so the numbers differ by a factor of two.
 */
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widgets.h"

#include <string>
#include <vector>

namespace bv
{
namespace
{

// The fixture's screen is 540 x 960 pixels: a reference unit is half a pixel.
class WidgetsTest : public test::EngineTest
{
protected:
    static Ref<GameObject> MakeRect(const std::string& name, Vec2 size, Transform* parent = nullptr)
    {
        // Anchor and pivot keep their defaults, which centre the rect in its parent: a width of
        // 400 units spans x 170 to 370 on the screen.
        Ref<GameObject> object = GameObject::Create(name, parent);
        object->AddComponent<UIRect>().size = size;
        return object;
    }

    /// Press at `from`, move in `steps` even frames to `to`, then release there.
    static void Drag(Vec2 from, Vec2 to, int steps)
    {
        Input::InjectPress(from);
        // A frame passes after every injected event, so the press, the moves and the release are
        // handled one at a time.
        StepFrames(1);
        for (int i = 1; i <= steps; ++i)
        {
            // The cast avoids an integer division, which would stay at 0 until the last step. From
            // x 220 to 320 in 4 steps the pointer visits 245, 270, 295 and 320. With no steps at
            // all the release itself would be the jump.
            Input::InjectMove(Lerp(from, to, static_cast<float>(i) / steps));
            StepFrames(1);
        }
        Input::InjectRelease(to);
        StepFrames(1);
    }
};

// --- Slider -------------------------------------------------------------------------------

TEST_F(WidgetsTest, SliderKeepsItsValueInsideTheRange)
{
    Ref<GameObject> object = MakeRect("slider", {400, 40});
    auto& slider = object->AddComponent<Slider>();
    slider.maxValue = 10.0f;
    struct Case
    {
        float set;
        bool whole;
        float value;
        float share;
    };
    // The range is 0 to 10 and the share is value / 10. Values outside are clamped, so -3 gives 0
    // and 42 gives 10; whole numbers round to the nearest, so 2.6 gives 3 and 7.4 gives 7.
    const Case cases[] = {
        {2.5f, false, 2.5f, 0.25f}, {-3.0f, false, 0.0f, 0.0f}, {42.0f, false, 10.0f, 1.0f},
        {2.6f, true, 3.0f, 0.3f},   {7.4f, true, 7.0f, 0.7f},
    };
    for (const Case& c : cases)
    {
        slider.wholeNumbers = c.whole;
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.Value(), c.value) << c.set;
        EXPECT_FLOAT_EQ(slider.NormalizedValue(), c.share) << c.set;
    }
    // A range that shrinks later still holds the value.
    slider.wholeNumbers = false;
    slider.SetValue(8.0f);
    // No SetValue follows the new limit, so reading the value has to bring the 8 down to 5 by
    // itself.
    slider.maxValue = 5.0f;
    EXPECT_FLOAT_EQ(slider.Value(), 5.0f);
}

TEST_F(WidgetsTest, SliderFillShowsTheValueAndListenersHearChanges)
{
    Ref<GameObject> object = MakeRect("slider", {400, 40});
    Ref<GameObject> bar = MakeRect("fill", {400, 40}, &object->transform());
    auto& fill = bar->AddComponent<Image>();
    auto& slider = object->AddComponent<Slider>();
    // The slider refers to an Image on a child object and shows its share there: 1 of 4 fills a
    // quarter.
    slider.fill = fill.RefAs<Image>();
    slider.maxValue = 4.0f;
    std::vector<float> heard;
    slider.onValueChanged.push_back([&](float v) { heard.push_back(v); });

    slider.SetValue(1.0f);
    EXPECT_FLOAT_EQ(fill.fillAmount, 0.25f);
    slider.SetValue(1.0f); // no change, no call
    // Moves the bar to 3 / 4 but leaves the listeners out.
    slider.SetValueWithoutNotify(3.0f);
    EXPECT_FLOAT_EQ(fill.fillAmount, 0.75f);
    slider.maxValue = 6.0f; // the bar follows a new range by the end of the frame
    StepFrames(1);
    // The value is still 3, now out of 6.
    EXPECT_FLOAT_EQ(fill.fillAmount, 0.5f);
    // One call in all: the repeated value, the silent set and the new range were not reported.
    EXPECT_EQ(heard, (std::vector<float>{1.0f}));
}

TEST_F(WidgetsTest, InteractableSliderFollowsThePress)
{
    // 200 pixels wide, from x 170 to 370, centred on y 480.
    Ref<GameObject> object = MakeRect("slider", {400, 40});
    object->AddComponent<Image>();
    auto& slider = object->AddComponent<Slider>();
    slider.maxValue = 100.0f;

    Drag({220, 480}, {320, 480}, 4);
    // A new slider is not interactable, so the whole drag leaves it at 0.
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f) << "shows only until made interactable";

    slider.interactable = true;
    Input::InjectPress({220, 480});
    StepFrames(1);
    // The value comes from the pointer's place along the width: (220 - 170) / 200 of 100 is 25.
    EXPECT_FLOAT_EQ(slider.Value(), 25.0f);
    // The pointer also drifts 10 pixels up, which has no effect on a horizontal slider: (320 -
    // 170) / 200 gives 75.
    Input::InjectMove({320, 490});
    StepFrames(1);
    EXPECT_FLOAT_EQ(slider.Value(), 75.0f);
    // The slider keeps following the held press after it leaves the rect, and the value stops at
    // the maximum.
    Input::InjectMove({500, 490}); // past the end
    StepFrames(1);
    EXPECT_FLOAT_EQ(slider.Value(), 100.0f);
    Input::InjectRelease({500, 490});
    StepFrames(1);
}

TEST_F(WidgetsTest, CopiedSliderDrivesItsOwnFill)
{
    Ref<GameObject> original = GameObject::CreateTemplate("slider");
    original->AddComponent<UIRect>();
    Ref<GameObject> bar = GameObject::Create("fill", &original->transform());
    bar->AddComponent<UIRect>();
    auto& templateFill = bar->AddComponent<Image>();
    // The reference points at the template's own child. Copying has to redirect it to the matching
    // child of the copy.
    original->AddComponent<Slider>().fill = templateFill.RefAs<Image>();

    Ref<GameObject> copy = Instantiate(*original);
    auto* slider = copy->GetComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    slider->SetValue(0.5f);
    auto* copyFill = copy->transform().GetChild(0)->gameObject().GetComponent<Image>();
    EXPECT_FLOAT_EQ(copyFill->fillAmount, 0.5f);
    // Had the copy kept the old reference, this bar would show 0.5 and the copy's bar would not
    // have moved.
    EXPECT_FLOAT_EQ(templateFill.fillAmount, 1.0f);
}

// --- Toggle -------------------------------------------------------------------------------

TEST_F(WidgetsTest, ToggleFlipsOnClickAndShowsItsMark)
{
    Ref<GameObject> object = MakeRect("tgl_music", {200, 100});
    object->AddComponent<Image>();
    Ref<GameObject> mark = MakeRect("mark", {50, 50}, &object->transform());
    auto& toggle = object->AddComponent<Toggle>();
    toggle.graphic = mark;
    // Both listeners write to one list, so it records their order as well as their number.
    std::vector<std::string> calls;
    toggle.onValueChanged.push_back([&](bool on) { calls.push_back(on ? "on" : "off"); });
    toggle.AddListener([&] { calls.push_back("click"); });
    StepFrames(1);
    // A new toggle starts switched on, so its mark is visible and the first click turns it off.
    EXPECT_TRUE(mark->ActiveSelf());

    Input::InjectPress({270, 480});
    StepFrames(1);
    Input::InjectRelease({270, 480});
    StepFrames(1);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(mark->ActiveSelf());

    // The lookup goes by object name and returns the toggle itself, so a toggle can be used
    // wherever a button is expected.
    ASSERT_EQ(EventSystem::FindButton("tgl_music"), &toggle);
    // A click made from code takes the same path as a press and release: it flips the value and
    // calls both kinds of listener.
    EventSystem::FindButton("tgl_music")->Click();
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(mark->ActiveSelf());

    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(mark->ActiveSelf());
    // The value listener runs before the click listener, so a click handler already sees the new
    // state. The silent change adds no entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"off", "click", "on", "click"}));
}

// --- InputField -------------------------------------------------------------------------

class InputFieldTest : public WidgetsTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to be ready before objects are created and frames are stepped.
        WidgetsTest::SetUp();
        Ref<GameObject> object = MakeRect("inp_name", {600, 120}); // x 120..420, y 450..510
        object->AddComponent<Image>();
        Ref<GameObject> label = MakeRect("Text", {600, 120}, &object->transform());
        Ref<GameObject> hint = MakeRect("Placeholder", {600, 120}, &object->transform());
        m_field = &object->AddComponent<InputField>();
        // The field writes to two separate child texts: one for what was typed and one for the
        // hint shown while it is empty and not being edited.
        m_field->textComponent = label->AddComponent<Text>().RefAs<Text>();
        m_field->placeholder = hint->AddComponent<Text>().RefAs<Text>();
        m_field->placeholder->text = "Your name";
        m_field->onValueChanged.push_back([this](const std::string& t) { m_changes.push_back(t); });
        m_field->onEndEdit.push_back([this](const std::string& t) { m_ended.push_back(t); });
        StepFrames(1);
    }

    static void Tap(Vec2 point)
    {
        // A press and release at the same point, in separate frames, which gives the field the
        // focus or takes it away.
        Input::InjectPress(point);
        StepFrames(1);
        Input::InjectRelease(point);
        StepFrames(1);
    }

    /// What the field shows, less a caret.
    [[nodiscard]] std::string Shown() const
    {
        std::string shown = m_field->textComponent->text;
        // While the field is edited its label may end in a caret, so one trailing bar is dropped.
        // A typed text that itself ended in a bar would lose it here, so tests using this should
        // not type one.
        if (!shown.empty() && shown.back() == '|')
            shown.pop_back();
        return shown;
    }

    InputField* m_field = nullptr;
    std::vector<std::string> m_changes;
    std::vector<std::string> m_ended;
};

TEST_F(InputFieldTest, TypingGoesToTheFieldOnlyWhileItIsEdited)
{
    // Nothing has the focus yet, so the text is dropped rather than kept for later.
    InputField::TypeText("lost");
    EXPECT_EQ(m_field->GetText(), "");
    EXPECT_TRUE(m_field->placeholder->Enabled());

    Tap({270, 480});
    ASSERT_EQ(InputField::Focused(), m_field);
    // The hint disappears as soon as editing starts, before anything is typed.
    EXPECT_FALSE(m_field->placeholder->Enabled());
    InputField::TypeText("Ann");
    InputField::TypeText("\n\t");     // no line breaks or tabs in a name
    InputField::TypeText("\xd0\x96"); // a two-byte letter
    EXPECT_EQ(m_field->GetText(), "Ann\xd0\x96");
    EXPECT_EQ(Shown(), "Ann\xd0\x96");
    // Removes both bytes of the letter; taking one would leave broken UTF-8.
    InputField::TypeBackspace(); // takes the whole letter
    EXPECT_EQ(m_field->GetText(), "Ann");

    InputField::TypeEnter();
    EXPECT_EQ(InputField::Focused(), nullptr);
    // Compares the raw label instead of Shown(), because the caret must be gone once editing has
    // ended.
    EXPECT_EQ(m_field->textComponent->text, "Ann");
    // One entry per real change: the ignored line break and tab add none, and the backspace adds
    // the last one.
    EXPECT_EQ(m_changes, (std::vector<std::string>{"Ann", "Ann\xd0\x96", "Ann"}));
    EXPECT_EQ(m_ended, (std::vector<std::string>{"Ann"}));
}

TEST_F(InputFieldTest, PressElsewhereOrDisablingEndsTheEditing)
{
    Tap({270, 480});
    Tap({270, 900}); // empty screen
    EXPECT_EQ(InputField::Focused(), nullptr);
    Tap({270, 480});
    // Switching the object off gives up the focus at once, with no frame in between.
    m_field->gameObject().SetActive(false);
    EXPECT_EQ(InputField::Focused(), nullptr);
    // Both ways of losing the focus report the end of editing, even though no text was typed.
    EXPECT_EQ(m_ended.size(), 2u);

    // Active again before the tap, so the refused focus comes from the interactable flag alone.
    m_field->gameObject().SetActive(true);
    m_field->interactable = false;
    Tap({270, 480});
    EXPECT_EQ(InputField::Focused(), nullptr);
}

TEST_F(InputFieldTest, TextIsCutToTheCharacterLimit)
{
    // The limit counts letters, not bytes: the four letters kept here take 8 bytes, and a limit in
    // bytes would leave two.
    m_field->characterLimit = 4;
    m_field->SetText("\xd0\x90\xd0\x91\xd0\x92\xd0\x93\xd0\x94"); // five letters
    EXPECT_EQ(m_field->GetText(), "\xd0\x90\xd0\x91\xd0\x92\xd0\x93");
    Tap({270, 480});
    // The field is full, so the new letter is refused and the existing text stays.
    InputField::TypeText("x");
    EXPECT_EQ(m_field->GetText(), "\xd0\x90\xd0\x91\xd0\x92\xd0\x93");
    InputField::TypeBackspace();
    // There is room for one letter after the backspace, so x goes in and the rest is cut off.
    InputField::TypeText("xyz");
    EXPECT_EQ(m_field->GetText(), "\xd0\x90\xd0\x91\xd0\x92x");
}

// --- ScrollRect ---------------------------------------------------------------------------

class ScrollTest : public WidgetsTest
{
protected:
    void SetUp() override
    {
        WidgetsTest::SetUp();
        // A 200 x 200 pixel window (x 170..370, y 380..580) over a list three times taller.
        m_window = MakeRect("Scroll", {400, 400});
        m_window->AddComponent<Image>(); // takes the presses
        m_window->AddComponent<RectMask>();
        Ref<GameObject> list = MakeRect("Content", {400, 1200}, &m_window->transform());
        auto& rect = *list->GetComponent<UIRect>();
        // Hung from the top centre of the window, so a zero offset lines up the list's top edge
        // with the window's at y 580.
        rect.anchor = rect.pivot = {0.5f, 1.0f};
        m_content = rect.RefAs<UIRect>();
        m_scroll = &m_window->AddComponent<ScrollRect>();
        m_scroll->content = m_content;
        m_scroll->onValueChanged.push_back([this](Vec2) { ++m_changes; });
        // A button on a row halfway down the list.
        Ref<GameObject> row = MakeRect("btn_row", {400, 100}, &list->transform());
        auto& rowRect = *row->GetComponent<UIRect>();
        rowRect.anchor = rowRect.pivot = {0.5f, 1.0f};
        // 600 units are 300 pixels below the list's top. At the start the row's top edge is at y
        // 280, under the window's lower edge at 380, so it has to be scrolled into view before a
        // tap can reach it.
        rowRect.position = {0, -600};
        row->AddComponent<Image>();
        row->AddComponent<Button>().AddListener([this] { ++m_clicks; });
        StepFrames(1);
    }

    [[nodiscard]] float ContentTop() const
    {
        // The rect's y is its bottom edge, so the height is added to get the top. The result is
        // 580 with the list at its start and grows as the list scrolls toward its end.
        const Rect r = m_content->ScreenRect();
        return r.y + r.height;
    }

    Ref<GameObject> m_window;
    Ref<UIRect> m_content;
    ScrollRect* m_scroll = nullptr;
    int m_changes = 0;
    int m_clicks = 0;
};

TEST_F(ScrollTest, StartsAtTheTopAndJumpsToAPosition)
{
    // Position 1 is the top of the list and 0 is the bottom.
    EXPECT_FLOAT_EQ(m_scroll->VerticalNormalizedPosition(), 1.0f);
    EXPECT_FLOAT_EQ(ContentTop(), 580.0f);
    m_scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(m_content->ScreenRect().y, 380.0f); // the bottom of the list shows
    m_scroll->SetVerticalNormalizedPosition(0.5f);
    // The list is 600 pixels high in a window of 200, which leaves 400 to scroll; half of that is
    // 200.
    EXPECT_FLOAT_EQ(ContentTop(), 580.0f + 200.0f);
    EXPECT_FLOAT_EQ(m_scroll->VerticalNormalizedPosition(), 0.5f);
}

TEST_F(ScrollTest, DragMovesTheListWhichGlidesOnAndComesToRest)
{
    Drag({270, 420}, {270, 460}, 8); // 40 pixels up, gently
    const float released = ContentTop();
    // Asks for just over half of the 40 pixels, which leaves room for the distance a press must
    // cover before it counts as a drag.
    EXPECT_GT(released, 580.0f + 20.0f);
    EXPECT_GT(m_scroll->Velocity().y, 0.0f);
    EXPECT_GT(m_changes, 0);

    StepSeconds(0.2);
    EXPECT_GT(ContentTop(), released) << "glides on after the release";
    StepSeconds(4.0);
    // An exact comparison: the glide must stop at a true zero, not fade toward it, for the list to
    // come to rest.
    EXPECT_EQ(m_scroll->Velocity().y, 0.0f);
    const float rest = ContentTop();
    StepFrames(10);
    EXPECT_FLOAT_EQ(ContentTop(), rest);
    // The far end is 400 pixels away: the glide slows down well before it.
    EXPECT_LT(ContentTop(), 580.0f + 300.0f);
}

TEST_F(ScrollTest, ListPulledPastItsEndSpringsBack)
{
    // The list is already at its top, so dragging down opens a gap above it, and its top edge
    // falls below 580.
    Drag({270, 500}, {270, 400}, 5); // pulls the top of the list down into the window
    EXPECT_LT(ContentTop(), 580.0f);
    StepSeconds(1.0);
    // The spring has to end exactly at the edge, with no remainder and no overshoot left after a
    // second.
    EXPECT_FLOAT_EQ(ContentTop(), 580.0f);
    EXPECT_FLOAT_EQ(m_scroll->VerticalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollTest, TapOnARowClicksItButADragScrollsInstead)
{
    m_scroll->SetVerticalNormalizedPosition(0.5f); // the row now spans y 430..480
    const Vec2 onRow{270, 455};
    Input::InjectPress(onRow);
    StepFrames(1);
    Input::InjectRelease(onRow);
    StepFrames(1);
    EXPECT_EQ(m_clicks, 1);

    // The list follows the finger, so the release is still on the row: no click all the same.
    const float top = ContentTop();
    // Moves 50 pixels up, and the row's centre moves with it to about 505, right under the release
    // point.
    Drag(onRow, {270, 505}, 5);
    EXPECT_GT(ContentTop(), top + 30.0f);
    EXPECT_EQ(m_clicks, 1);

    // A little shake under the threshold is still a tap.
    m_scroll->SetVerticalNormalizedPosition(0.5f);
    // The pointer moves 2 pixels across and 3 up, under 4 in all. The list was put back first
    // because the drag had carried the row away.
    Drag(onRow, {272, 458}, 2);
    EXPECT_EQ(m_clicks, 2);
}

TEST_F(ScrollTest, SwitchedOffEventSystemEndsTheDrag)
{
    Input::InjectPress({270, 420});
    StepFrames(1);
    Input::InjectMove({270, 470});
    StepFrames(1);
    EXPECT_TRUE(m_scroll->IsDragging());
    EventSystem::SetEnabled(false);
    // Checked before any frame is stepped, so switching the events off must itself end the drag.
    EXPECT_FALSE(m_scroll->IsDragging());
    const float top = ContentTop();
    Input::InjectMove({270, 560}); // 90 pixels more, which a drag would follow
    StepFrames(1);
    EXPECT_LT(ContentTop(), top + 20.0f) << "only the glide it had";
    Input::InjectRelease({270, 560});
    StepFrames(1);
    // The switch is static and not tied to this test's objects, so the test turns it back on
    // itself.
    EventSystem::SetEnabled(true);
}

} // namespace
} // namespace bv
