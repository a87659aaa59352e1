#include "games/korvid/GameController_Korvid.h"

#include "core/Figure.h"

namespace bv
{

void GameController_Korvid::InitFeatures()
{
    InitCommonFeatures();
}

bool GameController_Korvid::GetGameOverState()
{
    if (HoldZoneAvailable)
        return NoFigureFits();
    Figure* current = CurrentFigure.Get();
    if (!current)
        return false;
    return !FigureFits(*current);
}

} // namespace bv
