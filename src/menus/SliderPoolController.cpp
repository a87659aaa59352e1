/*
 * Shows a long list through a few rows by moving rows that leave the window to the other end. The
 * state is a pair that must change together: m_contentChilds runs top to bottom, and
 * m_currentIndexItem is the item of its front row, the others following in sequence.
 * SetContentSize comes first, because placing, recycling and showing all rely on the item count;
 * SetElementsToBegin or RefreshElements then fills the rows. From there each scroll change reaches
 * OnScrollRectMoving, which recycles row by row or restarts the whole pool at the view.
 */
#include "menus/SliderPoolController.h"

#include <algorithm>

namespace bv
{

int SliderPoolController::ItemHeight() const
{
    if (m_contentChilds.empty())
        return 0;
    SliderElemet* first = m_contentChilds.front().Get();
    UIRect* rect = first ? first->Rect() : nullptr;
    return rect ? static_cast<int>(rect->size.y) : 0;
}

// With m_top 20, m_spacing 10 and rows 100 high, item 2 sits at -20 - 2 * 110 = -240.
float SliderPoolController::ItemPosition(int itemIndex) const
{
    return static_cast<float>(-m_top - itemIndex * (m_spacing + ItemHeight()));
}

float SliderPoolController::WindowHeight() const
{
    const ScrollRect* scroll = m_ScrollRect.Get();
    const UIRect* window = scroll ? scroll->gameObject().GetComponent<UIRect>() : nullptr;
    if (!window)
        return 0.0f;
    // The screen rectangle is scaled; dividing brings it to the reference units of the rows and
    // markers.
    return window->ScreenRect().height / Canvas::ScaleFactor();
}

float SliderPoolController::ContentY() const
{
    const ScrollRect* scroll = m_ScrollRect.Get();
    const UIRect* content = scroll ? scroll->content.Get() : nullptr;
    return content ? content->position.y : 0.0f;
}

float SliderPoolController::HeightAboveWindowTop(SliderElemet& element) const
{
    const UIRect* rect = element.Rect();
    if (!rect)
        return 0.0f;
    // The content's y grows as the list scrolls down. With the content at 500, a row at -240 and
    // 100 high has its centre at 210, past an m_maxPoint of 200; at 400 it is at 110 and stays.
    return ContentY() + rect->position.y - rect->size.y / 2.0f;
}

void SliderPoolController::Start()
{
    // At Start, not Awake: the scene sets the scroll view after adding this component.
    if (ScrollRect* scroll = m_ScrollRect.Get(); scroll && !m_connected)
    {
        m_connected = true;
        const Ref<SliderPoolController> self = RefAs<SliderPoolController>();
        scroll->onValueChanged.push_back(
            [self](Vec2)
            {
                // The Ref is resolved at each call, so the scroll view can outlive this list, and
                // a disabled list ignores movement.
                if (SliderPoolController* list = self.Get(); list && list->IsActiveAndEnabled())
                    list->OnScrollRectMoving();
            });
    }
}

void SliderPoolController::SetContentSize(int itemsCount)
{
    m_itemsCount = std::max(0, itemsCount);
    // Spans between item tops, so the last item's own height must come out of m_bottom: 5 items
    // with top 20, bottom 120 and a step of 110 give 20 + 120 + 440 = 580.
    const int spans = std::max(0, m_itemsCount - 1);
    const float height = static_cast<float>(m_top + m_bottom + spans * (ItemHeight() + m_spacing));
    if (ScrollRect* scroll = m_ScrollRect.Get())
        if (UIRect* content = scroll->content.Get())
            content->size.y = height;
    m_previousContentPos = ContentY();
    // Goes by place in the pool, not by ItemIndex; this matters once there are fewer items than
    // rows.
    for (size_t i = 0; i < m_contentChilds.size(); ++i)
        if (SliderElemet* element = m_contentChilds[i].Get())
            element->gameObject().SetActive(static_cast<int>(i) < m_itemsCount);
}

void SliderPoolController::Place(SliderElemet& element, int itemIndex, bool keepX)
{
    element.ItemIndex = itemIndex;
    if (UIRect* rect = element.Rect())
        rect->position = {keepX ? rect->position.x : 0.0f, ItemPosition(itemIndex)};
}

void SliderPoolController::Show(SliderElemet& element)
{
    // Placing may give a spare row an index past the end; such a row is never passed to the owner.
    if (ShowItemEvent && element.gameObject().ActiveSelf() && element.ItemIndex >= 0 &&
        element.ItemIndex < m_itemsCount)
        ShowItemEvent(element.ItemIndex, element);
}

void SliderPoolController::SetElementsToBegin()
{
    m_currentIndexItem = 0;
    for (size_t i = 0; i < m_contentChilds.size(); ++i)
        if (SliderElemet* element = m_contentChilds[i].Get())
        {
            Place(*element, static_cast<int>(i), true);
            Show(*element);
        }
}

// Moves the view alone; the rows stay where they are until they are placed again. Clearing the
// previous position keeps this jump from counting as scrolling.
void SliderPoolController::ResetContentPosition()
{
    ScrollRect* scroll = m_ScrollRect.Get();
    UIRect* content = scroll ? scroll->content.Get() : nullptr;
    if (!content)
        return;
    content->position.y = 0.0f;
    scroll->StopMovement();
    m_previousContentPos = 0.0f;
}

bool SliderPoolController::TryRecycleTop()
{
    const int poolSize = static_cast<int>(m_contentChilds.size());
    if (poolSize == 0)
        return false;
    SliderElemet* first = m_contentChilds.front().Get();
    if (!first || HeightAboveWindowTop(*first) <= m_maxPoint ||
        m_currentIndexItem + poolSize >= m_itemsCount)
        return false;
    // The item just below the pool: 6 rows starting at item 0 give item 6, and the front becomes
    // item 1. With 10 items this ends at front item 4, as 4 + 6 is past the last index.
    const int item = m_currentIndexItem + poolSize;
    Place(*first, item, false);
    std::rotate(m_contentChilds.begin(), m_contentChilds.begin() + 1, m_contentChilds.end());
    Show(*first);
    ++m_currentIndexItem;
    return true;
}

bool SliderPoolController::TryRecycleBottom()
{
    if (m_contentChilds.empty())
        return false;
    SliderElemet* last = m_contentChilds.back().Get();
    if (!last || HeightAboveWindowTop(*last) >= -(WindowHeight() + m_minPoint))
        return false;
    // Stepping back first gives the item above the front row, which the last row is about to show;
    // at the top of the list the step is undone.
    --m_currentIndexItem;
    if (m_currentIndexItem < 0)
    {
        m_currentIndexItem = 0;
        return false;
    }
    Place(*last, m_currentIndexItem, false);
    // Over reverse iterators this turns the pool the other way: the last row becomes the front
    // one.
    std::rotate(m_contentChilds.rbegin(), m_contentChilds.rbegin() + 1, m_contentChilds.rend());
    Show(*last);
    return true;
}

void SliderPoolController::OnScrollRectMoving()
{
    // Leaves before m_previousContentPos is updated, so the next call within bounds measures from
    // the last position within bounds.
    const ScrollRect* scroll = m_ScrollRect.Get();
    if (!scroll || scroll->IsVerticallyOverscrolled())
        return;
    const float contentY = ContentY();
    const float moved = contentY - m_previousContentPos;
    m_previousContentPos = contentY;
    // A fling or a jump can carry several rows past a marker in one frame; each is moved
    // in turn, so that no window-high gap opens until the next frames catch up.
    const int poolSize = static_cast<int>(m_contentChilds.size());
    // A growing y means scrolling down, which takes rows from the top. The first try that moves
    // nothing ends the work; only when every try succeeds does the pool start over below.
    for (int i = 0; i < poolSize; ++i)
        if (!(moved > 0.0f ? TryRecycleTop() : moved < 0.0f ? TryRecycleBottom() : false))
            return;
    // Further than the whole pool (the wheel held down, a jump): the rows start over where
    // the view now stands rather than crawling there a row per frame.
    if (poolSize > 0)
        PlaceFrom(FirstItemInView());
}

int SliderPoolController::FirstItemInView() const
{
    const float step = static_cast<float>(ItemHeight() + m_spacing);
    if (step <= 0.0f)
        return 0;
    // With the content at 1000, m_top 20 and a step of 110, 980 / 110 gives item 8, and the pool
    // starts one earlier at 7. The upper limit keeps the pool's end within the items.
    const int atTop = static_cast<int>((ContentY() - static_cast<float>(m_top)) / step);
    const int last = std::max(0, m_itemsCount - static_cast<int>(m_contentChilds.size()));
    return std::clamp(atTop - 1, 0, last);
}

void SliderPoolController::PlaceFrom(int firstItem)
{
    m_currentIndexItem = firstItem;
    for (size_t i = 0; i < m_contentChilds.size(); ++i)
        if (SliderElemet* element = m_contentChilds[i].Get())
        {
            Place(*element, firstItem + static_cast<int>(i), false);
            Show(*element);
        }
}

void SliderPoolController::RefreshElements()
{
    const int poolSize = static_cast<int>(m_contentChilds.size());
    // From the bottom up, so that rows brought to the front keep their top-to-bottom order.
    const std::vector<Ref<SliderElemet>> rows = m_contentChilds;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    {
        SliderElemet* element = it->Get();
        if (!element || !element->gameObject().ActiveSelf())
            continue;
        // The rows show consecutive items, so going back by the pool's size lands just above the
        // front. If 6 rows show 4 to 9 and the count falls to 8, row 9 becomes 3, then row 8
        // becomes 2, and the front item goes from 4 to 2.
        if (element->ItemIndex >= m_itemsCount && element->ItemIndex - poolSize >= 0)
        {
            element->ItemIndex -= poolSize;
            const auto at = std::find(m_contentChilds.begin(), m_contentChilds.end(), *it);
            std::rotate(m_contentChilds.begin(), at, at + 1);
            m_currentIndexItem = std::max(0, m_currentIndexItem - 1);
        }
    }
    for (const Ref<SliderElemet>& ref : m_contentChilds)
        if (SliderElemet* element = ref.Get(); element && element->gameObject().ActiveSelf())
        {
            Place(*element, element->ItemIndex, true);
            Show(*element);
        }
    // The rows were placed without regard to the markers; a last row now beyond the lower one
    // moves up without waiting for a scroll.
    TryRecycleBottom();
}

} // namespace bv
