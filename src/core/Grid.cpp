/*
 * Builds the board and carries out moves on it. A move fills cells, clears full rows from the
 * bottom up, shifts what is left and brings in fresh rows before it is scored. The entries of
 * m_grid take their final places at once, while the cell objects are still sliding there, so the
 * rules read entries and tags rather than positions on screen. IsMoving covers that gap: dropping
 * a row sets it, and the cells' StopGridEvent clears it.
 */
#include "core/Grid.h"

#include "core/BacklightFigure.h"
#include "core/Figure.h"
#include "core/GameController.h"
#include "core/GridCell.h"
#include "engine/Random.h"
#include "foundation/EventManager.h"
#include "foundation/SingletonComponent.h"
#include "foundation/TransformExtensions.h"
#include "store/Data.h"

#include <algorithm>
#include <cmath>

namespace bv
{

namespace
{
// Depth between two neighbouring places; on a 10 by 10 board the last one, bottom right, lies at
// -0.99.
constexpr float kDepthStep = 0.01f;
} // namespace

// ---- cells ----------------------------------------------------------------------------

GridCell* Grid::GetCell(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_columns || y >= m_rows || m_grid.empty())
        return nullptr;
    // Entries are stored column by column: with 10 rows, [3, 2] is entry 3 * 10 + 2 = 32.
    return m_grid[static_cast<size_t>(x * m_rows + y)].Get();
}

Ref<GridCell> Grid::GetCellRef(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_columns || y >= m_rows || m_grid.empty())
        return {};
    return m_grid[static_cast<size_t>(x * m_rows + y)];
}

void Grid::SetCell(int x, int y, Ref<GridCell> cell)
{
    if (x < 0 || y < 0 || x >= m_columns || y >= m_rows)
        return;
    // The first store gives the array its size, so cells can be set before InstantiateGrid has
    // run. A changed board size drops all the entries.
    if (m_grid.size() != static_cast<size_t>(m_columns * m_rows))
        m_grid.assign(static_cast<size_t>(m_columns * m_rows), {});
    m_grid[static_cast<size_t>(x * m_rows + y)] = std::move(cell);
}

// On ten columns x = -0.4 is inside, as it truncates to column 0, while x = 10.0 is outside.
bool Grid::InsideBorder(float x, float y)
{
    const Grid* grid = instance.Get();
    if (!grid)
        return false;
    // Integer parts in [0, size): the same as -1 < v < size, without casting huge values.
    return x > -1.0f && x < static_cast<float>(grid->m_columns) && y > -1.0f &&
           y < static_cast<float>(grid->m_rows);
}

Vec2 Grid::RoundVec2(Vec2 v)
{
    // The default rounding mode sends halves to the even neighbour.
    return {std::nearbyint(v.x), std::nearbyint(v.y)};
}

// The new cell is not on the board yet: its entry is filled only when the caller gives it grid
// coordinates. Without a template the result is empty, which callers must check.
Ref<GridCell> Grid::MakeCell(float x, float y)
{
    GameObject* cellTemplate = m_cellTemplate.Get();
    if (!cellTemplate)
        return {};
    Ref<GameObject> object = Instantiate(*cellTemplate, Vec3{x, y, 0.0f}, &transform());
    Ref<GridCell> cell = object->GetComponentRef<GridCell>();
    if (GridCell* c = cell.Get())
        c->SetEmptyState();
    return cell;
}

// ---- the move -------------------------------------------------------------------------

void Grid::PlayerMove(const std::vector<Vec2>& cellPositions)
{
    std::vector<Ref<GridCell>> cells;
    cells.reserve(cellPositions.size());
    // Positions off the board give empty references, which PutFigureOnField passes over.
    for (Vec2 p : cellPositions)
        cells.push_back(GetCellRef(static_cast<int>(p.x), static_cast<int>(p.y)));
    PlayerMove(cells);
}

void Grid::PlayerMove(const std::vector<Ref<GridCell>>& cells)
{
    // Raised before anything changes, while the figures are still in their slots and the board is
    // as it was before the move.
    EventManager::RollbackSaveFiguresEvent.SafeInvoke();
    // Must come before the figure leaves its slot, because the cells take their sprite and gold
    // mark from it.
    PutFigureOnField(cells);
    TakeFigureOffItsSlot();

    GameController* controller = GameController::instance.Get();
    const int rowsCount = DeleteAllFullRows();
    int combo = 0;
    if (rowsCount == 0)
    {
        // A move that clears nothing breaks the combo, though it is still scored below with 0
        // rows.
        if (controller)
            controller->ComboCounter = 0;
    }
    else
    {
        combo = controller ? controller->MakeCombo() : 0;
        BringRowsInAfterClear(rowsCount);
    }

    const int score = controller ? controller->CalculateScore(rowsCount, combo) : 0;
    EndMove(controller, score, rowsCount, combo);
}

void Grid::AddScore(int score)
{
    GameController::AddScore(score);
}

