#include "bots/ZibbaBot.h"

#include "games/common/BotRunChecks.h"
#include "games/common/GameFixture.h"

namespace bv::test
{
namespace
{

class PentominoBotTest : public GameTest, public testing::WithParamInterface<GameName>
{
};

TEST_P(PentominoBotTest, PlaysWholeGamesToGameOverByTracingCellByCell)
{
    const PentominoAutoplayReport report = PlayPentominoGames(GetParam(), 2, 11);
    ExpectGamesPlayedToTheEnd(report, 2);
    // Eight columns take at least sixteen pentominoes before no place is left.
    EXPECT_GT(report.moves, 2 * 8);
    // Cells thrown by a clear pass over the board; every tracing still lands.
    EXPECT_EQ(report.failedDrags, 0);
}

INSTANTIATE_TEST_SUITE_P(Games, PentominoBotTest,
                         testing::Values(GameName::Zibba, GameName::Murrel),
                         [](const testing::TestParamInfo<GameName>& info)
                         { return std::string(ToString(info.param)); });

} // namespace
} // namespace bv::test
