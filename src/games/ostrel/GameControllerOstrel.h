#pragma once
// Ostrel's rules: the shared ones. The game is over when the current figure fits nowhere
// and, with the hold zone, the second figure does not fit either.
#include "core/GameController.h"

namespace bv
{

class GameControllerOstrel : public Behaviour<GameControllerOstrel, GameController>
{
public:
    void InitFeatures() override;
    /// Every slot is asked, even one the current figure shares; an empty slot offers no
    /// move.
    [[nodiscard]] bool GetGameOverState() override;
};

} // namespace bv
