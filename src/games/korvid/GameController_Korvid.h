#pragma once
// Korvid's rules: the shared ones, with the hold zone deciding which figures keep the game
// going.
#include "core/GameController.h"

namespace bv
{

class GameController_Korvid : public Behaviour<GameController_Korvid, GameController>
{
public:
    void InitFeatures() override;
    /// With the hold zone: over when neither the current nor the second figure fits.
    /// Without it: over when the current figure does not fit.
    [[nodiscard]] bool GetGameOverState() override;
};

} // namespace bv
