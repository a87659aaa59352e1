#include "games/common/GameFixture.h"

#include "app/RunStateWiring.h"
#include "foundation/RunState.h"
#include "online/OnlineSettings.h"
#include "progression/Balance.h"
#include "progression/TaskObject.h"
#include "services/SceneLoader.h"
#include "startup/StartGame.h"

namespace bv::test
{

void GameTest::SetUp()
{
    EngineTest::SetUp();
    RunState::Reset();
    WireRunState();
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
}

} // namespace bv::test
