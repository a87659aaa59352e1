// Features: prices by tier and collection position, buying levels, availability in the tree,
// the task of a level.
#include "progression/tasks/ProgressionFixture.h"

#include "progression/FeatureRules.h"

#include <gtest/gtest.h>

namespace bv::test
{
namespace
{

// Works on a fixed configuration so that prices, levels and task ids can be checked as plain
// numbers. Korvid is game 1 and Zibba is game 2, and both have a feature named Combo with id 1, so
// a lookup has to give the game as well as the name.
class FeatureRulesTest : public ProgressionTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, the edits to m_document follow, and UseDocument at the end
        // applies them together.
        ProgressionTest::SetUp();
        auto tier = [](int levelRequired, int singlePrice, std::vector<int> prices)
        {
            return Json{{"levelRequired", levelRequired},
                        {"singlePrice", singlePrice},
                        {"multiplePrices", prices}};
        };
        m_document["Prices"]["Game_1"]["Tier_1"] = tier(0, 100, {10, 20, 30});
        // The empty price list leaves only the single price of 250 for a feature of this tier.
        m_document["Prices"]["Game_1"]["Tier_2"] = tier(2, 250, {});
        m_document["Prices"]["Game_2"]["Tier_1"] = tier(1, 300, {40, 50});
        // The four entries differ in how many values they have, because that number decides
        // between the single price and the price list. RollBack names task 999, which is not in
        // the task list set below, and HoldZone names Combo as its parent.
        m_document["Features"]["Korvid"] = {
            {"Combo",
             {{"id", 1},
              {"gameID", 1},
              {"tier", 1},
              {"values", {2, 3, 4}},
              {"taskIDs", {101, 102}}}},
            {"HoldZone", {{"id", 2}, {"gameID", 1}, {"tier", 2}, {"parentID", 1}}},
            {"SingleBlock", {{"id", 3}, {"gameID", 1}, {"tier", 1}, {"values", {5}}}},
            {"RollBack",
             {{"id", 5}, {"gameID", 1}, {"tier", 1}, {"values", {1, 2}}, {"taskIDs", {999}}}},
        };
        m_document["Features"]["Zibba"] = {
            {"Combo", {{"id", 1}, {"gameID", 2}, {"tier", 1}, {"values", {2, 3}}}}};
        // Only task 101 gets a timer. Task 102 stays plain, so tests that need both timed and
        // untimed draws use Combo at level 1.
        Json timed = TaskJson(101, 10, 3);
        timed["timer"] = 30;
        timed["timerChance"] = 50;
        timed["timerRate"] = 0.34;
        m_document["Tasks"]["Korvid"] = Json::array({timed, TaskJson(102, 11, 4)});
        UseDocument();
    }

    /// The profile at this level (the level is read when the profile initialises).
    static User& PlayerAtLevel(int level)
    {
        Data::SetInt(level, User::kLevelKey);
        User::ForcedInit();
        return User::Instance();
    }

    // A level set through the returned reference counts in later rule checks, which is how a test
    // opens a parent before asking about its child. EXPECT_NE is used because the ASSERT macros
    // need a function that returns void.
    static Feature& FeatureOf(int gameId, const char* name)
    {
        Feature* feature = Balance::Instance().FindFeature(gameId, name);
        EXPECT_NE(feature, nullptr) << name;
        return *feature;
    }
};

