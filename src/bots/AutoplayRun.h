#pragma once
// What every autoplay bot shares: the report and its printed line, the frame accounting, the
// games loop (start, wait for the board to settle, move, detect game over) and the touch
// gestures that are the same in several games. A game's bot brings its scene, its move choice
// and the gestures of its own.
#include "core/Figure.h"
#include "engine/Math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bv
{

class Button;
class GameController;
class Grid;

struct AutoplayReport
{
    int games = 0;           // games played to game over
    int64_t moves = 0;       // figures (or blocks) placed
    int64_t switches = 0;    // hold switches by tap
    int64_t failedDrags = 0; // gestures that did not place (should stay 0)
    double meanScore = 0.0;
    int64_t frames = 0;
    double wallSeconds = 0.0;
    bool allEnded = true; // every game ended in game over within its frame budget

    /// "games=… moves=… meanScore=… frames=… wallSeconds=… movesPerSecond=…
    /// framesPerSecond=…", the line the tools and the tests read.
    [[nodiscard]] std::string Line() const;
};

/// What a bot's move did, for the give-up rule: a run of failed gestures ends the game early.
enum class AutoplayMove
{
    Placed, // the gesture placed its figure
    Failed, // the gesture placed nothing
    Other,  // a wait, a hold switch or a tap that is not judged
};

struct AutoplaySettings
{
    std::string sceneName;
    void (*registerScene)() = nullptr;
    int64_t framesPerGameLimit = 400000;
    int startFramesLimit = 600; // frames a new game may take to accept its first move
    int failuresInRowLimit = 5;
};

/// Plays games of one scene; frames stepped through it are counted in the report.
class AutoplayDriver
{
public:
    AutoplayDriver(AutoplayReport& report, AutoplaySettings settings);
    virtual ~AutoplayDriver() = default;

    [[nodiscard]] const AutoplaySettings& Settings() const { return m_settings; }

    void Step();
    void StepWhile(const std::function<bool()>& busy, int64_t limit);

    /// The game takes a move, or it is over.
    [[nodiscard]] bool IsSettled() const;
    /// Runs frames until the loaded game can be played, closing the one-time tip on the way.
    void WaitUntilStarted();
    /// Whether the game's one-time tip is over the board.
    [[nodiscard]] static bool IsTipShown();
    /// The tutorial's skip button while it shows, else nullptr.
    [[nodiscard]] static Button* SkipButton();
    /// Loads the scene, or presses "play again" when `again` and the end panel shows it, and
    /// waits for the new game to settle.
    void StartGame(bool again);
    /// Plays one game to its end; false when it ran out of frames or kept failing.
    virtual bool PlayGame(int& score);

    /// Waits (a bounded number of frames) until the figure is back in its slot.
    void WaitAtRest(const Ref<Figure>& figure);
    /// A press on the figure released at once: the hold switch.
    void TapFigure(const Ref<Figure>& figure);
    /// Presses on the first cell, moves the finger over every cell of the path one frame
    /// each and lifts it on the last; true when `figure` was placed (it is gone, or drawn on
    /// the board). Counts the move or the failed gesture.
    bool TraceCells(const std::vector<Vec2Int>& path, const std::function<Vec2(Vec2Int)>& screenOf,
                    const Ref<Figure>& figure);
    /// Counts a gesture as a move when it placed, else as a failed one.
    void CountPlacement(bool placed);

    [[nodiscard]] static Vec2 ToScreen(Vec2 world);
    /// The screen point of a board cell whose centre is at its own coordinates.
    [[nodiscard]] static Vec2 ScreenOfCell(Vec2Int cell);
    /// No cell is on its way to a new place (the board's flag follows only one of them).
    [[nodiscard]] static bool CellsAtRest(const Grid& grid);

protected:
    /// Checked before the end of the game: the board can be read at all.
    [[nodiscard]] virtual bool IsBoardBuilt(const Grid&) const { return true; }
    /// Checked when the game is on and not paused: the board takes a move now.
    [[nodiscard]] virtual bool IsBoardStill(const GameController& controller,
                                            const Grid& grid) const = 0;
    /// Called as each game begins.
    virtual void BeginGame() {}
    /// One move of the bot on a settled game that is not over.
    virtual AutoplayMove MakeMove(GameController& controller, Grid& grid) = 0;

    AutoplayReport& m_report;

private:
    AutoplaySettings m_settings;
    int64_t m_gameFrames = 0;
};

/// Plays `games` games (the engine is started headless when it is not running) and fills the
/// report; the driver's scene is registered when it is not yet.
void PlayAutoplayGames(AutoplayDriver& driver, AutoplayReport& report, int games, uint64_t seed);
/// The same with a driver of type `Driver` built from `args` and the report.
template <class Driver, class Report = AutoplayReport, class... Args>
[[nodiscard]] Report PlayGamesWith(int games, uint64_t seed, Args&&... args)
{
    Report report;
    Driver driver(std::forward<Args>(args)..., report);
    PlayAutoplayGames(driver, report, games, seed);
    return report;
}
/// Plays the game of the driver's scene that is loading or loaded on the running engine to
/// its end, without starting another.
void PlayLoadedAutoplayGame(AutoplayDriver& driver, AutoplayReport& report);
/// Prints the report line on stdout; 0 when all `games` ended in game over, else 1.
int PrintAutoplayReport(const AutoplayReport& report, int games);

} // namespace bv
