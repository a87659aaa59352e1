#pragma once
// The engine's main loop. One frame:
//   1. backend: platform events -> Input, Screen, pause/focus calls; time advances
//   2. web requests are pumped (their completions resume routines below)
//   3. a pending scene load happens
//   4. Start of components that have not started
//   5. physics step with trigger calls
//   6. UI event system (button presses)
//   7. Update of every active and enabled component
//   8. routines whose wait is over
//   9. animators
//  10. LateUpdate
//  11. objects destroyed during the frame go
//  12. backend draws
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace bv
{

class Backend;

struct EngineConfig
{
    bool headless = true;
    int width = 540; // window size in screen points (portrait)
    int height = 960;
    float fixedDelta = 1.0f / 60.0f; // headless frame time
    std::string title = "Brickvale";
    std::string windowIcon;           // resource path of the window's picture; empty: none
    std::filesystem::path dataDir;    // empty: no store on disk (tests use memory)
    std::filesystem::path contentDir; // empty: the installed or the built-in content folder
    uint64_t seed = 0;                // 0: seeded from the clock
    bool realTime = false;            // headless: time follows the wall clock
    bool gamepads = false;            // headless: read pads too (SDL's virtual pad in tests)
    /// When set, the main thread's CPU time of every frame is written to this file at
    /// Shutdown, one frame a line: the whole frame and the frame without its drawing, in
    /// microseconds. The frame benchmark reads it.
    std::filesystem::path frameStatsFile;
};

class Engine
{
public:
    /// Starts the engine; false when the backend could not start (logged).
    static bool Init(const EngineConfig& config);
    static void Shutdown();
    [[nodiscard]] static bool IsRunning();
    /// Runs one frame; false once Quit was asked for.
    static bool Step();
    /// Runs frames until Quit, or until `maxFrames` frames when positive.
    static void Run(int64_t maxFrames = 0);
    static void Quit();
    [[nodiscard]] static bool IsQuitRequested();

    [[nodiscard]] static const EngineConfig& Config();
    [[nodiscard]] static Backend& GetBackend();
    [[nodiscard]] static bool IsHeadless();
    /// Headless: switch between fixed steps and the wall clock.
    static void SetRealTime(bool on);

    /// Sends pause/focus calls to every component (the window does this itself).
    static void SendApplicationPause(bool paused);
    static void SendApplicationFocus(bool focused);

    /// The window was minimised or hidden (true), or is back (false). While hidden the game
    /// stands still: game time does not move (so neither do the game's timers, physics,
    /// animations and game-time waits), nothing is drawn, the frames slow to a few a second
    /// and the sound is paused. Components get OnApplicationPause(true) on hiding and
    /// OnApplicationPause(false) on coming back, once each. The window backend calls it;
    /// headless runs call it as the window would.
    static void SetWindowHidden(bool hidden);
    [[nodiscard]] static bool IsWindowHidden();
};

} // namespace bv
