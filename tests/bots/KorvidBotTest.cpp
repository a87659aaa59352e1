#include "bots/KorvidBot.h"

#include "games/common/BotRunChecks.h"
#include "games/common/GameFixture.h"

namespace bv::test
{
namespace
{

class KorvidBotTest : public GameTest
{
};

TEST_F(KorvidBotTest, PlaysWholeGamesToGameOverThroughTheInput)
{
    const KorvidAutoplayReport report = PlayKorvidGames(2, 11);
    ExpectGamesPlayedToTheEnd(report, 2);
    EXPECT_EQ(report.failedDrags, 0);
    // A game cannot end before the board has been filled well past its first rows.
    EXPECT_GT(report.moves, 2 * 10);
}

} // namespace
} // namespace bv::test
