// The profile snapshot: its members and entries as the profile service reads them, and
// writing a snapshot back into the store (whole, reset where it is silent, refused when it is
// not a whole snapshot).
#include "SnapshotFixture.h"

#include "engine/Device.h"
#include "foundation/EventManager.h"
#include "progression/AchievementRules.h"
#include "progression/Balance.h"
#include "progression/GameOperations.h"
#include "progression/User.h"
#include "progression/snapshot/ProfileMap.h"
#include "progression/snapshot/RestoreProfile.h"
#include "store/B64X.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <climits>

#include <functional>
#include <map>

namespace bv::test
{
namespace
{

using SnapshotTest = JournalTest;

// Gives the names in the order the object holds them. Json keeps the order in which members were
// added, so comparing the result with a list checks the order as well as the names.
std::vector<std::string> MemberNames(const Json& object)
{
    std::vector<std::string> names;
    for (const auto& [name, value] : object.items())
        names.push_back(name);
    return names;
}

// Builds the snapshot from the profile as it stands at the call. A result kept in a variable does
// not follow later changes, which lets tests compare before and after.
Json Snapshot()
{
    return ProfileMap::FromUser(User::Instance()).ToJson();
}

// Returns the configuration's own feature and not a copy, so a level set through it is seen by
// whoever looks the feature up later.
Feature& ConfiguredFeature(int gameId, const char* name)
{
    Feature* feature = Balance::Instance().FindFeature(gameId, name);
    EXPECT_NE(feature, nullptr) << name;
    return *feature;
}

/// A profile that differs from a first run in every value the snapshot carries.
void PlayAWhile()
{
    User& user = User::Instance();
    // The quotes and the letter outside ASCII must come through the snapshot's text form and back
    // unchanged.
    User::SetUserName("Åsa \"the\" 'quick'");
    user.ChangeGold(321);
    user.ChangeGems(7);
    user.ChangeExperience(40);
    user.LevelUp();
    user.AddGame(*Balance::Instance().FindGame(3));
    // Works on a copy of the configured task, so the value of 17 and the award of 66 do not reach
    // the configuration.
    Task task = Balance::Instance().GetTasksListFor(1).front();
    task.TaskValue = 17;
    task.AwardGold = 66;
    user.AddTasks({task});
    user.AddTimerTask("SuperGold");
    User::SetPurchasedSlotsCount(4);
    User::SetProfileVersion(9);
    user.GetRecordByGameId(1)->SetRecordValue(1234);
    user.GetRecordByGameId(5)->SetRecordValue(77);
    const Achievement& rows = Balance::Instance().GetAchievementsFor("Zibba")[2];
    AchievementRules::SetProgress(rows, 4500);
    AchievementRules::SetAwardedLvl(rows, 1);
    Feature& combo = ConfiguredFeature(1, "Combo");
    // The event is what puts the feature among the profile's opened ones, and a snapshot lists no
    // others. Setting the level alone would not open it.
    EventManager::NewFeatureHasBeenOpenedEvent.SafeInvoke(combo);
    combo.SetLevel(2);
}

TEST_F(SnapshotTest, MembersComeInOrderUnderTheirNames)
{
    const Json snapshot = Snapshot();
    // The list is in the order of the text sent, not alphabetical. A new member needs its place
    // here too.
    EXPECT_EQ(MemberNames(snapshot),
              (std::vector<std::string>{"AppVersion", "OS", "ProfileVersion", "UserName", "CurrLvl",
                                        "XP", "Gold", "Gems", "SlotsCount", "Games", "ActiveTasks",
                                        "RecordsValues", "AchievementsValues", "FeaturesValues",
                                        "TimerTasks", "tutorials", "Events"}));
    EXPECT_EQ(snapshot["AppVersion"], Device::AppVersion());
    EXPECT_EQ(snapshot["OS"], Device::OperatingSystem());
    EXPECT_EQ(snapshot["tutorials"], Json::array());
    EXPECT_EQ(snapshot["FeaturesValues"], Json::array()) << "no feature opened yet";

    // Records are listed for all six games, although a first run owns only two of them.
    ASSERT_EQ(snapshot["RecordsValues"].size(), 6u);
    for (int i = 0; i < 6; ++i)
    {
        const Json& entry = snapshot["RecordsValues"][i];
        EXPECT_EQ(MemberNames(entry), (std::vector<std::string>{"gameID", "value"}));
        EXPECT_EQ(entry["gameID"], i + 1);
    }
}

TEST_F(SnapshotTest, AchievementsOfEachOwnedGameComeInConfigurationOrderAsFloats)
{
    // Adds a third game to the two of a first run, so that a game gained later is covered too.
    User::Instance().AddGame(*Balance::Instance().FindGame(4));
    // Walks the owned games and, inside each, its configured achievements. Comparing lists of
    // pairs then checks the order across games as well as within one.
    std::vector<std::pair<int, int>> expected;
    for (const Game& game : User::ActiveGames())
        for (const Achievement& achievement : Balance::Instance().GetAchievementsFor(game.name))
            expected.emplace_back(achievement.gameID, achievement.id);

    const Json entries = Snapshot()["AchievementsValues"];
    std::vector<std::pair<int, int>> listed;
    for (const Json& entry : entries)
    {
        EXPECT_EQ(MemberNames(entry),
                  (std::vector<std::string>{"gameID", "achID", "progress", "awardedLvl"}));
        // Json tells 7 from 7.0, so even the ids must be floating-point here. They are turned into
        // int below only for the comparison.
        for (const auto& [name, value] : entry.items())
            EXPECT_TRUE(value.is_number_float()) << name;
        listed.emplace_back(entry["gameID"].get<int>(), entry["achID"].get<int>());
    }
    EXPECT_EQ(listed, expected);
    // Holds because each of the three owned games has as many achievements as Korvid. It also
    // keeps the comparison above from passing on two empty lists.
    EXPECT_EQ(listed.size(), 3u * Balance::Instance().GetAchievementsFor("Korvid").size());
}

TEST_F(SnapshotTest, ValuesAreTheProfilesAsStored)
{
    PlayAWhile();
    const Json snapshot = Snapshot();
    EXPECT_EQ(snapshot["UserName"], "Åsa \"the\" 'quick'");
    EXPECT_EQ(snapshot["ProfileVersion"], 9);
    EXPECT_EQ(snapshot["CurrLvl"], 1);
    EXPECT_EQ(snapshot["XP"], User::Experience());
    EXPECT_EQ(snapshot["Gold"], 300 + 321);
    EXPECT_EQ(snapshot["Gems"], 10 + 7);
    EXPECT_EQ(snapshot["SlotsCount"], 4);
    // The stored text is parsed first, so the comparison is about content and not about how the
    // text is spaced.
    EXPECT_EQ(snapshot["Games"], ParseJson(Data::GetString(User::kGamesKey)).value());
    EXPECT_EQ(snapshot["ActiveTasks"], ParseJson(Data::GetString(User::kTasksKey)).value());
    // A first run already has the Wooden and Silver packs; the added one goes to the end.
    EXPECT_EQ(snapshot["TimerTasks"], Json::parse(R"(["Wooden","Silver","SuperGold"])"));
    EXPECT_EQ(snapshot["RecordsValues"][0]["value"], 1234);
    // Entries run by game id from 1, so game 5 sits at index 4.
    EXPECT_EQ(snapshot["RecordsValues"][4]["value"], 77);
    EXPECT_EQ(snapshot["FeaturesValues"], Json::parse(R"([{"gameID":1,"featureID":3,"lvl":2}])"));

    const Achievement& rows = Balance::Instance().GetAchievementsFor("Zibba")[2];
    // Without the flag, the test would pass when no entry matched, because the checks in the loop
    // would never run.
    bool found = false;
    for (const Json& entry : snapshot["AchievementsValues"])
    {
        if (entry["gameID"] == rows.gameID && entry["achID"] == rows.id)
        {
            found = true;
            EXPECT_EQ(entry["progress"], 4500.0);
            EXPECT_EQ(entry["awardedLvl"], 1.0);
        }
    }
    EXPECT_TRUE(found);

    ASSERT_EQ(snapshot["Events"].size(), ProfileEventsMonitor::Events().size());
    EXPECT_EQ(snapshot["Events"][0], ProfileEventsMonitor::Events()[0].ToJson());
    EXPECT_EQ(MemberNames(snapshot["Events"][0]),
              (std::vector<std::string>{"num", "name", "val", "time"}));
}

// Takes the snapshot as text, empties the profile, restores from the text and compares a fresh
// snapshot with the first. The single checks at the end look at the store and at the objects in
// memory, which a snapshot comparison alone would not tell apart.
TEST_F(SnapshotTest, ARestoredSnapshotGivesBackTheSameProfile)
{
    PlayAWhile();
    const std::string text = ProfileMap::GetProfileDataString();
    const std::vector<uint8_t> bytes = ProfileMap::GetProfileDataBytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);

