/*
 * Scripts three figures of four cells and shows each as a drag, not a trace: the hand goes from
 * the dealt figure to one chosen cell of its target. Ending goes through the base class first and
 * then tells TutorialController, which IsTutorialEnd asks.
 */
#include "tutorials/GameTutorialKorvid.h"

#include "core/FigureSpawner.h"
#include "tutorials/TutorialController.h"

#include <algorithm>
#include <iterator>

namespace bv
{

namespace
{
// Which cell of each figure the hand carries it to: the second of the first figure, the
// third of the others (steps 1, 2, 3).
constexpr size_t kAimedCell[] = {1, 2, 2};
} // namespace

void GameTutorialKorvid::InitFigures()
{
    SetScript({
        {"Figure_L", {{0, 2}, {0, 3}, {0, 4}, {1, 4}}},
        {"Figure_I", {{2, 4}, {3, 4}, {4, 4}, {5, 4}}},
        {"Figure_J", {{6, 4}, {7, 4}, {7, 3}, {7, 2}}},
    });
}

std::vector<Vec2> GameTutorialKorvid::HandPath() const
{
    // With no cells, size() - 1 below would wrap round to a huge index.
    if (m_currentFigureCells.empty())
        return {};
    const size_t step = static_cast<size_t>(std::max(1, CurrentStep) - 1);
    // For Figure_I in step 2 the index is 2, so the hand aims at column 4, row 4. Steps past the
    // table use its last entry.
    const size_t aimed = std::min(kAimedCell[std::min(step, std::size(kAimedCell) - 1)],
                                  m_currentFigureCells.size() - 1);
    const Vec2Int cell = m_currentFigureCells[aimed];
    return {FigureSpawner::CurrentFigurePosition(),
            {static_cast<float>(cell.x), static_cast<float>(cell.y)}};
}

void GameTutorialKorvid::EndTutorial()
{
    ScriptedGameTutorial::EndTutorial();
    TutorialController::FinishTutorial(TutorialScenario::KorvidTutorial);
}

bool GameTutorialKorvid::IsTutorialEnd()
{
    return TutorialController::IsTutorialFinished(TutorialScenario::KorvidTutorial);
}

} // namespace bv
