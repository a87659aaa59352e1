// Balance as a service: where its document comes from, the download rule, look-ups.
#include "BalanceDocument.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

#include <gtest/gtest.h>

namespace bv::test
{
namespace
{

// Collects the keys in iteration order and does not sort them, so that a test can compare the
// order itself.
template <class Dictionary> std::vector<std::string> KeysOf(const Dictionary& dictionary)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : dictionary)
    {
        keys.push_back(key);
    }
    return keys;
}

TEST_F(BalanceTest, DictionariesKeepFileOrder)
{
    // Rebuild sections with their entries in an order that is neither sorted nor by id.
    Json doc = MinimalDocument();
    // By id this order reads 5, 1, 6, 2, 4, 3, so a dictionary that sorted by name or by id would
    // fail the comparison below.
    Json games = Json::object();
    for (const char* name : {"Ostrel", "Korvid", "Murrel", "Zibba", "Lantoro", "Dravik"})
    {
        games[name] = doc["Games"][name];
    }
    doc["Games"] = games;
    Json levels = Json::object();
    for (const char* key : {"Level_2", "Level_0", "Level_3", "Level_1"})
    {
        levels[key] = doc["Levels"][key];
    }
    doc["Levels"] = levels;
    // The feature ids run 6, 3, 1 and the names are unsorted too, which gives the nested
    // dictionary the same test as the outer ones.
    doc["Features"]["Zibba"] =
        Json::parse(R"({"SkipFigure": {"id": 6}, "Combo": {"id": 3}, "NextFigure": {"id": 1}})");
    UseShipped(doc);

    const Balance& balance = Balance::Instance();
    EXPECT_EQ(
        KeysOf(balance.GamesDictionary),
        (std::vector<std::string>{"Ostrel", "Korvid", "Murrel", "Zibba", "Lantoro", "Dravik"}));
    EXPECT_EQ(KeysOf(balance.LevelsDictionary),
              (std::vector<std::string>{"Level_2", "Level_0", "Level_3", "Level_1"}));
    // Ends the test on null, because the next check dereferences the pointer.
    ASSERT_NE(balance.GetFeaturesDictionaryFor("Zibba"), nullptr);
    EXPECT_EQ(KeysOf(*balance.GetFeaturesDictionaryFor("Zibba")),
              (std::vector<std::string>{"SkipFigure", "Combo", "NextFigure"}));
    // The packs were not reordered here, so their first and last keys follow
    // BalanceRecords::kNamedPacks.
    EXPECT_EQ(KeysOf(balance.TaskPackDictionary).front(), "WoodenPack");
    EXPECT_EQ(KeysOf(balance.TaskPackDictionary).back(), "Silver");
}

TEST_F(BalanceTest, AnnouncedGamesAreKeptApart)
{
    Json doc = MinimalDocument();
    // Quillon has an id and a name but no task list, price or achievements, and the document is
    // still accepted. A playable game without its task list would get the whole document refused.
    doc["Games"]["Quillon"] = {{"id", 7}, {"name", "Quillon"}, {"lvlReq", 40}};
    UseShipped(doc);
    const Balance& balance = Balance::Instance();
    EXPECT_FALSE(balance.GamesDictionary.Contains("Quillon"));
    ASSERT_TRUE(balance.UnavailableGamesDictionary.Contains("Quillon"));
    EXPECT_EQ(balance.UnavailableGamesDictionary.Count(), 1u);
    EXPECT_TRUE(balance.GamesDictionary.Contains("Murrel"));
    EXPECT_EQ(balance.FindGame(6)->name, "Murrel");
    // The id look-up covers playable games. Id 7 gives null even though its record is held in
    // UnavailableGamesDictionary.
    EXPECT_EQ(balance.FindGame(7), nullptr);
}

