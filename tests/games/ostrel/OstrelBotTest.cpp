#include "games/ostrel/OstrelBot.h"

#include "support/EngineFixture.h"

namespace bv::test
{
namespace
{

class OstrelBotTest : public EngineTest
{
};

TEST_F(OstrelBotTest, PlaysWholeGamesToGameOverThroughTheInput)
{
    const AutoplayReport report = PlayOstrelGames(2, 11);
    EXPECT_TRUE(report.allEnded);
    EXPECT_EQ(report.games, 2);
    EXPECT_EQ(report.failedDrags, 0);
    // A game cannot end before the board has been filled well past its first rows.
    EXPECT_GT(report.moves, 2 * 10);
    EXPECT_GT(report.meanScore, 0.0);
}

} // namespace
} // namespace bv::test
