/*
 * Plays whole games for a bot by stepping the engine, injecting touches and filling a shared
 * report. PlayAutoplayGames starts the engine if needed, then alternates StartGame and PlayGame;
 * PlayGame waits until the board is settled, asks the derived driver's MakeMove for one move and
 * repeats until game over, the frame budget or a run of failures stops it. Frames must go through
 * AutoplayDriver::Step, since that is where the report's total and the per-game count advance
 * together. The gesture helpers also step frames, so game objects may change or vanish while they
 * run.
 */
#include "bots/AutoplayRun.h"

#include "hud/TipScreen.h"
#include "scenes/GameOverlaysBuilding.h"
#include "scenes/TutorialBuilding.h"

#include "core/GameController.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/ui/Widgets.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <utility>

namespace bv
{

namespace
{
constexpr int kRestFramesLimit = 240;
// The one-time tip, the task bar's scenario and the game's tutorial can all stand before a
// game.
constexpr int kMostOverlaysAtStart = 3;

double SecondsSince(std::chrono::steady_clock::time_point started)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}
} // namespace

std::string AutoplayReport::Line() const
{
    // A run with no measured time would divide by zero in the two rates, so a tiny positive time
    // stands in; the printed wallSeconds stays the real value.
    const double seconds = wallSeconds > 0.0 ? wallSeconds : 1e-9;
    return fmt::format("games={} moves={} meanScore={:.1f} frames={} wallSeconds={:.3f} "
                       "movesPerSecond={:.1f} framesPerSecond={:.0f}",
                       games, moves, meanScore, frames, wallSeconds, moves / seconds,
                       frames / seconds);
}

AutoplayDriver::AutoplayDriver(AutoplayReport& report, AutoplaySettings settings)
    : m_report(report), m_settings(std::move(settings))
{
}

void AutoplayDriver::Step()
{
    Engine::Step();
    ++m_report.frames;
    ++m_gameFrames;
}

void AutoplayDriver::StepWhile(const std::function<bool()>& busy, int64_t limit)
{
    // The condition is tested before each frame, so one that is already met costs no frame, and a
    // limit of zero or less steps none.
    for (int64_t i = 0; i < limit && busy(); ++i)
        Step();
}

bool AutoplayDriver::IsSettled() const
{
    const GameController* controller = GameController::instance.Get();
    const Grid* grid = Grid::instance.Get();
    if (!controller || !grid || !IsBoardBuilt(*grid))
        return false;
    // Game over is tested ahead of pause and current figure, so a finished game counts as settled
    // even when it is paused or has no figure left.
    if (controller->IsEndOfGame())
        return true;
    // MakeMove relies on this check: a bot may use the current figure of a settled, running game
    // without testing it again.
    return !controller->IsPause && GameController::CurrentFigure.IsValid() &&
           IsBoardStill(*controller, *grid);
}

void AutoplayDriver::StartGame(bool again)
{
    // The button is looked up for a repeat game; when it can't be found, the scene is loaded
    // afresh, as for the first game.
    if (Button* button = again ? EventSystem::FindButton("btn_playAgain") : nullptr)
        button->Click();
    else
        SceneManager::LoadScene(m_settings.sceneName);
    // The old scene goes at the start of the next frame.
    Step();
    // The frame stepped above has to come first: the old game is over, so IsSettled would accept
    // it and the wait would end at once on the wrong game.
    WaitUntilStarted();
}

void AutoplayDriver::WaitUntilStarted()
{
    // A player reads the one-time tip and closes it; the first game for a task shows the
    // task bar and the first play of a game is its tutorial, which a player who knows the
    // game skips. The bot does the same, in whatever order they come.
    for (int shown = 0; shown < kMostOverlaysAtStart; ++shown)
    {
        // Each wait has its own limit. With 600 frames and three overlays the start can take 3 *
        // (600 + 1) + 600 = 2403 frames before the bot moves on.
        StepWhile([this] { return !IsSettled() && !IsTipShown() && !SkipButton(); },
                  m_settings.startFramesLimit);
        // The tip goes first when both are up. With no button to press, either the game has
        // settled or the wait ran out, and the last wait below decides.
        Button* button = IsTipShown() ? EventSystem::FindButton(kTipOkButtonName) : SkipButton();
        if (!button)
            break;
        button->Click();
        Step();
    }
    StepWhile([this] { return !IsSettled(); }, m_settings.startFramesLimit);
}

Button* AutoplayDriver::SkipButton()
{
    return EventSystem::FindButton(kTutorialSkipButtonName);
}

bool AutoplayDriver::IsTipShown()
{
    const Ref<GameObject> object = GameObject::Find(kTipScreenName);
    const TipScreen* tip = object ? object->GetComponent<TipScreen>() : nullptr;
    return tip && tip->IsShown();
}

bool AutoplayDriver::PlayGame(int& score)
{
    // Frames spent on loading and closing overlays are dropped here, so they don't use up the
    // game's budget, though the report keeps them.
    m_gameFrames = 0;
    int failuresInRow = 0;
    BeginGame();
    const int64_t limit = m_settings.framesPerGameLimit;
    while (m_gameFrames < limit)
    {
        // The wait gets what is left of the budget: with a limit of 400000 and 399990 frames used,
        // it runs at most 10. A gesture is not cut short this way, so the last move may pass the
        // limit by a few frames.
        StepWhile([this] { return !IsSettled(); }, limit - m_gameFrames);
        GameController* controller = GameController::instance.Get();
        Grid* grid = Grid::instance.Get();
        if (!controller || !grid)
            return false;
        if (controller->IsEndOfGame())
        {
            // The score is written on this path alone; a game that gives up leaves the caller's
            // value as it was.
            score = GameController::CurrScore();
            return true;
        }
        switch (MakeMove(*controller, *grid))
        {
        case AutoplayMove::Placed:
            failuresInRow = 0;
            break;
        case AutoplayMove::Failed:
            // The count is raised before the comparison, so a limit of 5 allows five failures in a
            // row and the sixth ends the game.
            if (++failuresInRow > m_settings.failuresInRowLimit)
                return false;
            break;
        case AutoplayMove::Other:
            // A wait or a hold switch neither adds to the run of failures nor breaks it.
            break;
        }
    }
    return false;
}

