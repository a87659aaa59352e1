#pragma once
// Lantoro's rules: the shared ones; the hold zone decides which figures keep the game going.
#include "core/GameController.h"

namespace bv
{

class GameControllerLantoro : public Behaviour<GameControllerLantoro, GameController>
{
public:
    void InitFeatures() override;
    /// With the hold zone: over when neither the current nor the second figure fits.
    /// Without it: over when the current figure does not fit. Logs what it decided from.
    [[nodiscard]] bool GetGameOverState() override;
};

} // namespace bv