    Data::DeleteAllData();
    // The level is also held by the configured feature in memory, which emptying the store does
    // not reach. Left at 2, it would hide a restore that forgets features.
    ConfiguredFeature(1, "Combo").SetLevel(0);
    // Makes the running profile start again from the emptied store.
    User::ForcedInit();
    // 621 is the 300 of a first run plus the 321 earned. Still finding it here would mean that the
    // comparison below proves nothing.
    ASSERT_NE(Snapshot()["Gold"], 621) << "the store was not emptied";

    ASSERT_TRUE(RestoreProfile::RestoreUser(text));
    Json before = ParseJson(text).value();
    Json after = Snapshot();
    before.erase("Events"); // the journal is the run's, not the store's
    after.erase("Events");
    // Covers every member but the events, so a member added to the snapshot is checked here
    // without further work.
    EXPECT_EQ(after, before);

    // Encoded, as the profile's own setters store them.
    EXPECT_EQ(B64X::DecodeToInt(Data::GetString(User::kGoldKey)), 621);
    EXPECT_EQ(User::Gems(), 17);
    EXPECT_EQ(User::Instance().CurrentLevel().levelValue, 1);
    EXPECT_EQ(User::ActiveGames().size(), 3u);
    EXPECT_EQ(User::Instance().UserRecords().size(), 6u);
    EXPECT_TRUE(User::Instance().GetRecordByGameId(1)->IsNewRecord());
    EXPECT_EQ(ConfiguredFeature(1, "Combo").CurrentLevel(), 2);
    EXPECT_EQ(User::Instance().PurchasedFeratures().size(), 1u);
}

TEST_F(SnapshotTest, WhatTheSnapshotDoesNotNameIsReset)
{
    PlayAWhile();
    const Achievement& korvidFirst = Balance::Instance().GetAchievementsFor("Korvid")[0];
    AchievementRules::SetProgress(korvidFirst, 50);
    ProfileMap map = ProfileMap::FromUser(User::Instance());
    // The whole list is replaced by one entry, so the progress of 4500 that was set for Zibba is
    // no longer named and has to go back to 0. The fractions show that values are cut and not
    // rounded: 12.7 becomes 12 and not 13, 1.9 becomes 1 and not 2.
    map.AchievementsValues = {{.gameID = double(korvidFirst.gameID),
                               .achID = double(korvidFirst.id),
                               .progress = 12.7,
                               .awardedLvl = 1.9}};
    map.FeaturesValues.clear();

    RestoreProfile::RestoreUser(map);
    EXPECT_EQ(AchievementRules::GetProgress(korvidFirst), 12) << "cut to a whole number";
    EXPECT_EQ(AchievementRules::GetAwardedLvl(korvidFirst), 1);

    // Progress is carried as a floating-point number: one past the int stays at its top.
    map.AchievementsValues[0].progress = 1e300;
    RestoreProfile::RestoreUser(map);
    // Converting a double outside the range of int is undefined in C++, so the restore has to
    // limit the value before it converts.
    EXPECT_EQ(AchievementRules::GetProgress(korvidFirst), INT_MAX);
    const Achievement& rows = Balance::Instance().GetAchievementsFor("Zibba")[2];
    EXPECT_EQ(AchievementRules::GetProgress(rows), 0);
    EXPECT_EQ(AchievementRules::GetAwardedLvl(rows), 0);
    // The feature list was cleared, so the level in memory, the stored list and the profile's own
    // list must all be reset; checking one would not show the others.
    EXPECT_EQ(ConfiguredFeature(1, "Combo").CurrentLevel(), 0);
    EXPECT_EQ(Data::GetString(User::kFeaturesKey), "[]");
    EXPECT_TRUE(User::Instance().PurchasedFeratures().empty());
}

TEST_F(SnapshotTest, ASnapshotThatIsNotWholeChangesNothing)
{
    // Also gives the lists the entries that the cases below damage: a task, an opened feature and
    // journalled events.
    PlayAWhile();
    const Json good = Snapshot();
    // Both helpers start from a fresh copy of the good snapshot, so each case has exactly one
    // fault and none carries over to the next.
    auto without = [&](const char* member)
    {
        Json changed = good;
        changed.erase(member);
        return DumpJson(changed);
    };
    auto with = [&](const std::function<void(Json&)>& change)
    {
        Json changed = good;
        change(changed);
        return DumpJson(changed);
    };
    // Whole numbers are held to the range of int: 1 << 40 is 1,099,511,627,776, far above
    // 2,147,483,647. A fraction of gold is refused outright, unlike achievement progress, which is
    // carried as floating-point and cut.
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut short", DumpJson(good).substr(0, 200)},
        {"not an object", "[1,2,3]"},
        {"null", "null"},
        {"no gold", without("Gold")},
        {"no events", without("Events")},
        {"no features", without("FeaturesValues")},
        {"gold as text", with([](Json& j) { j["Gold"] = "12"; })},
        {"level as boolean", with([](Json& j) { j["CurrLvl"] = true; })},
        // Found by the snapshot fuzz target: numbers past the int are refused, not wrapped.
        {"gems past the int", with([](Json& j) { j["Gems"] = 1.1e30; })},
        {"gold past the int", with([](Json& j) { j["Gold"] = int64_t{1} << 40; })},
        {"a fraction of gold", with([](Json& j) { j["Gold"] = 12.5; })},
        {"games not a list", with([](Json& j) { j["Games"] = Json::object(); })},
        {"a game that is a number", with([](Json& j) { j["Games"].push_back(5); })},
        {"a task with a text id", with([](Json& j) { j["ActiveTasks"][0]["id"] = "x"; })},
        {"an achievement without id",
         with([](Json& j) { j["AchievementsValues"][0].erase("achID"); })},
        {"a feature level as text", with([](Json& j) { j["FeaturesValues"][0]["lvl"] = "2"; })},
        {"a record without value", with([](Json& j) { j["RecordsValues"][3].erase("value"); })},
        {"a timer pack that is a number", with([](Json& j) { j["TimerTasks"].push_back(3); })},
        {"an event without time", with([](Json& j) { j["Events"][0].erase("time"); })},
    };
    const std::vector<std::string> keys = {User::kGoldKey,
                                           User::kGemsKey,
                                           User::kExpKey,
                                           User::kLevelKey,
                                           User::kNameKey,
                                           User::kGamesKey,
                                           User::kTasksKey,
                                           User::kTimerTasksKey,
                                           User::kSlotsKey,
                                           User::kFeaturesKey,
                                           User::kProfileVersionKey,
                                           "1GameRecord",
                                           "5GameRecord",
                                           "F13Lvl"};
    std::map<std::string, std::string> stored;
    // Reads every key both as text and as a number, because the store holds values of both kinds.
    // Whichever way a key was written, a change to it shows in one of the two halves.
    auto readAll = [&]
    {
        std::map<std::string, std::string> values;
        for (const std::string& key : keys)
            values[key] = Data::GetString(key) + "|" + std::to_string(Data::GetInt(key));
        return values;
    };
    stored = readAll();
    for (const auto& c : cases)
    {
        // Cleared for each case, so the message must come from this refusal and not from an
        // earlier one.
        Log::Clear();
        EXPECT_FALSE(RestoreProfile::RestoreUser(c.text)) << c.what;
        EXPECT_TRUE(LogHas("Restore profile: the snapshot is unusable")) << c.what;
        // Some faults sit in the last member, such as an event without its time. The store can
        // only stay untouched there if the whole snapshot is checked before the first value is
        // written.
        EXPECT_EQ(readAll(), stored) << c.what;
    }
    // Shows that the cases above were refused for their one change and not because the snapshot
    // they start from is unusable.
    EXPECT_TRUE(RestoreProfile::RestoreUser(DumpJson(good))) << "the unchanged snapshot is whole";
}

} // namespace
} // namespace bv::test
