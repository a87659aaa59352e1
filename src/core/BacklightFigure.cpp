#include "core/BacklightFigure.h"

#include "core/Grid.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"

namespace bv
{

const std::vector<Vec2>& BacklightFigure::GetBlockPositions()
{
    const auto& blocks = transform().Children();
    myBlockPositions.resize(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i)
        myBlockPositions[i] = Grid::RoundVec2(blocks[i]->Position().XY());
    return myBlockPositions;
}

void BacklightFigure::SetBlockLayerWithAlfa(const std::string& layer, float alpha)
{
    for (const Transform* block : transform().Children())
    {
        if (auto* renderer = block->gameObject().GetComponent<SpriteRenderer>())
        {
            renderer->color = Color::White().WithAlpha(alpha);
            renderer->sortingLayer = layer;
        }
    }
}

void BacklightFigure::Show(bool visible)
{
    if (gameObject().ActiveSelf() != visible)
        gameObject().SetActive(visible);
}

bool BacklightFigure::IsShown() const
{
    return gameObject().ActiveSelf();
}

void BacklightFigure::Start()
{
    for (Transform* block : transform().Children())
        block->SetLocalRotation(0.0f);
}

} // namespace bv
