/*
 * Both overrides only pick the flag for the inherited cell storing and restoring.
 */
#include "games/dravik/RollBackDravik.h"

namespace bv
{

void RollBackDravik::SaveGrid()
{
    StoreCells(false);
}

void RollBackDravik::ResetGrid()
{
    RestoreCells(true);
}

} // namespace bv
