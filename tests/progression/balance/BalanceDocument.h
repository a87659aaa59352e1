/*
 * Builds a valid configuration in memory and gives a test a Balance that reads it. MinimalDocument
 * returns a fresh document, a test alters a key or two, and UseShipped hands the result over as
 * text for Balance to load when it is next built. Those settings and the log are shared by the
 * whole process, so the fixture sets them up before a test and releases them after it. The file
 * and log helpers let a test plant a stored copy and then check what Balance wrote or reported.
 */
#pragma once
// A small configuration document that holds every key the program asks for, for tests that
// change one thing in it, and a fixture that points Balance at it and at a scratch folder.
#include "engine/Json.h"
#include "engine/Log.h"
#include "foundation/RunState.h"
#include "progression/Balance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace bv::test
{

inline Json MinimalDocument(const std::string& version = "1.0")
{
    Json doc = Json::object();
    doc["UserStartStats"] = {{"startGold", 100}, {"startGems", 5}};
    Json tasks = Json::object();
    Json games = Json::object();
    Json achievements = Json::object();
    Json bonus = Json::array();
    // Ids tie the sections together. Game 3 gets lvlReq 3 and taskId 1003, its own list holds task
    // 301, and bonus task 1003 goes into the shared GameTask list, where the game's taskId has to
    // find it.
    for (int id = 1; id <= 6; ++id)
    {
        const std::string name(Game::MemberNameOf(id));
        games[name] = {
            {"id", id}, {"name", name}, {"lvlReq", id <= 2 ? 0 : id}, {"taskId", 1000 + id}};
        tasks[name] = Json::array({Json{{"id", id * 100 + 1},
                                        {"taskLevel", 1},
                                        {"taskType", 1},
                                        {"gameID", id},
                                        {"xMin", 5},
                                        {"xMax", 8}}});
        bonus.push_back({{"id", 1000 + id}, {"taskLevel", 1}, {"taskType", 1}, {"gameID", id}});
        achievements[name] = Json::array();
    }
    tasks["GameTask"] = bonus;
    tasks["PreRoll"] = Json::array();
    doc["Tasks"] = tasks;
    Json prices = Json::object();
    for (int n = 1; n <= 6; ++n)
    {
        Json tier = {
            {"levelRequired", n}, {"singlePrice", 100 * n}, {"multiplePrices", {10, 20, 30}}};
        prices["Game_" + std::to_string(n)] = {{"price", 500 * n},
                                               {"Tier_1", tier},
                                               {"Tier_2", tier},
                                               {"Tier_3", tier},
                                               {"Tier_4", tier}};
    }
    doc["Prices"] = prices;
    Json levels = Json::object();
    for (int n = 0; n <= 3; ++n)
    {
        levels["Level_" + std::to_string(n)] = {
            {"levelValue", n}, {"expRequired", 50 * n}, {"awardPackName", "WoodenPack"}};
    }
    doc["Levels"] = levels;
    Json packs = Json::object();
    int packId = 1;
    for (std::string_view key : BalanceRecords::kNamedPacks)
    {
        packs[std::string(key)] = {
            {"id", packId++}, {"name", key}, {"dropChanceTaskLvl_1", 100}, {"tasksCount", 2}};
    }
    doc["TasksPacks"] = packs;
    Json gems = Json::object();
    for (std::string_view key : BalanceRecords::kGemsPacks)
    {
        gems[std::string(key)] = {{"price", 0.99}, {"addGems", 10}};
    }
    doc["GemsPacks"] = gems;
    Json gold = Json::object();
    for (std::string_view key : BalanceRecords::kGoldPacks)
    {
        gold[std::string(key)] = {{"price", 10}, {"addGold", 500}};
    }
    doc["GoldPacks"] = gold;
    doc["Features"] = Json::object();
    Json timers = Json::object();
    for (std::string_view key : BalanceRecords::kIntervals)
    {
        // An array shorter than these four numbers is refused on load. Tests read the third one,
        // 3600, by index 2.
        timers[std::string(key)] = {20, 2, 3600, 60};
    }
    doc["TimerVariables"] = timers;
    doc["Games"] = games;
    doc["Achievements"] = achievements;
    // Stays a string, because a numeric Version is refused.
    doc["Version"] = version;
    return doc;
}

inline std::string Text(const Json& doc)
{
    return DumpJson(doc);
}

// Binary mode keeps the bytes as they are, so the result can be compared with DumpJson text. A
// missing file gives an empty string and no error.
inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Creates the parent folder first, since SetUp leaves the scratch folder absent. The stream closes
// on return, so the next call can read the whole text.
inline void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

inline bool LogHas(std::string_view part)
{
    const std::vector<std::string> lines = Log::Recent();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line)
                       { return line.find(part) != std::string::npos; });
}

/// Balance reading `shipped` as its shipped copy, with an empty scratch data folder.
class BalanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterised tests have slashes in their names, which would otherwise turn into nested
        // folders.
        std::replace(name.begin(), name.end(), '/', '_');
        m_dataDir = std::filesystem::temp_directory_path() /
                    ("bv_balance_" + std::to_string(std::random_device{}()) + "_" + name);
        std::filesystem::remove_all(m_dataDir);
        // Drops a Balance left by an earlier test before the folder and text change, so that the
        // next Instance() builds from the new ones.
        Balance::Shutdown();
        Balance::SetDataDirectory(m_dataDir);
        UseShipped(MinimalDocument());
        Log::Clear();
    }

    void TearDown() override
    {
        Balance::Shutdown();
        Balance::SetShippedTextOverride(std::nullopt);
        Balance::FollowEngineDataDirectory();
        RunState::Current().featureLevels = {};
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code error;
        std::filesystem::remove_all(m_dataDir, error);
    }

    static void UseShipped(const Json& doc) { Balance::SetShippedTextOverride(Text(doc)); }

    std::filesystem::path m_dataDir;
};

} // namespace bv::test
