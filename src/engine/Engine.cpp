#include "engine/Engine.h"

#include "engine/AdProvider.h"
#include "engine/Backend.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "engine/detail/Systems.h"
#include "engine/detail/World.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace bv
{

namespace
{
/// One frame's main-thread CPU in microseconds: the whole frame, then its phases in order.
struct FrameCost
{
    float whole = 0.0f;
    float events = 0.0f; // the backend's event pump and the input state
    float update = 0.0f; // web, loads, physics, UI input, updates, routines, animators, store
    DrawCost drawing;
};

struct EngineState
{
    EngineConfig config;
    std::unique_ptr<Backend> backend;
    bool running = false;
    bool quit = false;
    bool fullscreen = false;
    // Filled only when a stats file is asked for: each frame's CPU, whole and by phase.
    std::vector<FrameCost> frameCosts;
    std::string drawnScene; // the scene of the last frame drawn in the window
    bool windowHidden = false;
    std::chrono::steady_clock::time_point lastDrawn{};
    int64_t batchSince = -1; // the frame in which the open store batch was first seen
};

// While start-up waits on the network, frames wait this long for an answer instead of drawing,
// and the screen is drawn again at this interval.
constexpr int kHurriedWaitMs = 2;
constexpr std::chrono::milliseconds kHurriedDrawInterval{100};
EngineState s_engine;

void WriteFrameStats()
{
    if (s_engine.config.frameStatsFile.empty())
        return;
    std::ofstream out(s_engine.config.frameStatsFile, std::ios::trunc);
    // The first two columns are what older readers of the file know: the whole frame and the
    // frame before drawing.
    for (const FrameCost& f : s_engine.frameCosts)
        out << f.whole << ' ' << f.events + f.update << ' ' << f.events << ' ' << f.update << ' '
            << f.drawing.drawMicros << ' ' << f.drawing.flushMicros << ' '
            << f.drawing.presentMicros << '\n';
    if (!out)
        Log::Warning("Frame stats: cannot write {}", s_engine.config.frameStatsFile.string());
}

/// Batched store writes (counters) are committed by the game at the end of each move; a batch
/// that has waited kBatchFrames frames is committed here.
void CommitOldBatch()
{
    KeyValueStore& store = KeyValueStore::Current();
    if (!store.HasOpenBatch())
    {
        s_engine.batchSince = -1;
        return;
    }
    const int64_t frame = Time::FrameCount();
    if (s_engine.batchSince < 0)
        s_engine.batchSince = frame;
    else if (frame - s_engine.batchSince >= KeyValueStore::kBatchFrames)
    {
        store.Commit();
        s_engine.batchSince = -1;
    }
}

/// One line when a scene's first frame reaches the window: how start-up is timed from outside.
void NoteSceneDrawn(World& world)
{
    if (s_engine.backend->IsHeadless() || !world.activeScene)
        return;
    const std::string& name = world.activeScene->Name();
    if (name == s_engine.drawnScene)
        return;
    s_engine.drawnScene = name;
    Log::Info("Scene {} on screen", name);
}
} // namespace

double ThreadCpuMicros()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

bool Engine::Init(const EngineConfig& config)
{
    if (s_engine.running)
        Shutdown();
    s_engine = {};
    s_engine.config = config;
    Time::Reset();
    Input::Reset();
    Screen::SetSize(config.width, config.height);
    Random::Seed(config.seed);
    KeyValueStore::Open(config.dataDir);
    Device::SetDataDir(config.dataDir);
    Device::ResetQuitRequest();
    Resources::SetRoot(config.contentDir); // empty: the installed or the built-in folder
    Log::Info("Content from {}", Resources::Root().string());
    World::Create();

    s_engine.backend = config.headless ? CreateHeadlessBackend() : CreateSdlBackend();
    if (!s_engine.backend || !s_engine.backend->Init(config))
    {
        Log::Error("The {} backend could not start", config.headless ? "headless" : "window");
        s_engine.backend.reset();
        World::DestroyWorld();
        KeyValueStore::Close();
        return false;
    }
    s_engine.backend->MeasureDrawCost(!config.frameStatsFile.empty());
    detail::PhysicsInit();
    detail::UiInit();
    detail::WebInit();
    detail::AudioInit(config.headless);
    s_engine.running = true;
    return true;
}

void Engine::Shutdown()
{
    if (!s_engine.running)
        return;
    WriteFrameStats();
    World::DestroyWorld();
    AdProvider::Shutdown();
    detail::AudioShutdown();
    detail::WebShutdown();
    detail::UiShutdown();
    detail::PhysicsShutdown();
    s_engine.backend->Shutdown();
    s_engine.backend.reset();
    KeyValueStore::Close();
    s_engine.running = false;
}

bool Engine::IsRunning()
{
    return s_engine.running;
}

bool Engine::Step()
{
    if (!s_engine.running)
        return false;
    World& world = World::Get();
    const bool timed = !s_engine.config.frameStatsFile.empty();
    const double cpuAtStart = timed ? ThreadCpuMicros() : 0.0;
    const float dt = s_engine.backend->BeginFrame();
    Input::BeginFrame();
    const double cpuAfterEvents = timed ? ThreadCpuMicros() : 0.0;
    Time::Advance(dt, s_engine.windowHidden);
    if (Input::IsKeyDown(Key::Fullscreen))
    {
        s_engine.fullscreen = !s_engine.fullscreen;
        s_engine.backend->SetFullscreen(s_engine.fullscreen);
    }
    detail::WebPump();
    world.ProcessPendingLoad();
    world.StartPending();
    detail::PhysicsStep(Time::DeltaTime());
    detail::UiProcessInput();
    world.UpdateAll();
    world.RunRoutines();
    detail::AnimatorsUpdate(Time::DeltaTime());
    world.LateUpdateAll();
    world.FlushDestroyed();
    CommitOldBatch();
    const double cpuBeforeDrawing = timed ? ThreadCpuMicros() : 0.0;
    const auto now = std::chrono::steady_clock::now();
    bool drawn = false;
    if (detail::WebIsHurried() && now - s_engine.lastDrawn < kHurriedDrawInterval)
    {
        detail::WebWait(kHurriedWaitMs);
    }
    else
    {
        s_engine.lastDrawn = now;
        s_engine.backend->EndFrame();
        drawn = true;
        NoteSceneDrawn(world);
    }
    if (timed)
        s_engine.frameCosts.push_back({static_cast<float>(ThreadCpuMicros() - cpuAtStart),
                                       static_cast<float>(cpuAfterEvents - cpuAtStart),
                                       static_cast<float>(cpuBeforeDrawing - cpuAfterEvents),
                                       drawn ? s_engine.backend->LastDrawCost() : DrawCost{}});
    return !s_engine.quit && !Device::IsQuitRequested();
}

void Engine::Run(int64_t maxFrames)
{
    for (int64_t frame = 0; maxFrames <= 0 || frame < maxFrames; ++frame)
        if (!Step())
            break;
}

void Engine::Quit()
{
    s_engine.quit = true;
}

bool Engine::IsQuitRequested()
{
    return s_engine.quit || Device::IsQuitRequested();
}

const EngineConfig& Engine::Config()
{
    return s_engine.config;
}

Backend& Engine::GetBackend()
{
    return *s_engine.backend;
}

bool Engine::IsHeadless()
{
    return s_engine.backend ? s_engine.backend->IsHeadless() : true;
}

void Engine::SetRealTime(bool on)
{
    s_engine.config.realTime = on;
}

void Engine::SendApplicationPause(bool paused)
{
    // A paused game may never come back: what it counted is made durable now.
    if (paused)
        KeyValueStore::Current().Commit();
    if (s_engine.running)
        World::Get().SendPause(paused);
}

void Engine::SetWindowHidden(bool hidden)
{
    if (!s_engine.running || hidden == s_engine.windowHidden)
        return;
    s_engine.windowHidden = hidden;
    detail::AudioSetMuted(hidden);
    SendApplicationPause(hidden);
}

bool Engine::IsWindowHidden()
{
    return s_engine.windowHidden;
}

void Engine::SendApplicationFocus(bool focused)
{
    if (s_engine.running)
        World::Get().SendFocus(focused);
}

} // namespace bv
