#include "games/korvid/FigureKorvid.h"

#include "core/BacklightFigure.h"
#include "core/Grid.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"

namespace bv
{

namespace
{
// The ghost is drawn over the dragged figure, which turns see-through while its ghost shows,
// so that the place it would land on reads at a glance and the board stays visible.
constexpr float kGhostAlpha = 0.85f;
constexpr int kGhostOrder = 10; // above the figure's own blocks on their layer
constexpr float kDraggedAlpha = 0.45f;
// The cells of the lines a drop would clear, lit in the ghost's picture under the figure.
constexpr float kLitAlpha = 0.9f;
constexpr const char* kLitLayer = "FigureGhost";
} // namespace

void FigureKorvid::Start()
{
    Figure::Start();
    InstantiateBacklightFigure();
    if (auto* ghost = backlightFigure.Get())
    {
        ghost->SetBlockLayerWithAlfa("Figure", kGhostAlpha, kGhostOrder);
        ghost->Show(false);
    }
}

void FigureKorvid::SetBlocksAlpha(float alpha)
{
    for (const Transform* block : transform().Children())
        if (auto* renderer = block->gameObject().GetComponent<SpriteRenderer>())
            renderer->SetAlpha(alpha);
}

void FigureKorvid::FigureLateUpdate()
{
    if (m_isDrawed)
        return;
    BacklightFigure* ghost = backlightFigure.Get();
    if (!IsActive)
    {
        MoveToRest();
        if (ghost)
            ghost->Show(false);
        SetBlocksAlpha(1.0f);
        return;
    }
    ScaleTowards({1.0f, 1.0f});
    if (!ghost)
        return;
    ghost->transform().SetPosition(Vec3(Grid::RoundVec2(transform().Position().XY()), 0.0f));
    Grid* grid = Grid::instance.Get();
    const bool fits = grid && grid->CanIPutTheFigure(*this);
    ghost->Show(fits);
    ghost->LightLinesToClear(grid, m_lineLightSprite, kLitLayer, kLitAlpha);
    SetBlocksAlpha(fits ? kDraggedAlpha : 1.0f);
}

} // namespace bv
