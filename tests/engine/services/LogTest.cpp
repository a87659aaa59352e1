/*
 * Checks the engine's log, which the whole process shares: lines go in through Info, Warning and
 * Error and come back from memory through Recent and TakeRecent, or from a file chosen with
 * SetFile. The fixture empties the log before and after each test, so that no test sees another's
 * lines. Tests that read a file back first detach it by setting an empty path.
 */
#include "engine/Log.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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
        // Detaching here as well means that a test ended early by a failed assertion does not
        // leave the log tied to a folder that is already gone.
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
    // The line logged after detaching must be absent. In the others the 24-character UTC time and
    // a space put the level at index 25.
    ASSERT_EQ(lines.size(), 2u);
    // "2026-12-23T06:14:54.123Z [I] to the file"
    EXPECT_EQ(lines[0].find("[I] to the file"), 25u) << lines[0];
    EXPECT_EQ(lines[0][4], '-');
    EXPECT_EQ(lines[0][10], 'T');
    EXPECT_NE(lines[1].find("[E] and again"), std::string::npos);
}

TEST_F(LogTest, FileIsRolledOverAndOnlyTheNewestFilesAreKept)
{
    test::TempDir dir;
    const auto file = dir.Path() / "brickvale.log";
    constexpr size_t kRollOver = 4096;
    Log::SetEcho(false);
    Log::SetFile(file, kRollOver);
    // About 25 files' worth: without rolling over the one file would hold it all.
    for (int i = 0; i < 2000; ++i)
    {
        // With its time prefix a line takes 25 + 4 + 36 characters and a newline, 66 bytes. A file
        // of 4096 bytes then holds 62 lines, and four files at most 248 of the 2000.
        Log::Info("line {:05} of a long session of play", i);
    }
    Log::SetFile({});
    Log::SetEcho(true);

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    {
        files.push_back(entry.path().filename());
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::filesystem::path>{"brickvale.1.log", "brickvale.2.log",
                                                         "brickvale.3.log", "brickvale.log"}));
    for (const auto& name : files)
    {
        EXPECT_LE(std::filesystem::file_size(dir.Path() / name), kRollOver) << name;
    }
    // The live file ends with the last line; the oldest lines are gone.
    std::ifstream in(file);
    std::string last;
    for (std::string line; std::getline(in, line);)
    {
        last = line;
    }
    EXPECT_NE(last.find("line 01999 of a long session"), std::string::npos) << last;
    // Higher numbers are older files, so the oldest line still on disk is the first one here.
    std::ifstream oldest(dir.Path() / "brickvale.3.log");
    std::string first;
    std::getline(oldest, first);
    EXPECT_EQ(first.find("line 00000 "), std::string::npos) << first;
}

TEST_F(LogTest, AnUnwritableFileDoesNotStopLogging)
{
    // No folder can be made under /proc, so the file cannot be opened; the lines in memory must
    // not depend on it.
    Log::SetFile("/proc/brickvale-cannot-exist/log.txt");
    Log::Info("still kept");
    EXPECT_EQ(Log::Recent().back(), "[I] still kept");
}

} // namespace
} // namespace bv
