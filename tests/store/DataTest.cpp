/*
 * Checks the typed reads and writes of Data on top of a KeyValueStore: integers, booleans, text,
 * and lists kept as JSON. The fixture installs a new in-memory store before each of its tests and
 * closes it afterwards, so no key passes from one test to the next; the log is shared too and is
 * cleared at the same point. The last test stands outside the fixture, because it needs a store on
 * disk that can be closed and opened again at the same folder.
 */
#include "store/Data.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "progression/Game.h"
#include "progression/Task.h"
#include "store/B64X.h"
#include "store/DataJson.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bv
{
namespace
{

bool HasLineContaining(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line)
                       { return line.find(part) != std::string::npos; });
}

// Everything but the three arguments is fixed, so equal arguments give equal tasks. The restart
// test relies on this when it compares a reloaded task with a newly made one.
Task MakeTask(int id, int gameID, int level)
{
    Task task;
    task.id = id;
    task.nameKey = "task_rows";
    task.gameID = gameID;
    task.taskLevel = level;
    task.taskType = 1;
    task.xMin = 10;
    task.xMax = 20;
    // A quarter is exact in binary, so the trip through JSON text cannot change it by rounding.
    task.timerRate = 0.25;
    task.TaskValue = 15;
    task.AwardGold = 75;
    task.AwardXP = 12;
    task.IsTimer = true;
    return task;
}

class DataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log::SetEcho(false);
        Log::Clear();
        KeyValueStore::Install(std::make_unique<MemoryKeyValueStore>());
    }
    void TearDown() override
    {
        KeyValueStore::Close();
        Log::SetEcho(true);
    }
};

TEST_F(DataTest, MissingKeysReadAsDefaultsAndAreNotCreated)
{
    EXPECT_EQ(Data::GetInt("Slots"), 0);
    EXPECT_FALSE(Data::GetBool("isPayer"));
    EXPECT_EQ(Data::GetString("UserName"), "");
    EXPECT_TRUE(Data::GetObjectOrNew<std::vector<Task>>("Tasks").empty());
    // GetObject tells an absent list from an empty one by returning no value, while GetObjectOrNew
    // gives an empty list for both.
    EXPECT_FALSE(Data::GetObject<std::vector<int>>("PreRoll"));
    // Asked after all the reads, so a read that wrote its default into the store would show up
    // here.
    for (const char* key : {"Slots", "isPayer", "UserName", "Tasks", "PreRoll"})
        EXPECT_FALSE(Data::ContainsKey(key)) << key;
}

TEST_F(DataTest, BooleansAreStoredAsOneOrZero)
{
    Data::SetBool(true, "AlreadyRated");
    EXPECT_EQ(Data::GetInt("AlreadyRated"), 1);
    Data::SetBool(false, "AlreadyRated");
    EXPECT_EQ(Data::GetInt("AlreadyRated"), 0);
    EXPECT_TRUE(Data::ContainsKey("AlreadyRated"));
    // Reading accepts more than SetBool writes: 5 and -1 both count as true, and only 0 is false.
    Data::SetInt(5, "Hint");
    EXPECT_TRUE(Data::GetBool("Hint"));
    Data::SetInt(-1, "Hint");
    EXPECT_TRUE(Data::GetBool("Hint"));
}

TEST_F(DataTest, SettersTakeTheValueFirst)
{
    Data::SetInt(3, "ChangeName");
    // Both arguments are text, so a swapped pair would still compile; only reading the value back
    // under its key shows the order.
    Data::SetString("Ada", "UserName");
    EXPECT_EQ(Data::GetInt("ChangeName"), 3);
    EXPECT_EQ(Data::GetString("UserName"), "Ada");
    Data::DeleteKey("ChangeName");
    EXPECT_FALSE(Data::ContainsKey("ChangeName"));
    EXPECT_TRUE(Data::ContainsKey("UserName"));
    Data::DeleteAllData();
    EXPECT_FALSE(Data::ContainsKey("UserName"));
}

TEST_F(DataTest, ListsRoundTripWithFieldNamesAsMembers)
{
    const std::vector<Task> tasks = {MakeTask(7, 2, 3), MakeTask(8, 1, 1)};
    Data::SetObject(tasks, "Tasks");
    // Parsed as bare JSON rather than through Task, so the member names themselves are checked and
    // not merely that writer and reader agree.
    const std::optional<Json> stored = ParseJson(Data::GetString("Tasks"));
    ASSERT_TRUE(stored && stored->is_array() && stored->size() == 2);
    EXPECT_EQ((*stored)[0]["id"], 7);
    EXPECT_EQ((*stored)[0]["TaskValue"], 15);
    EXPECT_EQ((*stored)[0]["IsTimer"], true);

    const auto back = Data::GetObjectOrNew<std::vector<Task>>("Tasks");
    ASSERT_EQ(back.size(), 2u);
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_EQ(back[i].ToJson(), tasks[i].ToJson());

    Data::SetObject(std::vector<std::string>{"Wooden", "Silver"}, "TimerTasks");
    EXPECT_EQ(Data::GetString("TimerTasks"), R"(["Wooden","Silver"])");
    EXPECT_EQ(Data::GetObjectOrNew<std::vector<std::string>>("TimerTasks"),
              (std::vector<std::string>{"Wooden", "Silver"}));
    // Given in descending order, so a list sorted on the way in or out would fail.
    Data::SetObject(std::vector<int>{1003, 1001}, "PreRoll");
    EXPECT_EQ(Data::GetObjectOrNew<std::vector<int>>("PreRoll"), (std::vector<int>{1003, 1001}));
}

