/*
 * Exercises the player profile in User together with the shop, task and game helpers that work on
 * it. A test usually acts through a direct call or a raised event, then compares up to three views
 * of the result: the lists in memory, the text under the profile's keys in Data, and the calls
 * caught by an EventRecorder. The store starts out empty, and the first User::Instance() builds
 * the profile from it, so stored values are planted before that call or picked up later with
 * User::ForcedInit(). Changes made to Balance hold for one test, because the fixture reads the
 * configuration afresh.
 */
#include "ProfileFixture.h"

#include "engine/Device.h"
#include "foundation/EventManager.h"
#include "progression/GameOperations.h"
#include "progression/GameStatistics.h"
#include "progression/GemsPackOperations.h"
#include "progression/User.h"
#include "store/B64X.h"
#include "store/Data.h"
#include "store/DataJson.h"

#include <gtest/gtest.h>

#include <climits>

#include <functional>
#include <string>
#include <vector>

namespace bv::test
{
namespace
{

// Keeps the order of the list, so comparing the result also checks the order of the games.
std::vector<std::string> GameNames(const std::vector<Game>& games)
{
    std::vector<std::string> names;
    for (const Game& game : games)
        names.push_back(game.name);
    return names;
}

std::vector<int> TaskIds(const std::vector<Task>& tasks)
{
    std::vector<int> ids;
    for (const Task& task : tasks)
        ids.push_back(task.id);
    return ids;
}

// Goes to the store instead of User, which is how the tests tell a saved list from one that was
// changed just in memory.
std::vector<int> StoredTaskIds()
{
    return TaskIds(Data::GetObjectOrNew<std::vector<Task>>(User::kTasksKey));
}

// Derives the amounts from the id, so tasks with different ids differ in more than the id: id 3
// gives TaskValue 13 and AwardGold 43. The same arguments give equal tasks, which the removal test
// relies on.
Task MakeTask(int id, int gameID, int level)
{
    Task task;
    task.id = id;
    task.gameID = gameID;
    task.taskLevel = level;
    task.taskType = 1;
    task.TaskValue = 10 + id;
    task.AwardGold = 40 + id;
    task.AwardXP = 5;
    return task;
}

using ProfileFirstRunTest = ProfileTest;

TEST_F(ProfileFirstRunTest, OwnsTheStartGamesTheirBonusTasksAndTwoTimerPacks)
{
    const Balance& balance = Balance::Instance();
    std::vector<std::string> startGames;
    // The expected games are those without a level requirement, in dictionary order, and the
    // profile has to list them in that same order.
    for (const auto& [key, game] : balance.GamesDictionary)
        if (game.lvlReq == 0)
            startGames.push_back(game.name);
    ASSERT_FALSE(startGames.empty());

    User& user = User::Instance();

    EXPECT_EQ(GameNames(user.ActiveGames()), startGames);
    EXPECT_EQ(GameNames(Data::GetObjectOrNew<std::vector<Game>>(User::kGamesKey)), startGames);

    ASSERT_EQ(user.ActiveTasks().size(), startGames.size());
    for (size_t i = 0; i < startGames.size(); ++i)
    {
        // Games and tasks are paired by position, which is why the sizes are asserted to match
        // before the loop.
        const Game& game = user.ActiveGames()[i];
        const Task& task = user.ActiveTasks()[i];
        EXPECT_EQ(task.id, game.taskId) << game.name;
        EXPECT_EQ(task.gameID, game.id) << game.name;
        // The value is drawn at random, so the test can check just its range, both ends included.
        EXPECT_GE(task.TaskValue, task.xMin) << game.name;
        EXPECT_LE(task.TaskValue, task.xMax) << game.name;
        EXPECT_GT(task.AwardGold, 0) << game.name << ": the values were not drawn";
    }
    EXPECT_EQ(StoredTaskIds(), TaskIds(user.ActiveTasks()));

    EXPECT_EQ(user.TimersTasks(), (std::vector<std::string>{"Wooden", "Silver"}));
    EXPECT_EQ(Data::GetObjectOrNew<std::vector<std::string>>(User::kTimerTasksKey),
              (std::vector<std::string>{"Wooden", "Silver"}));
    // Lists that start out empty are not written: their keys stay absent until there is something
    // to store.
    EXPECT_FALSE(Data::ContainsKey(User::kPreRollKey));
    EXPECT_FALSE(Data::ContainsKey(User::kFeaturesKey));
    EXPECT_TRUE(User::PreRollTaskIDs().empty());
    EXPECT_TRUE(user.PurchasedFeratures().empty());

    EXPECT_EQ(user.CurrentLevel().levelValue, balance.GetLevelFor(0).levelValue);
    ASSERT_EQ(user.UserRecords().size(), 6u);
    // Records are ordered by game id, so the record of game 1 sits at index 0 and that of game 6
    // at index 5.
    for (int id = 1; id <= 6; ++id)
        EXPECT_EQ(user.UserRecords()[id - 1].GameID, id);
}

// Building the profile does not store the start amounts. The first call of Gold() or Gems() does,
// so merely reading a balance can change the store.
TEST_F(ProfileFirstRunTest, StartGoldAndGemsAreWrittenOnTheFirstRead)
{
    const UserStartStats& start = Balance::Instance().StartStats;
    (void)User::Instance();
    EXPECT_FALSE(Data::ContainsKey(User::kGoldKey));
    EXPECT_FALSE(Data::ContainsKey(User::kGemsKey));

    EXPECT_EQ(User::Gold(), start.startGold);
    EXPECT_EQ(User::Gems(), start.startGems);
    ASSERT_TRUE(Data::ContainsKey(User::kGoldKey));
    ASSERT_TRUE(Data::ContainsKey(User::kGemsKey));
    EXPECT_EQ(Data::GetString(User::kGoldKey), B64X::EncodeFrom(start.startGold));
    // The stored text must be the encoded form and not the plain decimal number.
    EXPECT_NE(Data::GetString(User::kGoldKey), std::to_string(start.startGold));
    EXPECT_EQ(B64X::DecodeToInt(Data::GetString(User::kGemsKey)), start.startGems);

    // Experience has no start amount to save: a missing key reads as zero and stays missing.
    EXPECT_EQ(User::Experience(), 0);
    EXPECT_FALSE(Data::ContainsKey(User::kExpKey));
}

TEST_F(ProfileFirstRunTest, TheProfileStartsTheJournalOfItsChanges)
{
    User& user = User::Instance();
    ASSERT_TRUE(ProfileEventsMonitor::HasInstance());
    // Counted as a difference, since the journal may already hold entries from building the
    // profile.
    const int before = ProfileEventsMonitor::EventsCount();
    user.ChangeGold(5);
    EXPECT_EQ(ProfileEventsMonitor::EventsCount(), before + 2) << "gold_changed, gold_current";
}

TEST_F(ProfileFirstRunTest, ASecondInitialisationReadsWhatTheFirstStored)
{
    User& user = User::Instance();
    // Task values are drawn at random, so keeping the exact text is a way to notice a second draw.
    const std::string storedTasks = Data::GetString(User::kTasksKey);
    user.AddTimerTask("SuperGold");
    // Rebuilds the lists in memory from the store. The added pack comes back because AddTimerTask
    // had already saved it.
    User::ForcedInit();
    EXPECT_EQ(Data::GetString(User::kTasksKey), storedTasks) << "bonus tasks drawn again";
    EXPECT_EQ(TaskIds(user.ActiveTasks()), StoredTaskIds());
    EXPECT_EQ(user.TimersTasks(), (std::vector<std::string>{"Wooden", "Silver", "SuperGold"}));
    EXPECT_EQ(user.UserRecords().size(), 6u) << "records were added again, not built afresh";
}

using ProfileCurrencyTest = ProfileTest;

// Runs each case against all three currencies, as gold, gems and experience share the same rules:
// the result stays between 0 and INT_MAX, and the event reports what was asked for, not what was
// applied.
TEST_F(ProfileCurrencyTest, ChangesClampAtZeroAndRaiseTheRequestedDelta)
{
    // Lets one loop drive three sets of functions. The change functions are ordinary members, so
    // the User comes first in their signature, while the getters are static and take nothing.
    struct Currency
    {
        const char* key;
        std::function<void(User&, int)> change;
        std::function<int()> read;
        Event<int>* event;
    };
    const Currency currencies[] = {
        {User::kGoldKey, &User::ChangeGold, &User::Gold, &EventManager::GoldHadBeenChangedOnEvent},
        {User::kGemsKey, &User::ChangeGems, &User::Gems, &EventManager::GemsHadBeenChangedOnEvent},
        {User::kExpKey, &User::ChangeExperience, &User::Experience,
         &EventManager::ExpHadBeenChangedOnEvent},
    };
    struct Case
    {
        int before;
        int delta;
        int after;
        // False just for a delta of zero. A change that leaves the amount as it was, such as 0
        // with -1, is still announced.
        bool raised;
    };
    // Taking 1000 from 10 would give -990 and is held at 0. Adding 25 gives 35 with no limit
    // involved. In the last case 5 plus INT_MIN is still far below zero, so it also ends at 0.
    const Case cases[] = {
        {10, 0, 10, false},
        {10, -1000, 0, true},
        {10, 25, 35, true},
        {0, -1, 0, true},
        {40, -40, 0, true},
        {7, -3, 4, true},
        // The top of the stored int holds instead of wrapping round to a negative amount.
        {INT_MAX - 5, 100, INT_MAX, true},
        {INT_MAX, INT_MAX, INT_MAX, true},
        {5, INT_MIN, 0, true},
    };
    User& user = User::Instance();
    for (const Currency& currency : currencies)
    {
        for (const Case& c : cases)
        {
            // Plants the starting amount directly in the store, past User and without an event.
            // This works because the getters and the change functions take the amount from the
            // store.
            Data::SetString(B64X::EncodeFrom(c.before), currency.key);
            // Created inside the loop and after the amount is planted, so it counts the raises of
            // this one change and unsubscribes before the next case.
            EventRecorder<int> recorder(*currency.event);
            currency.change(user, c.delta);
            EXPECT_EQ(currency.read(), c.after) << currency.key << " " << c.before << c.delta;
            EXPECT_EQ(B64X::DecodeToInt(Data::GetString(currency.key)), c.after);
            if (c.raised)
            {
                ASSERT_EQ(recorder.calls.size(), 1u) << currency.key;
                // For 10 with -1000 the event carries -1000, although just 10 could be taken away.
                EXPECT_EQ(std::get<0>(recorder.calls[0]), c.delta) << currency.key;
            }
            else
            {
                EXPECT_TRUE(recorder.calls.empty()) << currency.key;
            }
        }
    }
}

TEST_F(ProfileCurrencyTest, ModifiersGrowWithTheLevel)
{
    Balance& balance = Balance::Instance();
    // Both settings are percentages per level: 5 at level 4 gives 0.05 * 4 = 0.20, and 3 gives
    // 0.12.
    balance.StartStats.awardModifare = 5;
    balance.StartStats.taskValueModifare = 3;
    // Falls back to level 1 when the configuration has no fourth level, so the test does not
    // depend on how many levels are shipped.
    const int level = balance.LevelsDictionary.Contains("Level_4") ? 4 : 1;
    // Has to be stored before the profile is built, which then starts at this level.
    Data::SetInt(level, User::kLevelKey);
    (void)User::Instance();
    EXPECT_FLOAT_EQ(User::AwardModifare(), 0.05f * static_cast<float>(level));
    EXPECT_FLOAT_EQ(User::TaskValueModifare(), 0.03f * static_cast<float>(level));
}

using ProfileTasksTest = ProfileTest;

TEST_F(ProfileTasksTest, AddTasksSortsByGameThenLevelKeepingEarlierOrder)
{
    struct Case
    {
        const char* name;
        std::vector<Task> active;
        std::vector<Task> added;
        std::vector<int> expected;
    };
    // In the first case task 1 belongs to game 2. The added task 3 of game 1 goes before it and
    // task 2 of game 3 after it, which gives 3, 1, 2. In the last case game 1 comes first in spite
    // of its level 5, then game 2 with level 1 before level 3.
    const Case cases[] = {
        {"games 3 and 1 around a game-2 task",
         {MakeTask(1, 2, 1)},
         {MakeTask(2, 3, 1), MakeTask(3, 1, 1)},
         {3, 1, 2}},
        {"one game, levels 2 then 1", {}, {MakeTask(4, 1, 2), MakeTask(5, 1, 1)}, {5, 4}},
        {"equal keys keep their order",
         {MakeTask(6, 1, 1)},
         {MakeTask(7, 1, 1), MakeTask(8, 1, 1)},
         {6, 7, 8}},
        {"game before level",
         {MakeTask(9, 2, 3)},
         {MakeTask(10, 2, 1), MakeTask(11, 1, 5)},
         {11, 10, 9}},
    };
    User& user = User::Instance();
    for (const Case& c : cases)
    {
        // ActiveTasks() returns the list itself, so this replaces it without storing or raising
        // anything. AddTasks then saves the merged list, including the tasks put in here.
        user.ActiveTasks() = c.active;
        EventRecorder<const std::vector<Task>&> added(EventManager::NewTasksHadBeenAddedEvent);
        user.AddTasks(c.added);
        EXPECT_EQ(TaskIds(user.ActiveTasks()), c.expected) << c.name;
        EXPECT_EQ(StoredTaskIds(), c.expected) << c.name;
        ASSERT_EQ(added.calls.size(), 1u) << c.name;
        // The event carries just the added tasks in the order they were passed, 2 then 3 in the
        // first case, and not the sorted list.
        EXPECT_EQ(TaskIds(std::get<0>(added.calls[0])), TaskIds(c.added)) << c.name;
    }
}

// Adding is all or nothing: one empty entry rejects the whole list, including the valid task
// beside it, with no write and no event.
TEST_F(ProfileTasksTest, AListWithAnEmptyEntryChangesNothing)
{
    User& user = User::Instance();
    const std::vector<int> before = TaskIds(user.ActiveTasks());
    const std::string stored = Data::GetString(User::kTasksKey);
    EventRecorder<const std::vector<Task>&> added(EventManager::NewTasksHadBeenAddedEvent);

    user.AddTasks(std::vector<std::optional<Task>>{MakeTask(1, 1, 1), std::nullopt});
    EXPECT_EQ(TaskIds(user.ActiveTasks()), before);
    EXPECT_EQ(Data::GetString(User::kTasksKey), stored);
    EXPECT_TRUE(added.calls.empty());

    // The same task without the empty entry is accepted, so the refusal above was not caused by
    // the task.
    user.AddTasks(std::vector<std::optional<Task>>{MakeTask(1, 1, 1)});
    EXPECT_EQ(added.calls.size(), 1u);
    EXPECT_EQ(user.ActiveTasks().size(), before.size() + 1);
}

TEST_F(ProfileTasksTest, RemoveTaskTakesThatTaskAndStoresTheList)
{
    User& user = User::Instance();
    user.ActiveTasks().clear();
    user.AddTasks({MakeTask(1, 1, 1), MakeTask(2, 2, 1), MakeTask(3, 3, 1)});
    EventRecorder<const Task&> removed(EventManager::TaskHasBeenRemovedEvent);

    // The argument is an element of the very list it is removed from. The recorder keeps a copy of
    // the event's task, so its id can still be read afterwards.
    user.RemoveTask(user.ActiveTasks()[1]);
    EXPECT_EQ(TaskIds(user.ActiveTasks()), (std::vector<int>{1, 3}));
    EXPECT_EQ(StoredTaskIds(), (std::vector<int>{1, 3}));
    ASSERT_EQ(removed.calls.size(), 1u);
    EXPECT_EQ(std::get<0>(removed.calls[0]).id, 2);

    // Tasks are found by value, so a caller need not hold a reference into the list.
    const Task copy = MakeTask(3, 3, 1); // equal to the stored one, not the same object
    user.RemoveTask(copy);
    EXPECT_EQ(TaskIds(user.ActiveTasks()), (std::vector<int>{1}));

    Task other = MakeTask(1, 1, 1);
    // The id, game and level match task 1, but a differing award is enough to make it another
    // task. Removing it does nothing and raises nothing, so the count below stays at 2.
    other.AwardGold += 1; // not an active task
    user.RemoveTask(other);
    EXPECT_EQ(TaskIds(user.ActiveTasks()), (std::vector<int>{1}));
    EXPECT_EQ(removed.calls.size(), 2u);
}

TEST_F(ProfileTasksTest, ACompletedTaskPaysItsGoldAndLeaves)
{
    User& user = User::Instance();
    user.ActiveTasks().clear();
    user.AddTasks({MakeTask(1, 1, 1), MakeTask(2, 1, 2)});
    // This read also stores the start gold if none is there yet, so the payment is added to a
    // known amount.
    const int goldBefore = User::Gold();
    // Copied before the event, because index 0 holds the other task once this one is removed.
    const int award = user.ActiveTasks()[0].AwardGold;
    EventRecorder<const std::string&, int> earned(EventManager::CoinsEarningEvent);

    // Raised with the very element of the list, which is gone once removed.
    EventManager::CompleteTaskEvent.SafeInvoke(user.ActiveTasks()[0]);

    EXPECT_EQ(User::Gold(), goldBefore + award);
    EXPECT_EQ(TaskIds(user.ActiveTasks()), (std::vector<int>{2}));
    EXPECT_EQ(StoredTaskIds(), (std::vector<int>{2}));
    ASSERT_EQ(earned.calls.size(), 1u);
    EXPECT_EQ(earned.calls[0], std::make_tuple(std::string("taskCompleted"), award));
}

using ProfileLevelTest = ProfileTest;

TEST_F(ProfileLevelTest, OneLevelPerMenuEntryWithTheSurplusKept)
{
    Balance& balance = Balance::Instance();
    ASSERT_TRUE(balance.LevelsDictionary.Contains("Level_3"));
    // Replaces the requirements before the profile is built, so that the sums below do not depend
    // on the shipped levels.
    balance.LevelsDictionary.At("Level_1").expRequired = 100;
    balance.LevelsDictionary.At("Level_2").expRequired = 40;
    balance.LevelsDictionary.At("Level_3").expRequired = 1000;

    User& user = User::Instance();
    ASSERT_EQ(user.CurrentLevel().levelValue, 0);
    user.ChangeExperience(150);
    EventRecorder<const Level&> levelUps(EventManager::LevelUpEvent);
    // Stands for one visit to the menu, which gives at most one level even when the experience
    // would cover several.
    const auto menuEntry = [&user]
    {
        if (user.CanLevelUp())
            user.LevelUp();
    };

    struct Step
    {
        int level;
        int experience;
    };
    // Starting from 150, the first visit pays 100 and leaves 50, the second pays 40 and leaves 10.
    // The third needs 1000, so neither level nor experience moves and no third event is raised.
    const Step expected[] = {{1, 50}, {2, 10}, {2, 10}};
    for (const Step& step : expected)
    {
        menuEntry();
        EXPECT_EQ(user.CurrentLevel().levelValue, step.level);
        EXPECT_EQ(User::Experience(), step.experience);
        EXPECT_EQ(Data::GetInt(User::kLevelKey), step.level);
    }
    ASSERT_EQ(levelUps.calls.size(), 2u);
    EXPECT_EQ(std::get<0>(levelUps.calls[0]).levelValue, 1);
    EXPECT_EQ(std::get<0>(levelUps.calls[1]).levelValue, 2);

    // The neighbouring levels are worked out again from the stored level 2.
    User::ForcedInit();
    EXPECT_EQ(user.CurrentLevel().levelValue, 2);
    EXPECT_EQ(user.NextLevel().levelValue, 3);
    EXPECT_EQ(user.PreviousLevel().levelValue, 1);
}

TEST_F(ProfileLevelTest, ExperienceOfAnEndedGame)
{
    Game game;
    game.expPerAction = 3;
    Task task = MakeTask(1, 1, 1);
    task.AwardXP = 20;
    // Actions count 7 * 3 = 21. A completed task adds its 20 to reach 41, while a failed one costs
    // even the 21 for the actions. A loss without a task takes nothing away.
    EXPECT_EQ(User::ExperienceForGame(game, 7, nullptr, true), 21); // free game lost
    EXPECT_EQ(User::ExperienceForGame(game, 7, &task, false), 41);  // task completed
    EXPECT_EQ(User::ExperienceForGame(game, 7, &task, true), 0);    // task failed
    EXPECT_EQ(User::ExperienceForGame(game, 0, nullptr, true), 0);
}

using ProfileHandlersTest = ProfileTest;

TEST_F(ProfileHandlersTest, AGemsPackCanBeGrantedAgainAndAgain)
{
    const GemsPack& pack = Balance::Instance().GetGemsPack("Pack1");
    ASSERT_GT(pack.addGems, 0);
    (void)User::Instance();
    const int before = User::Gems();
    EventRecorder<const std::string&, int> earned(EventManager::GemsEarningEvent);
    // Asked before and after the purchases: buying a gems pack never marks it as owned, so the
    // shop can keep selling it.
    EXPECT_FALSE(IsAlreadyBought(pack));
    Bought(pack);
    Bought(pack);
    EXPECT_FALSE(IsAlreadyBought(pack));
    EXPECT_EQ(User::Gems(), before + 2 * pack.addGems);
    ASSERT_EQ(earned.calls.size(), 2u);
    // The second raise carries the amount of one pack and not the sum of both.
    EXPECT_EQ(earned.calls[1], std::make_tuple(std::string("buyGemsPack"), pack.addGems));
}

TEST_F(ProfileHandlersTest, ABoughtTimerPackIsOwnedUnderItsKey)
{
    Balance& balance = Balance::Instance();
    User& user = User::Instance();
    EventRecorder<const std::string&> added(EventManager::NewTimerTaskHasBeenAddedEvent);

    EventManager::TimerTaskkWasBoughtEvent.SafeInvoke(
        *balance.TaskPackDictionary.Find("SuperGold"));
    // The first raise used the dictionary's own element, this one uses a copy. Both must end up
    // under the right key, so the handler cannot depend on the address of the pack.
    const TaskPack copy = balance.GetTaskPack("SuperDiamond");
    EventManager::TimerTaskkWasBoughtEvent.SafeInvoke(copy);

    // Bought packs are appended behind the two start packs, in the order of purchase.
    const std::vector<std::string> expected = {"Wooden", "Silver", "SuperGold", "SuperDiamond"};
    EXPECT_EQ(user.TimersTasks(), expected);
    EXPECT_EQ(Data::GetObjectOrNew<std::vector<std::string>>(User::kTimerTasksKey), expected);
    ASSERT_EQ(added.calls.size(), 2u);
    EXPECT_EQ(std::get<0>(added.calls[0]), "SuperGold");
}

TEST_F(ProfileHandlersTest, ARealMoneyItemMakesThePlayerPayingOnce)
{
    const int required = Balance::Instance().StartStats.interstitialLvlReq;
    (void)User::Instance();
    // One below the requirement is refused and the exact value is accepted. The count is looked up
    // at each call, so no new initialisation is needed between the two.
    Data::SetInt(required - 1, "TotalCompletedTasks");
    EXPECT_FALSE(User::CanShowInterstitial());
    Data::SetInt(required, "TotalCompletedTasks");
    EXPECT_TRUE(User::CanShowInterstitial());

    EventRecorder<bool> noAds(EventManager::NoAdsUpdateEvent);
    EventManager::SuccessfulIAPEvent.SafeInvoke("SuperGold");
    // The player is already paying by now, so this purchase must not raise the event again.
    EventManager::SuccessfulIAPEvent.SafeInvoke("SuperDiamond");
    EXPECT_TRUE(User::IsPayer());
    EXPECT_TRUE(Data::GetBool(User::kPayerKey));
    ASSERT_EQ(noAds.calls.size(), 1u);
    EXPECT_TRUE(std::get<0>(noAds.calls[0]));
    EXPECT_TRUE(LogHas("IsPayer True"));

    // Well above the requirement, yet still refused: being a payer outweighs the task count.
    Data::SetInt(required + 100, "TotalCompletedTasks");
    EXPECT_FALSE(User::CanShowInterstitial());
    User::ForcedInit();
    EXPECT_TRUE(User::IsPayer());
}

TEST_F(ProfileHandlersTest, AnOpenedFeatureIsStoredAndCounted)
{
    Balance& balance = Balance::Instance();
    FeatureDictionary* features = balance.GetFeaturesDictionaryFor("Korvid");
    ASSERT_TRUE(features && !features->IsEmpty());
    // Refers into Balance, so its values are those the handler sees when it stores the feature.
    const Feature& feature = features->Entries().front().second;
    User& user = User::Instance();

    EventManager::NewFeatureHasBeenOpenedEvent.SafeInvoke(feature);
    ASSERT_EQ(user.PurchasedFeratures().size(), 1u);
    EXPECT_EQ(user.PurchasedFeratures()[0].id, feature.id);
    const auto stored = Data::GetObjectOrNew<std::vector<Feature>>(User::kFeaturesKey);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, feature.id);
    EXPECT_EQ(stored[0].gameID, feature.gameID);
    EXPECT_EQ(GameStatistics::TotalOpenedFeaturesCount(), 1);

