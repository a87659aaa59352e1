/*
 * Swaps a figure's pictures for gold ones once MakeGold has set IsGold, falling back to the base
 * figure's picture wherever the gold sprite is not set.
 */
#include "games/zibba/FigureZibba.h"

#include "engine/GameObject.h"

namespace bv
{

std::shared_ptr<Sprite> FigureZibba::MySprite() const
{
    return IsGold && m_goldSprite ? m_goldSprite : Figure::MySprite();
}

std::shared_ptr<Sprite> FigureZibba::RandomSprite() const
{
    // Gold cells all look alike, so that a player reads them at a glance.
    return IsGold && m_goldSprite ? m_goldSprite : Figure::RandomSprite();
}

std::shared_ptr<Sprite> FigureZibba::HighlightSprite() const
{
    return IsGold && m_goldHighlightSprite ? m_goldHighlightSprite : Figure::HighlightSprite();
}

void FigureZibba::MakeGold()
{
    IsGold = true;
    // IsGold is already set here, so a figure without a gold sprite still counts as gold and
    // merely keeps its plain blocks.
    if (!m_goldSprite)
        return;
    for (const Transform* block : transform().Children())
        if (auto* renderer = block->gameObject().GetComponent<SpriteRenderer>())
            renderer->sprite = m_goldSprite;
}

void FigureZibba::FigureLateUpdate()
{
    RestAndSwitchOnTap();
}

} // namespace bv
