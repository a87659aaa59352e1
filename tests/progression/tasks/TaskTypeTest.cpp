// Task types counting progress from the game's events, completion and subscriptions.
#include "ProgressionFixture.h"

#include "progression/TaskGenerator.h"
#include "progression/TaskType.h"

#include <gtest/gtest.h>

#include <vector>

namespace bv::test
{
namespace
{

using S = GameStep;

// Plays scripted game events to the task types and checks their progress, their reports through
// MakeProgressTaskEvent and their completion. TaskType::Create makes the object from a type
// number, StartExecution subscribes it to its event, and StopExecution or destruction takes it off
// again. The events are static and outlive each test, so a subscription left behind would hear the
// events of later tests. Ordinary progress lives in the type object, while cumulative progress is
// also kept in Data under the task's key.
struct CountingCase
{
    int taskType;
    std::vector<GameStep> steps;
    // How the steps add up depends on the type. Type 1 sums rows, 2 + 0 + 3 = 5; type 2 follows
    // the running score, so 100, 250, 400 gives 400 and not 750; types 5 to 14 count exact
    // matches, so a removal of 4 rows does not count for type 7, which wants 3.
    int expectedProgress;
};

// Every script also raises events the type must ignore.
const CountingCase kCountingCases[] = {
    {1, {{S::Rows, 2}, {S::Rows, 0}, {S::Rows, 3}, {S::TopRow}, {S::Combo, 2}}, 5},
    {2, {{S::Score, 100}, {S::Score, 250}, {S::Score, 400}, {S::Rows, 3}}, 400},
    {4, {{S::TopRow}, {S::Rows, 1}, {S::TopRow}, {S::Clean}}, 2},
    {5, {{S::Rows, 1}, {S::Rows, 2}, {S::Rows, 1}, {S::Rows, 0}, {S::TopRow}}, 2},
    {6, {{S::Rows, 2}, {S::Rows, 3}, {S::Rows, 2}, {S::Rows, 1}}, 2},
    {7, {{S::Rows, 3}, {S::Rows, 4}, {S::Rows, 2}, {S::Rows, 3}}, 2},
    {8, {{S::Rows, 4}, {S::Rows, 5}, {S::Rows, 3}, {S::Rows, 4}}, 2},
    {9, {{S::Rows, 5}, {S::Rows, 6}, {S::Rows, 4}, {S::Rows, 5}}, 2},
    {10, {{S::Combo, 2}, {S::Combo, 3}, {S::Combo, 2}, {S::Rows, 2}}, 2},
    {11, {{S::Combo, 3}, {S::Combo, 2}, {S::Combo, 3}, {S::Combo, 4}}, 2},
    {12, {{S::Combo, 4}, {S::Combo, 3}, {S::Combo, 4}, {S::Combo, 5}}, 2},
    {13, {{S::Combo, 5}, {S::Combo, 4}, {S::Combo, 5}, {S::Combo, 6}}, 2},
    {14, {{S::Combo, 6}, {S::Combo, 5}, {S::Combo, 6}, {S::Rows, 6}}, 2},
    {15, {{S::Clean}, {S::Rows, 4}, {S::Clean}, {S::TopRow}}, 2},
};

class TaskTypeCounting : public GameTest, public ::testing::WithParamInterface<CountingCase>
{
};

TEST_P(TaskTypeCounting, CountsItsOwnEventAndCompletesAtTheTarget)
{
    const CountingCase& c = GetParam();
    // Runs the script against a target it just meets and one it misses by a single point, which
    // checks the completion limit from both sides.
    for (int target : {c.expectedProgress, c.expectedProgress + 1})
    {
        Task task;
        task.taskType = c.taskType;
        task.TaskValue = target;
        // A new object for each target, so progress starts from zero again.
        std::unique_ptr<TaskType> type = TaskType::Create(c.taskType, task);
        ASSERT_NE(type, nullptr);
        std::vector<int> reported;
        EventToken token = EventManager::MakeProgressTaskEvent.Subscribe(
            [&](int progress) { reported.push_back(progress); });
        type->StartExecution();
        Raise(c.steps);
        EventManager::MakeProgressTaskEvent.Unsubscribe(token);

        EXPECT_EQ(type->GetProgress(), c.expectedProgress);
        // Must stop the test here, because back() on an empty vector is undefined.
        ASSERT_FALSE(reported.empty());
        EXPECT_EQ(reported.back(), c.expectedProgress);
        EXPECT_EQ(type->IsComplete(), target == c.expectedProgress) << "target " << target;
    }
}

// The type number becomes the test name, and names must be unique, so a second case for the same
// type would need a different naming rule.
INSTANTIATE_TEST_SUITE_P(EveryType, TaskTypeCounting, ::testing::ValuesIn(kCountingCases),
                         [](const auto& info)
                         { return "Type" + std::to_string(info.param.taskType); });

class TaskTypeTest : public GameTest
{
};

TEST_F(TaskTypeTest, NumbersWithoutAClassMakeNoType)
{
    Task task;
    // 3 is a gap in the middle of the numbering, and 0 and 16 lie just outside its two ends.
    for (int typeID : {-1, 0, 3, 16, 99})
        EXPECT_EQ(TaskType::Create(typeID, task), nullptr) << typeID;
}

TEST_F(TaskTypeTest, ProgressIsReportedAfterEveryCountedEvent)
{
    Task task;
    task.taskType = 1;
    task.TaskValue = 10;
    std::unique_ptr<TaskType> type = TaskType::Create(1, task);
    std::vector<int> reported;
    EventToken token = EventManager::MakeProgressTaskEvent.Subscribe(
        [&](int progress) { reported.push_back(progress); });
    type->StartExecution();
    Raise({{S::Rows, 2}, {S::Rows, 3}, {S::Rows, 6}});
    EventManager::MakeProgressTaskEvent.Unsubscribe(token);
    // Each report carries the total so far and not the step. Counting also runs on past the
    // target: 11 is reported for a target of 10.
    EXPECT_EQ(reported, (std::vector<int>{2, 5, 11}));
    EXPECT_TRUE(type->IsComplete());
}

TEST_F(TaskTypeTest, StartingTwiceSubscribesOnceAndStoppingLeaves)
{
    Task task;
    task.TaskValue = 100;
    std::unique_ptr<TaskType> type = TaskType::Create(1, task);
    const int listenersBefore = Grid::DeleteRowsEvent.ListenerCount();
    type->StartExecution();
    // With a second subscription the two rows would be counted twice and give 4.
    type->StartExecution();
    Raise({S::Rows, 2});
    EXPECT_EQ(type->GetProgress(), 2);
    type->StopExecution();
    Raise({S::Rows, 2});
    EXPECT_EQ(type->GetProgress(), 2);
    EXPECT_EQ(Grid::DeleteRowsEvent.ListenerCount(), listenersBefore);
    type->StartExecution();
    Raise({S::Rows, 1});
    // Stopping keeps the progress: the rows raised while stopped are lost, and the restart goes on
    // from 2 to 3.
    EXPECT_EQ(type->GetProgress(), 3);
}

TEST_F(TaskTypeTest, ADestroyedTypeLeavesItsEvent)
{
    Task task;
    const int listenersBefore = EventManager::ChangeScoreEvent.ListenerCount();
    {
        std::unique_ptr<TaskType> type = TaskType::Create(2, task);
        // StopExecution is left out on purpose of the check: leaving the block has to remove the
        // listener through the destructor alone.
        type->StartExecution();
        EXPECT_EQ(EventManager::ChangeScoreEvent.ListenerCount(), listenersBefore + 1);
    }
    EXPECT_EQ(EventManager::ChangeScoreEvent.ListenerCount(), listenersBefore);
    Raise({S::Score, 50}); // would reach a destroyed object if it had stayed
}

TEST_F(TaskTypeTest, ScoreCountsFromZeroAgainInTheNextGame)
{
    Task task;
    task.TaskValue = 1000;
    std::unique_ptr<TaskType> type = TaskType::Create(2, task);
    type->StartExecution();
    Raise({{S::Score, 100}, {S::Score, 250}, {S::Score, 400}});
    // The next game: started again while still subscribed.
    type->StartExecution();
    Raise({{S::Score, 100}, {S::Score, 80}});
    // The first game leaves 400. The restart measures the score from zero again, and the second
    // game's latest score is 80, so the total is 400 + 80. Without the new start, the drop from
    // 400 to 80 would pull progress down to 80.
    EXPECT_EQ(type->GetProgress(), 480);
}

TEST_F(TaskTypeTest, CumulativeProgressIsStoredAndAddsUpOverGames)
{
    Task task;
    task.id = 21;
    task.gameID = 1;
    task.taskType = 1;
    task.TaskValue = 20;
    task.AwardGold = 70;
    task.AwardXP = 9;
    task.IsTotal = true;
    // Built once all the fields that go into the key are set; a later change to target or awards
    // would point to another entry.
    const std::string key = TaskGenerator::GetDataKey(task);

    const struct
    {
        int rows;
        int stored;
        bool complete;
    } games[] = {{8, 8, false}, {7, 15, false}, {6, 21, true}};
    for (const auto& game : games)
    {
        // Each game makes its type object afresh, as a task read back from the store does.
        std::unique_ptr<TaskType> type = TaskType::Create(task.taskType, task);
        type->StartExecution();
        Raise({S::Rows, game.rows});
        // Read before StopExecution, so the total has to be stored as the event is counted. The
        // games add up as 8, 8 + 7 = 15 and 15 + 6 = 21, which passes the target of 20 without
        // being cut to it.
        EXPECT_EQ(Data::GetInt(key), game.stored);
        EXPECT_EQ(type->IsComplete(), game.complete) << "after " << game.stored;
        type->StopExecution();
    }
}

} // namespace
} // namespace bv::test
