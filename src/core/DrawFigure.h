#pragma once
// Tracing input (the drawing games): the player traces the current figure on empty cells;
// the traced cells must always fit one listed orientation of the figure, and the move is
// made when as many cells as the figure has blocks are traced.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <optional>
#include <vector>

namespace bv
{

class GridCell;

class DrawFigure : public Behaviour<DrawFigure>
{
public:
    int m_layer = 0; // physics layer mask of board cells

    [[nodiscard]] int DrawedCellsCount() const { return static_cast<int>(m_drawedCells.size()); }
    [[nodiscard]] const std::vector<Ref<GridCell>>& DrawedCells() const { return m_drawedCells; }

    void Update() override;
    /// True when the traced cells lie within one placement of one of the current figure's
    /// shapes that covers the newest cell at `position`.
    [[nodiscard]] virtual bool CheckDrawedFigure(Vec2 position);
    /// The board's empty cell under the press point, or nullptr.
    [[nodiscard]] virtual GridCell* IsHitOnEmptyCell();
    /// The board cell under the press point, whatever its state, or nullptr. Cells thrown
    /// off by a clear fly over the board for a while and cells slide into place after one;
    /// neither is what the finger means, so only a cell resting on the board counts.
    [[nodiscard]] GridCell* BoardCellUnderPress() const;
    /// Every traced cell back to empty; the tracing starts over.
    void ResetAllDrawedSquares();
    /// What a finger on this cell does (the board's cursor): traces it while it is free.
    virtual void PressCell(GridCell& cell);

protected:
    /// Traces the cell under the finger (a press already under way).
    void TraceCell(GridCell& cell);
    /// Where a traced cell counts for CheckDrawedFigure: its world position here; none when
    /// the cell cannot be traced.
    [[nodiscard]] virtual std::optional<Vec2> TracedPosition(const GridCell& cell) const;

    std::vector<Ref<GridCell>> m_drawedCells;
    bool m_isFigureWasDrown = false;
};

} // namespace bv