TEST_F(DataTest, UnusableStoredTextIsLoggedKeptAndReadAsTheDefault)
{
    struct Case
    {
        const char* key;
        const char* text;
    };
    // The texts fail at different depths: broken syntax, a list cut short, an object in place of a
    // list, an element of the wrong type, and a member of the wrong type inside an element.
    const Case cases[] = {
        {"PreRoll", "not json"},
        {"PreRoll", "[1, 2"},
        {"PreRoll", R"({"a":1})"},
        {"PreRoll", R"(["x"])"},
        {"TimerTasks", "[1, 2]"},
        {"Games", R"([{"id":"one"}])"},
        {"Games", R"([3])"},
        {"Tasks", R"([{"IsTimer":2}])"},
        {"Tasks", ""},
    };
    for (const Case& c : cases)
    {
        // PreRoll comes up four times, so without clearing, a line logged for an earlier text
        // would satisfy the check for a later one.
        Log::Clear();
        Data::SetString(c.text, c.key);
        bool readBack = true;
        // The list type is a template argument and has to be chosen by branch. Refusal shows as a
        // missing value from GetObject, but as an empty list from GetObjectOrNew.
        if (std::string(c.key) == "PreRoll")
            readBack = Data::GetObject<std::vector<int>>(c.key).has_value();
        else if (std::string(c.key) == "TimerTasks")
            readBack = Data::GetObject<std::vector<std::string>>(c.key).has_value();
        else if (std::string(c.key) == "Games")
            readBack = !Data::GetObjectOrNew<std::vector<Game>>(c.key).empty();
        else
            readBack = !Data::GetObjectOrNew<std::vector<Task>>(c.key).empty();
        EXPECT_FALSE(readBack) << c.key << " " << c.text;
        EXPECT_TRUE(HasLineContaining(Log::TakeRecent(), std::string("\"") + c.key + "\""))
            << c.key << " " << c.text;
        EXPECT_EQ(Data::GetString(c.key), c.text) << "the stored text was replaced";
    }
}

TEST_F(DataTest, DeserialiseTellsWhyATextIsRefused)
{
    std::string error;
    EXPECT_FALSE(Data::DeserialiseObject<std::vector<int>>("{", &error));
    EXPECT_EQ(error, "not valid JSON");
    // Valid JSON of the wrong shape gets a different message from broken syntax; only the word
    // "array" is fixed here, not the rest of the wording.
    EXPECT_FALSE(Data::DeserialiseObject<std::vector<int>>("{}", &error));
    EXPECT_NE(error.find("array"), std::string::npos);
    EXPECT_EQ(Data::DeserialiseObject<std::vector<int>>("[4,5]"), (std::vector<int>{4, 5}));
}

TEST(DataRestartTest, ValuesSurviveClosingAndReopeningTheStore)
{
    Log::SetEcho(false);
    // The process id keeps test runs going on side by side out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bv-data-restart-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    // Set once for both openings, because the text encoded before the close is decoded after it.
    B64X::SetKey("59945856-a9f4-44b7-8ae8-d282720de06f");

    KeyValueStore::Open(dir);
    Data::SetString(B64X::EncodeFrom(1234), "Gold");
    Data::SetInt(4, "UserLevel");
    Data::SetBool(true, "isPayer");
    Data::SetObject(std::vector<Task>{MakeTask(1001, 1, 1)}, "Tasks");
    Data::SetObject(std::vector<std::string>{"Wooden", "Silver", "SuperGold"}, "TimerTasks");
    KeyValueStore::Close();
    // If this read still reached the first store, the checks after reopening would not prove that
    // anything came from disk.
    EXPECT_FALSE(Data::ContainsKey("Gold")) << "the closed store is still in use";

    KeyValueStore::Open(dir);
    EXPECT_EQ(B64X::DecodeToInt(Data::GetString("Gold")), 1234);
    EXPECT_EQ(Data::GetInt("UserLevel"), 4);
    EXPECT_TRUE(Data::GetBool("isPayer"));
    const auto tasks = Data::GetObjectOrNew<std::vector<Task>>("Tasks");
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].ToJson(), MakeTask(1001, 1, 1).ToJson());
    EXPECT_EQ(Data::GetObjectOrNew<std::vector<std::string>>("TimerTasks").size(), 3u);
    KeyValueStore::Close();

    B64X::ResetKey();
    std::filesystem::remove_all(dir);
    Log::SetEcho(true);
}

} // namespace
} // namespace bv
