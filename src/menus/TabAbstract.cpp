/*
 * Finds the tab's scroll view on first use by a depth-first search: an object's own component wins
 * over its children, and an earlier child's whole branch over a later child.
 */
#include "menus/TabAbstract.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/ScrollRect.h"

namespace bv
{

namespace
{

ScrollRect* FindScrollRect(Transform& t)
{
    if (ScrollRect* own = t.gameObject().GetComponent<ScrollRect>())
        return own;
    for (Transform* child : t.Children())
        if (ScrollRect* found = FindScrollRect(*child))
            return found;
    return nullptr;
}

} // namespace

ScrollRect* TabAbstract::MyScrollRect()
{
    if (!m_scrollLookedUp)
    {
        // A separate flag, so that finding none is remembered too and the tree is not searched
        // again.
        m_scrollLookedUp = true;
        m_scrollRect = FindScrollRect(transform());
    }
    return m_scrollRect;
}

UIRect* TabAbstract::ScrollContent()
{
    ScrollRect* scroll = MyScrollRect();
    return scroll ? scroll->content.Get() : nullptr;
}

} // namespace bv
