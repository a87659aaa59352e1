// The shipped configuration holds what the program relies on. Each check names the entry
// that breaks it, so a designer editing content/balance.json sees what to mend.
#include "BalanceDocument.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace bv::test
{
namespace
{

// Parses the shipped configuration once for the whole suite and checks its records against each
// other: levels, packs, task templates, combo tasks, features, prices, achievements and speed-up
// curves. SetUpTestSuite fills a shared static, SetUp fails a test at once when parsing gave
// nothing, and the tests read the result through Records(). The checks are mainly loops over
// dictionaries that put the entry's key into the failure text. The last test goes through Balance
// itself and compares its version with the shared records.
constexpr int kLastComboType = 14;
// The types from 10 to 14 stand for combos of 2 to 6, so a change to this bound also shifts the
// size worked out in ComboTasksFollowTheComboFeature.
constexpr int kFirstComboType = 10;

// Holds one parsed copy for all tests of the suite. The copy is handed out as const, so no test
// can change what the next one reads.
class ShippedBalanceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Removes an override that an earlier suite may have set, so that the text loaded next is
        // the shipped one.
        Balance::SetShippedTextOverride(std::nullopt);
        std::string error;
        s_records = BalanceRecords::FromText(Balance::LoadShippedText(), &error);
        s_error = error;
    }
    // Releases the records when the suite ends instead of keeping them until the program exits.
    static void TearDownTestSuite() { s_records.reset(); }

    // A fatal failure in SetUp keeps the test body from running, so Records() is not called on an
    // empty optional.
    void SetUp() override { ASSERT_TRUE(s_records) << "the shipped file is unusable: " << s_error; }

    static const BalanceRecords& Records() { return *s_records; }

    static inline std::optional<BalanceRecords> s_records;
    static inline std::string s_error;
};

// Type 3 and types outside 1 to 15 are never drawable. Type 12 with feature id 0 passes, type 12
// with feature id 5 does not, and type 15 passes with either.
bool AlwaysDrawable(const Task& task)
{
    // A combo task with a feature id is only drawn while the game's Combo feature stands at
    // exactly its combo size; every other task can always be drawn.
    const bool comboBound =
        task.featureID != 0 && task.taskType >= kFirstComboType && task.taskType <= kLastComboType;
    return task.taskType >= 1 && task.taskType <= 15 && task.taskType != 3 && !comboBound;
}

TEST_F(ShippedBalanceTest, HoldsEveryKeyTheProgramAsksFor)
{
    // Comparing with an empty list, instead of asking whether it is empty, makes a failure print
    // the missing keys.
    EXPECT_EQ(Records().FindMissingKeys(), std::vector<std::string>{});
    for (std::string_view key : BalanceRecords::kNamedPacks)
    {
        EXPECT_EQ(Records().GetTaskPack(key).name, key) << "a pack's name is its key";
    }
    EXPECT_GT(Records().Version, 0.0);
}

TEST_F(ShippedBalanceTest, GamesOwnedFromTheStartAndTheirBonusTasks)
{
    int ownedFromStart = 0;
    for (const auto& [name, game] : Records().GamesDictionary)
    {
        SCOPED_TRACE(name);
        // The conditional is evaluated before the addition, so each game with a level requirement
        // of 0 adds one.
        ownedFromStart += game.lvlReq == 0 ? 1 : 0;
        EXPECT_FALSE(game.rowsScores.empty());
        EXPECT_GT(game.drawingScore, 0);
        EXPECT_GT(game.expPerAction, 0);
        int bonusTasks = 0;
        for (const Task& task : Records().GetTasksListFor(BalanceRecords::kBonusTasks))
        {
            if (task.id == game.taskId)
            {
                ++bonusTasks;
                EXPECT_EQ(task.gameID, game.id);
                EXPECT_EQ(task.timer, 0) << "bonus tasks keep their timer, so none is set";
                EXPECT_TRUE(AlwaysDrawable(task));
            }
        }
        // The game's taskId must match one bonus task exactly: 0 means the task is gone, 2 means
        // its id is used twice.
        EXPECT_EQ(bonusTasks, 1);
    }
    EXPECT_GE(ownedFromStart, 1);
    EXPECT_LE(ownedFromStart, 2);
}