TEST_F(FeatureRulesTest, BuyingLevelsTakesTheTierPricesAndRaisesTheEvents)
{
    User& user = PlayerAtLevel(0);
    // Adding the difference leaves exactly 100 gold whatever the profile started with. The
    // goldAfter column depends on that: 100 − 10 − 20 − 30 = 40.
    user.ChangeGold(100 - User::Gold());
    int opened = 0;
    int bought = 0;
    EventToken openedToken =
        EventManager::NewFeatureHasBeenOpenedEvent.Subscribe([&](const Feature&) { ++opened; });
    EventToken boughtToken =
        EventManager::FeatureHasBeenBoughtEvent.Subscribe([&](const Feature&) { ++bought; });

    Feature& combo = FeatureOf(1, "Combo");
    // The price is read before the purchase and the other columns after it. At level n the value
    // is the nth entry of {2, 3, 4}. The opened count stays at 1, since only the step from level 0
    // to 1 opens the feature, while every purchase raises the bought count.
    const struct
    {
        int price, goldAfter, level, value, opened, bought;
        bool last;
    } steps[] = {
        {10, 90, 1, 2, 1, 1, false},
        {20, 70, 2, 3, 1, 2, false},
        {30, 40, 3, 4, 1, 3, true},
    };
    EXPECT_FALSE(combo.IsOpen());
    for (const auto& step : steps)
    {
        EXPECT_EQ(combo.CurrentPrice(), step.price) << "level " << combo.CurrentLevel();
        FeatureRules::BuyFeature(combo);
        EXPECT_EQ(User::Gold(), step.goldAfter);
        EXPECT_EQ(combo.CurrentLevel(), step.level);
        EXPECT_EQ(combo.CurrentValue(), step.value);
        EXPECT_EQ(opened, step.opened);
        EXPECT_EQ(bought, step.bought);
        EXPECT_EQ(combo.IsLastLevel(), step.last);
    }
    // With no level left the price is 0 and buying is refused, although 40 gold remain.
    EXPECT_EQ(combo.CurrentPrice(), 0);
    EXPECT_FALSE(FeatureRules::CanBuy(combo));
    EXPECT_EQ(Data::GetInt(combo.LevelKey()), 3);
    EXPECT_EQ(combo.LevelKey(), "F11Lvl");
    // The profile keeps the feature it opened.
    ASSERT_EQ(user.PurchasedFeratures().size(), 1u);
    // The ASSERT on the size has to come first, because front() on an empty list is undefined.
    EXPECT_EQ(user.PurchasedFeratures().front().id, 1);

    // The handlers hold references to the local counters, so they must be removed before this
    // function returns.
    EventManager::NewFeatureHasBeenOpenedEvent.Unsubscribe(openedToken);
    EventManager::FeatureHasBeenBoughtEvent.Unsubscribe(boughtToken);
}

TEST_F(FeatureRulesTest, SingleLevelsAndCollectionPositionsPickThePrice)
{
    // Level 3 meets the level of each tier used here, and 1000 gold covers the total of 400.
    // HoldZone is bought while its parent Combo is still closed, so BuyFeature does not ask for an
    // open parent; that condition belongs to IsAvailabe.
    User& user = PlayerAtLevel(3);
    user.ChangeGold(1000);
    const struct
    {
        int gameId;
        const char* name;
        int price;
        bool lastAfterOne;
    } cases[] = {
        {1, "HoldZone", 250, true},    // no values: the single price of tier 2
        {1, "SingleBlock", 100, true}, // one value: the single price
        {1, "RollBack", 10, false},    // two values: the first multiple price
        {2, "Combo", 40, false},       // Zibba is the second game owned: "Game_2" prices it
    };
    for (const auto& c : cases)
    {
        Feature& feature = FeatureOf(c.gameId, c.name);
        // Gold runs down from case to case, so each purchase is measured against the amount just
        // before it.
        const int goldBefore = User::Gold();
        EXPECT_EQ(feature.CurrentPrice(), c.price) << c.name;
        FeatureRules::BuyFeature(feature);
        EXPECT_EQ(User::Gold(), goldBefore - c.price) << c.name;
        EXPECT_TRUE(feature.IsOpen()) << c.name;
        EXPECT_EQ(feature.IsLastLevel(), c.lastAfterOne) << c.name;
    }
    // Zibba's Combo now stands at level 1 of 2, so the price moves to the second entry of {40,
    // 50}.
    EXPECT_EQ(FeatureOf(2, "Combo").CurrentPrice(), 50);
}