// A level that is not in the configuration resolves to the nearest end instead of failing. With
// levels 0 to 3, asking for 99 gives 3 and asking for -1 gives 0; with levels 1 to 3, asking for 0
// gives 1. In the last case level 2 comes last in the file, yet 8 resolves to 3, so the top is
// found by value and not by position.
TEST_F(BalanceTest, LevelLookUpFallsBackToTheEnds)
{
    struct Case
    {
        std::vector<int> levels;
        int asked;
        int expected;
    };
    const Case cases[] = {
        {{0, 1, 2, 3}, 0, 0},
        {{0, 1, 2, 3}, 2, 2},
        {{0, 1, 2, 3}, 3, 3},
        {{0, 1, 2, 3}, 4, 3},
        {{0, 1, 2, 3}, 99, 3},
        {{0, 1, 2, 3}, -1, 0},
        // Without a level 0 a new profile gets the first level, not the top one.
        {{1, 2, 3}, 0, 1},
        {{1, 2, 3}, 3, 3},
        {{1, 2, 3}, 4, 3},
        // File order does not decide which level is the top.
        {{3, 0, 1, 2}, 8, 3},
    };
    for (const Case& c : cases)
    {
        Json doc = MinimalDocument();
        Json levels = Json::object();
        for (int n : c.levels)
        {
            levels["Level_" + std::to_string(n)] = {
                {"levelValue", n}, {"expRequired", 10 * n}, {"awardPackName", "WoodenPack"}};
        }
        doc["Levels"] = levels;
        // Parses straight into records without the service, so the cases need no Shutdown or
        // Reinitialise between them. An unusable text would give an empty optional, hence the
        // assertion before it is dereferenced.
        const std::optional<BalanceRecords> records = BalanceRecords::FromText(Text(doc));
        ASSERT_TRUE(records);
        EXPECT_EQ(records->GetLevelFor(c.asked).levelValue, c.expected)
            << "asked " << c.asked << " of " << c.levels.size() << " levels";
    }
}

TEST_F(BalanceTest, StoredCopyTakesPrecedence)
{
    // This first Instance() builds the records from the shipped text, as the scratch folder holds
    // no file yet.
    EXPECT_FALSE(Balance::Instance().IsFromStoredCopy());
    WriteText(Balance::PathToBalance(), Text(MinimalDocument("1.5")));
    // The text look-up sees the new file at once, while the parsed records change with
    // Reinitialise below.
    EXPECT_EQ(Balance::GetJsonString(), Text(MinimalDocument("1.5")));
    Balance::Reinitialise();
    EXPECT_TRUE(Balance::Instance().IsFromStoredCopy());
    EXPECT_DOUBLE_EQ(Balance::GetCurrVersion(), 1.5);
}

TEST_F(BalanceTest, DownloadVersionRule)
{
    struct Case
    {
        const char* shipped;
        const char* stored; // null: no stored copy
        const char* download;
        bool kept;
        double versionAfter;
    };
    const Case cases[] = {
        {"1.0", nullptr, "1.0", true, 1.0}, // equal to the shipped copy
        {"1.0", nullptr, "1.25", true, 1.25}, {"1.0", nullptr, "0.9", false, 1.0},
        {"1.0", "1.5", "1.4", false, 1.5}, // compared with the stored copy
        {"1.0", "1.5", "1.5", true, 1.5},     {"1.0", "1.5", "2.0", true, 2.0},
        {"3.0", "1.5", "2.0", true, 2.0}, // the shipped copy plays no part once stored
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("download ") + c.download + " over " +
                     (c.stored ? c.stored : "none"));
        // The previous case may have left both a running service and a stored file, and either
        // would change which version this download is compared with.
        Balance::Shutdown();
        Balance::DeleteStoredCopy();
        UseShipped(MinimalDocument(c.shipped));
        if (c.stored)
        {
            WriteText(Balance::PathToBalance(), Text(MinimalDocument(c.stored)));
        }
        const std::string download = Text(MinimalDocument(c.download));
        EXPECT_EQ(Balance::TryUpdateBalance(download), c.kept);
        if (c.kept)
        {
            // The file must match the download byte for byte, so the text is stored as received
            // and not written out again from the parsed records.
            EXPECT_EQ(ReadText(Balance::PathToBalance()), download);
            // Counts the entries of the data folder. A working file left behind by the write would
            // raise the count to 2.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dataDir),
                                    std::filesystem::directory_iterator()),
                      1)
                << "only the stored copy is left in the folder";
        }
        else if (c.stored)
        {
            EXPECT_EQ(ReadText(Balance::PathToBalance()), Text(MinimalDocument(c.stored)));
        }
        else
        {
            // A refused download must not create a file, or the next start would read it as a
            // stored copy.
            EXPECT_FALSE(std::filesystem::exists(Balance::PathToBalance()));
        }
        // A kept download reaches the records with this call. For a refused one it shows that a
        // reload still gives the old version.
        Balance::Reinitialise();
        EXPECT_DOUBLE_EQ(Balance::GetCurrVersion(), c.versionAfter);
    }
}

