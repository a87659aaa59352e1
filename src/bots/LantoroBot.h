#pragma once
// The Lantoro autoplay bot: plays whole games through the real input path (press on the
// first cell of the chosen place, move the finger cell by cell, release) and reports the run
// in the bots' shared line.
#include "bots/AutoplayRun.h"

#include <cstdint>

namespace bv
{

/// The bots' shared report: moves are traced figures, switches are taps on a figure,
/// failedDrags counts tracings that placed nothing (it should stay 0).
using LantoroAutoplayReport = AutoplayReport;

/// Plays `games` games of the loaded engine (started headless when it is not running).
[[nodiscard]] LantoroAutoplayReport PlayLantoroGames(int games, uint64_t seed);
/// Plays, prints the report line on stdout; 0 when every game ended in game over.
int RunLantoroAutoplay(int games, uint64_t seed);

} // namespace bv
