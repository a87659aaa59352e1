/*
 * Keeps a single snapshot of the game and writes it back on request. While enabled it listens to
 * two events: one runs SaveGameState, the other OnRollBackBtnDown. The cell part goes through the
 * virtual SaveGrid and ResetGrid, so a game variant can change how cells are kept while figures,
 * score and counters are handled here. The cell arrays share one index, and FitToGrid must size
 * them before cells are stored.
 */
#include "core/RollBack.h"

#include "core/Figure.h"
#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "core/UseRollbackBtn.h"
#include "engine/GameObject.h"
#include "foundation/EventManager.h"
#include "progression/GameStatistics.h"

namespace bv
{

namespace
{

// An empty slot is stored as an empty name.
std::string NameOf(const Ref<Figure>& slot)
{
    const Figure* figure = slot.Get();
    return figure ? figure->gameObject().Name() : std::string();
}

} // namespace

void RollBack::Start()
{
    FitToGrid();
}

void RollBack::OnEnable()
{
    EventManager::RollbackSaveFiguresEvent.Subscribe(this, &RollBack::SaveGameState);
    UseRollbackBtn::RollBackBtnDownEvent.Subscribe(this, &RollBack::OnRollBackBtnDown);
}

void RollBack::OnDisable()
{
    EventManager::RollbackSaveFiguresEvent.Unsubscribe(this, &RollBack::SaveGameState);
    UseRollbackBtn::RollBackBtnDownEvent.Unsubscribe(this, &RollBack::OnRollBackBtnDown);
}

void RollBack::FitToGrid()
{
    const Grid* grid = Grid::instance.Get();
    // An unchanged size leaves the arrays and the saved state alone, so calling this before every
    // save costs little.
    if (!grid || (grid->Columns() == m_columns && grid->Rows() == m_rows))
        return;
    m_columns = grid->Columns();
    m_rows = grid->Rows();
    const size_t count = static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows);
    m_gridCellStates.assign(count, GridCellState::Empty);
    m_gridCellSprites.assign(count, nullptr);
    // IndexOf depends on the row count, so cells stored for the old size would land in wrong
    // places.
    m_hasSavedState = false;
}

void RollBack::SaveGameState()
{
    FitToGrid();
    SaveGrid();
    m_figureNames = {NameOf(GameController::NextFigure), NameOf(GameController::CurrentFigure),
                     NameOf(GameController::HoldFigure)};
    m_gameScore = GameController::CurrScore();
    const GameController* controller = GameController::instance.Get();
    m_comboCounter = controller ? controller->ComboCounter : 0;
    m_deletedRowsCount = GameStatistics::Instance().CurrentDeletedRowsCount();
    m_hasSavedState = true;
}

void RollBack::OnRollBackBtnDown()
{
    // The flag stays set after a roll-back, so a second press without a new save restores the same
    // state again.
    if (!m_hasSavedState)
        return;
    ResetGrid();
    if (FigureSpawner* spawner = FigureSpawner::instance.Get())
        spawner->SetFigureLine(m_figureNames[0], m_figureNames[1], m_figureNames[2]);
    // The statistics take rows only as counted additions; the difference sets the count back.
    GameStatistics& statistics = GameStatistics::Instance();
    // With 12 rows saved and 15 counted now, this passes 12 - 15 = -3 and the count returns to 12.
    statistics.OnDeletRows(m_deletedRowsCount - statistics.CurrentDeletedRowsCount());
    if (GameController* controller = GameController::instance.Get())
        controller->ComboCounter = m_comboCounter;
    GameController::SetCurrScore(m_gameScore);
}

void RollBack::SaveGrid()
{
    // Traced cells are half a move that the roll-back throws away.
    StoreCells(true);
}

void RollBack::ResetGrid()
{
    RestoreCells(false);
}

void RollBack::StoreCells(bool tracedAsEmpty)
{
    const Grid* grid = Grid::instance.Get();
    if (!grid)
        return;
    for (int x = 0; x < m_columns; ++x)
        for (int y = 0; y < m_rows; ++y)
        {
            const GridCell* cell = grid->GetCell(x, y);
            const size_t i = IndexOf(x, y);
            const GridCellState state = cell ? cell->State : GridCellState::Empty;
            // A cell traced at the time of the save comes back empty, but its picture is stored as
            // it was, which is why RestoreCells can leave the pictures of empty cells out.
            m_gridCellStates[i] =
                tracedAsEmpty && state == GridCellState::Drawed ? GridCellState::Empty : state;
            m_gridCellSprites[i] = cell ? cell->MySprite() : nullptr;
        }
}

void RollBack::RestoreCells(bool emptyPictures)
{
    const Grid* grid = Grid::instance.Get();
    if (!grid)
        return;
    for (int x = 0; x < m_columns; ++x)
        for (int y = 0; y < m_rows; ++y)
        {
            GridCell* cell = grid->GetCell(x, y);
            if (!cell)
                continue;
            const size_t i = IndexOf(x, y);
            // The state goes first so that the stored picture set afterwards replaces whatever
            // picture the state change puts on.
            cell->SetState(m_gridCellStates[i]);
            if (emptyPictures || m_gridCellStates[i] != GridCellState::Empty)
                cell->SetMySprite(m_gridCellSprites[i]);
        }
}

} // namespace bv