TEST_F(ShippedBalanceTest, LevelsStartAtZeroAndClimb)
{
    const BalanceRecords& records = Records();
    // At least Level_0 to Level_30 must exist. The check is fatal because the top level is worked
    // out from the count.
    ASSERT_GE(records.LevelsDictionary.Count(), 31u);
    const int top = static_cast<int>(records.LevelsDictionary.Count()) - 1;
    int previous = -1;
    for (int n = 0; n <= top; ++n)
    {
        const std::string key = "Level_" + std::to_string(n);
        SCOPED_TRACE(key);
        // Looking up a key built from the number finds gaps: with 31 entries, every key from
        // Level_0 to Level_30 must be there, so a stray name leaves one of them missing.
        const Level* level = records.LevelsDictionary.Find(key);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->levelValue, n);
        EXPECT_TRUE(records.TaskPackDictionary.Contains(level->awardPackName));
        // Level 0 has no predecessor and is not compared. From level 1 on, the experience must be
        // strictly greater than that of the level before.
        if (n >= 1)
        {
            EXPECT_GT(level->expRequired, previous) << "the curve must climb";
        }
        previous = level->expRequired;
    }
    EXPECT_EQ(records.GetLevelFor(0).levelValue, 0);
    // A level above the top is answered with the top level, so a player past the end of the table
    // still gets a record.
    EXPECT_EQ(records.GetLevelFor(top + 1).levelValue, top);
}

TEST_F(ShippedBalanceTest, DropChancesAddUpToHundred)
{
    for (const auto& [key, pack] : Records().TaskPackDictionary)
    {
        int sum = 0;
        for (int level = 1; level <= TaskPack::kTaskLevels; ++level)
        {
            // Each share is checked by itself because the sum alone would accept 120 and -20.
            EXPECT_GE(pack.DropChanceFor(level), 0) << key;
            sum += pack.DropChanceFor(level);
        }
        EXPECT_EQ(sum, 100) << key;
        EXPECT_GT(pack.tasksCount, 0) << key;
    }
}

TEST_F(ShippedBalanceTest, EveryGameCanBeDrawnAtEveryLevelItsPacksDraw)
{
    // Collects the levels that at least one pack can draw. A level whose chance is 0 in every pack
    // asks nothing of the games.
    std::set<int> drawnLevels;
    for (const auto& [key, pack] : Records().TaskPackDictionary)
    {
        for (int level = 1; level <= TaskPack::kTaskLevels; ++level)
        {
            if (pack.DropChanceFor(level) > 0)
            {
                drawnLevels.insert(level);
            }
        }
    }
    for (const auto& [name, game] : Records().GamesDictionary)
    {
        for (int level : drawnLevels)
        {
            int drawable = 0;
            for (const Task& task : Records().GetTasksListFor(game.id))
            {
                // Counts only tasks that do not depend on the state of the Combo feature, so a
                // draw of this level finds a candidate for a new player too.
                drawable += task.taskLevel == level && AlwaysDrawable(task) ? 1 : 0;
            }
            EXPECT_GT(drawable, 0) << name << " has no drawable task of level " << level;
        }
    }
}

TEST_F(ShippedBalanceTest, TaskTemplatesAreSound)
{
    std::set<int> types;
    // Maps each task id to the list where it was first seen. Ids must be unique over all lists,
    // not just within one.
    std::map<int, std::string> ids;
    for (const auto& [list, tasks] : Records().TasksDictionary)
    {
        for (const Task& task : tasks)
        {
            SCOPED_TRACE(list + " task " + std::to_string(task.id));
            // The insertion is refused when the id is taken, and the message then names the list
            // that already holds it.
            EXPECT_TRUE(ids.emplace(task.id, list).second) << "id also in " << ids[task.id];
            EXPECT_NE(task.taskType, 3);
            EXPECT_GE(task.taskType, 1);
            EXPECT_LE(task.taskType, 15);
            EXPECT_GE(task.taskLevel, 1);
            EXPECT_LE(task.taskLevel, 5);
            EXPECT_NE(Records().FindGame(task.gameID), nullptr);
            // The bonus and pre-roll lists are keyed by their purpose and may mix games. Any other
            // list is keyed by a game's name, which must agree with the gameID of its tasks.
            if (list != BalanceRecords::kBonusTasks && list != BalanceRecords::kPreRollTasks)
            {
                EXPECT_EQ(Game::MemberNameOf(task.gameID), list);
            }
            EXPECT_GE(task.xMin, 1);
            EXPECT_LE(task.xMin, task.xMax);
            EXPECT_LE(task.awardMin, task.awardMax);
            EXPECT_LE(task.xpMin, task.xpMax);
            EXPECT_GE(task.awardMin, 1);
            EXPECT_GE(task.timerChance + task.totalChance, 0);
            // The two chances share one hundred: 40 and 60 pass, 70 and 40 make 110 and fail.
            EXPECT_LE(task.timerChance + task.totalChance, 100);
            // The comparison works both ways: a chance without seconds fails, and so do seconds
            // without a chance.
            EXPECT_EQ(task.timerChance > 0, task.timer > 0) << "a timer chance needs seconds";
            EXPECT_GE(task.timerRate, 0.0);
            EXPECT_LT(task.timerRate, 1.0);
            types.insert(task.taskType);
        }
    }
    // Across all lists together every type from 1 to 15 except 3 must occur at least once, so a
    // type that loses its last template is noticed.
    const std::set<int> expected = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    EXPECT_EQ(types, expected);
    EXPECT_FALSE(Records().GetTasksListFor(BalanceRecords::kPreRollTasks).empty());
    for (const auto& [name, game] : Records().GamesDictionary)
    {
        std::set<int> levels;
        for (const Task& task : Records().GetTasksListFor(game.id))
        {
            levels.insert(task.taskLevel);
        }
        // Each game's own list must cover all five task levels, whether or not a pack draws them
        // at present.
        EXPECT_EQ(levels, (std::set<int>{1, 2, 3, 4, 5})) << name;
    }
}

