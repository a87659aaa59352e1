/*
 * Copies the grid into a flat array of blocked cells and finds where a figure can go on it. Bots
 * call Read once per move and then try places on the copy, so the live grid isn't touched.
 */
#include "bots/BotBoard.h"

#include "core/Figure.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/GameObject.h"

namespace bv
{

BotBoard BotBoard::Read(const Grid& grid)
{
    BotBoard board;
    board.columns = grid.Columns();
    board.rows = grid.Rows();
    board.full.assign(static_cast<size_t>(board.columns * board.rows), 0);
    for (int x = 0; x < board.columns; ++x)
        for (int y = 0; y < board.rows; ++y)
        {
            const GridCell* cell = grid.GetCell(x, y);
            // A hole in the board reads as full, so Fits rejects it like a filled cell.
            board.Set(x, y, !cell || cell->gameObject().CompareTag("Full"));
        }
    return board;
}

bool BotBoard::Fits(std::span<const Vec2Int> points, Vec2Int anchor) const
{
    if (points.empty())
        return false;
    for (const Vec2Int p : points)
        if (!IsFree(anchor + p))
            return false;
    return true;
}

void ForEachFit(const BotBoard& board, const Figure& figure,
                const std::function<void(const Shape& shape, Vec2Int anchor)>& visit)
{
    // A figure that fits nowhere produces no call, so callers must cope with an untouched result.
    for (const Shape& shape : figure.Shapes)
        for (int x = 0; x < board.columns; ++x)
            for (int y = 0; y < board.rows; ++y)
                if (board.Fits(shape.m_points, {x, y}))
                    visit(shape, {x, y});
}

} // namespace bv
