#pragma once
// The Dravik autoplay bot: plays whole games by tapping cells through the real input path
// and reports the run in the same line as the other bots.
#include "bots/AutoplayRun.h"

#include <cstdint>

namespace bv
{

/// The bots' shared report; a tap on a cell is never a failed drag, it misses instead.
struct DravikAutoplayReport : AutoplayReport
{
    int64_t missedTaps = 0; // taps that placed nothing (should stay 0)
};

/// Plays `games` games of the loaded engine (started headless when it is not running).
[[nodiscard]] DravikAutoplayReport PlayDravikGames(int games, uint64_t seed);
/// Plays, prints the report line on stdout; 0 when every game ended in game over.
int RunDravikAutoplay(int games, uint64_t seed);

} // namespace bv
