/*
 * Runs a whole move: the traced cells are filled, full lines are found, thrown off and refilled,
 * and the result is scored and passed to EndMove. DeleteAllFullRows first collects the line
 * numbers in two member lists and only then clears. For each line the order is throw, delete,
 * refill, because the throw needs the old cells in their entries and the refill acts only on empty
 * ones. The "Full" tag decides what is cleared.
 */
#include "games/lantoro/GridLantoro.h"

#include "core/Figure.h"
#include "core/GameController.h"
#include "core/GridCell.h"
#include "engine/GameObject.h"
#include "foundation/EventManager.h"
#include "games/lantoro/GridCellLantoro.h"

namespace bv
{

// ---- the move -------------------------------------------------------------------------

void GridLantoro::PlayerMove(const std::vector<Ref<GridCell>>& cells)
{
    // Raised before a cell is filled, so listeners that save now see the board as it was before
    // this move.
    EventManager::RollbackSaveFiguresEvent.SafeInvoke();
    PutFigureOnField(cells);
    TakeFigureOffItsSlot();

    GameController* controller = GameController::instance.Get();
    const int linesCount = DeleteAllFullRows();
    int combo = 0;
    if (linesCount == 0)
    {
        if (controller)
            controller->ResetCombo();
    }
    else
    {
        // Nothing falls here: no rows come in from above and the board never moves.
        combo = controller ? controller->MakeCombo() : 0;
        ResetCellOrdersOnGrid();
        if (IsCleanField())
            CleanFieldEvent.SafeInvoke();
    }

    // Without a controller the lines are still cleared and refilled, but combo and score stay 0.
    const int score = controller ? controller->CalculateScore(linesCount, combo) : 0;
    EndMove(controller, score, linesCount, combo);
}

// ---- clearing -------------------------------------------------------------------------

int GridLantoro::DeleteAllFullRows()
{
    m_rowsToDelete.clear();
    m_columnsToDelete.clear();
    // Both lists come from the board before anything is cleared, so a crossing cell counts
    // for its row and for its column.
    for (int y = 0; y < m_rows; ++y)
    {
        if (!IsRowFull(y))
            continue;
        m_rowsToDelete.push_back(y);
        // This event goes out during the scan, while the full top row is still on the board.
        if (y == m_rows - 1)
            DeleteTopRowEvent.SafeInvoke();
    }
    for (int x = 0; x < m_columns; ++x)
        if (isColumnFull(x))
            m_columnsToDelete.push_back(x);

    for (const int y : m_rowsToDelete)
    {
        StartRoutine(FallingDownRow(y));
        DeleteRow(y);
        InstantiateRowWithEffect(y);
    }
    // A crossing cell is an empty new cell by now: it is neither thrown nor refilled again.
    for (const int x : m_columnsToDelete)
    {
        // The column's cells are gathered inside this call, so it has to come before DeleteColumn
        // empties their entries.
        StartRoutine(FallingDownColumn(x));
        DeleteColumn(x);
        InstantiateColumnWithEffect(x);
    }

    // With row 2 and column 3 full the count is 2, although their shared cell [3, 2] is thrown and
    // refilled once, with the row.
    const int count = static_cast<int>(m_rowsToDelete.size() + m_columnsToDelete.size());
    // Raised on every move, also with 0, so that every move is felt.
    DeleteRowsEvent.SafeInvoke(count);
    return count;
}

bool GridLantoro::isColumnFull(int column) const
{
    for (int y = 0; y < m_rows; ++y)
    {
        const GridCell* cell = GetCell(column, y);
        if (!cell || !cell->gameObject().CompareTag("Full"))
            return false;
    }
    return true;
}

void GridLantoro::DeleteColumn(int column)
{
    // The tag test matches the one in FallingDownColumn, so the entries emptied are those whose
    // cells went to the throw. The new cell at a crossing keeps its entry, and the refill then
    // passes it by.
    for (int y = 0; y < m_rows; ++y)
        if (const GridCell* cell = GetCell(column, y);
            cell && cell->gameObject().CompareTag("Full"))
            SetCell(column, y, nullptr);
}

Routine GridLantoro::FallingDownColumn(int x)
{
    std::vector<Ref<GridCell>> cells;
    for (int y = 0; y < m_rows; ++y)
        if (Ref<GridCell> cell = GetCellRef(x, y);
            cell.IsValid() && cell->gameObject().CompareTag("Full"))
            cells.push_back(cell);
    return ThrowOffOneByOne(std::move(cells));
}

// ---- refilling ------------------------------------------------------------------------

void GridLantoro::InstantiateCell(int x, int y)
{
    Ref<GridCell> ref = MakeCell(static_cast<float>(x), static_cast<float>(y));
    GridCell* cell = ref.Get();
    if (!cell)
        return;
    // A template that is a plain GridCell is still placed as an empty cell; it just does not grow.
    if (auto* growing = dynamic_cast<GridCellLantoro*>(cell))
        growing->ShowCell();
    cell->SetGridCoordinates(x, y);
    cell->SetState(GridCellState::Empty);
}

void GridLantoro::InstantiateRowWithEffect(int y)
{
    for (int x = 0; x < m_columns; ++x)
        if (!GetCell(x, y))
            InstantiateCell(x, y);
}

void GridLantoro::InstantiateColumnWithEffect(int x)
{
    for (int y = 0; y < m_rows; ++y)
        if (!GetCell(x, y))
            InstantiateCell(x, y);
}

bool GridLantoro::IsAnyCellGrowing() const
{
    // Empty entries and cells of another type come out of the cast as null and are passed over.
    for (const Ref<GridCell>& ref : m_grid)
        if (const auto* cell = dynamic_cast<const GridCellLantoro*>(ref.Get());
            cell && cell->IsGrowing())
            return true;
    return false;
}

} // namespace bv
