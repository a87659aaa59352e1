#pragma once
// Lantoro's first play: four figures traced so that a row and a column clear.
#include "tutorials/ScriptedGameTutorial.h"

namespace bv
{

class GameTutorialLantoro : public Behaviour<GameTutorialLantoro, ScriptedGameTutorial>
{
public:
    [[nodiscard]] TutorialScenario MyScenario() const override
    {
        return TutorialScenario::LantoroTutorial;
    }
    void InitFigures() override;
};

} // namespace bv
