#include "games/zibba/GameController_Zibba.h"

#include "core/Figure.h"
#include "games/zibba/GridZibba.h"

namespace bv
{

void GameController_Zibba::InitFeatures()
{
    InitCommonFeatures();
    GoldFigureSpawnChance = ReadFeatureValue("GoldFigure", 0);
}

bool GameController_Zibba::GetGameOverState()
{
    // Without the hold zone the core's rule looks at the current figure alone.
    return NoFigureFits();
}

int GameController_Zibba::CalculateScore(int rowsCount, int combo)
{
    const int score = GameController::CalculateScore(rowsCount, combo);
    const auto* grid = dynamic_cast<const GridZibba*>(Grid::instance.Get());
    if (!grid || rowsCount == 0)
        return score;
    return AddClamped(score, int64_t{grid->ClearedGoldCells()} * GoldCellPoints);
}

} // namespace bv
