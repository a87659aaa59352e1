// Reading configuration records, and what a feature answers from its level and tier.
#include "BalanceDocument.h"
#include "foundation/RunState.h"

#include "progression/RecordJson.h"

#include <gtest/gtest.h>

namespace bv::test
{
namespace
{

// Parses small JSON texts into configuration records and checks the result, then asks the records
// for answers derived from their fields. The first tests cover reading and writing: defaults,
// absent lists, refused kinds and a stored form read back. The tests on FeatureTest set a level on
// a Feature and compare its level, value and price. Two of them install functions in RunState, so
// levels and the game's position come from the test itself. The prices come from the base
// fixture's document and depend on the gameID and tier that Make fills in.
TEST(RecordsTest, MissingMembersKeepDefaults)
{
    const Task task = Task::FromJson(Json::parse(R"({"id": 7, "timerRate": 0.5})"));
    EXPECT_EQ(task.id, 7);
    EXPECT_DOUBLE_EQ(task.timerRate, 0.5);
    EXPECT_EQ(task.xMax, 0);
    EXPECT_TRUE(task.nameKey.empty());
    EXPECT_FALSE(task.IsTimer);

    const TaskPack pack = TaskPack::FromJson(Json::parse(R"({"resetTimer": true, "price": 1.99})"));
    EXPECT_TRUE(pack.resetTimer);
    EXPECT_DOUBLE_EQ(pack.price, 1.99);
    EXPECT_EQ(pack.tasksCount, 0);
}

TEST(RecordsTest, AbsentListDiffersFromEmptyList)
{
    struct Case
    {
        const char* json;
        bool hasValues;
        std::size_t count;
    };
    const Case cases[] = {
        {R"({"id": 1})", false, 0},
        {R"({"id": 1, "values": null})", false, 0},
        {R"({"id": 1, "values": []})", true, 0},
        {R"({"id": 1, "values": [4, 5]})", true, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        const Feature feature = Feature::FromJson(Json::parse(c.json));
        // This check must stop the test on failure, because the next step dereferences the
        // optional list.
        ASSERT_EQ(feature.values.has_value(), c.hasValues);
        if (c.hasValues)
        {
            EXPECT_EQ(feature.values->size(), c.count);
        }
        EXPECT_FALSE(feature.taskIDs.has_value());
    }
}

TEST(RecordsTest, MemberOfTheWrongKindIsRefused)
{
    // Each text has one wrong kind: text for a number, text inside a number list, a number for a
    // list, a number for text, and an array where the whole record should be an object.
    const char* cases[] = {
        R"({"id": "seven"})",
        R"({"rowsScores": [1, "two"]})",
        R"({"rowsScores": 5})",
        R"({"name": 12})",
        "[1, 2]",
    };
    for (const char* json : cases)
    {
        SCOPED_TRACE(json);
        EXPECT_THROW((void)Game::FromJson(Json::parse(json)), RecordError);
    }
    // Numbers are not converted to flags: 1 is refused instead of being read as true.
    EXPECT_THROW((void)TaskPack::FromJson(Json::parse(R"({"resetTimer": 1})")), RecordError);
}

TEST(RecordsTest, StoredTaskKeepsMemberOrderAndDrawnValues)
{
    Task task = Task::FromJson(Json::parse(
        R"({"id": 3, "nameKey": "task_type_1", "taskType": 1, "gameID": 2, "xMin": 5, "xMax": 9,
            "timerRate": 0.25})"));
    task.TaskValue = 8;
    task.AwardGold = 61;
    task.AwardXP = 17;
    task.IsTimer = true;

    // The argument comes out as the IsComplete member checked below; nothing in this test sets it
    // on the task itself.
    const Json stored = task.ToJson(true);
    std::vector<std::string> keys;
    for (const auto& [key, value] : stored.items())
    {
        keys.push_back(key);
    }
    // The comparison is between ordered lists, so two swapped members fail even when the set of
    // names is right. Members missing from the parsed text, such as taskLevel, must still be
    // written.
    const std::vector<std::string> expected = {
        "id",        "nameKey",     "taskLevel", "taskType",  "gameID",      "featureID",
        "xMin",      "xMax",        "awardMin",  "awardMax",  "xpMin",       "xpMax",
        "timer",     "timerChance", "timerRate", "totalRate", "totalChance", "TaskValue",
        "AwardGold", "AwardXP",     "IsTotal",   "IsTimer",   "IsComplete"};
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(stored["IsComplete"].get<bool>());

    const Task back = Task::FromJson(stored);
    EXPECT_EQ(back.TaskValue, 8);
    EXPECT_EQ(back.AwardGold, 61);
    EXPECT_EQ(back.AwardXP, 17);
    EXPECT_TRUE(back.IsTimer);
    EXPECT_FALSE(back.IsTotal);
    EXPECT_DOUBLE_EQ(back.timerRate, 0.25);
}

TEST(RecordsTest, FeatureStoredFormWritesAbsentListsAsNull)
{
    Feature feature = Feature::FromJson(Json::parse(R"({"id": 4, "values": [1, 2]})"));
    const Json json = feature.ToJson();
    // An absent list is written as null and null reads back as absent, so the difference from an
    // empty list survives storing.
    EXPECT_TRUE(json["taskIDs"].is_null());
    EXPECT_EQ(json["values"], Json::parse("[1, 2]"));
    const Feature back = Feature::FromJson(json);
    EXPECT_FALSE(back.taskIDs.has_value());
    // Comparing the optionals checks both that the list is present and what it holds.
    EXPECT_EQ(back.values, feature.values);
}

TEST(RecordsTest, GetTierByFallsBackToTheFirstTier)
{
    GamePrice prices;
    prices.Tier_1.singlePrice = 1;
    prices.Tier_2.singlePrice = 2;
    prices.Tier_3.singlePrice = 3;
    prices.Tier_4.singlePrice = 4;
    // Tiers outside 1 to 4 do not fail: -1, 0 and 5 all give the price of Tier_1, which is 1.
    const std::pair<int, int> cases[] = {{-1, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 1}};
    for (const auto& [tier, expected] : cases)
    {
        EXPECT_EQ(prices.GetTierBy(tier).singlePrice, expected) << "tier " << tier;
    }
    EXPECT_EQ(prices.GetTierBy(FeatureTier::Tier_3).singlePrice, 3);
}

TEST(RecordsTest, ModifiersArePercentFactors)
{
    UserStartStats stats;
    // The fields hold whole percents and the methods return them divided by 100, so 5 becomes 0.05
    // and 12 becomes 0.12.
    stats.awardModifare = 5;
    stats.taskValueModifare = 12;
    EXPECT_FLOAT_EQ(stats.AwardModifare(), 0.05f);
    EXPECT_FLOAT_EQ(stats.TaskValueModifare(), 0.12f);
}

TEST(RecordsTest, GameNamesAndDerivedKeys)
{
    // Ids 0 and 7 lie just outside the known range 1 to 6 and give an empty name, not an error.
    const std::pair<int, std::string_view> cases[] = {{0, ""},       {1, "Korvid"},  {2, "Zibba"},
                                                      {3, "Dravik"}, {4, "Lantoro"}, {5, "Ostrel"},
                                                      {6, "Murrel"}, {7, ""}};
    for (const auto& [id, name] : cases)
    {
        EXPECT_EQ(Game::MemberNameOf(id), name) << "id " << id;
    }
    Game game;
    game.name = "Lantoro";
    // The key is the game's name in lower case with a suffix added, so renaming a game also
    // changes the text key it asks for.
    EXPECT_EQ(game.ShortDescriptionKey(), "lantoro_short_desc");
    // With no row scores the answer is 0; once the list is filled it is the first entry, 15.
    EXPECT_EQ(game.RowScore(), 0);
    game.rowsScores = {15, 30};
    EXPECT_EQ(game.RowScore(), 15);
}

// Levels and prices of a feature, priced by a tier whose multiple prices are 10, 20, 30 and
// whose single price is 100 (the first "Prices" entry of the small document).
class FeatureTest : public BalanceTest
{
protected:
    // Sets gameID and tier after parsing, so they replace whatever the JSON gave. A test that
    // needs another tier must set it on the returned feature.
    static Feature Make(const char* json)
    {
        Feature feature = Feature::FromJson(Json::parse(json));
        feature.gameID = 1;
        feature.tier = 1;
        return feature;
    }
};

TEST_F(FeatureTest, LevelsAndValues)
{
    // A level counts the values already bought. The current value is the one before that position
    // and the price is the one at it: level 1 of [1, 2, 3] has value 1 and costs 20 to raise. At
    // the last level the price is 0. A stored level of 5 is cut down to 3, the number of values.
    struct Case
    {
        const char* json;
        int storedLevel;
        int level;
        bool open;
        bool last;
        int value;
        int price;
    };
    const Case cases[] = {
        // values [1, 2, 3], stored level past the end
        {R"({"values": [1, 2, 3]})", 5, 3, true, true, 3, 0},
        {R"({"values": [1, 2, 3]})", 0, 0, false, false, 0, 10},
        {R"({"values": [1, 2, 3]})", 1, 1, true, false, 1, 20},
        {R"({"values": [1, 2, 3]})", 2, 2, true, false, 2, 30},
        // on or off
        {R"({})", 0, 0, false, false, 0, 100},
        {R"({})", 1, 1, true, true, 0, 0},
        // one value: single price
        {R"({"values": [7]})", 0, 0, false, false, 0, 100},
        {R"({"values": [7]})", 1, 1, true, true, 7, 0},
        // two values: multiple prices
        {R"({"values": [4, 8]})", 0, 0, false, false, 0, 10},
        {R"({"values": [4, 8]})", 1, 1, true, false, 4, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.json) + " at " + std::to_string(c.storedLevel));
        Feature feature = Make(c.json);
        // The features in this table share a game and give no id, so each case sets its level
        // before reading anything.
        feature.SetLevel(c.storedLevel);
        EXPECT_EQ(feature.CurrentLevel(), c.level);
        EXPECT_EQ(feature.IsOpen(), c.open);
        EXPECT_EQ(feature.IsLastLevel(), c.last);
        EXPECT_EQ(feature.CurrentValue(), c.value);
        EXPECT_EQ(feature.CurrentPrice(), c.price);
    }
}

TEST_F(FeatureTest, EmptyValuesIsNotOnOff)
{
    // An empty list has zero levels, so level 0 is already the last and a stored 1 still leaves
    // the feature closed. Without a list there is one level, and storing 1 opens it.
    Feature empty = Make(R"({"values": []})");
    Feature onOff = Make(R"({})");
    EXPECT_TRUE(empty.IsLastLevel());
    EXPECT_FALSE(onOff.IsLastLevel());
    empty.SetLevel(1);
    onOff.SetLevel(1);
    EXPECT_FALSE(empty.IsOpen());
    EXPECT_TRUE(onOff.IsOpen());
}

TEST_F(FeatureTest, NextValueStopsAtTheLastValue)
{
    Feature feature = Make(R"({"values": [2, 3, 5]})");
    // The next value sits at the index equal to the level: level 1 gives 3. From level 3 on there
    // is no further value and the last one, 5, is repeated.
    const std::pair<int, int> cases[] = {{0, 2}, {1, 3}, {2, 5}, {3, 5}, {9, 5}};
    for (const auto& [level, next] : cases)
    {
        feature.SetLevel(level);
        EXPECT_EQ(feature.NextValue(), next) << "level " << level;
    }
    EXPECT_EQ(Make(R"({})").NextValue(), 0);
}

TEST_F(FeatureTest, LevelsGoThroughTheInstalledStore)
{
    std::map<std::string, int> store;
    // Indexing the map creates a missing key with 0, so a feature that was never stored reads as
    // level 0. The functions refer to the local map and must not be called after this test ends.
    RunState::Current().featureLevels.get = [&](const std::string& key) { return store[key]; };
    RunState::Current().featureLevels.set = [&](int level, const std::string& key)
    { store[key] = level; };
    Feature feature = Make(R"({"id": 4, "values": [1, 2]})");
    feature.gameID = 12;
    // The key joins the game's id and the feature's id without a separator: 12 and 4 give 124.
    EXPECT_EQ(feature.LevelKey(), "F124Lvl");
    feature.SetLevel(2);
    EXPECT_EQ(store["F124Lvl"], 2);
    // Changing the store behind the feature must change its answer, which shows that the feature
    // reads the level each time and holds no copy.
    store["F124Lvl"] = 1;
    EXPECT_EQ(feature.CurrentValue(), 1);
}

TEST_F(FeatureTest, TierComesFromTheGamePositionAndIsKept)
{
    int position = 3;
    RunState::Current().featureLevels.collectionPosition = [&](int) { return position; };
    Feature feature = Make(R"({"tier": 2})");
    // Make has already put the tier back to 1, so the 2 from the JSON has to be set again.
    feature.tier = 2;
    EXPECT_EQ(feature.GetTierValues().levelRequired, 3);
    EXPECT_EQ(feature.CurrentPrice(), 300);
    position = 5;
    // The tier values were looked up at position 3 and stay with the feature; moving the game to
    // position 5 does not change them.
    EXPECT_EQ(feature.GetTierValues().levelRequired, 3);
}

TEST_F(FeatureTest, MissingMultiplePriceIsAConfigurationError)
{
    Feature feature = Make(R"({"values": [1, 2, 3, 4, 5]})");
    // Level 3 of five values needs a fourth price, but the tier has only three. The feature throws
    // instead of returning a made-up price.
    feature.SetLevel(3);
    EXPECT_THROW((void)feature.CurrentPrice(), ConfigurationError);
}

} // namespace
} // namespace bv::test
