#pragma once
// One section of the shop tab (gems, gold, task packs): a block of the tab's scrolling page
// that fills its elements from the configuration when the tab is set up.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace bv
{

class UIRect;

class ShopSection : public Behaviour<ShopSection>
{
public:
    /// Fills the section's elements; runs once per menu entry.
    virtual void InitSection() = 0;

    /// The section's own layout area (looked up once); the tab scrolls to it.
    [[nodiscard]] UIRect* Rect();

private:
    Ref<UIRect> m_rect;
};

} // namespace bv
