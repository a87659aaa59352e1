#pragma once
// Murrel's first play: four pentominoes traced around the board's middle.
#include "tutorials/ScriptedGameTutorial.h"

namespace bv
{

class GameTutorialMurrel : public Behaviour<GameTutorialMurrel, ScriptedGameTutorial>
{
public:
    [[nodiscard]] TutorialScenario MyScenario() const override
    {
        return TutorialScenario::MurrelTutorial;
    }
    void InitFigures() override;
};

} // namespace bv
