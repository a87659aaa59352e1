// The milestones in the analytics files: which level-ups are written, with what parameters
// in each of the two files, nothing from a development build or with the setting off, and a
// file that cannot be written costing one log line while the game goes on.
#include "games/common/GameFixture.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "online/OnlineSettings.h"
#include "progression/User.h"
#include "services/Analytics.h"
#include "services/AnalyticsMonitor.h"
#include "services/MetricsActivator.h"
#include "services/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bv::test
{
namespace
{

// Takes a player up through the levels and reads back, line by line as JSON, what the two
// analytics services wrote. The fixture points Analytics at a folder of the test's own and clears
// the log; Launch then sets up the second service and the listener, and ReachLevel causes the
// level-ups they react to. The folder has to be set before Launch. A file that does not exist
// reads as no lines, so the checks for silence hold whether or not a file was made.
std::vector<Json> ReadLines(const std::filesystem::path& file)
{
    std::vector<Json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(Json::parse(line));
    return lines;
}

/// The lines of a file that are events, by name.
std::vector<Json> Events(const std::filesystem::path& file)
{
    std::vector<Json> events;
    for (Json& line : ReadLines(file))
        if (line.contains("event"))
            events.push_back(std::move(line));
    return events;
}

size_t CountLogLines(const std::string& part)
{
    // Counts over the whole recent log, so the result is only meaningful because SetUp clears it.
    size_t count = 0;
    for (const std::string& line : Log::Recent())
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

class AnalyticsTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The test's name is part of the path, so different tests do not share a folder. What an
        // earlier run left there is removed below.
        m_dir =
            std::filesystem::temp_directory_path() /
            ("bv-analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        Analytics::Reset();
        Analytics::SetDirectory(m_dir);
        UseBuild(false);
        Log::Clear();
    }
    void TearDown() override
    {
        Analytics::Reset();
        std::filesystem::remove_all(m_dir);
        GameTest::TearDown();
    }

    static void UseBuild(bool development)
    {
        // Starts from the current settings and writes them back, so only the two build flags
        // change.
        OnlineSettings settings = OnlineSettings::Current();
        settings.isDebugBuild = false;
        settings.developerMode = development;
        OnlineSettings::Set(settings);
    }

    /// The app's launch: the second service, then start-up's listener.
    static void Launch()
    {
        MetricsActivator::Activate();
        (void)AnalyticsMonitor::Instance();
    }

    static void ReachLevel(int level)
    {
        User& user = User::Instance();
        // Climbs one level at a time, so no milestone is jumped over. A player already at the
        // level or above it is left alone.
        while (user.CurrentLevel().levelValue < level)
        {
            // The call takes a difference: with 100 required and 30 in hand it adds 70, just
            // enough for the next level.
            user.ChangeExperience(user.NextLevel().expRequired - User::Experience());
            // Leaves the function when the level cannot be gained, where the loop might otherwise
            // go on for ever.
            ASSERT_TRUE(user.CanLevelUp());
            user.LevelUp();
        }
    }

    [[nodiscard]] std::filesystem::path FirstFile() const
    {
        return m_dir / AnalyticsService::kFileName;
    }
    [[nodiscard]] std::filesystem::path SecondFile() const
    {
        return m_dir / MetricsService::kFileName;
    }

    std::filesystem::path m_dir;
};

TEST_F(AnalyticsTest, OnlyLevelsTwoThreeFiveAndTenAreWrittenToBothFiles)
{
    Launch();
    // One level past the last milestone, so that 4, 6 to 9 and 11 are also shown to write nothing.
    ReachLevel(11);

    std::vector<std::string> first;
    for (const Json& event : Events(FirstFile()))
        first.push_back(event["event"].get<std::string>());
    std::vector<std::string> second;
    for (const Json& event : Events(SecondFile()))
        second.push_back(event["event"].get<std::string>());
    const std::vector<std::string> expected = {"Level2", "Level3", "Level5", "Level10"};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
}

TEST_F(AnalyticsTest, TheLevelFiveEventCarriesLevelGemsAndGoldAsTheyAreThen)
{
    Launch();
    ReachLevel(4);
    User& user = User::Instance();
    // Adds the difference to 12, so the player holds 12 whatever was there before; gold is brought
    // to 340 the same way.
    user.ChangeGems(12 - User::Gems());
    user.ChangeGold(340 - User::Gold());
    ReachLevel(5);
    const int gems = User::Gems(); // a level's award may pay as well
    const int gold = User::Gold();

    const std::vector<Json> first = Events(FirstFile());
    ASSERT_FALSE(first.empty());
    const Json& level5 = first.back();
    EXPECT_EQ(level5["event"], "Level5");
    // Comparing the dumped text also checks the order of the keys and that the numbers are written
    // as strings.
    EXPECT_EQ(level5["parameters"].dump(), Json({{"UserLevel", "5"},
                                                 {"Crystals", std::to_string(gems)},
                                                 {"Money", std::to_string(gold)}})
                                               .dump());

    const std::vector<Json> second = Events(SecondFile());
    ASSERT_FALSE(second.empty());
    // The second file keeps the parameters as one string that itself holds JSON, where the first
    // has a nested object.
    EXPECT_EQ(second.back()["parameters"].get<std::string>(),
              "{\"UserLevel\":\"5\",\"Crystals\":\"" + std::to_string(gems) + "\",\"Money\":\"" +
                  std::to_string(gold) + "\"}");
}

TEST_F(AnalyticsTest, TheFirstServiceIsSetUpWithTheProfilesId)
{
    Launch();
    bool userId = false;
    bool signUp = false;
    for (const Json& line : ReadLines(FirstFile()))
    {
        // The two facts stand on separate lines of the file, so each is gathered over the whole
        // loop.
        userId = userId || (line.contains("userId") && line["userId"] == User::ID());
        signUp = signUp || (line.contains("userProperty") && line["value"] == "Google");
    }
    EXPECT_TRUE(userId);
    EXPECT_TRUE(signUp);
    EXPECT_TRUE(AnalyticsMonitor::Instance().IsListening());
}

TEST_F(AnalyticsTest, NothingIsWrittenFromADevelopmentBuildOrWithTheSettingOff)
{
    struct Case
    {
        const char* name;
        bool development;
        bool settingOn;
    };
    // Each case has just one reason for silence: a development build with the setting on, then an
    // ordinary build with it off.
    for (const Case& c : {Case{"development build", true, true}, Case{"setting off", false, false}})
    {
        SCOPED_TRACE(c.name);
        Analytics::Reset();
        Analytics::SetDirectory(m_dir);
        std::filesystem::remove_all(m_dir);
        UseBuild(c.development);
        Settings::SetAnalyticsOn(c.settingOn);
        // The monitor can outlive a pass, so an existing one is initialised anew for the changed
        // build and setting. Asking first avoids creating it before Launch.
        if (AnalyticsMonitor::HasInstance())
            AnalyticsMonitor::ForcedInit();
        Launch();
        // The player keeps the level between passes. The first pass climbs to 5 and the second,
        // finding 5, goes on to 10, so each crosses a milestone that would normally be written.
        ReachLevel(User::Instance().CurrentLevel().levelValue < 5 ? 5 : 10);
        // Sent without the listener, to show that the service calls keep silent too.
        Analytics::LogEvent("Direct", {{"a", "1"}});
        EXPECT_TRUE(Events(FirstFile()).empty());
        EXPECT_TRUE(Events(SecondFile()).empty());
    }
}

TEST_F(AnalyticsTest, NamesAreTrimmedAndTheParametersTextKeepsItsOrder)
{
    Launch();
    Analytics::LogEvent("  Shop \t", {{" b ", "2"}, {"a", "1"}});
    Analytics::LogEvent(" Opened ");

    const std::vector<Json> first = Events(FirstFile());
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]["event"], "Shop");
    // "b" stays ahead of "a": the order is the caller's, not alphabetical.
    EXPECT_EQ(first[0]["parameters"].dump(), R"({"b":"2","a":"1"})");
    EXPECT_EQ(first[1]["event"], "Opened");
    EXPECT_FALSE(first[1].contains("parameters"));

    const std::vector<Json> second = Events(SecondFile());
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0]["parameters"], R"({"b":"2","a":"1"})");
    EXPECT_EQ(second[1]["event"], "Opened");
}

