/*
 * Checks the engine's random generator: seeding, replaying a sequence, and the bounds of integer
 * and float ranges. The generator is shared by the whole process, so tests that compare or collect
 * draws seed it first and do not depend on what ran before.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace bv
{
namespace
{

// The wide range makes it very unlikely that two different sequences agree by chance.
std::vector<int> Draws(int count)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
    {
        out.push_back(Random::Range(0, 1000000));
    }
    return out;
}

TEST(RandomTest, SameSeedRepeatsTheSequence)
{
    Random::Seed(42);
    EXPECT_EQ(Random::CurrentSeed(), 42u);
    const auto first = Draws(20);
    Random::Seed(42);
    EXPECT_EQ(Draws(20), first);
    Random::Seed(43);
    EXPECT_NE(Draws(20), first);
}

TEST(RandomTest, SeedZeroPicksAClockSeedThatCanBeReplayed)
{
    Random::Seed(0);
    // Zero asks for a seed from the clock. CurrentSeed gives the one really used, and passing it
    // back replays the run.
    const uint64_t seed = Random::CurrentSeed();
    EXPECT_NE(seed, 0u);
    const auto first = Draws(10);
    Random::Seed(seed);
    EXPECT_EQ(Draws(10), first);
}

TEST(RandomTest, IntegerRangeExcludesItsTop)
{
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
    {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // 2000 draws over five values are plenty to meet each of them, while the top, 3, must not turn
    // up.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(RandomTest, EmptyRangesGiveTheirMinimum)
{
    struct Case
    {
        int min;
        int max;
    };
    // Equal and reversed bounds both count as empty: Range(5, 4) gives 5.
    for (const Case c : {Case{5, 5}, Case{5, 4}, Case{0, -10}})
    {
        EXPECT_EQ(Random::Range(c.min, c.max), c.min);
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(Random::Range(3.0f, 1.0f), 3.0f);
}

TEST(RandomTest, FloatsStayInsideTheirClosedRange)
{
    Random::Seed(11);
    // Both start outside the range, so the first draw replaces them.
    float low = 1e9f;
    float high = -1e9f;
    for (int i = 0; i < 5000; ++i)
    {
        const float v = Random::Range(-1.5f, 4.0f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 4.0f);
        low = std::min(low, v);
        high = std::max(high, v);
        const float unit = Random::Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
    // Draws spread over the range rather than sticking to one value.
    EXPECT_LT(low, -1.0f);
    EXPECT_GT(high, 3.5f);
}

} // namespace
} // namespace bv
