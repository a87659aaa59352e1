/*
 * Lists three figures of four cells and builds the hand's path from the board cells' own world
 * positions instead of their column and row numbers.
 */
#include "tutorials/GameTutorialOstrel.h"

#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/GameObject.h"

namespace bv
{

void GameTutorialOstrel::InitFigures()
{
    SetScript({
        {"FigureOstrel_P_60", {{0, 1}, {1, 2}, {2, 2}, {2, 1}}},
        {"FigureOstrel_S_45", {{3, 2}, {4, 1}, {5, 2}, {6, 1}}},
        {"FigureOstrel_P_0_mirror", {{8, 0}, {8, 1}, {8, 2}, {7, 2}}},
    });
}

std::vector<Vec2> GameTutorialOstrel::HandPath() const
{
    std::vector<Vec2> points;
    const Grid* grid = Grid::instance.Get();
    // Cells the grid does not have are left out; without a grid the path is empty.
    for (const Vec2Int at : m_currentFigureCells)
        if (const GridCell* cell = grid ? grid->GetCell(at.x, at.y) : nullptr)
            points.push_back(cell->transform().Position().XY());
    return points;
}

} // namespace bv
