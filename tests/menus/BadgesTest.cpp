// The menu's number badges follow the profile at once: the tasks badge every task added or
// removed, the games badge level-ups and bought games, the shop badge every change of gems;
// the shop's task packs badge stays away until a first task is done.
#include "menus/MenuFixture.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "menus/ActiveTasksCounter.h"
#include "menus/AvailableGamesInShopCount.h"
#include "menus/AvailableItemsInShopCounter.h"
#include "menus/AvailableTasksInShopCounter.h"
#include "progression/Balance.h"
#include "progression/TaskObject.h"
#include "progression/User.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <string>

namespace bv::test
{
namespace
{

class BadgesTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        EnterMenu();
    }

    static void SetGems(int gems) { User::Instance().ChangeGems(gems - User::Gems()); }
    static void RemoveAllTasks()
    {
        User& user = User::Instance();
        while (!user.ActiveTasks().empty())
            user.RemoveTask(user.ActiveTasks().front());
    }
};

TEST_F(BadgesTest, TheTasksBadgeFollowsEveryTaskAddedOrRemoved)
{
    RemoveAllTasks();
    EXPECT_EQ(BadgeOf("btn_tab_tasks"), "");

    const Task task = Balance::Instance().GetTasksListFor(1).front();
    User::Instance().AddTasks({task});
    EXPECT_EQ(BadgeOf("btn_tab_tasks"), "1");
    User::Instance().AddTasks({task, task});
    EXPECT_EQ(BadgeOf("btn_tab_tasks"), "3");
    User::Instance().RemoveTask(User::Instance().ActiveTasks().front());
    EXPECT_EQ(BadgeOf("btn_tab_tasks"), "2");
}

TEST_F(BadgesTest, TheGamesBadgeCountsTheGamesTheLevelOpenedUntilBought)
{
    // Dravik opens at level 3, Lantoro at 5.
    const struct
    {
        int level;
        const char* badge;
    } steps[] = {{2, ""}, {3, "1"}, {4, "1"}, {5, "2"}};
    for (const auto& step : steps)
    {
        ReachLevel(step.level);
        EXPECT_EQ(BadgeOf("btn_tab_games"), step.badge) << "at level " << step.level;
    }
    User::Instance().AddGame(*Balance::Instance().GamesDictionary.Find("Lantoro"));
    EXPECT_EQ(BadgeOf("btn_tab_games"), "1");
}

TEST_F(BadgesTest, TheShopBadgeRecountsAtEveryChangeOfGems)
{
    // Gold packs at 10, 25, 60 gems; the Wooden pack at 5 from level 0, the Silver at 10 from 2.
    const struct
    {
        int gems;
        const char* badge;
    } steps[] = {{0, ""}, {5, "1"}, {10, "2"}, {25, "3"}, {4, ""}};
    for (const auto& step : steps)
    {
        SetGems(step.gems);
        EXPECT_EQ(BadgeOf("btn_tab_shop"), step.badge) << "with " << step.gems << " gems";
    }
    ReachLevel(2);
    SetGems(10);
    EXPECT_EQ(BadgeOf("btn_tab_shop"), "3"); // the Silver pack too now
}

TEST_F(BadgesTest, AShopBadgeHiddenAndShownAgainCountsAsBefore)
{
    SetGems(25);
    const std::string before = BadgeOf("btn_tab_shop");
    ASSERT_NE(before, "");
    GameObject& button = *GameObject::Find("btn_tab_shop");
    auto* counter = button.GetComponent<AvailableItemsInShopCounter>();
    ASSERT_NE(counter, nullptr);
    counter->SetEnabled(false);
    counter->SetEnabled(true);
    EXPECT_EQ(BadgeOf("btn_tab_shop"), before);
    // And it still listens.
    SetGems(0);
    EXPECT_EQ(BadgeOf("btn_tab_shop"), "");
}

TEST_F(BadgesTest, TheTaskPacksBadgeWaitsForTheFirstCompletedTask)
{
    for (const bool firstTaskDone : {false, true})
    {
        SCOPED_TRACE(firstTaskDone ? "after a first task" : "before any task");
        Data::SetBool(firstTaskDone, TaskObject::kFirstTaskCompleteKey);
        SetGems(100);
        Ref<GameObject> card = GameObject::Create("card");
        Ref<GameObject> badge = GameObject::Create("badge");
        badge->transform().SetParent(&card->transform());
        auto& counter = card->AddComponent<AvailableTasksInShopCounter>();
        counter.m_label = badge;
        StepFrames(1);
        EXPECT_EQ(card->ActiveSelf(), firstTaskDone);
        EXPECT_EQ(counter.Count(), 1); // the Wooden pack only, at level 0
        Destroy(card);
        StepFrames(1);
    }
}

} // namespace
} // namespace bv::test
