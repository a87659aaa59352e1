/*
 * Turns the command line into an AppOptions and works out the default folders from the
 * environment. ParseAppOptions lets CLI11 write into the caller's struct, then fills in the data
 * folder if it is still empty. MissingDisplay reads the headless flag, so it is meant to be asked
 * after the parse.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <string>

namespace bv
{

namespace
{
// With XDG_DATA_HOME=/d this gives /d/brickvale; unset or empty, HOME=/home/u gives
// /home/u/.local/share/brickvale, and without HOME the path starts at the current folder.
// `fallback` must be relative, as an absolute one would replace the home part.
std::filesystem::path XdgDir(const char* variable, const char* fallback)
{
    if (const char* value = std::getenv(variable); value && *value)
        return std::filesystem::path(value) / "brickvale";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / fallback / "brickvale";
}
} // namespace

std::filesystem::path DefaultDataDir()
{
    return XdgDir("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path DefaultStateDir()
{
    return XdgDir("XDG_STATE_HOME", ".local/state");
}

// No value means go on. One non-empty variable is enough, which does not prove that the display
// can be opened.
std::optional<std::string> MissingDisplay(const AppOptions& options)
{
    if (options.headless)
        return std::nullopt;
    // SDL_VIDEODRIVER set by hand (offscreen, a kiosk's KMS/DRM) is the user's own choice.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* value = std::getenv(variable); value && *value)
            return std::nullopt;
    return std::string("brickvale: no display to open the window on (neither DISPLAY nor "
                       "WAYLAND_DISPLAY is set). Start it from a desktop session, or run "
                       "it without a window with --headless.");
}

// Gives -1 to carry on, otherwise the exit code to end with; 0 cannot mean "carry on", since
// --help and --version end with it.
int ParseAppOptions(int argc, char** argv, AppOptions& options)
{
    CLI::App app{"Brickvale: six block-puzzle games under one meta-game."};
    app.set_version_flag("--version", std::string("brickvale ") + BV_VERSION);
    app.add_flag("--headless", options.headless, "Run without a window (fixed time steps)");
    app.add_option("--data-dir", options.dataDir,
                   "Where saves go (default $XDG_DATA_HOME/brickvale)");
    app.add_option("--content-dir", options.contentDir, "Where the game's content is read from");
    app.add_option("--seed", options.seed, "Seed of the random generator (0: from the clock)");
    app.add_option("--frames", options.frames, "Stop after this many frames");
    app.add_option("--screenshot", options.screenshot,
                   "Save a frame after start-up to this PNG file and exit (window only)");
    app.add_option("--game", options.game, "Open this game directly (Korvid, Zibba, ...)");
    app.add_option("--autoplay", options.autoplay,
                   "Let the bot play this many whole games of --game, then print its figures");
    app.add_flag("--automation", options.automation,
                 "Read JSON commands from standard input, answer on standard output");
    app.add_option("--frame-stats", options.frameStats,
                   "Write the main thread's CPU time of every frame to this file at exit "
                   "(microseconds; whole, before drawing, events, update, draw calls, flush, "
                   "present)");
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        // CLI11 reports --help and --version as exceptions too; exit prints the fitting text and
        // returns the code.
        return app.exit(e);
    }
    if (options.dataDir.empty())
        options.dataDir = DefaultDataDir();
    return -1;
}

} // namespace bv
