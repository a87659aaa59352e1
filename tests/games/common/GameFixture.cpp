#include "games/common/GameFixture.h"

#include "app/RunStateWiring.h"
#include "foundation/RunState.h"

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
    RunState::Reset();
    EngineTest::TearDown();
}

} // namespace bv::test
