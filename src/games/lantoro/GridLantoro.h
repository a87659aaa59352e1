#pragma once
// The Lantoro board: the square board where every full row and every full column is cleared
// by the same move. Nothing falls: a cleared line is refilled in place with empty cells that
// grow from nothing, so the board never moves and the end-of-game check never waits.
#include "core/Grid.h"

#include <vector>

namespace bv
{

class GridLantoro : public Behaviour<GridLantoro, Grid>
{
public:
    /// The move: the figure's cells filled, full rows and columns cleared together and
    /// refilled, combo and score, then the end-of-game check.
    void PlayerMove(const std::vector<Ref<GridCell>>& cells) override;
    using Grid::PlayerMove;
    /// Clears every full row and every full column found on the board as it was before the
    /// move's clearing, refills them, raises DeleteRowsEvent (also with 0) and returns the
    /// number of lines (rows plus columns).
    int DeleteAllFullRows() override;

    /// Every cell of the column is present and tagged "Full".
    [[nodiscard]] bool isColumnFull(int column) const;
    /// Empties the column's board entries whose cell is tagged "Full" (the objects stay for
    /// the throw).
    void DeleteColumn(int column);
    /// A growing empty cell from the template at [x, y], stored on the board.
    void InstantiateCell(int x, int y);
    /// Refills the row's empty entries with growing cells.
    void InstantiateRowWithEffect(int y);
    /// Refills the column's empty entries with growing cells.
    void InstantiateColumnWithEffect(int x);
    /// Throws the column's filled cells off the board one by one in random order; a crossing
    /// cell already replaced by a new empty one stays.
    Routine FallingDownColumn(int x);

    /// Lines found full by the last move, in the order they were cleared.
    [[nodiscard]] const std::vector<int>& RowsToDelete() const { return m_rowsToDelete; }
    [[nodiscard]] const std::vector<int>& ColumnsToDelete() const { return m_columnsToDelete; }
    /// True while some refilled cell is still growing.
    [[nodiscard]] bool IsAnyCellGrowing() const;

private:
    std::vector<int> m_rowsToDelete;    // reused from move to move
    std::vector<int> m_columnsToDelete; // reused from move to move
};

} // namespace bv
