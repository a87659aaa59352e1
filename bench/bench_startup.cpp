// Start-up from exec to the main menu on screen, offline (nothing listens at the server's
// address) and online (a local brickvale-server), against the anchor: a minimal SDL2 program
// (window, renderer, one frame, quit) built beside this benchmark. Paired runs: each round runs
// the anchor and both launches once, in turn; the figures are medians.
//
//   bench_startup [rounds]        (default 15; a display of its own when DISPLAY is unset)
//
// The game's "Scene MainMenu on screen" line marks the menu's first frame; "input on" is the
// Part's half-second later, so it is not timed here.
#include "BenchProcess.h"

#include <cstdio>
#include <cstdlib>

namespace
{

constexpr double kTimeout = 30.0;
constexpr double kGoalSeconds = 0.35;
constexpr double kGoalRatio = 2.0;

struct Launch
{
    std::string name;
    std::filesystem::path dataDir;
    std::filesystem::path cacheDir;
    std::filesystem::path stateDir;
    std::string serverUrl;
    std::vector<double> seconds;
};

/// Exec to the menu's first frame; none when it never came.
std::optional<double> TimeGame(const std::filesystem::path& build, const Launch& launch,
                               const std::string& display)
{
    bench::Child game({(build / "brickvale").string(), "--data-dir", launch.dataDir.string()},
                      {{"DISPLAY", display},
                       {"BRICKVALE_SERVER_URL", launch.serverUrl},
                       {"BRICKVALE_TERMS_URL", launch.serverUrl},
                       {"XDG_CACHE_HOME", launch.cacheDir.string()},
                       {"XDG_STATE_HOME", launch.stateDir.string()}});
    const std::optional<double> seconds = game.WaitForLine("Scene MainMenu on screen", kTimeout);
    game.Kill();
    if (!seconds)
    {
        std::fprintf(stderr, "%s: the menu never came; its last lines:\n", launch.name.c_str());
        for (size_t i = game.lines.size() > 10 ? game.lines.size() - 10 : 0; i < game.lines.size();
             ++i)
            std::fprintf(stderr, "  %s\n", game.lines[i].c_str());
    }
    return seconds;
}

std::optional<double> TimeAnchor(const std::filesystem::path& build, const std::string& display)
{
    bench::Child anchor({(build / "bench" / "startup" / "bench_minimal_sdl").string()},
                        {{"DISPLAY", display}});
    const std::optional<double> drawn = anchor.WaitForLine("frame on screen", kTimeout);
    const int code = anchor.Wait();
    if (!drawn || code != 0)
        return std::nullopt;
    return bench::SecondsSince(anchor.started);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::filesystem::path build = bench::BuildDir(argv[0]);
    const bench::Display display;
    const bench::LocalServer server(build);

    std::vector<Launch> launches(2);
    launches[0].name = "offline";
    launches[0].serverUrl = "http://127.0.0.1:" + std::to_string(bench::FreePort()) + "/";
    launches[1].name = "online";
    launches[1].serverUrl = server.Url();
    for (Launch& launch : launches)
    {
        launch.dataDir = bench::TempDir(launch.name + "-data");
        launch.cacheDir = bench::TempDir(launch.name + "-cache");
        launch.stateDir = bench::TempDir(launch.name + "-state");
        // The first launch makes the profile (and whatever the game caches): a returning
        // player's start-up is what is timed.
        if (!TimeGame(build, launch, display.name))
            return 1;
    }

    std::vector<double> anchor;
    for (int round = 0; round < rounds; ++round)
    {
        const std::optional<double> a = TimeAnchor(build, display.name);
        if (!a)
        {
            std::fprintf(stderr, "the anchor program failed\n");
            return 1;
        }
        anchor.push_back(*a);
        for (size_t i = 0; i < launches.size(); ++i)
        {
            Launch& launch = launches[(i + static_cast<size_t>(round)) % launches.size()];
            const std::optional<double> s = TimeGame(build, launch, display.name);
            if (!s)
                return 1;
            launch.seconds.push_back(*s);
        }
    }

    const double anchorMedian = bench::Median(anchor);
    std::printf("start-up, exec to the main menu on screen (%d paired rounds, medians)\n", rounds);
    std::printf("  anchor (minimal SDL2 program): %.3f s\n", anchorMedian);
    bool met = true;
    for (const Launch& launch : launches)
    {
        const double median = bench::Median(launch.seconds);
        const double ratio = median / anchorMedian;
        const bool ok = median < kGoalSeconds && ratio <= kGoalRatio;
        met = met && ok;
        std::printf("  %-8s %.3f s (min %.3f, max %.3f)  ratio to anchor %.2f  %s\n",
                    launch.name.c_str(), median,
                    *std::min_element(launch.seconds.begin(), launch.seconds.end()),
                    *std::max_element(launch.seconds.begin(), launch.seconds.end()), ratio,
                    ok ? "within the goal" : "over the goal");
    }
    std::printf("  goal: under %.2f s and at most %.1fx the anchor: %s\n", kGoalSeconds, kGoalRatio,
                met ? "met" : "missed");
    for (Launch& launch : launches)
    {
        std::error_code ec;
        for (const auto& dir : {launch.dataDir, launch.cacheDir, launch.stateDir})
            std::filesystem::remove_all(dir, ec);
    }
    return 0;
}