// With an empty data directory there is no path to write to, so the accepted download is held in
// memory instead. It survives Reinitialise and still counts as a stored copy, although no file
// exists.
TEST_F(BalanceTest, WithoutDataFolderTheDownloadLastsTheRun)
{
    Balance::SetDataDirectory(std::filesystem::path{});
    EXPECT_TRUE(Balance::PathToBalance().empty());
    EXPECT_TRUE(Balance::TryUpdateBalance(Text(MinimalDocument("4.5"))));
    Balance::Reinitialise();
    EXPECT_DOUBLE_EQ(Balance::GetCurrVersion(), 4.5);
    EXPECT_TRUE(Balance::Instance().IsFromStoredCopy());
}

// Takes the document by value, so the caller's copy stays whole and can serve the next case. The
// last part of the pointer is erased as an object key, so this does not work on array elements. A
// misspelt key erases nothing and raises no error.
Json Without(Json doc, const Json::json_pointer& pointer)
{
    doc[pointer.parent_pointer()].erase(pointer.back());
    return doc;
}

// Replaces the value or adds it where the key is absent. MinimalDocument has no /Features/Korvid,
// for example, and the assignment creates it.
Json With(Json doc, const Json::json_pointer& pointer, Json value)
{
    doc[pointer] = std::move(value);
    return doc;
}

TEST_F(BalanceTest, BadDownloadsAreRefusedAndLogged)
{
    // Version 9.0 is above the stored 2.0, so the version rule cannot be what refuses these
    // downloads.
    const Json good = MinimalDocument("9.0");
    struct Case
    {
        const char* what;
        std::string text;
        const char* reason; // part of the log line
    };
    // Apart from the first three, the cases start from the good document and break a single thing,
    // so the expected reason can come from that change alone. Some keep the shape and break a
    // reference: taskId 77 matches none of the bonus tasks 1001 to 1006, and parentID 9 names a
    // feature that Korvid does not have.
    const Case cases[] = {
        {"not JSON", "<html>502 Bad Gateway</html>", "not JSON"},
        {"cut short", Text(good).substr(0, 200), "not JSON"},
        {"not an object", "[1, 2, 3]", "not a JSON object"},
        {"no section", Text(Without(good, "/Levels"_json_pointer)), "Levels"},
        {"no named pack", Text(Without(good, "/TasksPacks/SuperGold"_json_pointer)), "SuperGold"},
        {"no game list", Text(Without(good, "/Tasks/Ostrel"_json_pointer)), "Tasks / Ostrel"},
        {"no price", Text(Without(good, "/Prices/Game_4"_json_pointer)), "Game_4"},
        {"no interval", Text(Without(good, "/TimerVariables/Interval_2"_json_pointer)),
         "Interval_2"},
        {"short interval", Text(With(good, "/TimerVariables/Interval_1"_json_pointer, {1, 2})),
         "Interval_1"},
        {"no gems pack", Text(Without(good, "/GemsPacks/Pack6"_json_pointer)), "Pack6"},
        {"no game", Text(Without(good, "/Games/Dravik"_json_pointer)), "Games / Dravik"},
        {"misnamed game", Text(With(good, "/Games/Zibba/name"_json_pointer, "Zebra")), "Zibba"},
        {"wrong kind", Text(With(good, "/Levels/Level_1/expRequired"_json_pointer, "many")),
         "expRequired"},
        {"version as number", Text(With(good, "/Version"_json_pointer, 9.0)), "Version"},
        {"version not a number", Text(With(good, "/Version"_json_pointer, "nine")), "Version"},
        {"no bonus task", Text(With(good, "/Games/Korvid/taskId"_json_pointer, 77)), "task 77"},
        {"missing parent",
         Text(With(good, "/Features/Korvid"_json_pointer,
                   Json::parse(R"({"Combo": {"id": 3, "parentID": 9}})"))),
         "parent 9"},
    };
    // 2.0 differs from both the shipped 1.0 and the download's 9.0, so the version read at the end
    // of a case tells which copy is in use.
    const std::string stored = Text(MinimalDocument("2.0"));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Balance::Shutdown();
        WriteText(Balance::PathToBalance(), stored);
        // Without this, a line logged for an earlier case could satisfy the checks below.
        Log::Clear();
        EXPECT_FALSE(Balance::TryUpdateBalance(c.text));
        EXPECT_TRUE(LogHas("Balance download: refused")) << "no log line";
        EXPECT_TRUE(LogHas(c.reason)) << "log does not name " << c.reason;
        EXPECT_EQ(ReadText(Balance::PathToBalance()), stored);
        Balance::Reinitialise();
        EXPECT_DOUBLE_EQ(Balance::GetCurrVersion(), 2.0);
    }
}

