/*
 * Turns a cell solid, replacing the block's colour picture with the full one.
 */
#include "games/dravik/GridCellDravik.h"

#include "core/HintEffectSquare.h"

namespace bv
{

void GridCellDravik::SetFullState()
{
    SetTagAndState(GridCellState::Full);
    SetMySprite(m_fullState);
    if (HintEffectSquare* hint = m_hintEffect.Get())
        hint->SetVisible(false);
}

} // namespace bv
