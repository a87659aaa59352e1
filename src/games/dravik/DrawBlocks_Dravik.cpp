#include "games/dravik/DrawBlocks_Dravik.h"

#include "core/EventManager.h"
#include "core/Figure.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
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

GridCell* DrawBlocks_Dravik::IsHitOnEmptyCell()
{
    const Camera* camera = Camera::Main();
    if (!camera)
        return nullptr;
    // Cells thrown off the board pass over the others for a moment; a tap is meant for the
    // board cell beneath.
    const Vec2 point = camera->ScreenToWorldPoint(Input::PressPosition()).XY();
    for (Collider2D* hit : Physics2D::OverlapPointAll(point, m_layer))
        if (hit->gameObject().CompareTag("Empty"))
            return hit->gameObject().GetComponent<GridCell>();
    return nullptr;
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
    EventManager::RollbackSaveFiguresEvent.SafeInvoke();
    cell.SetState(GridCellState::Drawed);
    if (Animator* animator = cell.gameObject().GetComponent<Animator>())
        animator->SetTrigger(kDrawTrigger);
    grid->PlayerMove(std::vector<Ref<GridCell>>{cell.RefAs<GridCell>()});
}

} // namespace bv
