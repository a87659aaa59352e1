/*
 * Turns a press on an empty cell into a move. Update and PressCell find the cell, and PlaceBlock
 * marks it as drawn and hands it to GridDravik::PlayerMove, which does the matching and scoring.
 */
#include "games/dravik/DrawBlocks_Dravik.h"

#include "core/Figure.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "foundation/EventManager.h"
#include "games/dravik/GridDravik.h"

namespace bv
{

void DrawBlocks_Dravik::Start()
{
    if (auto* grid = dynamic_cast<GridDravik*>(Grid::instance.Get()))
        m_gridDravik = grid->RefAs<GridDravik>();
}

void DrawBlocks_Dravik::Update()
{
    if (!Input::IsPressBegan())
        return;
    if (GridCell* cell = IsHitOnEmptyCell())
        PlaceBlock(*cell);
}

void DrawBlocks_Dravik::PressCell(GridCell& cell)
{
    // The cell must be at rest because PlayerMove works out its column and row from its world
    // position.
    if (cell.gameObject().CompareTag("Empty") && cell.IsAtRestOnBoard())
        PlaceBlock(cell);
}

void DrawBlocks_Dravik::PlaceBlock(GridCell& cell)
{
    // Without a block in hand (it is being dealt) a tap places nothing.
    if (!GameController::CurrentFigure)
        return;
    if (!m_gridDravik)
        Start();
    GridDravik* grid = m_gridDravik.Get();
    if (!grid)
        return;
    // Raised before the cell changes, so listeners still see the figures as they were before the
    // move.
    EventManager::RollbackSaveFiguresEvent.SafeInvoke();
    cell.SetState(GridCellState::Drawed);
    if (Animator* animator = cell.gameObject().GetComponent<Animator>())
        animator->SetTrigger(kDrawTrigger);
    grid->PlayerMove(std::vector<Ref<GridCell>>{cell.RefAs<GridCell>()});
}

} // namespace bv
