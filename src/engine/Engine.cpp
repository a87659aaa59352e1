#include "engine/Engine.h"

#include "engine/Backend.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/detail/Systems.h"
#include "engine/detail/World.h"

#include <chrono>
#include <memory>

namespace bv
{

namespace
{
struct EngineState
{
    EngineConfig config;
    std::unique_ptr<Backend> backend;
    bool running = false;
    bool quit = false;
    bool fullscreen = false;
};
EngineState s_engine;
} // namespace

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
    World::DestroyWorld();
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
    const float dt = s_engine.backend->BeginFrame();
    Input::BeginFrame();
    Time::Advance(dt);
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
    s_engine.backend->EndFrame();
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
    if (s_engine.running)
        World::Get().SendPause(paused);
}

void Engine::SendApplicationFocus(bool focused)
{
    if (s_engine.running)
        World::Get().SendFocus(focused);
}

} // namespace bv
