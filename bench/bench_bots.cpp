// Headless bot frames per second for every game with the data folder on disk, against the
// anchor: the same runs with the data folder in memory (tmpfs), where a durable commit costs
// next to nothing. Runs are paired (disk, then memory, per game and round); medians.
//
//   bench_bots [games per run] [rounds]     (defaults 10 and 3)
//   BV_BENCH_DISK_DIR: where the on-disk data folders go (default: the build folder)
#include "BenchProcess.h"

namespace
{

constexpr const char* kGames[] = {"Korvid", "Zibba", "Dravik", "Lantoro", "Ostrel", "Murrel"};
constexpr double kGoalFps = 20000.0;
constexpr const char* kMemoryDir = "/dev/shm";

std::optional<double> FramesPerSecond(const std::filesystem::path& build, const char* game,
                                      int games, int seed, const std::filesystem::path& parent)
{
    std::string pattern = (parent / "bv-bench-bots-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return std::nullopt;
    const std::filesystem::path data = pattern;
    bench::Child bot({(build / "brickvale").string(), "--headless", "--data-dir", data.string(),
                      "--game", game, "--autoplay", std::to_string(games), "--seed",
                      std::to_string(seed)},
                     {{"BRICKVALE_SERVER_URL", "http://127.0.0.1:9/"},
                      {"XDG_STATE_HOME", (data / "state").string()}},
                     false);
    std::optional<double> fps;
    if (bot.WaitForLine("framesPerSecond=", 600.0))
    {
        const std::string& line = bot.lines.back();
        fps = std::atof(line.c_str() + line.find("framesPerSecond=") + 16);
    }
    const int code = bot.Wait();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    if (code != 0)
    {
        std::fprintf(stderr, "%s: the bot run failed (exit %d)\n", game, code);
        return std::nullopt;
    }
    return fps;
}

} // namespace

int main(int argc, char** argv)
{
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::filesystem::path build = bench::BuildDir(argv[0]);
    const char* diskSetting = std::getenv("BV_BENCH_DISK_DIR");
    const std::filesystem::path disk = diskSetting && *diskSetting ? diskSetting : build;

    std::printf("headless bot frames per second, data folder on disk (%s) against tmpfs "
                "(%s); %d round(s) of %d game(s), medians\n",
                disk.c_str(), kMemoryDir, rounds, games);
    bool met = true;
    for (const char* game : kGames)
    {
        std::vector<double> onDisk;
        std::vector<double> inMemory;
        for (int round = 0; round < rounds; ++round)
        {
            const auto d = FramesPerSecond(build, game, games, round + 1, disk);
            const auto m = FramesPerSecond(build, game, games, round + 1, kMemoryDir);
            if (!d || !m)
                return 1;
            onDisk.push_back(*d);
            inMemory.push_back(*m);
        }
        const double diskFps = bench::Median(onDisk);
        const double memoryFps = bench::Median(inMemory);
        met = met && diskFps >= kGoalFps;
        std::printf("  %-8s disk %7.0f frames/s, tmpfs %7.0f frames/s: ratio %.2f; %.2fx the "
                    "%.0f goal\n",
                    game, diskFps, memoryFps, diskFps / memoryFps, diskFps / kGoalFps, kGoalFps);
    }
    std::printf("  goal: at least %.0f frames/s on disk in every game: %s\n", kGoalFps,
                met ? "met" : "missed");
    return 0;
}
