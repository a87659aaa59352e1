#pragma once
// Zibba's first play: three pentominoes traced into the four lowest rows.
#include "tutorials/ScriptedGameTutorial.h"

namespace bv
{

class GameTutorialZibba : public Behaviour<GameTutorialZibba, ScriptedGameTutorial>
{
public:
    [[nodiscard]] TutorialScenario MyScenario() const override
    {
        return TutorialScenario::ZibbaTutorial;
    }
    void InitFigures() override;
};

} // namespace bv
