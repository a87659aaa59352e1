#pragma once
// Checks on a bot's autoplay report that hold for every game.
#include "bots/AutoplayRun.h"

namespace bv::test
{

/// Every one of `games` games ended in game over within its frame budget, with a score.
void ExpectGamesPlayedToTheEnd(const AutoplayReport& report, int games);

} // namespace bv::test