TEST_F(ShippedBalanceTest, ComboTasksFollowTheComboFeature)
{
    for (const auto& [name, game] : Records().GamesDictionary)
    {
        const FeatureDictionary* features = Records().GetFeaturesDictionaryFor(game.id);
        ASSERT_NE(features, nullptr) << name;
        const Feature* combo = features->Find("Combo");
        ASSERT_NE(combo, nullptr) << name;
        // The list is dereferenced for each combo task below, so a missing one has to end the test
        // here.
        ASSERT_TRUE(combo->values) << name;
        for (const Task& task : Records().GetTasksListFor(game.id))
        {
            if (task.taskType < kFirstComboType || task.taskType > kLastComboType)
            {
                continue;
            }
            SCOPED_TRACE(name + " task " + std::to_string(task.id));
            // Without the feature no combo can be made, so the task must wait for it.
            EXPECT_EQ(task.featureID, combo->id);
            // Type 10 asks for a combo of 2 and type 14 for one of 6. For type 12 the Combo
            // feature must have a level with the value 4.
            const int size = task.taskType - kFirstComboType + 2;
            EXPECT_NE(std::find(combo->values->begin(), combo->values->end(), size),
                      combo->values->end())
                << "no Combo level makes combos of " << size;
        }
    }
}

TEST_F(ShippedBalanceTest, FeaturesFormATreeOverTheFourTiers)
{
    const std::vector<std::string> everyGame = {"NextFigure",    "HoldZone",    "Combo",
                                                "RowsDropBonus", "SingleBlock", "SkipFigure",
                                                "RollBack"};
    // Features that only some games have, added to the common list. A game not named here is
    // checked for the common ones alone.
    const std::map<std::string, std::vector<std::string>> extra = {
        {"Zibba", {"GoldFigure"}},
        {"Murrel", {"GoldFigure"}},
        {"Dravik", {"MultiColor", "MatchBonus"}}};
    for (const auto& [name, game] : Records().GamesDictionary)
    {
        SCOPED_TRACE(name);
        const FeatureDictionary* features = Records().GetFeaturesDictionaryFor(name);
        ASSERT_NE(features, nullptr);
        std::vector<std::string> names = everyGame;
        if (extra.contains(name))
        {
            names.insert(names.end(), extra.at(name).begin(), extra.at(name).end());
        }
        for (const std::string& featureName : names)
        {
            EXPECT_TRUE(features->Contains(featureName)) << featureName;
        }
        std::set<int> tiers;
        // Feature ids start afresh for each game, so two games may use the same id; parentID is
        // therefore looked up together with the game's id.
        std::set<int> ids;
        for (const auto& [featureName, feature] : *features)
        {
            SCOPED_TRACE(featureName);
            EXPECT_EQ(feature.gameID, game.id);
            EXPECT_TRUE(ids.insert(feature.id).second) << "feature ids are unique in a game";
            EXPECT_GE(feature.tier, 1);
            EXPECT_LE(feature.tier, 4);
            tiers.insert(feature.tier);
            // A parentID of 0 marks a root. Any other value must name a feature of the same game,
            // whose tier may be equal to the child's but not higher.
            if (feature.parentID != 0)
            {
                const Feature* parent = Records().GetFeature(game.id, feature.parentID);
                ASSERT_NE(parent, nullptr);
                EXPECT_LE(parent->tier, feature.tier) << "a parent opens no later than its child";
            }
            // A feature may have no list at all, which makes it a plain on or off one. A list that
            // is present but empty would give it no level to open.
            if (feature.values)
            {
                EXPECT_FALSE(feature.values->empty());
            }
            if (feature.taskIDs)
            {
                for (int id : *feature.taskIDs)
                {
                    const auto& tasks = Records().GetTasksListFor(game.id);
                    EXPECT_TRUE(std::any_of(tasks.begin(), tasks.end(),
                                            [id](const Task& t) { return t.id == id; }))
                        << "task " << id;
                }
            }
        }
        // Each game must have at least one feature in every tier, so no tier is left empty.
        EXPECT_EQ(tiers, (std::set<int>{1, 2, 3, 4}));
        const Feature* bonus = features->Find("RowsDropBonus");
        ASSERT_TRUE(bonus->values);
        // With four row scores a last bonus value of 4 passes and 5 fails.
        EXPECT_LE(bonus->values->back(), static_cast<int>(game.rowsScores.size()))
            << "the bonus reads rowsScores up to its value";
    }
}

