// The recycling list: which items the pooled rows show for list lengths and scroll positions,
// overscroll, removals from the end; and the glide of a scroll view.
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "games/common/GameFixture.h"
#include "menus/ScollRectChildSizer.h"
#include "menus/SliderPoolController.h"
#include "menus/Underline.h"
#include "menus/VerticalAutoSlider.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace bv::test
{
namespace
{

// A window 1000 units tall, rows of 100 with no gap: ten rows show, the pool has 13.
constexpr float kWindowHeight = 1000.0f;
constexpr float kRowHeight = 100.0f;
constexpr int kPoolSize = 13;

class ScrollingWidgetsTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Ref<GameObject> canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<UIRect>().stretch = true;
        m_window = GameObject::Create("scroll_list", &canvas->transform());
        auto& windowRect = m_window->AddComponent<UIRect>();
        windowRect.anchor = windowRect.pivot = {0.5f, 1.0f};
        windowRect.size = {1080.0f, kWindowHeight};
        m_window->AddComponent<RectMask>();
        Ref<GameObject> content = GameObject::Create("Content", &m_window->transform());
        auto& contentRect = content->AddComponent<UIRect>();
        contentRect.anchor = contentRect.pivot = {0.5f, 1.0f};
        contentRect.size = {1080.0f, 0.0f};
        m_content = contentRect.RefAs<UIRect>();
        auto& scroll = m_window->AddComponent<ScrollRect>();
        scroll.content = m_content;
        m_scroll = scroll.RefAs<ScrollRect>();
        auto& list = m_window->AddComponent<SliderPoolController>();
        list.m_ScrollRect = m_scroll;
        list.m_bottom = static_cast<int>(kRowHeight);
        list.m_maxPoint = 50.0f;
        list.m_minPoint = 50.0f;
        for (int i = 0; i < kPoolSize; ++i)
        {
            Ref<GameObject> row =
                GameObject::Create("row_" + std::to_string(i), &content->transform());
            auto& rect = row->AddComponent<UIRect>();
            rect.anchor = rect.pivot = {0.5f, 1.0f};
            rect.size = {1000.0f, kRowHeight};
            row->AddComponent<Image>();
            list.m_contentChilds.push_back(row->AddComponent<SliderElemet>().RefAs<SliderElemet>());
        }
        list.ShowItemEvent = [this](int item, SliderElemet& row) { m_shown[&row] = item; };
        m_list = list.RefAs<SliderPoolController>();
        StepFrames(1);
    }

    void Fill(int items)
    {
        m_list->SetContentSize(items);
        m_list->ResetContentPosition();
        m_list->SetElementsToBegin();
        StepFrames(1);
    }

    /// Puts the content at `y` (units scrolled down the list) and lets the view notify.
    void ScrollTo(float y)
    {
        m_content->position.y = y;
        StepFrames(1);
    }

    /// Every active row sits at its item's place, was last filled with that item, and the
    /// rows show consecutive items from CurrentIndexItem, top to bottom.
    void ExpectRowsConsistent()
    {
        int expected = m_list->CurrentIndexItem();
        for (const Ref<SliderElemet>& ref : m_list->m_contentChilds)
        {
            SliderElemet& row = *ref;
            if (!row.gameObject().ActiveSelf())
                continue;
            SCOPED_TRACE(row.gameObject().Name());
            EXPECT_EQ(row.ItemIndex, expected);
            EXPECT_EQ(row.Rect()->position.y, m_list->ItemPosition(row.ItemIndex));
            EXPECT_EQ(m_shown[&row], row.ItemIndex);
            EXPECT_LT(row.ItemIndex, m_list->ItemsCount());
            ++expected;
        }
    }

    /// Items whose rows overlap the window, each shown by some row.
    void ExpectWindowCovered()
    {
        const float y = m_content->position.y;
        std::set<int> shown;
        for (const Ref<SliderElemet>& ref : m_list->m_contentChilds)
            if (ref->gameObject().ActiveSelf())
                shown.insert(ref->ItemIndex);
        for (int item = 0; item < m_list->ItemsCount(); ++item)
        {
            const float top = y + m_list->ItemPosition(item);
            if (top - kRowHeight < 0.0f && top > -kWindowHeight)
            {
                EXPECT_TRUE(shown.count(item)) << "item " << item << " is in view but not shown";
            }
        }
    }

    int ActiveRows() const
    {
        int active = 0;
        for (const Ref<SliderElemet>& ref : m_list->m_contentChilds)
            active += ref->gameObject().ActiveSelf() ? 1 : 0;
        return active;
    }

    Ref<GameObject> m_window;
    Ref<UIRect> m_content;
    Ref<ScrollRect> m_scroll;
    Ref<SliderPoolController> m_list;
    std::map<SliderElemet*, int> m_shown;
};

