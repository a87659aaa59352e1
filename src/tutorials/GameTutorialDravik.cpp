/*
 * Runs a tutorial of nine single taps, each step owning one fixed board cell. InitFigures fills
 * the name-to-cell map that SetStep reads, so it has to run before the first step. SetStep stills
 * the cell of the step before, then either ends the tutorial or makes the new cell current, blinks
 * it and puts the tapping hand on it.
 */
#include "tutorials/GameTutorialDravik.h"

#include "core/Grid.h"
#include "core/GridCell.h"
#include "tutorials/HandTutorial.h"

#include <fmt/format.h>

namespace bv
{

namespace
{
// Indexed by step minus one: step 3 is column 4, row 3. The table needs kEndingStep - 1 entries.
constexpr Vec2Int kCells[] = {{0, 1}, {1, 1}, {4, 3}, {0, 2}, {1, 2},
                              {3, 3}, {0, 3}, {1, 3}, {2, 3}};
} // namespace

void GameTutorialDravik::StopBlinking(const std::vector<Vec2Int>& cells)
{
    const Grid* grid = Grid::instance.Get();
    if (!grid)
        return;
    for (const Vec2Int at : cells)
    {
        if (GridCell* cell = grid->GetCell(at.x, at.y))
        {
            cell->ShowTutorialBlink(false);
            cell->SetHintAlfa(1.0f);
        }
    }
}

std::string GameTutorialDravik::BlockName(int step)
{
    return fmt::format("DravikBlock_{}", step);
}

void GameTutorialDravik::InitFigures()
{
    m_figures.clear();
    // Each list gets exactly one cell, which SetStep's front() relies on.
    for (int step = 1; step < kEndingStep; ++step)
        m_figures[BlockName(step)] = {kCells[step - 1]};
}

void GameTutorialDravik::SetStep(int tutorialStep)
{
    GameTutorialAbstract::SetStep(tutorialStep);
    // The cell of the step before keeps its picture, still.
    StopBlinking(m_currentFigureCells);
    if (tutorialStep == kEndingStep)
    {
        m_shownCells.clear();
        EndTutorial();
        return;
    }
    // A step without a block, such as 0, returns here with the old cell already stilled.
    const auto found = m_figures.find(BlockName(tutorialStep));
    if (found == m_figures.end())
        return;
    m_currentFigureCells = found->second;
    m_shownCells = m_currentFigureCells;
    SetFigureBlinkOnGrid(m_currentFigureCells, CurrentFigureSprite(), 1.0f);
    if (HandTutorial* hand = Hand())
    {
        const Vec2Int cell = m_currentFigureCells.front();
        // A demonstration still running would move the hand off the cell again.
        hand->StopMovement();
        hand->OnMoveHand({static_cast<float>(cell.x), static_cast<float>(cell.y)});
        hand->SetClick(true);
    }
}

} // namespace bv
