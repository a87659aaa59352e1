#pragma once
// The Korvid autoplay bot: plays whole games through the real input path (press on the
// figure, drag over several frames, release over the chosen cells) and reports the run.
#include "bots/AutoplayRun.h"

#include <cstdint>

namespace bv
{

/// The bots' shared report; here a failed drag is a drag that did not place (should stay 0).
using KorvidAutoplayReport = AutoplayReport;

/// Plays `games` games of the loaded engine (started headless when it is not running).
[[nodiscard]] KorvidAutoplayReport PlayKorvidGames(int games, uint64_t seed);
/// Plays the game of the Korvid scene that is loading or loaded on the running engine to its
/// end, without starting another: a game started from elsewhere (for a task, say).
[[nodiscard]] KorvidAutoplayReport PlayLoadedKorvidGame();
/// Plays, prints the report line on stdout; 0 when every game ended in game over.
int RunKorvidAutoplay(int games, uint64_t seed);

} // namespace bv
