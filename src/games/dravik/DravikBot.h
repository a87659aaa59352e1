#pragma once
// The Dravik autoplay bot: plays whole games by tapping cells through the real input path
// and reports the run in the same line as the other bots.
#include <cstdint>
#include <string>

namespace bv
{

struct DravikAutoplayReport
{
    int games = 0;         // games played to game over
    int64_t moves = 0;     // blocks placed
    int64_t missedTaps = 0; // taps that placed nothing (should stay 0)
    double meanScore = 0.0;
    int64_t frames = 0;
    double wallSeconds = 0.0;
    bool allEnded = true; // every game ended in game over within its frame budget

    [[nodiscard]] std::string Line() const;
};

/// Plays `games` games of the loaded engine (started headless when it is not running).
[[nodiscard]] DravikAutoplayReport PlayDravikGames(int games, uint64_t seed);
/// Plays, prints the report line on stdout; 0 when every game ended in game over.
int RunDravikAutoplay(int games, uint64_t seed);

} // namespace bv
