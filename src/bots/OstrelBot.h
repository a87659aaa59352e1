#pragma once
// The Ostrel autoplay bot: plays whole games through the real input path (a press on the
// first cell, the finger passed over the figure's cells one frame each, the release) and
// reports the run in the bots' shared line.
#include "bots/AutoplayRun.h"

#include <cstdint>

namespace bv
{

/// Plays `games` games of the loaded engine (started headless when it is not running).
/// `failedDrags` counts tracings that did not place their figure.
[[nodiscard]] AutoplayReport PlayOstrelGames(int games, uint64_t seed);
/// Plays, prints the report line on stdout; 0 when every game ended in game over.
int RunOstrelAutoplay(int games, uint64_t seed);

} // namespace bv