TEST_F(BalanceTest, UnusableStoredCopyFallsBackToTheShippedOne)
{
    UseShipped(MinimalDocument("1.0"));
    // Cut off in the middle, so it does not parse. The 7.0 in it must not count as the current
    // version, or the 1.1 download further down would be refused as older.
    const std::string garbage = "{\"Version\": \"7.0\", \"Tasks\": ";
    WriteText(Balance::PathToBalance(), garbage);
    // The first use of Balance in this test. It tries the stored file, logs that it is unusable
    // and goes on with the shipped text.
    EXPECT_DOUBLE_EQ(Balance::GetCurrVersion(), 1.0);
    EXPECT_FALSE(Balance::Instance().IsFromStoredCopy());
    EXPECT_TRUE(LogHas("unusable"));
    // Left where it is for a later download to replace, which is now compared with the
    // shipped copy the game runs on.
    EXPECT_EQ(ReadText(Balance::PathToBalance()), garbage);
    EXPECT_TRUE(Balance::TryUpdateBalance(Text(MinimalDocument("1.1"))));
    Balance::Reinitialise();
    EXPECT_DOUBLE_EQ(Balance::GetCurrVersion(), 1.1);
}

TEST_F(BalanceTest, DownloadThatCannotBeWrittenIsReportedAndDropped)
{
    // The data folder's place is taken by a plain file, so nothing can be written under it.
    WriteText(m_dataDir / "occupied", "not a folder");
    // Here a folder is set but cannot be used, unlike an empty data directory, where the download
    // is held in memory. The call returns false and the download is dropped.
    Balance::SetDataDirectory(m_dataDir / "occupied");
    EXPECT_FALSE(Balance::TryUpdateBalance(Text(MinimalDocument("5.0"))));
    EXPECT_TRUE(LogHas("Balance: could not"));
    EXPECT_EQ(ReadText(m_dataDir / "occupied"), "not a folder");
    Balance::Reinitialise();
    // 5.0 would have passed the version rule, so finding 1.0 after a reload shows that the failed
    // write left nothing behind in memory either.
    EXPECT_DOUBLE_EQ(Balance::GetCurrVersion(), 1.0);
}

