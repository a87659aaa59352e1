#pragma once
// The Korvid autoplay bot: plays whole games through the real input path (press on the
// figure, drag over several frames, release over the chosen cells) and reports the run.
#include <cstdint>
#include <string>

namespace bv
{

struct KorvidAutoplayReport
{
    int games = 0;           // games played to game over
    int64_t moves = 0;       // figures placed
    int64_t switches = 0;    // hold switches by tap
    int64_t failedDrags = 0; // drags that did not place (should stay 0)
    double meanScore = 0.0;
    int64_t frames = 0;
    double wallSeconds = 0.0;
    bool allEnded = true; // every game ended in game over within its frame budget

    [[nodiscard]] std::string Line() const;
};

/// Plays `games` games of the loaded engine (started headless when it is not running).
[[nodiscard]] KorvidAutoplayReport PlayKorvidGames(int games, uint64_t seed);
/// Plays the game of the Korvid scene that is loading or loaded on the running engine to its
/// end, without starting another: a game started from elsewhere (for a task, say).
[[nodiscard]] KorvidAutoplayReport PlayLoadedKorvidGame();
/// Plays, prints the report line on stdout; 0 when every game ended in game over.
int RunKorvidAutoplay(int games, uint64_t seed);

} // namespace bv