TEST_F(FeatureRulesTest, AvailabilityNeedsTheTierLevelAndAnOpenedParent)
{
    // HoldZone needs two things at once: player level 2 and an open Combo. The rows take away one
    // of them at a time, so a rule that checked only the level or only the parent would fail a
    // row.
    const struct
    {
        int playerLevel;
        int gameId;
        const char* name;
        int comboLevel; // level of Korvid's Combo, the parent of HoldZone
        bool expected;
    } cases[] = {
        {0, 1, "Combo", 0, true},
        {0, 1, "HoldZone", 1, false}, // tier 2 needs level 2
        {1, 1, "HoldZone", 1, false},
        {2, 1, "HoldZone", 0, false}, // the parent is closed
        {2, 1, "HoldZone", 1, true},
        {0, 2, "Combo", 0, false}, // the second game's tier 1 needs level 1
        {1, 2, "Combo", 0, true},
    };
    for (const auto& c : cases)
    {
        PlayerAtLevel(c.playerLevel);
        // The parent's level is set in every case, including back to 0, so no row depends on the
        // one before it.
        FeatureOf(1, "Combo").SetLevel(c.comboLevel);
        EXPECT_EQ(FeatureRules::IsAvailabe(FeatureOf(c.gameId, c.name)), c.expected)
            << c.name << " of game " << c.gameId << " at player level " << c.playerLevel
            << ", parent level " << c.comboLevel;
    }
    // A parent id that names no feature (the configuration refuses one; a copy can have it).
    PlayerAtLevel(3);
    // SingleBlock is in tier 1 and the player is at level 3, so the unknown parent is the only
    // thing that can make it unavailable. Working on a copy leaves the configured feature as it
    // was.
    Feature orphan = FeatureOf(1, "SingleBlock");
    orphan.parentID = 99;
    EXPECT_FALSE(FeatureRules::IsAvailabe(orphan));
}

TEST_F(FeatureRulesTest, EachLevelHandsOutItsTask)
{
    PlayerAtLevel(0);
    // The task id is the list entry at level − 1, held within the list: with {101, 102}, levels 0
    // and 1 give 101, and levels 2 and 3 give 102.
    const struct
    {
        const char* name;
        int level;
        std::optional<int> taskId;
    } cases[] = {
        {"Combo", 0, 101},
        {"Combo", 1, 101},
        {"Combo", 2, 102},
        {"Combo", 3, 102},                // past the list: the last id again
        {"RollBack", 1, std::nullopt},    // an id that is not in the game's list
        {"SingleBlock", 1, std::nullopt}, // no task ids at all
    };
    for (const auto& c : cases)
    {
        Feature& feature = FeatureOf(1, c.name);
        feature.SetLevel(c.level);
        const std::optional<Task> task = FeatureRules::GetCurrentTask(feature);
        // This stops the test when only one side has a value, so both optionals can be
        // dereferenced below.
        ASSERT_EQ(task.has_value(), c.taskId.has_value()) << c.name << " level " << c.level;
        if (task)
        {
            EXPECT_EQ(task->id, *c.taskId);
            EXPECT_GT(task->TaskValue, 0) << "drawn";
            EXPECT_GT(task->AwardGold, 0) << "drawn";
        }
    }
}

TEST_F(FeatureRulesTest, DrawingALevelTaskLeavesTheTemplateTimer)
{
    PlayerAtLevel(0);
    Feature& combo = FeatureOf(1, "Combo");
    combo.SetLevel(1);
    bool sawTimer = false;
    bool sawPlain = false;
    // The timer chance is 50, so forty draws are enough to expect both kinds of task, which the
    // two flags confirm after the loop.
    for (int draw = 0; draw < 40; ++draw)
    {
        const Task task = *FeatureRules::GetCurrentTask(combo);
        EXPECT_EQ(task.timer, task.IsTimer ? 30 : 0);
        // The plain value is 3. With a timer the rate takes off 3 × 0.34 = 1.02, rounded to 1,
        // which leaves 2.
        EXPECT_EQ(task.TaskValue, task.IsTimer ? 2 : 3) << "a timer task: 3 − nearest(1.02)";
        sawTimer = sawTimer || task.IsTimer;
        sawPlain = sawPlain || !task.IsTimer;
    }
    EXPECT_TRUE(sawTimer);
    EXPECT_TRUE(sawPlain);
    // Plain draws return a timer of 0. Had one cleared the configured task instead of its own
    // copy, this would read 0, and later draws could not get their 30 seconds back.
    EXPECT_EQ(Balance::Instance().GetTasksListFor(1).front().timer, 30);
}

} // namespace
} // namespace bv::test
