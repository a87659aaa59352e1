/*
 * Checks the record of recent sounds and vibrations, which keeps a limited number of sound keys
 * but counts them all. The history is static state, so the fixture clears it before and after each
 * test to keep one test's records out of another.
 */
#include "services/FeedbackHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bv
{
namespace
{

using Names = std::vector<std::string>;

class FeedbackHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override { FeedbackHistory::Clear(); }
    void TearDown() override { FeedbackHistory::Clear(); }

    /// Records "s1" ... "sN".
    static void RecordNumbered(int count)
    {
        for (int i = 1; i <= count; ++i)
            FeedbackHistory::RecordSound("s" + std::to_string(i));
    }
    // The expected list for "s" keys from..to, both ends included.
    static Names Numbered(int from, int to)
    {
        Names names;
        for (int i = from; i <= to; ++i)
            names.push_back("s" + std::to_string(i));
        return names;
    }
};

TEST_F(FeedbackHistoryTest, KeepsTheLastSoundsNewestLastAndCountsThemAll)
{
    // The expected lists below are worked out for 8 slots; a different size stops the build here
    // instead of failing the cases one by one. With 20 recorded, the last 8 are s13 to s20.
    static_assert(FeedbackHistory::kKeptSounds == 8);
    struct Case
    {
        int recorded;
        Names kept;
    };
    const Case cases[] = {
        {0, {}},
        {1, Numbered(1, 1)},
        {7, Numbered(1, 7)},
        {8, Numbered(1, 8)},    // exactly full
        {9, Numbered(2, 9)},    // the first one dropped
        {20, Numbered(13, 20)}, // round the ring more than once
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.recorded);
        // Resets the count as well as the keys, or the cases would add up.
        FeedbackHistory::Clear();
        RecordNumbered(c.recorded);
        EXPECT_EQ(FeedbackHistory::RecentSounds(), c.kept);
        EXPECT_EQ(FeedbackHistory::SoundCount(), c.recorded);
    }
}

TEST_F(FeedbackHistoryTest, ALongKeyIsKeptWholeAndClearForgetsEverything)
{
    // Long enough to show up a slot of fixed size that cuts its key.
    const std::string longKey(100, 'k');
    FeedbackHistory::RecordSound("Click");
    FeedbackHistory::RecordSound(longKey);
    FeedbackHistory::RecordVibration();
    FeedbackHistory::RecordVibration();
    EXPECT_EQ(FeedbackHistory::RecentSounds(), (Names{"Click", longKey}));
    EXPECT_EQ(FeedbackHistory::VibrationCount(), 2);

    FeedbackHistory::Clear();
    EXPECT_TRUE(FeedbackHistory::RecentSounds().empty());
    EXPECT_EQ(FeedbackHistory::SoundCount(), 0);
    EXPECT_EQ(FeedbackHistory::VibrationCount(), 0);
    // Recording after a clear must start from an empty ring, with no older key reappearing beside
    // "Row".
    FeedbackHistory::RecordSound("Row");
    EXPECT_EQ(FeedbackHistory::RecentSounds(), (Names{"Row"}));
}

} // namespace
} // namespace bv
