#include "games/common/GameFixture.h"

#include "app/RunStateWiring.h"
#include "engine/Device.h"
#include "foundation/RunState.h"
#include "online/OnlineSettings.h"
#include "progression/Balance.h"
#include "progression/TaskObject.h"
#include "scenes/GameOverlaysBuilding.h"
#include "services/LocalizationPackage.h"
#include "services/SceneLoader.h"
#include "startup/StartGame.h"
#include "store/Data.h"
#include "tutorials/TutorialController.h"
#include "tutorials/TutorialScenario.h"

namespace bv::test
{

void GameTest::SetUp()
{
    EngineTest::SetUp();
    // The texts are English whatever language the machine running the tests speaks.
    Device::SetPreferredLocales(std::vector<std::string>{"en_US"});
    LocalizationPackage::Reset();
    RunState::Reset();
    WireRunState();
    // The one-time tip would pause the second game a test plays; the tip's own tests take
    // this mark away.
    Data::SetInt(1, kTipScreenName);
    // Every tutorial counts as done, so that the first game a test plays is a game of its own
    // and the menu takes touches at once; the tutorials' own tests take the marks away.
    for (int i = 0; i < kTutorialScenarioCount; ++i)
        TutorialController::FinishTutorial(static_cast<TutorialScenario>(i));
}

void GameTest::TearDown()
{
    if (TaskObject::HasInstance())
        TaskObject::Instance().InitTask(std::nullopt);
    RunState::Reset();
    SceneLoader::FirstOpenedTabIndex = SceneLoader::kGamesTab;
    StartGame::SetFirstScene(std::nullopt);
    OnlineSettings::Reset();
    EngineTest::TearDown();
    Balance::Shutdown();
    Balance::FollowEngineDataDirectory();
    LocalizationPackage::Reset();
    Device::SetPreferredLocales(std::nullopt);
}

} // namespace bv::test