void AutoplayDriver::WaitAtRest(const Ref<Figure>& figure)
{
    StepWhile(
        [&]
        {
            // The reference is read again each frame because the figure may vanish during the
            // wait, which ends it. The caller isn't told whether the figure arrived or the frames
            // ran out.
            const Figure* f = figure.Get();
            return f && f->transform().Position().XY() != f->InactivePosition;
        },
        kRestFramesLimit);
}

void AutoplayDriver::TapFigure(const Ref<Figure>& figure)
{
    if (!figure)
        return;
    // Press and release share one point, taken before the press, so the finger makes no drag. Each
    // gets its own frame, and the switch is counted whatever the game made of the tap.
    const Vec2 at = ToScreen(figure->CenterOfFigure());
    Input::InjectPress(at);
    Step();
    Input::InjectRelease(at);
    Step();
    ++m_report.switches;
}

bool AutoplayDriver::TraceCells(const std::vector<Vec2Int>& path,
                                const std::function<Vec2(Vec2Int)>& screenOf,
                                const Ref<Figure>& figure)
{
    // The path must not be empty, as its first and last cells are read unchecked. A path of 4
    // cells takes 6 frames: the press, four moves (the first onto the pressed cell) and the
    // release.
    Input::InjectPress(screenOf(path.front()));
    Step();
    for (const Vec2Int cell : path)
    {
        Input::InjectMove(screenOf(cell));
        Step();
    }
    Input::InjectRelease(screenOf(path.back()));
    Step();
    const bool placed = !figure || figure->IsDrawed();
    CountPlacement(placed);
    return placed;
}

void AutoplayDriver::CountPlacement(bool placed)
{
    if (placed)
        ++m_report.moves;
    else
        ++m_report.failedDrags;
}

Vec2 AutoplayDriver::ToScreen(Vec2 world)
{
    const Camera* camera = Camera::Main();
    return camera ? camera->WorldToScreenPoint(Vec3(world, 0.0f)) : world;
}

Vec2 AutoplayDriver::ScreenOfCell(Vec2Int cell)
{
    return ToScreen({static_cast<float>(cell.x), static_cast<float>(cell.y)});
}

bool AutoplayDriver::CellsAtRest(const Grid& grid)
{
    // A missing cell counts as unrest, so a board with a hole in it is not at rest.
    for (int x = 0; x < grid.Columns(); ++x)
        for (int y = 0; y < grid.Rows(); ++y)
            if (const GridCell* cell = grid.GetCell(x, y); !cell || cell->IsMovingToTarget())
                return false;
    return true;
}

void PlayAutoplayGames(AutoplayDriver& driver, AutoplayReport& report, int games, uint64_t seed)
{
    // Remembered now because the engine will be running by the end either way; an engine that was
    // already running is left up for its owner.
    const bool ownEngine = !Engine::IsRunning();
    if (ownEngine)
    {
        EngineConfig config;
        config.headless = true;
        config.seed = seed;
        if (!Engine::Init(config))
        {
            report.allEnded = false;
            return;
        }
    }
    const AutoplaySettings& settings = driver.Settings();
    if (!SceneManager::IsRegistered(settings.sceneName) && settings.registerScene)
        settings.registerScene();
    // Seeding here also covers an engine that was already running, whose own seed this call did
    // not set.
    Random::Seed(seed);

    const auto started = std::chrono::steady_clock::now();
    double scoreSum = 0.0;
    for (int i = 0; i < games; ++i)
    {
        driver.StartGame(i > 0);
        int score = 0;
        // A game that fails stops the series. If the fourth of 10 fails, games is 3 and the mean
        // is over those three scores, but the fourth game's moves and frames stay in the report.
        if (!driver.PlayGame(score))
        {
            report.allEnded = false;
            break;
        }
        ++report.games;
        scoreSum += score;
    }
    // The clock started after engine start and scene registration, so the printed rates leave
    // those out but include loading each game.
    report.wallSeconds = SecondsSince(started);
    report.meanScore = report.games > 0 ? scoreSum / report.games : 0.0;
    if (ownEngine)
        Engine::Shutdown();
}

void PlayLoadedAutoplayGame(AutoplayDriver& driver, AutoplayReport& report)
{
    const auto started = std::chrono::steady_clock::now();
    // Gives a scene that is still loading one frame to take over before the wait looks for a game.
    driver.Step();
    driver.WaitUntilStarted();
    int score = 0;
    report.allEnded = driver.PlayGame(score);
    report.games = report.allEnded ? 1 : 0;
    report.meanScore = score;
    report.wallSeconds = SecondsSince(started);
}

int PrintAutoplayReport(const AutoplayReport& report, int games)
{
    std::printf("%s\n", report.Line().c_str());
    std::fflush(stdout);
    // With zero games asked for and none played, the result is 0, a success.
    return report.allEnded && report.games == games ? 0 : 1;
}

} // namespace bv