TEST_F(ScrollingWidgetsTest, RowsShowTheItemsInViewForEveryLengthAndPosition)
{
    const struct
    {
        int items;
        float scrolledDown; // units
        int firstItem;      // CurrentIndexItem afterwards
        int activeRows;
        float contentHeight;
    } cases[] = {
        {0, 0.0f, 0, 0, 100.0f},
        {5, 0.0f, 0, 5, 500.0f},
        {13, 0.0f, 0, 13, 1300.0f},
        {1000, 0.0f, 0, 13, 100000.0f},
        {1000, 250.0f, 2, 13, 100000.0f},
        {1000, 1050.0f, 10, 13, 100000.0f},
        // A jump far down the list in one frame.
        {1000, 50000.0f, 499, 13, 100000.0f},
        // The end of a list a little longer than the pool: the pool stops at its last item.
        {20, 1000.0f, 7, 13, 2000.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.items << " items at " << c.scrolledDown);
        Fill(c.items);
        EXPECT_EQ(m_content->size.y, c.contentHeight);
        // Down in steps a finger would make, then the last bit at once.
        for (float y = 40.0f; y < c.scrolledDown; y += 40.0f)
            ScrollTo(y);
        ScrollTo(c.scrolledDown);
        EXPECT_EQ(m_list->CurrentIndexItem(), c.firstItem);
        EXPECT_EQ(ActiveRows(), c.activeRows);
        ExpectRowsConsistent();
        ExpectWindowCovered();
    }
}

TEST_F(ScrollingWidgetsTest, BackUpTheListTheRowsComeBackToTheFirstItems)
{
    Fill(1000);
    ScrollTo(50000.0f);
    for (const float y : {49000.0f, 30000.0f, 1200.0f, 250.0f, 0.0f})
    {
        SCOPED_TRACE(y);
        ScrollTo(y);
        ExpectRowsConsistent();
        ExpectWindowCovered();
    }
    EXPECT_EQ(m_list->CurrentIndexItem(), 0);
}

TEST_F(ScrollingWidgetsTest, PullingPastTheEndRecyclesNothing)
{
    Fill(1000);
    ScrollTo(500.0f);
    const int first = m_list->CurrentIndexItem();
    m_content->position.y = -400.0f; // pulled down past the top
    m_list->OnScrollRectMoving();
    EXPECT_EQ(m_list->CurrentIndexItem(), first);
    Fill(20);
    ScrollTo(1000.0f);
    m_content->position.y = 1600.0f; // past the bottom
    m_list->OnScrollRectMoving();
    EXPECT_EQ(m_list->CurrentIndexItem(), 7);
}

TEST_F(ScrollingWidgetsTest, RemovedItemsBringTheirRowsBackToTheFront)
{
    Fill(20);
    ScrollTo(1000.0f);
    ASSERT_EQ(m_list->CurrentIndexItem(), 7); // rows show 7..19
    m_list->SetContentSize(15);
    m_list->RefreshElements();
    EXPECT_EQ(m_list->CurrentIndexItem(), 2);
    ExpectRowsConsistent();
    StepFrames(30); // the view springs back within the shorter list
    ExpectWindowCovered();
}

TEST_F(ScrollingWidgetsTest, TheWheelScrollsTheViewUnderThePointerWithinItsEnds)
{
    Fill(1000);
    const Rect window = m_window->GetComponent<UIRect>()->ScreenRect();
    const Vec2 inside{window.x + window.width / 2.0f, window.y + window.height / 2.0f};
    Input::InjectWheel(inside, -3.0f);
    StepFrames(1);
    EXPECT_EQ(m_content->position.y, 3.0f * m_scroll->wheelStep);
    Input::InjectWheel(inside, 10.0f); // back past the top: it stops there
    StepFrames(1);
    EXPECT_EQ(m_content->position.y, 0.0f);
    Input::InjectWheel({inside.x, window.y - 5.0f}, -3.0f); // below the window
    StepFrames(1);
    EXPECT_EQ(m_content->position.y, 0.0f);
}

