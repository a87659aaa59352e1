#include "games/zibba/GridZibba.h"

#include "core/GridCell.h"

namespace bv
{

int GridZibba::DeleteAllFullRows()
{
    // Counted before the rows go: afterwards their cells are no longer on the board.
    m_clearedGoldCells = 0;
    for (int y = 0; y < m_rows; ++y)
    {
        if (!IsRowFull(y))
            continue;
        for (int x = 0; x < m_columns; ++x)
            if (const GridCell* cell = GetCell(x, y); cell && cell->IsGold)
                ++m_clearedGoldCells;
    }
    return Grid::DeleteAllFullRows();
}

} // namespace bv
