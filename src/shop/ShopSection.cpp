/*
 * Finds the section's layout area on first request and keeps it; a failed lookup is tried again.
 */
#include "shop/ShopSection.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace bv
{

UIRect* ShopSection::Rect()
{
    if (!m_rect)
        if (UIRect* rect = gameObject().GetComponent<UIRect>())
            m_rect = rect->RefAs<UIRect>();
    return m_rect.Get();
}

} // namespace bv
