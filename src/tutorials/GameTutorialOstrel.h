#pragma once
// Ostrel's first play: three figures traced on the hexagons; the hand follows the cells
// where they stand on the board, since odd columns sit half a cell lower.
#include "tutorials/ScriptedGameTutorial.h"

namespace bv
{

class GameTutorialOstrel : public Behaviour<GameTutorialOstrel, ScriptedGameTutorial>
{
public:
    [[nodiscard]] TutorialScenario MyScenario() const override
    {
        return TutorialScenario::OstrelTutorial;
    }
    void InitFigures() override;

protected:
    /// Through the cells as they stand on the board.
    [[nodiscard]] std::vector<Vec2> HandPath() const override;
};

} // namespace bv
