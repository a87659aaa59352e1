/*
 * Limits block placing to the cells of the running tutorial's current figure. Update takes a
 * press, IsHitOnEmptyCell decides whether the cell under it counts, and a placed block moves the
 * tutorial on. Without a running tutorial both methods give the base's result.
 */
#include "tutorials/DrawBlocksDravikTutorial.h"

#include "core/Figure.h"
#include "core/GameController.h"
#include "core/GridCell.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "games/dravik/GridCellDravik.h"
#include "tutorials/GameTutorialAbstract.h"

namespace bv
{

GridCell* DrawBlocksDravikTutorial::IsHitOnEmptyCell()
{
    GridCell* cell = DrawBlocks_Dravik::IsHitOnEmptyCell();
    GameTutorialAbstract* tutorial = GameTutorialAbstract::Running();
    if (!cell || !tutorial)
        return cell;
    if (!dynamic_cast<GridCellDravik*>(cell) || !cell->gameObject().CompareTag("Empty"))
        return nullptr;
    const std::optional<Vec2Int> at = cell->GridCoordinates();
    // A cell without grid coordinates counts as no hit, as does one outside the tutorial's current
    // cells.
    return at && tutorial->CompareCellWithCurrentFigure(*at) ? cell : nullptr;
}

void DrawBlocksDravikTutorial::Update()
{
    GameTutorialAbstract* tutorial = GameTutorialAbstract::Running();
    if (!tutorial)
    {
        DrawBlocks_Dravik::Update();
        return;
    }
    // Only the start of a press counts, so holding it down does not place further blocks.
    if (!Input::IsPressBegan() || !GameController::CurrentFigure)
        return;
    if (GridCell* cell = IsHitOnEmptyCell())
    {
        PlaceBlock(*cell);
        tutorial->SetNextStep();
    }
}

} // namespace bv