TEST_F(ScrollingWidgetsTest, AGlideReplacesTheRunningOneAndFreesDraggingOnlyAtItsEnd)
{
    Fill(1000);
    auto& slider = m_window->AddComponent<VerticalAutoSlider>();
    slider.m_slideSpeed = 0.5f;
    slider.GoTo(0.0f);
    StepFrames(3);
    EXPECT_FALSE(m_scroll->interactable);
    slider.GoTo(1.0f);
    for (int frame = 0; frame < 600 && slider.IsGliding(); ++frame)
    {
        EXPECT_FALSE(m_scroll->interactable);
        StepFrames(1);
    }
    EXPECT_FALSE(slider.IsGliding());
    EXPECT_TRUE(m_scroll->interactable);
    EXPECT_FLOAT_EQ(m_scroll->VerticalNormalizedPosition(), 1.0f);

    // To a row: it ends with the row's top at the window's top, the rows following.
    Ref<UIRect> row = m_list->m_contentChilds[5]->Rect()->RefAs<UIRect>();
    slider.GoTo(row);
    for (int frame = 0; frame < 600 && slider.IsGliding(); ++frame)
        StepFrames(1);
    EXPECT_FLOAT_EQ(m_content->position.y, 5.0f * kRowHeight);
    ExpectRowsConsistent();

    slider.SetInputInteractable(false);
    slider.GoTo(1.0f);
    for (int frame = 0; frame < 600 && slider.IsGliding(); ++frame)
        StepFrames(1);
    EXPECT_FALSE(m_scroll->interactable) << "a view locked by its owner stays locked";
}

TEST_F(ScrollingWidgetsTest, TheSizerScalesRowsByTheirDistanceFromTheViewPosition)
{
    Fill(13);
    auto& sizer = m_window->AddComponent<ScollRectChildSizer>();
    sizer.m_minElementScale = 0.5f;
    sizer.m_maxElementScale = 1.0f;
    sizer.m_scaleDistance = 4.0f;
    m_content->size.y = 3000.0f; // tall enough to scroll
    m_scroll->SetVerticalNormalizedPosition(1.0f);
    sizer.ChangeContentChildsScale();
    const auto& rows = m_content->transform().Children();
    // At the top: the first row largest, two rows down three quarters, four and more smallest.
    EXPECT_FLOAT_EQ(rows[0]->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(rows[2]->LocalScale().x, 0.75f);
    EXPECT_FLOAT_EQ(rows[4]->LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(rows[12]->LocalScale().x, 0.5f);
    m_scroll->SetVerticalNormalizedPosition(0.0f);
    sizer.ChangeContentChildsScale();
    EXPECT_FLOAT_EQ(rows[12]->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(rows[0]->LocalScale().x, 0.5f);
}

TEST_F(ScrollingWidgetsTest, TheUnderlineRunsUnderTheFirstLineOnceTheTextIsDrawn)
{
    Ref<GameObject> link = GameObject::Create("txt_link", &m_window->transform());
    auto& rect = link->AddComponent<UIRect>();
    rect.size = {600.0f, 200.0f};
    auto& text = link->AddComponent<Text>();
    text.text = "Privacy policy";
    text.color = Color::Rgb(72, 160, 255);
    auto& underline = link->AddComponent<Underline>();
    StepFrames(1);
    ASSERT_NE(underline.Line(), nullptr);
    EXPECT_FALSE(underline.Line()->gameObject().ActiveSelf()) << "shown before the text is drawn";

    // Drawn as a renderer would: two lines of 40 pixels, 300 pixels wide, from the rect's
    // bottom left corner 50 pixels right and 60 up.
    const Rect area = rect.ScreenRect();
    text.drawnLayout =
        Text::Layout{.block = {area.x + 50.0f, area.y + 60.0f, 300.0f, 80.0f}, .lineHeight = 40.0f};
    text.color = Color::White();
    StepFrames(1);
    ASSERT_TRUE(underline.Line()->gameObject().ActiveSelf());
    const float scale = Canvas::ScaleFactor();
    const UIRect& line = *underline.Line()->gameObject().GetComponent<UIRect>();
    EXPECT_FLOAT_EQ(line.position.x, (50.0f + 150.0f) / scale);
    EXPECT_FLOAT_EQ(line.position.y, (60.0f + 80.0f - 40.0f) / scale);
    EXPECT_FLOAT_EQ(line.size.x, 300.0f / scale);
    EXPECT_FLOAT_EQ(line.size.y, 4.0f / scale);
    EXPECT_EQ(underline.Line()->color, Color::White()) << "the line keeps the text's colour";
}

} // namespace
} // namespace bv::test
