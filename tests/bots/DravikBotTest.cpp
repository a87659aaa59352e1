#include "bots/DravikBot.h"

#include "games/common/BotRunChecks.h"
#include "games/common/GameFixture.h"

namespace bv::test
{
namespace
{

class DravikBotTest : public GameTest
{
};

TEST_F(DravikBotTest, PlaysWholeGamesToGameOverByTappingCells)
{
    const DravikAutoplayReport report = PlayDravikGames(2, 11);
    ExpectGamesPlayedToTheEnd(report, 2);
    EXPECT_EQ(report.missedTaps, 0);
    // A game cannot end before every cell of the 5 by 6 board has been filled once.
    EXPECT_GE(report.moves, 2 * 30);
}

} // namespace
} // namespace bv::test
