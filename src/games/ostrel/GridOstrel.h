#pragma once
// The Ostrel board: columns of hexagonal cells, every odd column half a cell lower, so each
// cell touches six neighbours. Cell [x, y] sits at world (m_xDelta * x, y) in an even column
// and m_yDelta lower in an odd one; everything in the game works on board coordinates.
//
// A line is a zig-zag across the board at height y: the lower line is every [x, y]; the
// upper line takes the odd columns one row higher ([x, y + 1]). A full line is thrown off,
// the cells above drop straight down their columns, and empty rows slide in from the top.
#include "core/Grid.h"

namespace bv
{

class GridOstrel : public Behaviour<GridOstrel, Grid>
{
public:
    // Settings of the scene, world units.
    float m_xDelta = 0.866f; // between neighbouring columns
    float m_yDelta = 0.5f;   // odd columns sit this much lower

    /// World position of board cell [x, y] (also outside the board).
    [[nodiscard]] Vec2 WorldPosition(int x, int y) const;

    /// Every cell [x, y] is present and tagged "Full"; offset becomes 0.
    [[nodiscard]] bool IsLowerRowFull(int y, int& offset) const;
    /// Every cell [x, y + 1 for odd x] is inside the board, present and tagged "Full"; offset
    /// becomes 1. Never true for the top row.
    [[nodiscard]] bool IsUpperRowFull(int y, int& offset) const;
    /// Empties the board entries of the line's cells tagged "Full" (the objects stay for the
    /// throw).
    void DeleteRowWithOffset(int row, int offset);
    /// Throws the line's cells off the board one by one in random order.
    Routine FallingDownRowWithOffset(int y, int offset);

    /// Drops every column that has an empty entry.
    void MoveGrid();
    /// Closes the gaps of one column: each cell moves down by the empty entries below it.
    void MoveColumn(int x);
    [[nodiscard]] bool IsColumnHasNullCell(int x) const;

    /// The move: the figure's cells filled, full lines cleared (the lower line first, at most
    /// one per height), columns dropped, new rows in, and a score that counts the move's
    /// own points twice.
    void PlayerMove(const std::vector<Ref<GridCell>>& cells) override;
    using Grid::PlayerMove;
    /// Clears the full lines from the bottom up; returns how many.
    int DeleteAllFullRows() override;
    void InstantiateNewRowsAbove(int rowsCount) override;
    void InstantiateRow(int y) override;

private:
    /// Row of the line's cell in column x.
    [[nodiscard]] static int LineRow(int x, int y, int offset) { return IsOdd(x) ? y + offset : y; }
    [[nodiscard]] static bool IsOdd(int x) { return x % 2 != 0; }
    [[nodiscard]] bool IsFullCell(int x, int y) const;
};

} // namespace bv