    // The stored form: the configuration members, then the read-only values as written.
    const std::optional<Json> json = ParseJson(Data::GetString(User::kFeaturesKey));
    ASSERT_TRUE(json && json->is_array() && json->size() == 1);
    std::vector<std::string> members;
    // Collected in the order of the stored text, so the comparison fails not just for a missing or
    // extra member but also for one that has moved.
    for (const auto& [key, value] : (*json)[0].items())
        members.push_back(key);
    const std::vector<std::string> expected = {
        "nameKey",      "descriptionKey", "tier",   "id",          "gameID",
        "parentID",     "taskIDs",        "values", "resourceKey", "CurrentPrice",
        "CurrentLevel", "CurrentValue",   "IsOpen", "IsLastLevel", "IsAvailabe"};
    EXPECT_EQ(members, expected);
    EXPECT_EQ((*json)[0]["CurrentLevel"], 0) << "written before the first level is set";
    EXPECT_EQ((*json)[0]["CurrentPrice"], feature.CurrentPrice());
}

TEST_F(ProfileHandlersTest, FeatureLevelsLiveInTheStoreOnceTheProfileExists)
{
    FeatureDictionary* features = Balance::Instance().GetFeaturesDictionaryFor("Korvid");
    ASSERT_TRUE(features && !features->IsEmpty());
    (void)User::Instance();
    Feature& feature = features->begin()->second;
    feature.SetLevel(1);
    EXPECT_EQ(Data::GetInt(feature.LevelKey()), 1);
    // The game id and the feature id follow each other with nothing in between: feature 2 of game
    // 1 is kept under "F12Lvl".
    EXPECT_EQ(feature.LevelKey(),
              "F" + std::to_string(feature.gameID) + std::to_string(feature.id) + "Lvl");
}

using ProfileValuesTest = ProfileTest;

TEST_F(ProfileValuesTest, NameChangesAreCounted)
{
    EventRecorder<const std::string&> changed(EventManager::UserNameHasBeenChangedEvent);
    // A name that was never set reads as empty. Setting the first one already counts as a change,
    // which is why two calls give 2.
    EXPECT_EQ(User::UserName(), "");
    User::SetUserName("Ada");
    User::SetUserName("Grace");
    EXPECT_EQ(User::UserName(), "Grace");
    EXPECT_EQ(User::ChangeNameCount(), 2);
    EXPECT_EQ(Data::GetInt(User::kChangeNameKey), 2);
    ASSERT_EQ(changed.calls.size(), 2u);
    EXPECT_EQ(std::get<0>(changed.calls[1]), "Grace");
}

TEST_F(ProfileValuesTest, TheIdentifierIsWrittenOnceAndKept)
{
    (void)User::Instance();
    const std::string id = User::ID();
    EXPECT_FALSE(id.empty());
    // With nothing stored, the identifier comes from the device and is saved under its key.
    EXPECT_EQ(id, Device::UniqueId());
    EXPECT_EQ(Data::GetString(User::kIdKey), id);
    EXPECT_EQ(User::ID(), id);

    // The identifier has been read in this run, so neither the new stored text nor ForcedInit
    // replaces it. The planted value would count just in a run that had not read it yet.
    Data::SetString("stored-before", User::kIdKey);
    User::ForcedInit();
    EXPECT_EQ(User::ID(), id) << "the cached identifier changed within the run";
}

TEST_F(ProfileValuesTest, AStoredIdentifierWins)
{
    // Planted before the profile first asks for an identifier, so it takes precedence over the one
    // of the device.
    Data::SetString("profile-from-an-earlier-run", User::kIdKey);
    (void)User::Instance();
    EXPECT_EQ(User::ID(), "profile-from-an-earlier-run");
}

TEST_F(ProfileValuesTest, SlotsStartAtTheNumberOfOwnedGames)
{
    (void)User::Instance();
    EXPECT_FALSE(Data::ContainsKey(User::kSlotsKey));
    // The first read both computes and stores the number. With the two games of the shipped
    // configuration it is 2, and from then on the stored number counts.
    EXPECT_EQ(User::PurchasedSlotsCount(), static_cast<int>(User::ActiveGames().size()));
    EXPECT_TRUE(Data::ContainsKey(User::kSlotsKey));
    User::SetPurchasedSlotsCount(5);
    EXPECT_EQ(User::PurchasedSlotsCount(), 5);
}

TEST_F(ProfileValuesTest, TermsAcceptanceIsEncoded)
{
    EXPECT_FALSE(User::AcceptNewTerms());
    User::SetAcceptNewTerms(true);
    EXPECT_TRUE(User::AcceptNewTerms());
    // Even a flag is stored encoded, so the plain text "True" must not appear under the key.
    EXPECT_EQ(Data::GetString(User::kAcceptTermsKey), B64X::EncodeFrom(true));
    EXPECT_NE(Data::GetString(User::kAcceptTermsKey), "True");
    User::SetAcceptNewTerms(false);
    EXPECT_FALSE(User::AcceptNewTerms());
    User::SetProfileVersion(7);
    EXPECT_EQ(User::ProfileVersion(), 7);
}

using ProfileGamesTest = ProfileTest;

TEST_F(ProfileGamesTest, BuyingAGameAppendsItAndMovesThePrice)
{
    Balance& balance = Balance::Instance();
    User& user = User::Instance();
    ASSERT_EQ(user.ActiveGames().size(), 2u) << "the shipped file owns two games from the start";
    // Prices are listed by the position of the game to be bought: with two games owned the next is
    // the third, and after the purchase below it is the fourth.
    EXPECT_EQ(GetNextGamePrice(), balance.GetGamePricesFor(3).price);

    // Picks the locked game with the lowest requirement. Among equals the first in dictionary
    // order stays, as the comparison is strict.
    const Game* locked = nullptr;
    for (const auto& [key, game] : balance.GamesDictionary)
        if (game.lvlReq > 0 && (!locked || game.lvlReq < locked->lvlReq))
            locked = &game;
    ASSERT_TRUE(locked);
    EXPECT_FALSE(IsAvaliableInShop(*locked)) << "level 0 is below " << locked->lvlReq;
    // Writing the level to the store does not reach the running profile. ForcedInit makes it read
    // the new level.
    Data::SetInt(locked->lvlReq, User::kLevelKey);
    User::ForcedInit();
    EXPECT_TRUE(IsAvaliableInShop(*locked));
    // Owned games are refused whatever the level, so both a sufficient level and not owning the
    // game are needed.
    for (const Game& owned : std::vector<Game>(user.ActiveGames()))
        EXPECT_FALSE(IsAvaliableInShop(owned)) << owned.name;

    EventRecorder<const Game&> added(EventManager::GameHasBeenAddedEvent);
    user.AddGame(*locked);
    EXPECT_TRUE(user.HasGame(locked->id));
    // Positions count from one, so the game added behind two others is at 3.
    EXPECT_EQ(user.GamePosition(locked->id), 3);
    EXPECT_FALSE(IsAvaliableInShop(*locked));
    EXPECT_EQ(GameNames(Data::GetObjectOrNew<std::vector<Game>>(User::kGamesKey)).back(),
              locked->name);
    ASSERT_EQ(added.calls.size(), 1u);
    // The two start games do not count as opened, just the one added here.
    EXPECT_EQ(GameStatistics::TotalOpenedGamesCount(), 1);
    EXPECT_EQ(GetNextGamePrice(), balance.GetGamePricesFor(4).price);
}

TEST_F(ProfileGamesTest, BonusTaskAndAchievementsOfAGame)
{
    Balance& balance = Balance::Instance();
    const Game& korvid = *balance.FindGame(1);
    const std::optional<Task> bonus = GetBonusTask(korvid);
    ASSERT_TRUE(bonus);
    EXPECT_EQ(bonus->id, korvid.taskId);
    // Compares addresses: the achievements must be the configured object itself and not a copy.
    EXPECT_EQ(&GetAchievements(korvid), &balance.GetAchievementsFor("Korvid"));

    Game withoutBonus = korvid;
    // An id that no configured task has, so the lookup comes back empty instead of giving some
    // other task.
    withoutBonus.taskId = -12345;
    EXPECT_FALSE(GetBonusTask(withoutBonus));
    User& user = User::Instance();
    const size_t before = user.ActiveTasks().size();
    // The empty result can be passed straight on: AddTasks refuses the list and the active tasks
    // stay as they were.
    user.AddTasks(std::vector<std::optional<Task>>{GetBonusTask(withoutBonus)});
    EXPECT_EQ(user.ActiveTasks().size(), before);
}

using ProfileBadInputTest = ProfileTest;

TEST_F(ProfileBadInputTest, UnreadableStoredValuesFallBackAndStayStored)
{
    struct Case
    {
        const char* key;
        const char* text;
    };
    // The texts fail in different ways: broken syntax, a number where a string belongs, null, and
    // a string instead of a list. They are stored before the profile is built, so its first read
    // meets them.
    const Case cases[] = {
        {User::kGamesKey, "{oops"},   {User::kTasksKey, "[{]"},     {User::kTimerTasksKey, "[7]"},
        {User::kFeaturesKey, "null"}, {User::kPreRollKey, "\"x\""},
    };
    for (const Case& c : cases)
        Data::SetString(c.text, c.key);

    User& user = User::Instance();
    for (const Case& c : cases)
    {
        // The bad text must survive the fallback, so building the profile may not save its
        // replacement lists over it.
        EXPECT_EQ(Data::GetString(c.key), c.text) << c.key << " was overwritten";
        EXPECT_TRUE(LogHas(std::string("\"") + c.key + "\"")) << c.key << " not logged";
    }
    std::vector<std::string> startGames;
    for (const auto& [key, game] : Balance::Instance().GamesDictionary)
        if (game.lvlReq == 0)
            startGames.push_back(game.name);
    EXPECT_EQ(GameNames(user.ActiveGames()), startGames);
    // Games and timer packs fall back to their start sets, but the tasks stay empty: no bonus
    // tasks are drawn in place of an unreadable list.
    EXPECT_TRUE(user.ActiveTasks().empty());
    EXPECT_EQ(user.TimersTasks(), (std::vector<std::string>{"Wooden", "Silver"}));
    EXPECT_TRUE(user.PurchasedFeratures().empty());
    EXPECT_TRUE(User::PreRollTaskIDs().empty());

    // The next change writes a whole, valid list.
    user.AddTimerTask("SuperGold");
    // The two start packs and the new one make 3, and they replace the unreadable text.
    EXPECT_EQ(Data::GetObjectOrNew<std::vector<std::string>>(User::kTimerTasksKey).size(), 3u);
}

TEST_F(ProfileBadInputTest, EncodedValuesThatAreNotBase64ReadAsZero)
{
    // The space and the exclamation mark are outside the Base64 alphabet, so decoding fails.
    for (const char* key : {User::kGoldKey, User::kGemsKey, User::kExpKey, User::kAcceptTermsKey})
        Data::SetString("1200 gold!", key);
    (void)User::Instance();
    // Zero and not the start amount, because that is given just when the key is missing. An
    // unreadable value still counts as present.
    EXPECT_EQ(User::Gold(), 0);
    EXPECT_EQ(User::Gems(), 0);
    EXPECT_EQ(User::Experience(), 0);
    EXPECT_FALSE(User::AcceptNewTerms());
    for (const char* key : {User::kGoldKey, User::kGemsKey, User::kExpKey, User::kAcceptTermsKey})
    {
        // Reading leaves the bad text in place and logs its key.
        EXPECT_EQ(Data::GetString(key), "1200 gold!") << key;
        EXPECT_TRUE(LogHas(std::string("\"") + key + "\"")) << key;
    }
    // The change starts from the zero that was read, 0 + 15 = 15, and stores a readable value
    // again.
    User::Instance().ChangeGold(15);
    EXPECT_EQ(User::Gold(), 15);
}

} // namespace
} // namespace bv::test
