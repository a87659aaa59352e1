#include "app/Application.h"

#include "engine/Backend.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "scenes/PlaceholderScene.h"

#include <system_error>

namespace bv
{

namespace
{
EngineConfig MakeEngineConfig(const AppOptions& options)
{
    EngineConfig config;
    config.headless = options.headless;
    config.dataDir = options.dataDir;
    config.contentDir = options.contentDir;
    config.seed = options.seed;
    return config;
}

void RegisterScenes()
{
    SceneManager::Register("Placeholder", 100, BuildPlaceholderScene);
}

int SaveScreenshotAndExit(const AppOptions& options)
{
    // Enough frames for the first scene to be built and drawn at least once.
    Engine::Run(10);
    const bool saved = Engine::GetBackend().SaveScreenshot(options.screenshot);
    Engine::Shutdown();
    return saved ? 0 : 1;
}
} // namespace

int RunApplication(const AppOptions& options)
{
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    Log::SetFile(DefaultStateDir() / "brickvale.log");
    if (!Engine::Init(MakeEngineConfig(options)))
        return 1;
    RegisterScenes();
    SceneManager::LoadScene(options.game.empty() ? "Placeholder" : options.game);
    if (!options.screenshot.empty())
        return SaveScreenshotAndExit(options);
    Engine::Run(options.frames);
    Engine::Shutdown();
    return 0;
}

} // namespace bv
