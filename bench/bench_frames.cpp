// Main-thread CPU per frame in the window while the bot plays, for every game: the game runs
// under a display (Xvfb of its own when DISPLAY is unset) with --autoplay and writes the CPU
// time of each of its frames (--frame-stats). The anchor is the same window showing the empty
// placeholder scene: what drawing a frame costs before any game is in it.
//
//   bench_frames [games per run] [runs]     (defaults 1 and 1; the figures are medians)
#include "BenchProcess.h"

#include <array>
#include <fstream>
#include <memory>
#include <sstream>

namespace
{

constexpr const char* kGames[] = {"Korvid", "Zibba", "Dravik", "Lantoro", "Ostrel", "Murrel"};
constexpr double kGoalP99Ms = 1.0;

// The columns of --frame-stats after the whole frame and the frame before drawing: where the
// main thread's time goes, ours up to the draw calls, SDL's flush and the driver's present.
constexpr const char* kPhases[] = {"events", "update", "draw calls", "flush", "present"};
constexpr size_t kPhaseCount = std::size(kPhases);

struct Frames
{
    std::vector<double> whole;         // milliseconds
    std::vector<double> beforeDrawing; // milliseconds
    std::vector<double> ours;          // the whole frame but SDL's flush and the present
    std::array<std::vector<double>, kPhaseCount> phases;
};

Frames ReadMillis(const std::filesystem::path& file)
{
    Frames out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
    {
        std::istringstream fields(line);
        double whole = 0.0;
        double before = 0.0;
        if (!(fields >> whole >> before))
            continue;
        std::array<double, kPhaseCount> phase{};
        for (double& p : phase)
            fields >> p; // a file without phases leaves them zero
        out.whole.push_back(whole / 1000.0);
        out.beforeDrawing.push_back(before / 1000.0);
        out.ours.push_back((whole - phase[3] - phase[4]) / 1000.0);
        for (size_t i = 0; i < kPhaseCount; ++i)
            out.phases[i].push_back(phase[i] / 1000.0);
    }
    return out;
}

struct Spread
{
    double mean = 0.0;
    double p99 = 0.0;
};

Spread SpreadOf(const std::vector<double>& millis)
{
    return {bench::Mean(millis), bench::Percentile(millis, 0.99)};
}

struct Figures
{
    Spread whole;
    Spread beforeDrawing;
    Spread ours;
    std::array<Spread, kPhaseCount> phases;
    size_t frames = 0;
};

/// The median over runs of one figure of each run.
double MedianOf(const std::vector<Figures>& runs, double (*pick)(const Figures&))
{
    std::vector<double> values;
    for (const Figures& f : runs)
        values.push_back(pick(f));
    return bench::Median(values);
}

void PrintPhases(const std::vector<Figures>& runs)
{
    std::printf("           ours (all but flush and present) mean %.3f ms, p99 %.3f ms; by phase "
                "mean/p99 ms:",
                MedianOf(runs, [](const Figures& f) { return f.ours.mean; }),
                MedianOf(runs, [](const Figures& f) { return f.ours.p99; }));
    for (size_t i = 0; i < kPhaseCount; ++i)
    {
        std::vector<double> means;
        std::vector<double> p99s;
        for (const Figures& f : runs)
        {
            means.push_back(f.phases[i].mean);
            p99s.push_back(f.phases[i].p99);
        }
        std::printf(" %s %.3f/%.3f", kPhases[i], bench::Median(means), bench::Median(p99s));
    }
    std::printf("\n");
}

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
        std::vector<std::vector<double>*> lists = {&millis.whole, &millis.beforeDrawing,
                                                   &millis.ours};
        for (auto& phase : millis.phases)
            lists.push_back(&phase);
        for (auto* list : lists)
            list->erase(list->begin(), list->begin() + kSetUpFrames);
        Figures figures{SpreadOf(millis.whole),
                        SpreadOf(millis.beforeDrawing),
                        SpreadOf(millis.ours),
                        {},
                        millis.whole.size()};
        for (size_t i = 0; i < kPhaseCount; ++i)
            figures.phases[i] = SpreadOf(millis.phases[i]);
        return figures;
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

    std::vector<Figures> anchors;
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
        anchors.push_back(*anchor);
        for (size_t i = 0; i < gameRuns.size(); ++i)
        {
            const auto f = gameRuns[i]->Finish();
            if (!f)
                return 1;
            figures[kGames[i]].push_back(*f);
        }
    }

    const double anchorMean = MedianOf(anchors, [](const Figures& f) { return f.whole.mean; });
    const double anchorP99 = MedianOf(anchors, [](const Figures& f) { return f.whole.p99; });
    std::printf("main-thread CPU per frame in the window, bot playing (%d run(s) of %d game(s), "
                "medians)\n",
                runs, games);
    std::printf(
        "  anchor (empty scene): mean %.3f ms, p99 %.3f ms (without drawing: p99 %.3f ms)\n",
        anchorMean, anchorP99,
        MedianOf(anchors, [](const Figures& f) { return f.beforeDrawing.p99; }));
    PrintPhases(anchors);
    bool met = true;
    bool oursMet = true;
    for (const char* game : kGames)
    {
        const std::vector<Figures>& runsOfGame = figures[game];
        size_t frames = 0;
        for (const Figures& f : runsOfGame)
            frames += f.frames;
        const double mean = MedianOf(runsOfGame, [](const Figures& f) { return f.whole.mean; });
        const double p99 = MedianOf(runsOfGame, [](const Figures& f) { return f.whole.p99; });
        met = met && p99 <= kGoalP99Ms;
        oursMet = oursMet &&
                  MedianOf(runsOfGame, [](const Figures& f) { return f.ours.p99; }) <= kGoalP99Ms;
        std::printf(
            "  %-8s mean %.3f ms (%.2fx anchor), p99 %.3f ms (%.2fx anchor, %.2fx the "
            "%.1f ms goal); without drawing mean %.3f ms, p99 %.3f ms; %zu frames\n",
            game, mean, mean / anchorMean, p99, p99 / anchorP99, p99 / kGoalP99Ms, kGoalP99Ms,
            MedianOf(runsOfGame, [](const Figures& f) { return f.beforeDrawing.mean; }),
            MedianOf(runsOfGame, [](const Figures& f) { return f.beforeDrawing.p99; }), frames);
        PrintPhases(runsOfGame);
    }
    std::printf("  our own work (all but flush and present): p99 at most %.1f ms in every game: "
                "%s\n",
                kGoalP99Ms, oursMet ? "met" : "missed");
    std::printf("  goal: p99 at most %.1f ms in every game: %s\n", kGoalP99Ms,
                met ? "met" : "missed");
    return 0;
}
