/*
 * Turns the scroll position into a fractional row number and scales each row by how far its own
 * number lies from it.
 */
#include "menus/ScollRectChildSizer.h"

#include "engine/GameObject.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace bv
{

void ScollRectChildSizer::ChangeContentChildsScale()
{
    const ScrollRect* scroll = gameObject().GetComponent<ScrollRect>();
    const UIRect* content = scroll ? scroll->content.Get() : nullptr;
    if (!content)
        return;
    const auto& children = content->transform().Children();
    const int n = static_cast<int>(children.size());
    if (n == 0)
        return;
    const float at = scroll->VerticalNormalizedPosition() * static_cast<float>(n - 1);
    // A distance of 0 would divide by zero below.
    const float distance = std::max(m_scaleDistance, 1e-6f);
    for (int i = 0; i < n; ++i)
    {
        // With 5 rows and the view at 0.9, at is 3.6; the default settings give the top row (i 4)
        // scale 0.94 and the next one 0.91.
        const float t = std::clamp(std::abs(at - static_cast<float>(i)) / distance, 0.0f, 1.0f);
        const float scale = m_maxElementScale + (m_minElementScale - m_maxElementScale) * t;
        // Position 1 is the top, so the children count from the bottom.
        children[n - 1 - i]->SetLocalScale(scale);
    }
}

} // namespace bv
