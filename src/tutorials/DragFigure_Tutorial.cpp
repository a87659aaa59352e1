/*
 * Filters a figure's drop while a tutorial runs: the ghost's cells are checked against the
 * tutorial's, then the grid is asked, and only then does the base drop run and the tutorial
 * advance. A failed check returns early, leaving both the board and the step unchanged.
 */
#include "tutorials/DragFigure_Tutorial.h"

#include "core/BacklightFigure.h"
#include "core/Figure.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "tutorials/GameTutorialAbstract.h"

#include <cmath>

namespace bv
{

void DragFigure_Tutorial::TryPurFigureOnGrid()
{
    GameTutorialAbstract* tutorial = GameTutorialAbstract::Running();
    if (!tutorial)
    {
        DragFigure::TryPurFigureOnGrid();
        return;
    }
    Figure* figure = GameController::DragFigure.Get();
    Grid* grid = Grid::instance.Get();
    BacklightFigure* ghost = figure ? figure->backlightFigure.Get() : nullptr;
    if (!figure || !grid || !ghost || !figure->IsActive)
        return;
    for (const Vec2 block : ghost->GetBlockPositions())
    {
        // Rounding to the nearest cell matters, since a plain cast would turn 2.9999 into 2
        // instead of 3.
        const Vec2Int cell{static_cast<int>(std::lround(block.x)),
                           static_cast<int>(std::lround(block.y))};
        if (!tutorial->CompareCellWithCurrentFigure(cell))
            return;
    }
    // Asked before the drop because the base call returns nothing that would tell whether the
    // figure landed.
    if (!grid->CanIPutTheFigure(*figure))
        return;
    DragFigure::TryPurFigureOnGrid();
    tutorial->SetNextStep();
}

} // namespace bv
