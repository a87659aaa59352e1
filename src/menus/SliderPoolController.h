#pragma once
// A recycling list: a small pool of rows (SliderElemet, children of the scroll view's content)
// serves any number of items. Item i's top sits at -m_top - i * (m_spacing + ItemHeight)
// from the content's top; a row that scrolls past a marker above or below the window is moved
// to the other end and given the next item there, and the owner fills it through
// ShowItemEvent. The content must be anchored and pivoted at the window's top, the rows at
// the content's top (see ScrollRect).
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/ScrollRect.h"
#include "menus/SliderElemet.h"

#include <functional>
#include <vector>

namespace bv
{

class SliderPoolController : public Behaviour<SliderPoolController>
{
public:
    // Layout, reference units, set by the scene.
    int m_top = 0;     // above the first item
    int m_bottom = 0;  // below the last item's top (so it holds the last item)
    int m_spacing = 0; // between two items
    Ref<ScrollRect> m_ScrollRect;
    /// The markers: a row whose centre rises more than m_maxPoint above the window's top, or
    /// sinks more than m_minPoint below the window's bottom, is reused (reference units).
    float m_maxPoint = 200.0f;
    float m_minPoint = 200.0f;
    /// The pool, top to bottom; the scene creates the rows.
    std::vector<Ref<SliderElemet>> m_contentChilds;
    /// Fills a row for an item: (item index, the row).
    std::function<void(int itemIndex, SliderElemet& element)> ShowItemEvent;

    [[nodiscard]] int ItemsCount() const { return m_itemsCount; }
    /// The item the pool's first row shows.
    [[nodiscard]] int CurrentIndexItem() const { return m_currentIndexItem; }
    /// Height of the first row, whole units; 0 without rows.
    [[nodiscard]] int ItemHeight() const;
    [[nodiscard]] ScrollRect* MyScrollRect() const { return m_ScrollRect.Get(); }
    /// Top of item i relative to the content's top (reference units, negative downwards).
    [[nodiscard]] float ItemPosition(int itemIndex) const;

    /// Sets the number of items: the content's height follows, rows beyond it switch off.
    void SetContentSize(int itemsCount);
    /// Rows back on the first items, each shown again.
    void SetElementsToBegin();
    /// After the owner's list changed: rows past the end come back to the front, every row is
    /// shown again.
    void RefreshElements();
    /// The scroll view at its top.
    void ResetContentPosition();
    /// Connected to the scroll view's position change (done at Start, once).
    void OnScrollRectMoving();

    void Start() override;

private:
    /// The row's centre above the window's top (positive up), reference units.
    [[nodiscard]] float HeightAboveWindowTop(SliderElemet& element) const;
    [[nodiscard]] float WindowHeight() const;
    [[nodiscard]] float ContentY() const;
    bool TryRecycleTop();
    bool TryRecycleBottom();
    void Place(SliderElemet& element, int itemIndex, bool keepX);
    /// The item a row above the window's top would show (for starting the pool over).
    [[nodiscard]] int FirstItemInView() const;
    void PlaceFrom(int firstItem);
    void Show(SliderElemet& element);

    int m_itemsCount = 0;
    int m_currentIndexItem = 0;
    float m_previousContentPos = 0.0f;
    bool m_connected = false;
};

} // namespace bv