void Grid::TakeFigureOffItsSlot()
{
    if (Figure* dragged = GameController::DragFigure.Get())
    {
        // The dragged figure may come from either slot, so the one that holds it is emptied before
        // the object is destroyed.
        if (GameController::CurrentFigure.Is(dragged))
            GameController::CurrentFigure.Reset();
        else if (GameController::HoldFigure.Is(dragged))
            GameController::HoldFigure.Reset();
        Destroy(dragged->gameObject());
    }
    else if (Figure* current = GameController::CurrentFigure.Get())
    {
        current->ReduceFigure();
    }
}

void Grid::BringRowsInAfterClear(int rowsCount)
{
    InstantiateNewRowsAbove(rowsCount);
    // The fresh rows are tagged "Empty" and the cleared cells have left the array, so only blocks
    // that survived the clear count here.
    if (IsCleanField())
        CleanFieldEvent.SafeInvoke();
    ResetCellOrdersOnGrid();
}

// The order matters: the score is added before listeners hear of the move, their counters are
// changed before the commit, and the end of the game is checked last, on the finished move.
void Grid::EndMove(GameController* controller, int score, int linesCount, int combo)
{
    AddScore(score);
    PlayerMoveEvent.SafeInvoke(score, linesCount, combo);
    // The move's counters (achievements, tasks, statistics) go to disk in one commit.
    Data::Commit();
    if (controller)
        controller->CheckEndGame();
}

void Grid::PutFigureOnField(const std::vector<Ref<GridCell>>& cells)
{
    Figure* figure = GameController::DragFigure.Get();
    if (!figure)
        figure = GameController::CurrentFigure.Get();
    for (const Ref<GridCell>& ref : cells)
    {
        GridCell* cell = ref.Get();
        if (!cell)
            continue;
        if (figure)
            cell->SetMySprite(figure->MySprite());
        cell->SetFullState();
        // Done after SetFullState, which would set State back to Full. The tag stays "Full", so
        // gold cells help to fill a row like others.
        if (figure && figure->IsGold)
        {
            cell->State = GridCellState::Gold;
            cell->IsGold = true;
        }
    }
}

bool Grid::CanIPutTheFigure(Figure& figure) const
{
    BacklightFigure* ghost = figure.backlightFigure.Get();
    if (!ghost)
        return false;
    for (Vec2 p : ghost->GetBlockPositions())
    {
        // Tested before the casts below, so that a position far off the board is never converted
        // to an integer.
        if (!InsideBorder(p.x, p.y))
            return false;
        const GridCell* cell = GetCell(static_cast<int>(p.x), static_cast<int>(p.y));
        if (!cell || cell->gameObject().CompareTag("Full"))
            return false;
    }
    return true;
}

// A preview that leaves the board unchanged. A place counts as filled when its cell is full or it
// is listed in `placed`: with eight full cells in a row of ten and the other two placed, all ten
// are returned. The positions are compared with whole coordinates and are not rounded here.
std::vector<Vec2Int> Grid::CellsClearedBy(const std::vector<Vec2>& placed) const
{
    std::vector<Vec2Int> cells;
    for (int y = 0; y < m_rows; ++y)
    {
        bool full = true;
        for (int x = 0; x < m_columns && full; ++x)
        {
            const GridCell* cell = GetCell(x, y);
            const bool filled = cell && cell->gameObject().CompareTag("Full");
            full = filled ||
                   std::find(placed.begin(), placed.end(),
                             Vec2{static_cast<float>(x), static_cast<float>(y)}) != placed.end();
        }
        if (full)
            for (int x = 0; x < m_columns; ++x)
                cells.push_back({x, y});
    }
    return cells;
}

bool Grid::IsCleanField() const
{
    for (const Ref<GridCell>& ref : m_grid)
        if (const GridCell* cell = ref.Get(); cell && cell->gameObject().CompareTag("Full"))
            return false;
    return true;
}

// ---- clearing and dropping ------------------------------------------------------------

bool Grid::IsRowFull(int row) const
{
    for (int x = 0; x < m_columns; ++x)
    {
        const GridCell* cell = GetCell(x, row);
        // An empty entry makes the row not full, just as an empty cell does.
        if (!cell || !cell->gameObject().CompareTag("Full"))
            return false;
    }
    return true;
}

// Only empties the entries; the cell objects live on and are thrown off by FallingDownRow.
void Grid::DeleteRow(int row)
{
    for (int x = 0; x < m_columns; ++x)
        if (const GridCell* cell = GetCell(x, row); cell && cell->gameObject().CompareTag("Full"))
            SetCell(x, row, nullptr);
}

