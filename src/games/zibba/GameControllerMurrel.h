#pragma once
// Murrel plays by Zibba's rules on its own board and configuration.
#include "games/zibba/GameController_Zibba.h"

namespace bv
{

class GameControllerMurrel : public Behaviour<GameControllerMurrel, GameController_Zibba>
{
};

} // namespace bv
