#include "engine/Log.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace bv
{
namespace
{

class LogTest : public ::testing::Test
{
protected:
    void SetUp() override { Log::Clear(); }
    void TearDown() override
    {
        Log::SetFile({});
        Log::Clear();
    }
};

TEST_F(LogTest, LinesCarryTheirLevelAndKeepTheirOrder)
{
    Log::Info("first {}", 1);
    Log::Warning("second");
    Log::Error("third {} {}", "a", 2.5);
    const std::vector<std::string> expected = {"[I] first 1", "[W] second", "[E] third a 2.5"};
    EXPECT_EQ(Log::Recent(), expected);
}

TEST_F(LogTest, TakeRecentHandsOutEachLineOnce)
{
    Log::Info("one");
    Log::Info("two");
    EXPECT_EQ(Log::TakeRecent(), (std::vector<std::string>{"[I] one", "[I] two"}));
    EXPECT_TRUE(Log::TakeRecent().empty());
    Log::Info("three");
    EXPECT_EQ(Log::TakeRecent(), (std::vector<std::string>{"[I] three"}));
    // Recent still shows everything kept.
    EXPECT_EQ(Log::Recent().size(), 3u);
    Log::Clear();
    EXPECT_TRUE(Log::Recent().empty());
    EXPECT_TRUE(Log::TakeRecent().empty());
}

TEST_F(LogTest, MemoryKeepsOnlyTheNewestLines)
{
    for (int i = 0; i < 10000; ++i)
    {
        Log::Info("line {}", i);
    }
    const auto recent = Log::Recent();
    ASSERT_GE(recent.size(), 1000u);
    ASSERT_LT(recent.size(), 10000u);
    EXPECT_EQ(recent.back(), "[I] line 9999");
    EXPECT_EQ(recent.front(), fmt::format("[I] line {}", 10000 - recent.size()));
    EXPECT_EQ(Log::TakeRecent(), recent);
}

TEST_F(LogTest, FileGetsTimestampedLinesAndItsFolderIsMade)
{
    test::TempDir dir;
    const auto file = dir.Path() / "state" / "brickvale" / "log.txt";
    Log::SetFile(file);
    Log::Info("to the file");
    Log::Error("and again");
    Log::SetFile({});
    Log::Info("not in the file");

    std::ifstream in(file);
    ASSERT_TRUE(in.is_open());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 2u);
    // "2026-12-23T06:14:54.123Z [I] to the file"
    EXPECT_EQ(lines[0].find("[I] to the file"), 25u) << lines[0];
    EXPECT_EQ(lines[0][4], '-');
    EXPECT_EQ(lines[0][10], 'T');
    EXPECT_NE(lines[1].find("[E] and again"), std::string::npos);
}

TEST_F(LogTest, AnUnwritableFileDoesNotStopLogging)
{
    Log::SetFile("/proc/brickvale-cannot-exist/log.txt");
    Log::Info("still kept");
    EXPECT_EQ(Log::Recent().back(), "[I] still kept");
}

} // namespace
} // namespace bv
