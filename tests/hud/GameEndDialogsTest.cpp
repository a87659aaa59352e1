// The dialogs at the end of a game: the experience a free game pays for its rows, a won task
// paid once, the reasons of a lost task, and where each dialog leads.
#include "GameDialogsFixture.h"
#include "foundation/RunState.h"

#include "core/GameController.h"
#include "core/GameTimer.h"
#include "engine/GameObject.h"
#include "engine/ParticleBurst.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/DlgCompleteTask.h"
#include "hud/DlgTaskFailure.h"
#include "hud/GameUIController.h"
#include "menus/MainMenuHeader.h"
#include "progression/Balance.h"
#include "progression/TaskGenerator.h"
#include "progression/TaskObject.h"
#include "progression/TaskPackRules.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "services/SceneLoader.h"
#include "startup/Initializer.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <string>

namespace bv::test
{
namespace
{

// Experience paid per removed row, read from the configuration so that the tests follow its value;
// 0 when the game is not listed.
int KorvidExpPerAction()
{
    const Game* game = Balance::Instance().FindGame("Korvid");
    return game ? game->expPerAction : 0;
}

TEST_F(GameDialogsTest, AFreeGameOverPaysTheRemovedRowsOnceAndShowsThem)
{
    // With a rate of 0 the seven rows would pay the same as none, and the cases could not tell
    // payment from no payment.
    ASSERT_GT(KorvidExpPerAction(), 0);
    struct Case
    {
        int rows;
        bool labelShown;
    };
    for (const Case c : {Case{7, true}, Case{0, false}})
    {
        StartKorvid();
        RemoveRows(c.rows);
        // Read after the rows are reported, so the difference holds only what the end of the game
        // pays.
        const int before = User::Experience();
        EndGame(true);
        StepFrames(2);
        // The last rows fall before it opens.
        EXPECT_FALSE(IsOpen("DlgGameOver")) << c.rows;
        ASSERT_TRUE(StepUntilOpen("DlgGameOver")) << c.rows;
        EXPECT_FALSE(IsOpen("DlgTaskFailure"));
        EXPECT_FALSE(IsOpen("DlgCompleteTask"));

        const int expected = KorvidExpPerAction() * c.rows;
        // These frames also give a second payment time to happen, which would double the
        // difference.
        StepFrames(60);
        EXPECT_EQ(User::Experience() - before, expected) << c.rows;
        EXPECT_EQ(IsShown("ExpView"), c.labelShown) << c.rows;
        EXPECT_EQ(IsShown("txt_expCaption"), c.labelShown) << "the caption goes with the amount";
        if (c.labelShown)
        {
            EXPECT_EQ(TextOf("txt_ExpView"), "+ " + std::to_string(expected));
        }
    }
}

TEST_F(GameDialogsTest, TheGameOverButtonsLeadToTheGamesTabOrANewGame)
{
    int interstitials = 0;
    RunState::Current().gameEffects.showInterstitial = [&] { ++interstitials; };

    StartKorvid();
    const GameController* first = GameController::instance.Get();
    EndGame(true);
    ASSERT_TRUE(StepUntilOpen("DlgGameOver"));
    TapUi("btn_playAgain");
    ASSERT_TRUE(StepUntilScene("Korvid"));
    StepFrames(2);
    EXPECT_NE(GameController::instance.Get(), first);
    EXPECT_FALSE(GameController::instance->IsEndOfGame());
    // Too few completed tasks for an advert yet.
    EXPECT_EQ(interstitials, 0);

    // Data::SetInt takes the value first and the key second. The count is put exactly at the
    // requirement, so reaching it is already enough.
    Data::SetInt(Balance::Instance().StartStats.interstitialLvlReq, "TotalCompletedTasks");
    StartKorvid();
    EndGame(true);
    ASSERT_TRUE(StepUntilOpen("DlgGameOver"));
    TapUi("btn_menu");
    ASSERT_TRUE(StepUntilScene(SceneLoader::kMainMenuScene));
    EXPECT_EQ(SceneLoader::FirstOpenedTabIndex, SceneLoader::kGamesTab);
    EXPECT_EQ(interstitials, 1);
}

TEST_F(GameDialogsTest, AfterAFreeGameWithRowsTheMenuShowsTheNewExperience)
{
    StartKorvid();
    RemoveRows(5);
    EndGame(true);
    ASSERT_TRUE(StepUntilOpen("DlgGameOver"));
    const int experience = User::Experience();
    // The exact total, not a difference, is expected: the profile starts the test with no
    // experience.
    ASSERT_EQ(experience, KorvidExpPerAction() * 5);
    TapUi("btn_menu");
    ASSERT_TRUE(StepUntilScene(SceneLoader::kMainMenuScene));
    StepFrames(5);
    ASSERT_TRUE(MainMenuHeader::instance.IsValid());
    const Slider* bar = MainMenuHeader::instance->m_exprienceSlider.Get();
    ASSERT_NE(bar, nullptr);
    // The slider holds the experience points themselves, not a fraction of the level.
    EXPECT_FLOAT_EQ(bar->Value(), static_cast<float>(experience));
}

TEST_F(GameDialogsTest, AWonTaskPaysItsGoldOnceAndItsExperienceWithTheRows)
{
    const Task task = RowsTask(3, 40, 25);
    StartKorvid(task);
    const int gold = User::Gold();
    const int experience = User::Experience();
    int coinsFlown = 0;
    // Coins are summed, not calls, so the 40 may fly in one burst or several.
    RunState::Current().gameEffects.showCoinsEffect = [&](Vec2, int count) { coinsFlown += count; };

    RemoveRows(3);
    // CheckEndGame leaves the verdict to the task: 3 rows removed of the 3 asked for make the win,
    // where EndGame would force one.
    GameController::instance->CheckEndGame();
    StepFrames(2);
    EXPECT_TRUE(GameController::instance->IsEndOfGame());
    EXPECT_TRUE(IsPaused());
    ASSERT_TRUE(StepUntilOpen("DlgCompleteTask"));
    const DlgCompleteTask& dialog =
        *GameObject::Find("DlgCompleteTask")->GetComponent<DlgCompleteTask>();
    ASSERT_TRUE(dialog.m_risingEffect && dialog.m_fireworks);
    StepFrames(5);
    EXPECT_GT(dialog.m_risingEffect->AliveCount(), 0) << "sparks rise as it opens";
    EXPECT_EQ(dialog.m_fireworks->AliveCount(), 0) << "the fireworks wait for the coins";
    // Together with the 5 above, 60 frames have passed since the dialog was seen open; by then the
    // fireworks must burn.
    StepFrames(55);
    EXPECT_GT(dialog.m_fireworks->AliveCount(), 0);

    EXPECT_EQ(User::Gold() - gold, 40);
    // The task's own 25 and the pay for 3 rows arrive as one sum: at a rate of 2 per row it would
    // be 31.
    EXPECT_EQ(User::Experience() - experience, 25 + KorvidExpPerAction() * 3);
    EXPECT_EQ(TextOf("txt_GoldView"), "+40");
    EXPECT_EQ(TextOf("txt_ExpView"), "+" + std::to_string(25 + KorvidExpPerAction() * 3));
    EXPECT_EQ(coinsFlown, 40);
    for (const Task& active : User::Instance().ActiveTasks())
        EXPECT_NE(active.id, task.id) << "the completed task is still active";
    EXPECT_TRUE(IsPaused());

    TapUi("btn_menu");
    ASSERT_TRUE(StepUntilScene(SceneLoader::kMainMenuScene));
    EXPECT_EQ(SceneLoader::FirstOpenedTabIndex, SceneLoader::kTasksTab);
    // Checked again in the menu, since leaving the dialog must not pay the gold a second time.
    EXPECT_EQ(User::Gold() - gold, 40);
}

// A task that came with its timer box, won in the game: the box's wait starts again from the
// moment of the win, a full cooldown on the server clock.
TEST_F(GameDialogsTest, AWonTaskOfATimerBoxRestartsTheBoxWait)
{
    constexpr int64_t kNow = 1'800'000'000;
    RunState::Current().clock.appTime = [] { return kNow; };
    RunState::Current().clock.isConnected = [] { return true; };
    const TaskPack& box = Balance::Instance().GetTaskPack("Wooden");
    // The old wait ended 10 seconds ago, so a box whose wait was left alone would still count as
    // ended in the last check.
    TaskPackRules::SetEndTimerUnixTime(box, kNow - 10);
    StartKorvid(RowsTask(2, 30, 5));
    // StartKorvid passes on only the task, so the box it came from is attached here, before the
    // win that restarts its wait.
    TaskObject::Instance().MyTaskPack = box;

    RemoveRows(2);
    GameController::instance->CheckEndGame();
    StepFrames(2);
    ASSERT_TRUE(GameController::instance->IsEndOfGame());
    // The wait counts from the win: kNow + cooldown, not kNow - 10 + cooldown from the old end.
    EXPECT_EQ(TaskPackRules::EndTimerUnixTime(box), kNow + box.cooldown);
    EXPECT_FALSE(TaskPackRules::IsTimerEnded(box));
}

TEST_F(GameDialogsTest, AWonTaskWithoutExperienceHidesTheLabel)
{
    // For a sum of 0 both sources must be empty: the task awards 0 experience, and below its one
    // row pays 0.
    StartKorvid(RowsTask(1, 10, 0));
    const int experience = User::Experience();
    // Rows of a game whose configuration pays nothing for them.
    GameController::instance->ExpPerAction = 0;
    RemoveRows(1);
    GameController::instance->CheckEndGame();
    ASSERT_TRUE(StepUntilOpen("DlgCompleteTask"));
    StepFrames(40);
    EXPECT_EQ(User::Experience(), experience);
    EXPECT_FALSE(IsShown("ExpView"));
    EXPECT_TRUE(IsShown("GoldView"));
}

// One reason for losing a task. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores; the keys are looked up in Localization rather than
// compared as text.
struct FailureCase
{
    const char* name;
    bool isTimer;
    bool isTotal;
    int timeLeft;
    int storedProgress; // of the 1000 rows a total task asks for
    const char* titleKey;
    const char* messageKey;
    const char* percent; // in the message, or empty
};

class TaskFailureTest : public GameDialogsTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(TaskFailureTest, TheTitleAndMessageTellWhyTheTaskWasLost)
{
    const FailureCase& c = GetParam();
    Task task = RowsTask(1000, 50, 20);
    task.IsTimer = c.isTimer;
    task.timer = c.isTimer ? 90 : 0;
    task.IsTotal = c.isTotal;
    // Stored before the game starts, as progress of earlier games would be.
    if (c.isTotal)
        Data::SetInt(c.storedProgress, TaskGenerator::GetDataKey(task));
    StartKorvid(task);
    const int experience = User::Experience();
    // No frame runs between here and the end of the game, so a running timer cannot alter the
    // value.
    GameTimer::TimeLeft = c.timeLeft;
    RemoveRows(2);
    EndGame(true);
    ASSERT_TRUE(StepUntilOpen("DlgTaskFailure"));
    EXPECT_FALSE(IsOpen("DlgGameOver"));

