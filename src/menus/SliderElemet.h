#pragma once
// One pooled row of a recycling list (SliderPoolController): the list moves it and tells it
// which item it shows; what it shows is its owner's business.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace bv
{

class SliderElemet : public Behaviour<SliderElemet>
{
public:
    /// The item this row shows; -1 before the list first placed it.
    int ItemIndex = -1;

    /// The row's layout area (looked up once).
    [[nodiscard]] UIRect* Rect()
    {
        if (!m_rect)
            m_rect = gameObject().GetComponent<UIRect>();
        return m_rect;
    }

private:
    UIRect* m_rect = nullptr; // a component of this row's own object, gone only with it
};

} // namespace bv
