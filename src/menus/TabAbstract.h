#pragma once
// The base of the main menu's tabs (0 shop, 1 games, 2 tasks, 3 profile): the menu's entry
// initialises each tab present on the scene once it has opened the first one. A tab is a
// full-screen page of the tab strip; most hold one vertical scroll view, looked up once.
#include "engine/Component.h"

namespace bv
{

class ScrollRect;
class UIRect;

class TabAbstract : public Behaviour<TabAbstract>
{
public:
    /// Fills the tab from the profile and the configuration.
    virtual void Init() = 0;

    /// The tab's vertical scroll view (the first under the tab); none on a tab without one.
    [[nodiscard]] ScrollRect* MyScrollRect();
    /// What the scroll view moves; none without a scroll view.
    [[nodiscard]] UIRect* ScrollContent();

private:
    bool m_scrollLookedUp = false;
    ScrollRect* m_scrollRect = nullptr;
};

} // namespace bv
