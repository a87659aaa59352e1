// Main-thread CPU per frame in the window while the bot plays, for every game: the game runs
// under a display (Xvfb of its own when DISPLAY is unset) with --autoplay and writes the CPU
// time of each of its frames (--frame-stats). The anchor is the same window showing the empty
// placeholder scene: what drawing a frame costs before any game is in it.
//
//   bench_frames [games per run] [runs]     (defaults 1 and 1; the figures are medians)
#include "BenchProcess.h"

#include <fstream>
#include <memory>

namespace
{

constexpr const char* kGames[] = {"Korvid", "Zibba", "Dravik", "Lantoro", "Ostrel", "Murrel"};
constexpr double kGoalP99Ms = 1.0;

struct Frames
{
    std::vector<double> whole;         // milliseconds
    std::vector<double> beforeDrawing; // milliseconds
};

Frames ReadMillis(const std::filesystem::path& file)
{
    Frames out;
    std::ifstream in(file);
    for (double whole, before; in >> whole >> before;)
    {
        out.whole.push_back(whole / 1000.0);
        out.beforeDrawing.push_back(before / 1000.0);
    }
    return out;
}

struct Figures
{
    double mean = 0.0;
    double p99 = 0.0;
    double gameMean = 0.0; // without the drawing
    double gameP99 = 0.0;
    size_t frames = 0;
};

/// One run of the game in the window, started at once and read when it has ended; the first
/// frames (window and scene set-up) are left out.
class Run
{
public:
    Run(const std::filesystem::path& build, const std::string& display,
        const std::vector<std::string>& options, int seed)
        : m_data(bench::TempDir("frames-data")), m_stats(m_data / "frames.txt"),
          m_game(Arguments(build, options, seed), {{"DISPLAY", display},
                                                   {"BRICKVALE_SERVER_URL", "http://127.0.0.1:9/"},
                                                   {"XDG_CACHE_HOME", (m_data / "cache").string()},
                                                   {"XDG_STATE_HOME", (m_data / "state").string()}})
    {
    }

    std::optional<Figures> Finish()
    {
        const int code = m_game.Wait();
        Frames millis = ReadMillis(m_stats);
        std::error_code ec;
        std::filesystem::remove_all(m_data, ec);
        constexpr size_t kSetUpFrames = 10;
        if (code != 0 || millis.whole.size() <= kSetUpFrames)
        {
            std::fprintf(stderr, "run failed (exit %d, %zu frames)\n", code, millis.whole.size());
            return std::nullopt;
        }
        for (auto* list : {&millis.whole, &millis.beforeDrawing})
            list->erase(list->begin(), list->begin() + kSetUpFrames);
        return Figures{bench::Mean(millis.whole), bench::Percentile(millis.whole, 0.99),
                       bench::Mean(millis.beforeDrawing),
                       bench::Percentile(millis.beforeDrawing, 0.99), millis.whole.size()};
    }

private:
    std::vector<std::string> Arguments(const std::filesystem::path& build,
                                       const std::vector<std::string>& options, int seed) const
    {
        std::vector<std::string> args = {
            (build / "brickvale").string(), "--data-dir",    m_data.string(), "--seed",
            std::to_string(seed),           "--frame-stats", m_stats.string()};
        args.insert(args.end(), options.begin(), options.end());
        return args;
    }

    std::filesystem::path m_data;
    std::filesystem::path m_stats;
    bench::Child m_game;
};

} // namespace

int main(int argc, char** argv)
{
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const std::filesystem::path build = bench::BuildDir(argv[0]);
    const bench::Display display;

    std::vector<double> anchorMeans;
    std::vector<double> anchorP99s;
    std::vector<double> anchorGameP99s;
    std::map<std::string, std::vector<Figures>> figures;
    for (int run = 0; run < runs; ++run)
    {
        // Paired: the anchor and every game side by side in each round (a game in the window
        // runs in real time, so one after another would take minutes). Each is timed by its
        // own main thread's CPU clock.
        Run anchorRun(build, display.name, {"--game", "Placeholder", "--frames", "1200"}, run + 1);
        std::vector<std::unique_ptr<Run>> gameRuns;
        for (const char* game : kGames)
            gameRuns.push_back(std::make_unique<Run>(
                build, display.name,
                std::vector<std::string>{"--game", game, "--autoplay", std::to_string(games)},
                run + 1));
        const auto anchor = anchorRun.Finish();
        if (!anchor)
            return 1;
        anchorMeans.push_back(anchor->mean);
        anchorP99s.push_back(anchor->p99);
        anchorGameP99s.push_back(anchor->gameP99);
        for (size_t i = 0; i < gameRuns.size(); ++i)
        {
            const auto f = gameRuns[i]->Finish();
            if (!f)
                return 1;
            figures[kGames[i]].push_back(*f);
        }
    }

    const double anchorMean = bench::Median(anchorMeans);
    const double anchorP99 = bench::Median(anchorP99s);
    std::printf("main-thread CPU per frame in the window, bot playing (%d run(s) of %d game(s), "
                "medians)\n",
                runs, games);
    std::printf(
        "  anchor (empty scene): mean %.3f ms, p99 %.3f ms (without drawing: p99 %.3f ms)\n",
        anchorMean, anchorP99, bench::Median(anchorGameP99s));
    bool met = true;
    for (const char* game : kGames)
    {
        std::vector<double> means;
        std::vector<double> p99s;
        std::vector<double> gameMeans;
        std::vector<double> gameP99s;
        size_t frames = 0;
        for (const Figures& f : figures[game])
        {
            means.push_back(f.mean);
            p99s.push_back(f.p99);
            gameMeans.push_back(f.gameMean);
            gameP99s.push_back(f.gameP99);
            frames += f.frames;
        }
        const double mean = bench::Median(means);
        const double p99 = bench::Median(p99s);
        met = met && p99 <= kGoalP99Ms;
        std::printf("  %-8s mean %.3f ms (%.2fx anchor), p99 %.3f ms (%.2fx anchor, %.2fx the "
                    "%.1f ms goal); without drawing mean %.3f ms, p99 %.3f ms; %zu frames\n",
                    game, mean, mean / anchorMean, p99, p99 / anchorP99, p99 / kGoalP99Ms,
                    kGoalP99Ms, bench::Median(gameMeans), bench::Median(gameP99s), frames);
    }
    std::printf("  goal: p99 at most %.1f ms in every game: %s\n", kGoalP99Ms,
                met ? "met" : "missed");
    return 0;
}
