// Korvid figures: the place search on a 10 x 10 board, one whole move through the board's
// pipeline until the board has settled, and the autoplay bot's frame rate.
#include "bots/KorvidBot.h"
#include "core/Figure.h"
#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "core/GridCellMover.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "scenes/KorvidScene.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

using namespace bv;

constexpr int kSide = 10;

bool IsReady()
{
    const GameController* controller = GameController::instance.Get();
    const Grid* grid = Grid::instance.Get();
    return controller && grid && grid->IsInstantiatedGrid && !controller->IsPause &&
           !grid->IsMoving && GameController::CurrentFigure.IsValid();
}

void StepUntilReady()
{
    for (int i = 0; i < 2000 && !IsReady(); ++i)
        Engine::Step();
}

/// A headless engine showing a 10 x 10 Korvid board, for the length of one benchmark.
class Board10
{
public:
    Board10()
    {
        Log::SetEcho(false);
        EngineConfig config;
        config.headless = true;
        config.seed = 3;
        Engine::Init(config);
        SceneManager::Register(
            "Korvid10", 1,
            [](Scene& scene)
            { BuildKorvidScene(scene, KorvidSceneSettings{.columns = kSide, .rows = kSide}); });
        SceneManager::LoadScene("Korvid10");
        Engine::Step();
        StepUntilReady();
    }
    ~Board10() { Engine::Shutdown(); }
    Board10(const Board10&) = delete;
    Board10& operator=(const Board10&) = delete;

    /// Fills the cells for which `full(x, y)` holds and empties the others.
    template <class F> static void Fill(F full)
    {
        const Grid& grid = *Grid::instance;
        for (int x = 0; x < grid.Columns(); ++x)
            for (int y = 0; y < grid.Rows(); ++y)
                grid.GetCell(x, y)->SetState(full(x, y) ? GridCellState::Full
                                                        : GridCellState::Empty);
    }
    static Figure& Current(const std::string& name)
    {
        FigureSpawner::instance->SetFigureLine("Figure_O_0", name, "");
        Engine::Step();
        return *GameController::CurrentFigure;
    }
};

void SearchOn(benchmark::State& state, const std::string& figureName, bool (*full)(int, int))
{
    Board10 board;
    Board10::Fill(full);
    Figure& figure = Board10::Current(figureName);
    size_t found = 0;
    for (auto _ : state)
    {
        const std::vector<Vec2>& place = figure.GetAvaliablePlaceOnGrid();
        found = place.size();
        benchmark::DoNotOptimize(place.data());
    }
    state.counters["cells"] = static_cast<double>(found);
}

// No place at all: every anchor is tried (the game-over test's worst case).
void BM_PlaceSearch_Checkerboard_NoFit(benchmark::State& state)
{
    SearchOn(state, "Figure_T_0", [](int x, int y) { return (x + y) % 2 == 0; });
}
// Free cells only in the last column: the scan walks the whole board first.
void BM_PlaceSearch_LastColumn(benchmark::State& state)
{
    SearchOn(state, "Figure_I_0", [](int x, int) { return x != kSide - 1; });
}
void BM_PlaceSearch_FullBoard(benchmark::State& state)
{
    SearchOn(state, "Figure_SingleBlock", [](int, int) { return true; });
}
void BM_PlaceSearch_EmptyBoard(benchmark::State& state)
{
    SearchOn(state, "Figure_L_0", [](int, int) { return false; });
}

// One move that clears the bottom row: cells filled, the row thrown off, the rows above
// dropped, a new row slid in, scored, the next figure dealt, the end check passed.
void BM_WholeMove_ClearingOneRow(benchmark::State& state)
{
    Board10 board;
    int64_t frames = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Board10::Fill([](int x, int y) { return y == 0 && x >= 4; });
        Board10::Current("Figure_I_90");
        state.ResumeTiming();
        Grid::instance->PlayerMove(std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}, {3, 0}});
        const int64_t before = frames;
        for (int i = 0; i < 2000 && !IsReady(); ++i, ++frames)
            Engine::Step();
        benchmark::DoNotOptimize(before);
    }
    state.counters["framesPerMove"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

// Whole games by the bot through the input: frames and moves per second of wall time.
void BM_Autoplay(benchmark::State& state)
{
    Log::SetEcho(false);
    KorvidAutoplayReport report;
    for (auto _ : state)
        report = PlayKorvidGames(static_cast<int>(state.range(0)), 5);
    state.counters["framesPerSecond"] = report.frames / report.wallSeconds;
    state.counters["movesPerSecond"] = static_cast<double>(report.moves) / report.wallSeconds;
    state.counters["meanScore"] = report.meanScore;
    state.counters["allEnded"] = report.allEnded ? 1 : 0;
}

} // namespace

BENCHMARK(BM_PlaceSearch_Checkerboard_NoFit);
BENCHMARK(BM_PlaceSearch_LastColumn);
BENCHMARK(BM_PlaceSearch_FullBoard);
BENCHMARK(BM_PlaceSearch_EmptyBoard);
BENCHMARK(BM_WholeMove_ClearingOneRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Autoplay)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