// The whole string has to be a number. "1,25" is not read as 1 and "1.2.3" is not read as 1.2;
// both give no version at all. The document holds nothing but Version, so the reader does not
// depend on the other sections.
TEST_F(BalanceTest, VersionIsReadFromTheText)
{
    const std::pair<Json, std::optional<double>> cases[] = {
        {"1.25", 1.25},         {"2", 2.0},         {"0.5", 0.5},
        {"1,25", std::nullopt}, {"", std::nullopt}, {"1.2.3", std::nullopt}};
    for (const auto& [version, expected] : cases)
    {
        Json doc = Json::object();
        doc["Version"] = version;
        EXPECT_EQ(Balance::GetVersionFromJson(Text(doc)), expected) << version.dump();
    }
    // Text that does not parse gives an empty result and not an exception.
    EXPECT_EQ(Balance::GetVersionFromJson("not json"), std::nullopt);
}

TEST_F(BalanceTest, FeatureLookUps)
{
    Json doc = MinimalDocument();
    // HoldZone and Extra share id 2 on purpose, to fix which of them a look-up by id returns: the
    // first in file order, HoldZone.
    doc["Features"]["Korvid"] = Json::parse(
        R"({"HoldZone": {"id": 2, "gameID": 1}, "Extra": {"id": 2, "gameID": 1},
            "Combo": {"id": 3, "gameID": 1, "values": [2, 3]}})");
    // Quillon has a feature with id 3, but game 7 is not playable, so GetFeature(7, 3) has to be
    // null for that reason and not because the feature is absent.
    doc["Features"]["Quillon"] = Json::parse(R"({"Combo": {"id": 3, "gameID": 7}})");
    doc["Games"]["Quillon"] = {{"id", 7}, {"name", "Quillon"}};
    UseShipped(doc);
    Balance& balance = Balance::Instance();

    // Checked first because the comparison below would also hold for two null pointers.
    ASSERT_NE(balance.GetFeature(1, 2), nullptr);
    EXPECT_EQ(balance.GetFeature(1, 2), balance.FindFeature(1, "HoldZone"));
    EXPECT_EQ(balance.GetFeature(1, 3), balance.FindFeature(1, "Combo"));
    EXPECT_EQ(balance.GetFeature(1, 9), nullptr);
    EXPECT_EQ(balance.GetFeature(2, 2), nullptr); // a game without features
    EXPECT_EQ(balance.GetFeature(7, 3), nullptr); // not a playable game
    EXPECT_EQ(balance.GetFeaturesDictionaryFor(2), nullptr);
    EXPECT_EQ(balance.GetFeaturesDictionaryFor("Korvid"), balance.GetFeaturesDictionaryFor(1));
    EXPECT_EQ(balance.FindFeature(1, "RollBack"), nullptr);
}

// These look-ups throw ConfigurationError for an absent key, whereas FindGame and the feature
// look-ups return null. Callers of the second group have to test the result.
TEST_F(BalanceTest, LookUpsByAbsentKeysAreConfigurationErrors)
{
    const Balance& balance = Balance::Instance();
    // MinimalDocument prices game n at 500 * n, which is 1000 for game 2.
    EXPECT_EQ(balance.GetGamePricesFor(2).price, 1000);
    EXPECT_THROW((void)balance.GetGamePricesFor(7), ConfigurationError);
    EXPECT_EQ(balance.GetTasksListFor(4).front().gameID, 4);
    // Comparing addresses shows that the id and the name lead to the same list and not to two
    // equal copies.
    EXPECT_EQ(&balance.GetTasksListFor(4), &balance.GetTasksListFor("Lantoro"));
    EXPECT_THROW((void)balance.GetTasksListFor(8), ConfigurationError);
    EXPECT_THROW((void)balance.GetTaskPack("BronzePack"), ConfigurationError);
    EXPECT_EQ(balance.GetTimerVariables("Interval_3")[2], 3600);
    EXPECT_THROW((void)balance.GetAchievementsFor("Quillon"), ConfigurationError);
}

