#include "games/korvid/GameController_Korvid.h"

namespace bv
{

void GameController_Korvid::InitFeatures()
{
    InitCommonFeatures();
}

bool GameController_Korvid::GetGameOverState()
{
    // Without the hold zone the core's rule looks at the current figure alone.
    return NoFigureFits();
}

} // namespace bv
