#pragma once
// The autoplay bot of Zibba and Murrel: plays whole games through the real input path (a
// press on a board cell, the finger moved cell by cell over the chosen placement, release;
// a tap on the figure for the hold switch) and reports the run in the bots' shared line.
#include "bots/AutoplayRun.h"
#include "foundation/GameName.h"

#include <cstdint>

namespace bv
{

/// The bots' report; here a failed drag is a tracing that placed nothing (should stay 0).
using PentominoAutoplayReport = AutoplayReport;

/// Plays `games` games of Zibba or Murrel (the engine is started headless when it is not
/// running).
[[nodiscard]] PentominoAutoplayReport PlayPentominoGames(GameName game, int games, uint64_t seed);
/// Plays, prints the report line on stdout; 0 when every game ended in game over.
int RunPentominoAutoplay(GameName game, int games, uint64_t seed);
int RunZibbaAutoplay(int games, uint64_t seed);
int RunMurrelAutoplay(int games, uint64_t seed);

} // namespace bv
