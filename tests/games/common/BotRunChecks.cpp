/*
 * Turns a bot's autoplay report into test expectations, none of which ends the calling test.
 */
#include "games/common/BotRunChecks.h"

#include <gtest/gtest.h>

namespace bv::test
{

void ExpectGamesPlayedToTheEnd(const AutoplayReport& report, int games)
{
    EXPECT_TRUE(report.allEnded) << report.Line();
    EXPECT_EQ(report.games, games);
    EXPECT_GT(report.meanScore, 0.0);
}

} // namespace bv::test
