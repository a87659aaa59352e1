/*
 * Runs a Dravik move from the tapped cell to the score, and the cascade after it. PlayerMove
 * matches the tapped row and column, turns the matches solid, clears full rows and ends the move
 * with its score. When the falling cells stop, OnStopGrid repeats the matching over the whole
 * board without scoring. Both paths depend on the same order: match, solidify, then delete rows.
 * The match lists are members that later calls overwrite.
 */
#include "games/dravik/GridDravik.h"

#include "core/Figure.h"
#include "core/GameController.h"
#include "core/GridCell.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "games/dravik/BlockSpawnerDravik.h"
#include "games/dravik/GameControllerDravik.h"

#include <algorithm>
#include <cmath>

namespace bv
{

namespace
{

constexpr int kMatchLength = 3;

bool Contains(const std::vector<Ref<GridCell>>& cells, const GridCell* cell)
{
    return std::any_of(cells.begin(), cells.end(),
                       [cell](const Ref<GridCell>& c) { return c.Get() == cell; });
}

} // namespace

// ---- matching -------------------------------------------------------------------------

template <class CellAt>
void GridDravik::MatchLine(std::vector<Ref<GridCell>>& result, int length, CellAt cellAt) const
{
    // A window of three starts at each position, so a longer run is found through overlapping
    // windows. Four equal blocks match at 0 and at 1, and the second window adds only the fourth
    // cell.
    result.clear();
    const std::shared_ptr<Sprite>& multi = BlockSpawnerDravik::MultiBlockSprite;
    GridCell* window[kMatchLength] = {};
    for (int x = 0; x < length; ++x)
    {
        int count = 0;
        const Sprite* colour = nullptr;
        bool stopScan = false;
        for (int i = 0; i < kMatchLength; ++i)
        {
            // Positions past the end count as gaps, so cellAt is not called outside the line.
            GridCell* cell = x + i < length ? cellAt(x + i) : nullptr;
            if (!cell || !cell->gameObject().CompareTag("Drawed"))
            {
                // After a match, the first window that runs into a gap ends the line.
                stopScan = result.size() >= kMatchLength;
                break;
            }
            const std::shared_ptr<Sprite> picture = cell->MySprite();
            // The wildcard joins without fixing the colour, so R M R and M M M both match, while R
            // M B collects only two cells.
            if (multi && picture == multi)
            {
                window[count++] = cell;
            }
            else if (!colour || picture.get() == colour)
            {
                window[count++] = cell;
                colour = picture.get();
            }
            // Another colour stays out of the window; the window goes on.
        }
        // A window cut short by a gap or by another colour holds fewer than three cells and adds
        // nothing. The lookup keeps cells of overlapping windows from being listed twice.
        if (count == kMatchLength)
            for (GridCell* cell : window)
                if (!Contains(result, cell))
                    result.push_back(cell->RefAs<GridCell>());
        if (stopScan)
            break;
    }
}

const std::vector<Ref<GridCell>>& GridDravik::GetMatchedCellsOnRow(int y)
{
    MatchLine(m_harizonalMatchedCells, m_columns, [this, y](int x) { return GetCell(x, y); });
    return m_harizonalMatchedCells;
}

const std::vector<Ref<GridCell>>& GridDravik::GetMatchedCellsOnColumn(int x)
{
    MatchLine(m_vercticalMatchedCells, m_rows, [this, x](int y) { return GetCell(x, y); });
    return m_vercticalMatchedCells;
}

const std::vector<Ref<GridCell>>& GridDravik::FindMatchedCellsOnGrid()
{
    m_allMatchedCells.clear();
    for (int x = 0; x < m_columns; ++x)
    {
        // The column's list is copied at once because the next call refills the same member.
        const auto& column = GetMatchedCellsOnColumn(x);
        m_allMatchedCells.insert(m_allMatchedCells.end(), column.begin(), column.end());
    }
    for (int y = 0; y < m_rows; ++y)
    {
        const auto& row = GetMatchedCellsOnRow(y);
        m_allMatchedCells.insert(m_allMatchedCells.end(), row.begin(), row.end());
    }
    return m_allMatchedCells;
}

// ---- the move -------------------------------------------------------------------------

void GridDravik::PlayerMove(const std::vector<Ref<GridCell>>& cells)
{
    GridCell* tapped = cells.empty() ? nullptr : cells.front().Get();
    if (!tapped)
        return;
    // A cell at rest sits on whole world coordinates.
    const Vec3 at = tapped->transform().Position();
    // Rounding absorbs float error: 2.9999998 gives 3, where a plain cast would give 2.
    const int x = static_cast<int>(std::lround(at.x));
    const int y = static_cast<int>(std::lround(at.y));

    // A cell in both a row and a column match is listed, and scored, twice.
    m_allMatchedCells.clear();
    // A tap changes one cell, so only its row and column can gain a match. Both are searched
    // before any cell turns solid; solidifying the row first would take away the "Drawed" tag of
    // the shared cell and break the column's match.
    const auto& row = GetMatchedCellsOnRow(y);
    m_allMatchedCells.insert(m_allMatchedCells.end(), row.begin(), row.end());
    const auto& column = GetMatchedCellsOnColumn(x);
    m_allMatchedCells.insert(m_allMatchedCells.end(), column.begin(), column.end());
    const int matched = static_cast<int>(m_allMatchedCells.size());
    if (matched > 0)
        PutFigureOnField(m_allMatchedCells);

    // The block is destroyed only now because PutFigureOnField reads its picture. With the
    // reference cleared, further taps place nothing until a new block is dealt.
    if (Figure* current = GameController::CurrentFigure.Get())
        Destroy(current->gameObject());
    GameController::CurrentFigure.Reset();

    GameController* controller = GameController::instance.Get();
    // Runs after the matches have turned solid, so rows completed by this move are included.
    const int rowsCount = DeleteAllFullRows();
    // Without a cleared row the factor stays 1, so the matched blocks still score.
    int combo = 1;
    if (rowsCount == 0)
    {
        if (controller)
            controller->ResetCombo();
    }
    else
    {
        combo = controller ? controller->MakeCombo() : 1;
        BringRowsInAfterClear(rowsCount);
    }

    // Finds the controller if a move comes before Start has done so; without one the move scores
    // 0.
    if (!m_gameController)
        Start();
    GameControllerDravik* dravik = m_gameController.Get();
    const int score = dravik ? dravik->CalculateScore(rowsCount, combo, matched) : 0;
    EndMove(controller, score, rowsCount, combo);
}

void GridDravik::PutFigureOnField(const std::vector<Ref<GridCell>>& cells)
{
    // There may be no current block when the cascade calls this, as PlayerMove has cleared it; the
    // cells then simply turn solid.
    const Figure* block = GameController::CurrentFigure.Get();
    for (const Ref<GridCell>& ref : cells)
    {
        GridCell* cell = ref.Get();
        if (!cell)
            continue;
        // The picture is set before the state because a Dravik cell's SetFullState puts its solid
        // picture on top. The reverse order would leave the block's colour showing.
        if (block)
            cell->SetMySprite(block->MySprite());
        cell->SetFullState();
    }
}

void GridDravik::InstantiateNewRowsAbove(int rowsCount)
{
    // The upper bound is excluded, so this draws 0 or 1.
    const bool bringsSolid = Random::Range(0, 2) == 1;
    const int solidColumn = Random::Range(0, m_columns);
    bool solidPlaced = false;
    for (int i = 0; i < rowsCount; ++i)
    {
        for (int x = 0; x < m_columns; ++x)
        {
            const float fx = static_cast<float>(x);
            // With 10 rows and 2 cleared, the new cells are made at heights 10 and 11, take grid
            // rows 8 and 9, and slide down to those heights.
            Ref<GridCell> ref = MakeCell(fx, static_cast<float>(m_rows + i));
            GridCell* cell = ref.Get();
            if (!cell)
                continue;
            cell->SetGridCoordinates(x, m_rows - rowsCount + i);
            // The loop starts at the lowest new row, so the solid cell lands there, and the flag
            // keeps the rows above from getting another.
            if (x == solidColumn && bringsSolid && !solidPlaced)
            {
                cell->SetState(GridCellState::Full);
                solidPlaced = true;
            }
            else
            {
                cell->SetState(GridCellState::Empty);
            }
            cell->MoveTo(fx, static_cast<float>(m_rows + i - rowsCount));
        }
    }
}

// ---- the cascade ----------------------------------------------------------------------

void GridDravik::OnStopGrid()
{
    const auto& matched = FindMatchedCellsOnGrid();
    if (!matched.empty())
        PutFigureOnField(matched);
    const int rowsCount = DeleteAllFullRows();
    // The refill sets new cells falling, and their stop leads back here. A pass that clears no row
    // adds no cells, which ends the cascade.
    if (rowsCount > 0)
        InstantiateNewRowsAbove(rowsCount);
    IsMoving = false;
}

// ---- building -------------------------------------------------------------------------

Routine GridDravik::InstantiateGrid()
{
    // The spawner's FirstSpawn waits on this flag, so it stays false until the last cell is made.
    IsInstantiatedGrid = false;
    m_grid.assign(static_cast<size_t>(m_columns * m_rows), {});
    std::vector<Vec2Int> positions;
    positions.reserve(m_grid.size());
    for (int x = 0; x < m_columns; ++x)
        for (int y = 0; y < m_rows; ++y)
            positions.push_back({x, y});
    while (!positions.empty())
    {
        // Drawing from the positions still left means no position is filled twice. A board of 100
        // cells takes 100 frames.
        const int pick = Random::Range(0, static_cast<int>(positions.size()));
        const Vec2Int p = positions[static_cast<size_t>(pick)];
        Ref<GridCell> ref = MakeCell(static_cast<float>(p.x), static_cast<float>(p.y));
        if (GridCell* cell = ref.Get())
        {
            cell->SetState(GridCellState::Empty);
            cell->SetGridCoordinates(p.x, p.y);
            if (Animator* animator = cell->gameObject().GetComponent<Animator>())
                animator->SetTrigger(kBornTrigger);
        }
        // Removed even if no cell was made there; otherwise the loop might not end.
        positions.erase(positions.begin() + pick);
        co_await Wait::NextFrame();
    }
    IsInstantiatedGrid = true;
    ResetCellOrdersOnGrid();
}

// ---- life cycle -----------------------------------------------------------------------

void GridDravik::OnCloned(const CloneMap& map)
{
    Grid::OnCloned(map);
    m_gameController = map.Remap(m_gameController);
}

void GridDravik::Start()
{
    // A controller of another type leaves the reference unset.
    if (GameController* controller = GameController::instance.Get())
        if (auto* dravik = dynamic_cast<GameControllerDravik*>(controller))
            m_gameController = dravik->RefAs<GameControllerDravik>();
}

void GridDravik::OnEnable()
{
    // The cascade replaces the plain "falling has stopped" listener.
    GridCell::StopGridEvent.Subscribe(this, &GridDravik::OnStopGrid);
}

void GridDravik::OnDisable()
{
    // Must name the same object and method as the subscription, or a disabled board would go on
    // receiving the event.
    GridCell::StopGridEvent.Unsubscribe(this, &GridDravik::OnStopGrid);
}

} // namespace bv
