/*
 * Variant of the roll-back that stores every cell state unchanged, Drawed included, because here
 * that state marks a placed block. Restoring also gives empty cells their stored pictures. Both
 * loops use the base class's size, which SaveGameState refreshes before calling SaveGrid.
 */
#include "core/RollBackDravik.h"

#include "core/Grid.h"

namespace bv
{

void RollBackDravik::SaveGrid()
{
    const Grid* grid = Grid::instance.Get();
    if (!grid)
        return;
    for (int x = 0; x < m_columns; ++x)
        for (int y = 0; y < m_rows; ++y)
        {
            const GridCell* cell = grid->GetCell(x, y);
            const size_t i = IndexOf(x, y);
            m_gridCellStates[i] = cell ? cell->State : GridCellState::Empty;
            m_gridCellSprites[i] = cell ? cell->MySprite() : nullptr;
        }
}

void RollBackDravik::ResetGrid()
{
    const Grid* grid = Grid::instance.Get();
    if (!grid)
        return;
    for (int x = 0; x < m_columns; ++x)
        for (int y = 0; y < m_rows; ++y)
        {
            GridCell* cell = grid->GetCell(x, y);
            if (!cell)
                continue;
            const size_t i = IndexOf(x, y);
            // Setting the picture last keeps the stored one whatever the state change does to it.
            cell->SetState(m_gridCellStates[i]);
            cell->SetMySprite(m_gridCellSprites[i]);
        }
}

} // namespace bv