TEST_F(BalanceTest, LevelAwardPackAndNewGames)
{
    Json doc = MinimalDocument();
    // An award pack that does not exist does not get the document refused. It comes to light when
    // the pack is asked for, as a null result and a log line.
    doc["Levels"]["Level_2"]["awardPackName"] = "NoSuchPack";
    UseShipped(doc);
    const Balance& balance = Balance::Instance();
    EXPECT_EQ(balance.GetLevelFor(1).GetAwardTasksPack(), &balance.GetTaskPack("WoodenPack"));
    EXPECT_EQ(balance.GetLevelFor(2).GetAwardTasksPack(), nullptr);
    EXPECT_TRUE(LogHas("Error! Level 2 doesn't have Pack: NoSuchPack"));

    // New games are those whose lvlReq equals the level exactly. Games 1 and 2 have 0 and game 3
    // has 3, so level 3 yields Dravik alone and leaves out the two opened earlier.
    const std::vector<const Game*> atZero = balance.GetLevelFor(0).GetNewGamesOnLevel();
    ASSERT_EQ(atZero.size(), 2u);
    EXPECT_EQ(atZero[0]->name, "Korvid");
    EXPECT_EQ(atZero[1]->name, "Zibba");
    const std::vector<const Game*> atThree = balance.GetLevelFor(3).GetNewGamesOnLevel();
    ASSERT_EQ(atThree.size(), 1u);
    EXPECT_EQ(atThree[0]->name, "Dravik");
}

TEST_F(BalanceTest, ReinitialiseReplacesTheRecords)
{
    // Changes a live record in place. The document sets no TaskValue, so a freshly read record has
    // 0, and a 42 afterwards would mean that the old record had survived. The list is fetched
    // again after Reinitialise and not through a reference kept from before it.
    Balance::Instance().GetTasksListFor(1).front().TaskValue = 42;
    Balance::Reinitialise();
    EXPECT_EQ(Balance::Instance().GetTasksListFor(1).front().TaskValue, 0);
}

// Runs without the fixture, on a headless engine, so the data folder comes from EngineConfig and
// not from SetDataDirectory. It therefore has to do its own clean-up at the end.
TEST(BalanceServiceTest, LivesOnAKeptObjectAndStoresInTheEngineDataFolder)
{
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() /
        ("bv_balance_engine_" + std::to_string(std::random_device{}()));
    EngineConfig config;
    config.headless = true;
    config.seed = 1;
    config.dataDir = dataDir;
    ASSERT_TRUE(Engine::Init(config));
    Balance::SetShippedTextOverride(Text(MinimalDocument("1.0")));

    EXPECT_EQ(Balance::PathToBalance(), dataDir / "Balance.json");
    EXPECT_DOUBLE_EQ(Balance::GetCurrVersion(), 1.0);
    EXPECT_TRUE(GameObject::Find("Singleton_Balance").IsValid());
    EXPECT_TRUE(Balance::TryUpdateBalance(Text(MinimalDocument("1.2"))));
    EXPECT_TRUE(std::filesystem::exists(dataDir / "Balance.json"));

    // A scene change keeps the service and its records.
    SceneManager::Register("Other", 1001, [](Scene&) {});
    SceneManager::LoadScene("Other");
    Engine::Step();
    Engine::Step();
    EXPECT_TRUE(Balance::HasInstance());
    // The 1.2 download is already on disk, but the running records stay at 1.0 until Reinitialise,
    // so values do not change in the middle of a session.
    EXPECT_DOUBLE_EQ(Balance::Instance().Version, 1.0);
    Balance::Reinitialise();
    EXPECT_DOUBLE_EQ(Balance::Instance().Version, 1.2);
    EXPECT_TRUE(Balance::Instance().IsFromStoredCopy());

    // The engine stops before its data folder is removed, and the shipped text is released so that
    // later tests do not inherit it.
    Engine::Shutdown();
    Balance::SetShippedTextOverride(std::nullopt);
    std::error_code error;
    std::filesystem::remove_all(dataDir, error);
}

} // namespace
} // namespace bv::test