// Going upwards, `count` is the number of cleared rows below the current one, and so the distance
// it drops. With rows 1 and 3 full, row 2 drops by 1 and rows 4 and up by 2. Each row lands on
// entries already vacated, which going downwards would not ensure.
int Grid::DeleteAllFullRows()
{
    int count = 0;
    for (int y = 0; y < m_rows; ++y)
    {
        if (IsRowFull(y))
        {
            // The row's cells are collected during this call, so it has to come before DeleteRow
            // empties the entries.
            StartRoutine(FallingDownRow(y));
            DeleteRow(y);
            ++count;
            if (y == m_rows - 1)
                DeleteTopRowEvent.SafeInvoke();
        }
        else if (count > 0)
        {
            MoveRow(y, count);
        }
    }
    if (count > 0)
        DeleteRowsEvent.SafeInvoke(count);
    return count;
}

void Grid::MoveRow(int row, int rowsCount)
{
    IsMoving = true;
    for (int x = 0; x < m_columns; ++x)
    {
        GridCell* cell = GetCell(x, row);
        if (!cell)
            continue;
        // The entry changes now and the object follows through MoveTo, so checks later in the same
        // move already see the row in its new place.
        cell->SetGridCoordinates(x, row - rowsCount);
        const Vec3 p = cell->transform().Position();
        cell->MoveTo(p.x, p.y - static_cast<float>(rowsCount));
    }
}

Routine Grid::FallingDownRow(int y)
{
    std::vector<Ref<GridCell>> cells;
    for (int x = 0; x < m_columns; ++x)
        if (Ref<GridCell> cell = GetCellRef(x, y); cell.IsValid())
            cells.push_back(cell);
    // The list is handed to the routine, which then no longer depends on the board entries while
    // it waits between cells.
    return ThrowOffOneByOne(std::move(cells));
}

Routine Grid::ThrowOffOneByOne(std::vector<Ref<GridCell>> remaining)
{
    while (!remaining.empty())
    {
        const int pick = Random::Range(0, static_cast<int>(remaining.size()));
        // Checked at each pick, because a cell may be gone after a wait; it leaves the list either
        // way, so the loop ends.
        if (GridCell* cell = remaining[static_cast<size_t>(pick)].Get())
            cell->FallDown();
        remaining.erase(remaining.begin() + pick);
        co_await Wait::Seconds(m_fallInterval);
    }
}

void Grid::InstantiateNewRowsAbove(int rowsCount)
{
    for (int i = 0; i < rowsCount; ++i)
    {
        for (int x = 0; x < m_columns; ++x)
        {
            const float fx = static_cast<float>(x);
            Ref<GridCell> ref = MakeCell(fx, static_cast<float>(m_rows + i));
            GridCell* cell = ref.Get();
            if (!cell)
                continue;
            // Each new row travels exactly rowsCount down. With 10 rows and 2 cleared, the new
            // rows start at 10 and 11 and end at 8 and 9.
            cell->MoveTo(fx, static_cast<float>(m_rows + i - rowsCount));
            cell->SetGridCoordinates(x, m_rows - rowsCount + i);
        }
    }
}

// ---- building -------------------------------------------------------------------------

void Grid::InstantiateRow(int y)
{
    for (int x = 0; x < m_columns; ++x)
    {
        // A place that already has a cell is left alone, so the call only fills gaps.
        if (GetCell(x, y))
            continue;
        Ref<GridCell> ref = MakeCell(static_cast<float>(x), static_cast<float>(y));
        if (GridCell* cell = ref.Get())
            cell->SetGridCoordinates(x, y);
    }
}

Routine Grid::InstantiateGrid()
{
    IsInstantiatedGrid = false;
    // All entries are emptied first, since InstantiateRow skips occupied ones.
    m_grid.assign(static_cast<size_t>(m_columns * m_rows), {});
    for (int y = 0; y < m_rows; ++y)
        InstantiateRow(y);
    ResetCellOrdersOnGrid();
    co_await Wait::NextFrame();
    IsInstantiatedGrid = true;
}

void Grid::ResetCellOrdersOnGrid()
{
    float depth = 0.0f;
    for (int y = m_rows - 1; y >= 0; --y)
    {
        for (int x = 0; x < m_columns; ++x)
        {
            if (GridCell* cell = GetCell(x, y))
                TransformExtensions::SetZ(cell->transform(), depth);
            // Lowered for an empty entry too, so a place's depth does not depend on which other
            // cells exist.
            depth -= kDepthStep;
        }
    }
}

// ---- life cycle -----------------------------------------------------------------------

void Grid::OnStopGrid()
{
    // Sent by the cell that comes to rest in the top right corner; see GridCell::OnStopMovement.
    IsMoving = false;
}

void Grid::OnCloned(const CloneMap& map)
{
    m_cellTemplate = map.Remap(m_cellTemplate);
}

void Grid::Awake()
{
    ClaimSceneInstance(instance, *this);
}

void Grid::OnEnable()
{
    GridCell::StopGridEvent.Subscribe(this, &Grid::OnStopGrid);
}

void Grid::OnDisable()
{
    GridCell::StopGridEvent.Unsubscribe(this, &Grid::OnStopGrid);
}

void Grid::OnDestroy()
{
    ReleaseSceneInstance(instance, *this);
}

} // namespace bv
