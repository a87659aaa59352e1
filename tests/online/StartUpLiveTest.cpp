// Start-up against a real brickvale-server: the published minimum version and
// configuration, the server clock, and a blocked player cleared by the server.
#include "OnlineFixture.h"

#include "SqliteStorage.h"
#include "Storage.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/SceneManager.h"
#include "engine/ui/Widgets.h"
#include "online/AppTimer.h"
#include "online/OnlineSettings.h"
#include "online/ServerConnector.h"
#include "progression/Balance.h"
#include "progression/Game.h"
#include "scenes/BadProfileScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/StartUpScene.h"
#include "services/SceneLoader.h"
#include "startup/StartGame.h"

#include <gtest/gtest.h>

#include <string>

namespace bv::test
{
namespace
{

// Runs the start-up scene against the live server of the base fixture. Tests publish their values
// first, then call Launch and step frames until the expected scene or state appears.
class StartUpLiveTest : public LiveServerTest
{
protected:
    void SetUp() override
    {
        LiveServerTest::SetUp();
        // The server has no terms switch file; the failed request lets start-up go on.
        OnlineSettings settings = OnlineSettings::Current();
        // Only this address changes; the copy keeps the others that the base fixture has set.
        settings.termsUrl = settings.recordsUrl;
        OnlineSettings::Set(settings);
        RegisterStartUpScene();
        RegisterMainMenuScene();
        RegisterBadProfileScene();
        // The game scenes get empty builders, so their names are known to the scene manager
        // without building any game.
        for (int id = 1; id <= 6; ++id)
            SceneManager::Register(std::string(Game::MemberNameOf(id)), id, [](Scene&) {});
    }

    static bool IsIn(const std::string& scene)
    {
        // The name counts only when no load is waiting; otherwise a test could act on a scene that
        // is about to be replaced.
        return !SceneManager::IsLoadPending() && SceneManager::ActiveScene().Name() == scene;
    }
    static void Launch() { SceneLoader::LoadScene(SceneLoader::kStartUpScene); }

    // Returns the shipped configuration with only its version replaced, so the rest of the
    // published document stays valid. It relies on the shipped text parsing as JSON.
    static std::string Configuration(const std::string& version)
    {
        std::optional<Json> document = ParseJson(Balance::LoadShippedText());
        (*document)["Version"] = version;
        return DumpJson(*document);
    }
};

TEST_F(StartUpLiveTest, ReachesTheMenuWithThePublishedConfigurationAndTheServerClock)
{
    Store().SetPublished(server::kConfigurationKey, Configuration("2.5"));
    Store().SetPublished(server::kMinVersionKey, "0.1");
    Launch();
    ASSERT_TRUE(StepUntilAnswered([] { return IsIn(SceneLoader::kMainMenuScene); }));
    EXPECT_DOUBLE_EQ(Balance::GetCurrVersion(), 2.5);
    // The clock's answer is waited for separately, as reaching the menu does not prove that it has
    // arrived.
    ASSERT_TRUE(StepUntilAnswered([] { return AppTimer::IsConnectedToServer(); }));
    EXPECT_GE(AppTimer::AppTime(), kServerTime);
}

TEST_F(StartUpLiveTest, AMinimumAboveThisVersionStopsStartUp)
{
    Store().SetPublished(server::kMinVersionKey, "9.0");
    Launch();
    const auto stopped = []
    {
        // This runs after each step, possibly before the object exists, so a missing object or
        // component counts as not stopped yet.
        const Ref<GameObject> object = GameObject::Find("StartGame");
        const StartGame* startGame = object ? object->GetComponent<StartGame>() : nullptr;
        return startGame && startGame->GetState() == StartGame::State::UpdateRequired;
    };
    ASSERT_TRUE(StepUntilAnswered(stopped));
    // The extra frames would reveal a scene change that follows the stop.
    StepFrames(120);
    EXPECT_TRUE(IsIn(SceneLoader::kStartUpScene));
}

TEST_F(StartUpLiveTest, ABlockedPlayerIsClearedAndStartsAgain)
{
    Store().SetBlocked(kUserId, true);
    Launch();
    ASSERT_TRUE(StepUntilAnswered([] { return IsIn(ServerConnector::kBadProfileScene); }));
    StepFrames(1);
    Button* ok = EventSystem::FindButton("btn_ok");
    ASSERT_NE(ok, nullptr);
    ok->Click();
    ASSERT_TRUE(StepUntilAnswered([] { return IsIn(SceneLoader::kStartUpScene); }));
    // The server's record is checked as well as the scene; reaching the menu afterwards shows that
    // the second start was not turned away.
    EXPECT_FALSE(Store().IsBlocked(kUserId));
    ASSERT_TRUE(StepUntilAnswered([] { return IsIn(SceneLoader::kMainMenuScene); }));
}

} // namespace
} // namespace bv::test
