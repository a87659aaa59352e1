// The task carrier: starting with its game scene, stopping at the main menu, completing.
#include "ProgressionFixture.h"
#include "foundation/RunState.h"

#include "engine/SceneManager.h"
#include "progression/TaskGenerator.h"
#include "progression/TaskObject.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bv::test
{
namespace
{

using S = GameStep;

// Follows a chosen task through its life in the carrier: InitTask hands it over, loading the
// task's game scene starts the counting, raised events add progress, and CompleteTask pays out.
// Loading the main menu drops the task. The carrier, the user and the events are shared by the
// whole program, so each test begins by giving the carrier its own task or none. Scenes are
// registered with empty builders, because what matters here is the scene change and not its
// content.
class TaskObjectTest : public ProgressionTest
{
protected:
    void SetUp() override
    {
        ProgressionTest::SetUp();
        SceneManager::Register("Korvid", 1, [](Scene&) {});
        SceneManager::Register("Zibba", 2, [](Scene&) {});
        SceneManager::Register(TaskObject::kMainMenuScene, 7, [](Scene&) {});
    }

    static void Load(const std::string& scene)
    {
        SceneManager::LoadScene(scene);
        // Steps one frame so that the load can take effect before the test raises events.
        StepFrames(1);
    }

    /// A drawn Korvid task removing `rows` rows, with 50 gold.
    static Task RowsTask(int rows)
    {
        // The drawn values are set by hand over the template, which keeps GenerateValues and its
        // chance out of these tests.
        Task task = Task::FromJson(TaskJson(31, 1, rows));
        task.TaskValue = rows;
        task.AwardGold = 50;
        task.AwardXP = 20;
        return task;
    }
};

TEST_F(TaskObjectTest, CountsOnlyInItsOwnGameUntilTheMainMenu)
{
    TaskObject& carrier = TaskObject::Instance();
    carrier.InitTask(RowsTask(10));

    Load("Zibba");
    Raise({S::Rows, 3});
    EXPECT_EQ(carrier.GetProgress(), 0) << "another game's rows";

    Load("Korvid");
    Raise({S::Rows, 3});
    EXPECT_EQ(carrier.GetProgress(), 3);

    // A restart reloads the scene: progress starts over, one subscription.
    Load("Korvid");
    Raise({S::Rows, 2});
    // 2 proves two things: 5 would mean the old progress survived the restart, 4 that the second
    // load subscribed again.
    EXPECT_EQ(carrier.GetProgress(), 2);

    Load(TaskObject::kMainMenuScene);
    EXPECT_FALSE(carrier.MyTask.has_value());
    EXPECT_FALSE(carrier.MyTaskPack.has_value());
    // Counted after the menu has loaded, so the later comparison shows that raising rows does not
    // bring a subscription back.
    const int listeners = Grid::DeleteRowsEvent.ListenerCount();
    Raise({S::Rows, 9});
    EXPECT_FALSE(carrier.IsComplete());
    EXPECT_EQ(Grid::DeleteRowsEvent.ListenerCount(), listeners);
}

TEST_F(TaskObjectTest, ACompletedTaskPaysItsGoldAndLeavesTheActiveList)
{
    User& user = User::Instance();
    const Task task = RowsTask(4);
    user.AddTasks(std::vector<Task>{task});
    const int goldBefore = User::Gold();
    int completions = 0;
    // The handler writes to a local counter and is therefore unsubscribed before the test ends.
    EventToken token =
        EventManager::CompleteTaskEvent.Subscribe([&](const Task&) { ++completions; });

    TaskObject& carrier = TaskObject::Instance();
    carrier.InitTask(task);
    Load("Korvid");
    Raise({S::Rows, 3});
    EXPECT_FALSE(carrier.IsComplete());
    Raise({S::Rows, 1});
    ASSERT_TRUE(carrier.IsComplete());
    // Reaching the target, 3 + 1 = 4, does not finish the task by itself; the flag, the gold and
    // the removal from the active list come with CompleteTask.
    EXPECT_FALSE(Data::GetBool(TaskObject::kFirstTaskCompleteKey));
    carrier.CompleteTask();
    EventManager::CompleteTaskEvent.Unsubscribe(token);

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(User::Gold(), goldBefore + 50);
    EXPECT_TRUE(Data::GetBool(TaskObject::kFirstTaskCompleteKey));
    const std::vector<Task>& active = user.ActiveTasks();
    EXPECT_TRUE(
        std::none_of(active.begin(), active.end(), [&](const Task& t) { return t.id == task.id; }));
}

TEST_F(TaskObjectTest, AFreeGameHasNoTaskAndNothingCompletes)
{
    TaskObject& carrier = TaskObject::Instance();
    carrier.InitTask(std::nullopt);
    Load("Korvid");
    Raise({S::Rows, 30});
    EXPECT_FALSE(carrier.IsComplete());
    EXPECT_EQ(carrier.GetTaskType(), nullptr);
    EXPECT_EQ(carrier.GetProgress(), 0);
}

TEST_F(TaskObjectTest, ATaskFromAPackRestartsThePackTimerOnCompletion)
{
    std::vector<std::string> restarted;
    // The hook holds a reference to the local vector, so it is cleared again before that vector
    // goes away.
    RunState::Current().taskPacks.restartTimer = [&](const TaskPack& pack)
    { restarted.push_back(pack.name); };
    TaskObject& carrier = TaskObject::Instance();
    TaskPack pack;
    pack.name = "Wooden";
    carrier.InitTask(RowsTask(1), pack);
    Load("Korvid");
    Raise({S::Rows, 1});
    carrier.CompleteTask();
    RunState::Current().taskPacks.restartTimer = nullptr;
    EXPECT_EQ(restarted, (std::vector<std::string>{"Wooden"}));
}

TEST_F(TaskObjectTest, ACumulativeTaskKeepsItsStoredProgressWhenStarted)
{
    Task task = RowsTask(40);
    task.IsTotal = true;
    // The key contains the target and awards, so it is built after those are set. InitTask must
    // pick up the stored 25, and 15 more rows reach 40.
    Data::SetInt(25, TaskGenerator::GetDataKey(task));
    TaskObject& carrier = TaskObject::Instance();
    carrier.InitTask(task);
    EXPECT_EQ(carrier.GetProgress(), 25);
    Load("Korvid");
    Raise({S::Rows, 15});
    EXPECT_EQ(carrier.GetProgress(), 40);
    EXPECT_TRUE(carrier.IsComplete());
}

} // namespace
} // namespace bv::test
