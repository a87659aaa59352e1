#include "games/korvid/FigureKorvid.h"

#include "core/BacklightFigure.h"
#include "core/Grid.h"
#include "engine/GameObject.h"

namespace bv
{

namespace
{
constexpr float kGhostAlpha = 0.5f;
}

void FigureKorvid::Start()
{
    Figure::Start();
    InstantiateBacklightFigure();
    if (auto* ghost = backlightFigure.Get())
    {
        ghost->SetBlockLayerWithAlfa("FigureGhost", kGhostAlpha);
        ghost->Show(false);
    }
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
        return;
    }
    ScaleTowards({1.0f, 1.0f});
    if (!ghost)
        return;
    ghost->transform().SetPosition(Vec3(Grid::RoundVec2(transform().Position().XY()), 0.0f));
    Grid* grid = Grid::instance.Get();
    ghost->Show(grid && grid->CanIPutTheFigure(*this));
}

} // namespace bv