TEST_F(ShippedBalanceTest, EveryFeatureLevelHasAPriceAtEveryPosition)
{
    for (const auto& [gameName, features] : Records().FullFeaturesDictionary)
    {
        for (const auto& [featureName, feature] : features)
        {
            // A feature without values counts as one level. One level is bought at the single
            // price; more levels need one multiple price each, so three values need at least three
            // prices. CurrentPrice throws when one is lacking.
            const std::size_t levels = feature.values ? feature.values->size() : 1;
            for (const auto& [key, prices] : Records().GamesPricesDictionary)
            {
                const Tier& tier = prices.GetTierBy(feature.tier);
                if (levels <= 1)
                {
                    EXPECT_GT(tier.singlePrice, 0) << key;
                }
                else
                {
                    EXPECT_GE(tier.multiplePrices.size(), levels)
                        << gameName << " " << featureName << " in " << key;
                }
            }
        }
    }
    // A later tier never opens before an earlier one.
    for (const auto& [key, prices] : Records().GamesPricesDictionary)
    {
        for (int tier = 2; tier <= 4; ++tier)
        {
            // Neighbouring tiers may open at the same level, so equal numbers pass.
            EXPECT_GE(prices.GetTierBy(tier).levelRequired,
                      prices.GetTierBy(tier - 1).levelRequired)
                << key;
        }
    }
}

TEST_F(ShippedBalanceTest, AchievementsCoverEveryKindWithDistinctKeys)
{
    // Achievements are stored under the sum of their three numbers, so equal sums would share
    // progress: game 1, type 2, id 4 and game 2, type 1, id 4 both give 7. The map spans all games
    // for that reason.
    std::map<int, std::string> sums;
    for (const auto& [name, game] : Records().GamesDictionary)
    {
        std::set<int> kinds;
        for (const Achievement& achievement : Records().GetAchievementsFor(name))
        {
            SCOPED_TRACE(name + " achievement " + std::to_string(achievement.id));
            const int sum = achievement.gameID + achievement.typeID + achievement.id;
            EXPECT_TRUE(sums.emplace(sum, name).second) << "key sum " << sum << " taken";
            EXPECT_EQ(achievement.gameID, game.id);
            kinds.insert(achievement.typeID);
            ASSERT_FALSE(achievement.achValues.empty());
            // Awards are paired with thresholds by position, so both lists need the same length.
            EXPECT_EQ(achievement.awardGems.size(), achievement.achValues.size());
            // With less_equal as the order, equal neighbours count as unsorted, so 10, 10, 50
            // fails and the thresholds must strictly ascend.
            EXPECT_TRUE(std::is_sorted(achievement.achValues.begin(), achievement.achValues.end(),
                                       std::less_equal<>{}))
                << "thresholds ascend";
        }
        EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8})) << name;
    }
}

TEST_F(ShippedBalanceTest, SpeedUpCurvesCanBeComputed)
{
    for (std::string_view key : BalanceRecords::kIntervals)
    {
        const TimerVariables& curve = Records().GetTimerVariables(key);
        // The first pair may be equal, but the second must differ because its difference is used
        // as a divisor.
        EXPECT_GE(curve[0], curve[1]) << key;
        EXPECT_GT(curve[2], curve[3]) << key << ": the price divides by this span";
    }
}

TEST_F(ShippedBalanceTest, LoadsThroughBalance)
{
    // Shutting down first makes the next use of Balance load afresh. The stored copy has to be
    // deleted before that, or it could be loaded in place of the shipped text.
    Balance::Shutdown();
    Balance::SetDataDirectory(std::filesystem::path{});
    Balance::DeleteStoredCopy();
    EXPECT_DOUBLE_EQ(Balance::GetCurrVersion(), Records().Version);
    EXPECT_FALSE(Balance::Instance().IsFromStoredCopy());
    // Drops the instance loaded here and restores the usual data directory, so later tests do not
    // inherit this setup.
    Balance::Shutdown();
    Balance::FollowEngineDataDirectory();
}

} // namespace
} // namespace bv::test
