#include "app/Application.h"

#include "app/Automation.h"
#include "app/GameProbe.h"

#include "engine/Backend.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "games/dravik/DravikBot.h"
#include "games/korvid/KorvidBot.h"
#include "games/lantoro/LantoroBot.h"
#include "games/ostrel/OstrelBot.h"
#include "games/zibba/ZibbaBot.h"
#include "scenes/DravikScene.h"
#include "scenes/KorvidScene.h"
#include "scenes/LantoroScene.h"
#include "scenes/MurrelScene.h"
#include "scenes/OstrelScene.h"
#include "scenes/PlaceholderScene.h"
#include "scenes/ZibbaScene.h"

#include <iostream>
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

struct GameEntry
{
    const char* name;
    void (*registerScene)();
    int (*autoplay)(int games, uint64_t seed);
};

// The six games in the order of their build indices.
constexpr GameEntry kGames[] = {
    {"Korvid", RegisterKorvidScene, RunKorvidAutoplay},
    {"Zibba", RegisterZibbaScene, RunZibbaAutoplay},
    {"Dravik", RegisterDravikScene, RunDravikAutoplay},
    {"Lantoro", RegisterLantoroScene, RunLantoroAutoplay},
    {"Ostrel", RegisterOstrelScene, RunOstrelAutoplay},
    {"Murrel", RegisterMurrelScene, RunMurrelAutoplay},
};

const GameEntry* FindGame(const std::string& name)
{
    for (const GameEntry& game : kGames)
        if (name == game.name)
            return &game;
    return nullptr;
}

void RegisterScenes()
{
    SceneManager::Register("Placeholder", 100, BuildPlaceholderScene);
    for (const GameEntry& game : kGames)
        game.registerScene();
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
    const std::string first = options.game.empty() ? "Placeholder" : options.game;
    if (!SceneManager::IsRegistered(first))
    {
        Log::Error("No game or scene is called '{}'", first);
        Engine::Shutdown();
        return 2;
    }
    SceneManager::LoadScene(first);
    if (options.autoplay > 0)
    {
        const GameEntry* game = FindGame(options.game.empty() ? "Korvid" : options.game);
        if (!game)
        {
            Log::Error("The bot plays only the six games, not '{}'", options.game);
            Engine::Shutdown();
            return 2;
        }
        const int code = game->autoplay(options.autoplay, options.seed);
        Engine::Shutdown();
        return code;
    }
    if (options.automation)
    {
        // Frames run only on the commands' "step", so a test decides when time passes.
        InstallGameProbe();
        const int code = RunAutomation(std::cin, std::cout);
        Engine::Shutdown();
        return code;
    }
    if (!options.screenshot.empty())
        return SaveScreenshotAndExit(options);
    Engine::Run(options.frames);
    Engine::Shutdown();
    return 0;
}

} // namespace bv
