/*
 * Finds where a figure fits on a board whose odd columns need their own shape.
 * GetAvaliablePlaceOnGrid tries each free cell as the anchor, takes the shape from ShapeForColumn
 * and collects cells until one is blocked. The result is a member list that the next call
 * overwrites, so a caller that needs it longer must copy it.
 */
#include "games/ostrel/FigureOstrel.h"

#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/GameObject.h"

namespace bv
{

const Shape* FigureOstrel::ShapeForColumn(int x) const
{
    const size_t index = IsOddColumn(x) ? 1 : 0;
    return index < Shapes.size() ? &Shapes[index] : nullptr;
}

void FigureOstrel::FigureLateUpdate()
{
    RestAndSwitchOnTap();
}

const std::vector<Vec2>& FigureOstrel::GetAvaliablePlaceOnGrid()
{
    m_avaliablePlaceOnGrid.clear();
    const Grid* grid = Grid::instance.Get();
    if (!grid)
        return m_avaliablePlaceOnGrid;
    const size_t blocks = static_cast<size_t>(BlockCount());
    const int columns = grid->Columns();
    const int rows = grid->Rows();
    auto isFree = [&](int x, int y)
    {
        // The range is checked before the board is read, and a missing cell counts as blocked,
        // just like a full one.
        if (x < 0 || y < 0 || x >= columns || y >= rows)
            return false;
        const GridCell* cell = grid->GetCell(x, y);
        return cell && !cell->gameObject().CompareTag("Full");
    };
    for (int y = 0; y < rows; ++y)
    {
        for (int x = 0; x < columns; ++x)
        {
            if (!isFree(x, y))
                continue;
            const Shape* shape = ShapeForColumn(x);
            if (!shape)
                continue;
            m_avaliablePlaceOnGrid.clear();
            for (const Vec2Int p : shape->m_points)
            {
                const int px = x + p.x;
                const int py = y + p.y;
                if (!isFree(px, py))
                    break;
                m_avaliablePlaceOnGrid.push_back({static_cast<float>(px), static_cast<float>(py)});
            }
            // A blocked point leaves the list short, say 2 cells for 4 blocks, so the scan goes on
            // and the next anchor starts from an empty list.
            if (m_avaliablePlaceOnGrid.size() == blocks)
                return m_avaliablePlaceOnGrid;
        }
    }
    m_avaliablePlaceOnGrid.clear();
    return m_avaliablePlaceOnGrid;
}

} // namespace bv
