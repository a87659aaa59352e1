#pragma once
// The Dravik board: a tapped block that completes three of one colour in a row or a column
// turns the three (or more) solid; all-solid rows clear and the board refills from the top,
// half the time with one solid cell. When the falling stops the whole board is matched
// again, so clears cascade (without score). Built one cell per frame in random order.
#include "core/Grid.h"

#include <vector>

namespace bv
{

class GameControllerDravik;

class GridDravik : public Behaviour<GridDravik, Grid>
{
public:
    /// The cell animator's state a new cell is born with.
    static constexpr const char* kBornTrigger = "Born";

    /// A placed block is a whole move.
    [[nodiscard]] bool KeepsTracedCells() const override { return true; }

    /// The tapped cell (one) makes the move.
    void PlayerMove(const std::vector<Ref<GridCell>>& cells) override;
    using Grid::PlayerMove;
    /// Every present cell gets the current block's picture and turns solid.
    void PutFigureOnField(const std::vector<Ref<GridCell>>& cells) override;
    /// New rows slide in from above; half of the refills bring one solid cell in the lowest
    /// new row.
    void InstantiateNewRowsAbove(int rowsCount) override;
    /// One cell per frame at a random free position; finished when the last one is placed.
    Routine InstantiateGrid() override;

    // Matching: runs of three placed blocks of one colour (the multi-colour block counts as
    // any). The lists are the board's own and are overwritten by the next call.
    [[nodiscard]] const std::vector<Ref<GridCell>>& GetMatchedCellsOnRow(int y);
    [[nodiscard]] const std::vector<Ref<GridCell>>& GetMatchedCellsOnColumn(int x);
    /// Every column's matches from the left, then every row's from the bottom.
    [[nodiscard]] const std::vector<Ref<GridCell>>& FindMatchedCellsOnGrid();
    /// Cells the last move matched, a cell in a row and a column match listed twice.
    [[nodiscard]] const std::vector<Ref<GridCell>>& AllMatchedCells() const
    {
        return m_allMatchedCells;
    }

    void OnCloned(const CloneMap& map) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// After falling: match the whole board, solidify, clear, refill; no score.
    void OnStopGrid();
    /// One line's matches; `cellAt(i)` walks the line.
    template <class CellAt>
    void MatchLine(std::vector<Ref<GridCell>>& result, int length, CellAt cellAt) const;

    std::vector<Ref<GridCell>> m_vercticalMatchedCells;
    std::vector<Ref<GridCell>> m_harizonalMatchedCells;
    std::vector<Ref<GridCell>> m_allMatchedCells;
    Ref<GameControllerDravik> m_gameController;
};

} // namespace bv