    EXPECT_EQ(TextOf("txt_title"), Localization::Get(c.titleKey));
    const std::string message = TextOf("txt_message");
    EXPECT_EQ(message, Localization::GetWithFormat(c.messageKey, c.percent));
    // The comparison above would also pass for a text that drops its argument, so the number is
    // looked for by itself.
    if (*c.percent != '\0')
    {
        EXPECT_NE(message.find(std::string(c.percent) + "%"), std::string::npos) << message;
    }
    // A lost task pays nothing.
    EXPECT_EQ(User::Experience(), experience);
}

// The time-over title needs both a timer and no time left: with 12 left the timed task gets the
// plain title, and so does the untimed one, though its time left is 0.
INSTANTIATE_TEST_SUITE_P(
    Reasons, TaskFailureTest,
    ::testing::Values(FailureCase{"TimeRanOut", true, false, 0, 0, "dlg_taskFailure_title_timeOver",
                                  "dlg_taskFailure_message", ""},
                      // 377 stored, 2 more in this game: 37.9 % is shown as 37.
                      FailureCase{"TotalTask", false, true, 0, 377, "dlg_gameOver_title",
                                  "dlg_taskFailure_message_tskProg", "37"},
                      FailureCase{"TimedButTimeLeft", true, false, 12, 0, "dlg_taskFailure_title",
                                  "dlg_taskFailure_message", ""},
                      FailureCase{"Plain", false, false, 0, 0, "dlg_taskFailure_title",
                                  "dlg_taskFailure_message", ""}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(GameDialogsTest, ALostTaskLeadsToTheTasksTabOrAnotherTryOfTheSameTask)
{
    const Task task = RowsTask(50, 30, 10);
    int restarted = 0;
    int restartedId = 0;
    EventToken token = EventManager::RestartTaskEvent.Subscribe(
        [&](const Task& t)
        {
            ++restarted;
            restartedId = t.id;
        });

    StartKorvid(task);
    EndGame(true);
    ASSERT_TRUE(StepUntilOpen("DlgTaskFailure"));
    TapUi("btn_playAgain");
    EXPECT_EQ(restarted, 1);
    EXPECT_EQ(restartedId, task.id);
    ASSERT_TRUE(StepUntilScene("Korvid"));
    StepFrames(5);
    ASSERT_TRUE(TaskObject::Instance().MyTask.has_value());
    EXPECT_EQ(TaskObject::Instance().MyTask->id, task.id);

    GameController::instance->GameOverOrWin(true);
    ASSERT_TRUE(StepUntilOpen("DlgTaskFailure"));
    TapUi("btn_menu");
    ASSERT_TRUE(StepUntilScene(SceneLoader::kMainMenuScene));
    EXPECT_EQ(SceneLoader::FirstOpenedTabIndex, SceneLoader::kTasksTab);
    EXPECT_EQ(restarted, 1);
    // The handler refers to locals of this test and the event outlives them.
    EventManager::RestartTaskEvent.Unsubscribe(token);
}

TEST_F(GameDialogsTest, TheBackKeyOnAnEndDialogLeadsWhereItsMenuButtonLeads)
{
    struct Case
    {
        const char* dialog;
        bool task;
        bool isGameOver;
        int tab;
    };
    const Case cases[] = {
        {"DlgGameOver", false, true, SceneLoader::kGamesTab},
        {"DlgTaskFailure", true, true, SceneLoader::kTasksTab},
        {"DlgCompleteTask", true, false, SceneLoader::kTasksTab},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dialog);
        // Two cases end in the tasks tab, so without this reset the last could pass on the value
        // left by the one before.
        SceneLoader::FirstOpenedTabIndex = -1;
        StartKorvid(c.task ? std::optional<Task>(RowsTask(50, 30, 10)) : std::nullopt);
        // No rows are removed; the controller's verdict alone picks the dialog, so false wins the
        // 50-row task at once.
        EndGame(c.isGameOver);
        ASSERT_TRUE(StepUntilOpen(c.dialog));
        PressBack();
        // Not a dead board under a closed dialog: the way out, as the menu button goes.
        ASSERT_TRUE(StepUntilScene(SceneLoader::kMainMenuScene));
        EXPECT_EQ(SceneLoader::FirstOpenedTabIndex, c.tab);
    }
}

// 29 of 100 catches floating-point work: 0.29 * 100 comes out just under 29 and would be cut to
// 28. 379 of 1000 is 37.9 and gives 37, and a target of 0 gives 0 rather than a division by zero.
TEST(TaskFailurePercent, IsTruncatedAndExact)
{
    struct Case
    {
        int progress;
        int target;
        int percent;
    };
    for (const Case c : {Case{379, 1000, 37}, Case{29, 100, 29}, Case{99, 100, 99},
                         Case{100, 100, 100}, Case{1, 3, 33}, Case{5, 0, 0}})
        EXPECT_EQ(DlgTaskFailure::PercentDone(c.progress, c.target), c.percent)
            << c.progress << " of " << c.target;
}

} // namespace
} // namespace bv::test