TEST_F(AnalyticsTest, ParametersText)
{
    struct Case
    {
        AnalyticsParameters parameters;
        const char* text;
    };
    const Case cases[] = {
        {{}, "{}"}, // not "}": the last comma's drop must not take the brace
        {{{"UserLevel", "5"}}, R"({"UserLevel":"5"})"},
        {{{"UserLevel", "5"}, {"Crystals", "12"}, {"Money", "340"}},
         R"({"UserLevel":"5","Crystals":"12","Money":"340"})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Analytics::BuildParametersText(c.parameters), c.text);
}

TEST_F(AnalyticsTest, AFullDiskCostsOneLogLineAndTheGameGoesOn)
{
    Launch();
    // On Linux this device can be opened, but writing to it fails as if the disk were full. The
    // switch comes after Launch, which sets the services up with their usual files.
    Analytics::First().SetFile("/dev/full");
    Analytics::Second().Activate("key", MetricsActivator::kOptions, "/dev/full");
    const int gold = User::Gold();
    ReachLevel(3);

    EXPECT_EQ(User::Instance().CurrentLevel().levelValue, 3);
    EXPECT_GE(User::Gold(), gold);
    // Levels 2 and 3 are both milestones and both files fail, yet the log gets a single line.
    EXPECT_EQ(CountLogLines("Analytics: events not written"), 1u);
}

TEST_F(AnalyticsTest, AFolderThatCannotBeMadeLeavesTheRunWithoutLevelEvents)
{
    // SetUp removed the folder, so it has to be made before a file can be put in it.
    std::filesystem::create_directories(m_dir);
    std::ofstream(m_dir / "not-a-folder") << "x";
    // A plain file stands where the parent folder should be, so "state" cannot be created beneath
    // it.
    Analytics::SetDirectory(m_dir / "not-a-folder" / "state");
    Launch();
    ReachLevel(3);

    // Without its folder the listener never starts, but levelling up does not depend on it.
    EXPECT_FALSE(AnalyticsMonitor::Instance().IsListening());
    EXPECT_EQ(CountLogLines("Analytics: could not resolve all dependencies"), 1u);
    EXPECT_EQ(User::Instance().CurrentLevel().levelValue, 3);
}

} // namespace
} // namespace bv::test
