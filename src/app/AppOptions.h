#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace bv
{

struct AppOptions
{
    bool headless = false;
    std::filesystem::path dataDir;    // default: $XDG_DATA_HOME/brickvale
    std::filesystem::path contentDir; // default: the built-in content folder
    uint64_t seed = 0;
    int64_t frames = 0; // stop after this many frames when positive
    std::filesystem::path screenshot;
    std::string game; // open this game's scene directly
    int autoplay = 0; // games for the bot to play
    bool automation = false;
    std::filesystem::path frameStats; // main-thread CPU of every frame, written at exit
};

/// Fills `options` from the command line. Returns an exit code when the program should stop
/// now (help or a bad flag), else -1.
int ParseAppOptions(int argc, char** argv, AppOptions& options);

/// Why the window cannot open here (no display to put it on), or none when it can or no
/// window is wanted; the program then says so and stops instead of running unseen.
[[nodiscard]] std::optional<std::string> MissingDisplay(const AppOptions& options);

/// $XDG_DATA_HOME/brickvale, or ~/.local/share/brickvale when unset.
std::filesystem::path DefaultDataDir();
/// $XDG_STATE_HOME/brickvale, or ~/.local/state/brickvale when unset.
std::filesystem::path DefaultStateDir();

} // namespace bv
