/*
 * Decides whether the cells traced so far can still belong to one placement of the current figure.
 * Cells are handled by board coordinates, so the figure's integer offsets apply directly.
 * CheckDrawedFigure lets each point of the figure in turn be the newest cell, works out the anchor
 * from it and counts the "Drawed" cells under that placement.
 */
#include "games/ostrel/DrawFigureOstrel.h"

#include "core/GameController.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/GameObject.h"
#include "games/ostrel/FigureOstrel.h"

namespace bv
{

std::optional<Vec2> DrawFigureOstrel::TracedPosition(const GridCell& cell) const
{
    const std::optional<Vec2Int> c = cell.GridCoordinates();
    if (!c)
        return std::nullopt;
    return Vec2{static_cast<float>(c->x), static_cast<float>(c->y)};
}

bool DrawFigureOstrel::CheckDrawedFigure(Vec2 position)
{
    const Figure* figure = GameController::CurrentFigure.Get();
    const Grid* grid = Grid::instance.Get();
    if (!figure || !grid || figure->BlockCount() == 0 || figure->Shapes.size() < 2)
        return false;
    const Shape& even = figure->Shapes[0];
    const Shape& odd = figure->Shapes[1];
    const int x = static_cast<int>(position.x);
    const int y = static_cast<int>(position.y);
    const int traced = DrawedCellsCount();
    const size_t blocks = std::min(static_cast<size_t>(figure->BlockCount()), even.m_points.size());
    for (size_t k = 0; k < blocks; ++k)
    {
        // Point k has the same x offset in both shapes, so the anchor column is known
        // before the shape is chosen.
        const int anchorX = x - even.m_points[k].x;
        // With the newest cell in column 4 and a point offset of 1, the anchor is in column 3, so
        // the odd shape is read.
        const Shape& shape = IsOddColumn(anchorX) ? odd : even;
        if (k >= shape.m_points.size())
            continue;
        const int anchorY = y - shape.m_points[k].y;
        int count = 0;
        for (const Vec2Int p : shape.m_points)
        {
            const GridCell* cell = grid->GetCell(anchorX + p.x, anchorY + p.y);
            if (cell && cell->gameObject().CompareTag("Drawed"))
                ++count;
        }
        // Equality means no traced cell lies outside: with 3 cells traced, a placement covering 2
        // of them is refused and the next point is tried.
        if (count == traced)
            return true;
    }
    return false;
}

} // namespace bv
