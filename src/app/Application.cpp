#include "app/Application.h"

#include "app/Automation.h"
#include "app/GameProbe.h"

#include "app/RunStateWiring.h"
#include "bots/DravikBot.h"
#include "bots/KorvidBot.h"
#include "bots/LantoroBot.h"
#include "bots/OstrelBot.h"
#include "bots/ZibbaBot.h"
#include "engine/Backend.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "foundation/RunState.h"
#include "progression/User.h"
#include "scenes/BadProfileScene.h"
#include "scenes/DravikScene.h"
#include "scenes/KorvidScene.h"
#include "scenes/LantoroScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MurrelScene.h"
#include "scenes/OstrelScene.h"
#include "scenes/PlaceholderScene.h"
#include "scenes/StartUpScene.h"
#include "scenes/ZibbaScene.h"
#include "services/Analytics.h"
#include "services/AudioController.h"
#include "services/MetricsActivator.h"
#include "services/SceneLoader.h"
#include "startup/Initializer.h"
#include "startup/StartGame.h"
#include "store/DataUpdater.h"

#include <iostream>
#include <iterator>
#include <optional>
#include <random>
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
    config.windowIcon = "icons/brickvale";
    config.seed = options.seed;
    config.frameStatsFile = options.frameStats;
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

/// The game's build index, or none for a name that is not one of the six.
std::optional<int> GameBuildIndex(const std::string& name)
{
    for (size_t i = 0; i < std::size(kGames); ++i)
        if (name == kGames[i].name)
            return static_cast<int>(i) + 1;
    return std::nullopt;
}

void RegisterScenes()
{
    RegisterStartUpScene();
    for (const GameEntry& game : kGames)
        game.registerScene();
    RegisterMainMenuScene();
    RegisterBadProfileScene();
    // Not part of the game; its own tests and the automation's default open it.
    SceneManager::Register("Placeholder", 100, BuildPlaceholderScene);
}

/// The bots and the automation skip start-up, which would make the run's services.
bool OpensSceneAtOnce(const AppOptions& options)
{
    return options.autoplay > 0 || options.automation;
}

/// The bots and the automation open their scene at once; a player's launch goes through
/// start-up, which then opens the menu, or the game asked for with --game.
std::string FirstScene(const AppOptions& options)
{
    if (OpensSceneAtOnce(options))
        return options.game.empty() ? "Placeholder" : options.game;
    if (options.game.empty())
        return SceneLoader::kStartUpScene;
    if (const std::optional<int> index = GameBuildIndex(options.game))
    {
        StartGame::SetFirstScene(*index);
        return SceneLoader::kStartUpScene;
    }
    return options.game;
}

/// Whether the launch has come to rest: start-up has moved on (or stopped behind one of its
/// dialogs) and the menu, when that is where it went, has finished its entry.
bool HasSettled()
{
    if (SceneManager::IsLoadPending())
        return false;
    const Scene& scene = SceneManager::ActiveScene();
    if (scene.Name() == SceneLoader::kStartUpScene)
    {
        const Ref<GameObject> object = GameObject::Find("StartGame");
        const StartGame* startGame = object ? object->GetComponent<StartGame>() : nullptr;
        return !startGame || (startGame->GetState() != StartGame::State::Running &&
                              startGame->GetState() != StartGame::State::Done);
    }
    if (scene.Name() == SceneLoader::kMainMenuScene)
    {
        const Ref<GameObject> object = GameObject::Find("MainMenu");
        const Initializer* initializer = object ? object->GetComponent<Initializer>() : nullptr;
        return !initializer || initializer->IsDone();
    }
    return true;
}

int SaveScreenshotAndExit(const AppOptions& options)
{
    // Start-up talks to the server, so the picture waits until the launch has settled (or
    // about twenty seconds have gone by), then gives the scene a few frames to be drawn.
    constexpr int kMaxFrames = 1200;
    constexpr int kFramesAfterSettling = 10;
    int settledFrames = 0;
    for (int frame = 0; frame < kMaxFrames && settledFrames < kFramesAfterSettling; ++frame)
    {
        if (!Engine::Step())
            break;
        settledFrames = HasSettled() ? settledFrames + 1 : 0;
    }
    const bool saved = Engine::GetBackend().SaveScreenshot(options.screenshot);
    Engine::Shutdown();
    return saved ? 0 : 1;
}
} // namespace

void InitRunServices()
{
    // The seed is the scene's: what a first run of the profile draws (its tasks) must not
    // change what a seeded bot or test is dealt.
    const std::mt19937_64 generator = Random::Generator();
    // Start-up's order: the layout before the profile's first use, the profile before the
    // services that listen to it.
    DataUpdater::UpdateData();
    User::ForcedInit();
    if (const auto& createAudioController = RunState::Current().startUp.createAudioController)
        createAudioController();
    Random::Generator() = generator;
}

int RunApplication(const AppOptions& options)
{
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    Log::SetFile(DefaultStateDir() / "brickvale.log");
    if (!Engine::Init(MakeEngineConfig(options)))
        return 1;
    RegisterScenes();
    WireRunState();
    // The analytics files sit beside the log; the second service starts before any scene.
    Analytics::SetDirectory(DefaultStateDir());
    MetricsActivator::Activate();
    // The first scene is built in the player's language; start-up applies it again at its
    // own step, and a game opened at once never runs start-up.
    if (const auto& setLanguage = RunState::Current().startUp.setLanguage)
        setLanguage();
    const std::string first = FirstScene(options);
    if (!SceneManager::IsRegistered(first))
    {
        Log::Error("No game or scene is called '{}'", first);
        Engine::Shutdown();
        return 2;
    }
    if (OpensSceneAtOnce(options))
        InitRunServices();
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
