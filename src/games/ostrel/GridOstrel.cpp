/*
 * Plays moves on a board of shifted columns, where a horizontal line comes in two forms, lower and
 * upper, told apart by an offset. PlayerMove fills the cells, clears lines through
 * DeleteAllFullRows, lets the remaining cells drop with MoveGrid, brings new rows in and scores
 * the move. Each line takes exactly one cell from every column, so after n lines every column has
 * n gaps and n new rows fill the board again. Dropping has to come before the new rows, since it
 * moves the gaps to the top.
 */
#include "games/ostrel/GridOstrel.h"

#include "core/Figure.h"
#include "core/GameController.h"
#include "core/GridCell.h"
#include "engine/GameObject.h"
#include "foundation/EventManager.h"

namespace bv
{

Vec2 GridOstrel::WorldPosition(int x, int y) const
{
    // Odd columns sit m_yDelta lower: cell [3, 5] lies at height 5 - m_yDelta, while [2, 5] lies
    // at 5.
    const float shift = IsOdd(x) ? m_yDelta : 0.0f;
    return {m_xDelta * static_cast<float>(x), static_cast<float>(y) - shift};
}

bool GridOstrel::IsFullCell(int x, int y) const
{
    const GridCell* cell = GetCell(x, y);
    return cell && cell->gameObject().CompareTag("Full");
}

// ---- lines ----------------------------------------------------------------------------

bool GridOstrel::IsLowerRowFull(int y, int& offset) const
{
    offset = 0;
    for (int x = 0; x < m_columns; ++x)
        if (!IsFullCell(x, y))
            return false;
    return true;
}

bool GridOstrel::IsUpperRowFull(int y, int& offset) const
{
    offset = 1;
    for (int x = 0; x < m_columns; ++x)
    {
        const int row = LineRow(x, y, offset);
        // The top upper line would need cells above the board.
        if (row < 0 || row >= m_rows || !IsFullCell(x, row))
            return false;
    }
    return true;
}

void GridOstrel::DeleteRowWithOffset(int row, int offset)
{
    for (int x = 0; x < m_columns; ++x)
    {
        const int y = LineRow(x, row, offset);
        if (IsFullCell(x, y))
            SetCell(x, y, nullptr);
    }
}

Routine GridOstrel::FallingDownRowWithOffset(int y, int offset)
{
    // The cells are gathered during the call itself, so this must run while the line is still on
    // the board, before DeleteRowWithOffset.
    std::vector<Ref<GridCell>> cells;
    for (int x = 0; x < m_columns; ++x)
        if (Ref<GridCell> cell = GetCellRef(x, LineRow(x, y, offset)); cell.IsValid())
            cells.push_back(cell);
    return ThrowOffOneByOne(std::move(cells));
}

int GridOstrel::DeleteAllFullRows()
{
    int count = 0;
    // Lines are cleared as the scan climbs. A cell taken by one line is missing for the later
    // tests, and a missing cell is not full, so no cell counts for two lines.
    for (int y = 0; y < m_rows; ++y)
    {
        // The test that succeeds leaves its offset here, 0 for the lower line and 1 for the upper,
        // and the throw and the clearing both find their cells with it.
        int offset = 0;
        // The lower line wins; the upper one at this height then lacks its even cells.
        if (!IsLowerRowFull(y, offset) && !IsUpperRowFull(y, offset))
            continue;
        StartRoutine(FallingDownRowWithOffset(y, offset));
        DeleteRowWithOffset(y, offset);
        ++count;
        // At the top height only a lower line gets this far, because the upper one fails its range
        // test.
        if (y == m_rows - 1)
            DeleteTopRowEvent.SafeInvoke();
    }
    return count;
}

// ---- dropping -------------------------------------------------------------------------

bool GridOstrel::IsColumnHasNullCell(int x) const
{
    for (int y = 0; y < m_rows; ++y)
        if (!GetCell(x, y))
            return true;
    return false;
}

void GridOstrel::MoveGrid()
{
    for (int x = 0; x < m_columns; ++x)
        if (IsColumnHasNullCell(x))
            MoveColumn(x);
}

void GridOstrel::MoveColumn(int x)
{
    // Counts the gaps below each cell while going up. With rows 1 and 3 empty, the cell in row 2
    // drops to row 1 and the one in row 4 to row 2; cells below the first gap stay put.
    int empties = 0;
    for (int y = 0; y < m_rows; ++y)
    {
        GridCell* cell = GetCell(x, y);
        if (!cell)
        {
            ++empties;
            continue;
        }
        if (empties == 0)
            continue;
        cell->SetGridCoordinates(x, y - empties);
        // Aimed at its new place rather than from where it is now: a cell still sliding in
        // from the last move must not stop between rows.
        const Vec2 target = WorldPosition(x, y - empties);
        cell->MoveTo(target.x, target.y);
    }
}

void GridOstrel::InstantiateNewRowsAbove(int rowsCount)
{
    for (int i = 0; i < rowsCount; ++i)
    {
        for (int x = 0; x < m_columns; ++x)
        {
            // With 10 rows and 2 new ones, the cells start at rows 10 and 11 and slide to 8 and 9.
            // Taking the start from WorldPosition keeps the shift of odd columns through the
            // slide.
            const Vec2 start = WorldPosition(x, m_rows + i);
            Ref<GridCell> ref = MakeCell(start.x, start.y);
            GridCell* cell = ref.Get();
            if (!cell)
                continue;
            cell->MoveTo(start.x, start.y - static_cast<float>(rowsCount));
            // The board coordinates are the final ones from the start; only the picture is still
            // on its way.
            cell->SetGridCoordinates(x, m_rows + i - rowsCount);
        }
    }
}

// ---- building -------------------------------------------------------------------------

void GridOstrel::InstantiateRow(int y)
{
    for (int x = 0; x < m_columns; ++x)
    {
        const Vec2 at = WorldPosition(x, y);
        Ref<GridCell> ref = MakeCell(at.x, at.y);
        if (GridCell* cell = ref.Get())
            cell->SetGridCoordinates(x, y);
    }
}

// ---- the move -------------------------------------------------------------------------

void GridOstrel::PlayerMove(const std::vector<Ref<GridCell>>& cells)
{
    // Comes before the figure is placed and reduced, so that a rollback can return to the state
    // before the move.
    EventManager::RollbackSaveFiguresEvent.SafeInvoke();
    PutFigureOnField(cells);
    if (Figure* current = GameController::CurrentFigure.Get())
        current->ReduceFigure();

    GameController* controller = GameController::instance.Get();
    const int rowsCount = DeleteAllFullRows();
    int combo = 0;
    if (rowsCount == 0)
    {
        if (controller)
            controller->ResetCombo();
    }
    else
    {
        combo = controller ? controller->MakeCombo() : 0;
        // Run before the new rows come in, which take the top places that this drop leaves free.
        MoveGrid();
        DeleteRowsEvent.SafeInvoke(rowsCount);
        BringRowsInAfterClear(rowsCount);
    }

    // The move's own points come once here and once more inside the row score.
    const int score = controller ? AddClamped(controller->MinScoreByMove,
                                              controller->CalculateScore(rowsCount, combo))
                                 : 0;
    EndMove(controller, score, rowsCount, combo);
}

} // namespace bv
