#pragma once
// Korvid's first play: three figures dragged from the dealer to the top row; the hand shows
// the way from the dealt figure to its place.
#include "tutorials/ScriptedGameTutorial.h"

namespace bv
{

class GameTutorialKorvid : public Behaviour<GameTutorialKorvid, ScriptedGameTutorial>
{
public:
    [[nodiscard]] TutorialScenario MyScenario() const override
    {
        return TutorialScenario::KorvidTutorial;
    }
    void InitFigures() override;
    void EndTutorial() override;
    /// Korvid's own reading of the same finished flag.
    [[nodiscard]] static bool IsTutorialEnd();

protected:
    /// From the dealer's current slot to the figure's cell that the hand aims at.
    [[nodiscard]] std::vector<Vec2> HandPath() const override;
};

} // namespace bv
