// Leaving a game: the exit dialog stops the game while it is open and leads to the right
// tab; the back key opens and closes it, waits for the tutorial and a moving board, and
// closes whatever dialog is on top; the task's info dialog stops the game too.
#include "GameDialogsFixture.h"

#include "core/GameController.h"
#include "core/Grid.h"
#include "engine/GameObject.h"
#include "hud/DlgAbstract.h"
#include "hud/DlgExitGame.h"
#include "hud/GameUIController.h"
#include "progression/TaskObject.h"
#include "services/Localization.h"
#include "services/SceneLoader.h"
#include "startup/Initializer.h"

#include <gtest/gtest.h>

#include <optional>

namespace bv::test
{
namespace
{

// The dialog is opened twice because it can be left in two ways that must differ: closing it
// resumes the same game, while restarting replaces the game altogether.
TEST_F(GameDialogsTest, TheExitDialogPausesTheGameUntilItCloses)
{
    StartKorvid();
    ASSERT_FALSE(IsPaused());
    TapUi("btn_exitGame");
    ASSERT_TRUE(IsOpen("DlgExitGame"));
    EXPECT_TRUE(IsPaused());
    // IsShown is a lookup by name, so the object must drop out of GameObject::Find while the
    // dialog is open and be found again once it closes.
    EXPECT_FALSE(IsShown("Inputs"));

    TapUi("btn_close");
    EXPECT_FALSE(IsOpen("DlgExitGame"));
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    EXPECT_FALSE(IsPaused());
    EXPECT_TRUE(IsShown("Inputs"));

    TapUi("btn_exitGame");
    ASSERT_TRUE(IsOpen("DlgExitGame"));
    // Korvid is both the scene left and the scene loaded, so its name cannot prove a restart. The
    // old address is kept to compare with the new controller's and is never dereferenced.
    const GameController* first = GameController::instance.Get();
    TapUi("btn_restart");
    ASSERT_TRUE(StepUntilScene("Korvid"));
    StepFrames(2);
    EXPECT_NE(GameController::instance.Get(), first);
}

TEST_F(GameDialogsTest, ExitingLeadsToTheGamesTabAfterAFreeGameAndToTheTasksTabAfterATask)
{
    struct Case
    {
        bool task;
        int tab;
    };
    for (const Case c : {Case{false, SceneLoader::kGamesTab}, Case{true, SceneLoader::kTasksTab}})
    {
        // The explicit optional is needed because a Task and std::nullopt have no common type for
        // the conditional operator. An empty optional starts a free game.
        StartKorvid(c.task ? std::optional<Task>(RowsTask(20, 10, 5)) : std::nullopt);
        TapUi("btn_exitGame");
        ASSERT_TRUE(IsOpen("DlgExitGame")) << c.task;
        TapUi("btn_exit");
        ASSERT_TRUE(StepUntilScene(SceneLoader::kMainMenuScene)) << c.task;
        EXPECT_EQ(SceneLoader::FirstOpenedTabIndex, c.tab) << c.task;
    }
}

TEST_F(GameDialogsTest, TheBackKeyOpensAndClosesTheExitDialog)
{
    StartKorvid();
    // PressBack runs a single frame, so the dialog has to open, and below to close, within the
    // very frame that sees the key.
    PressBack();
    ASSERT_TRUE(IsOpen("DlgExitGame"));
    EXPECT_TRUE(IsPaused());
    PressBack();
    EXPECT_FALSE(IsOpen("DlgExitGame"));
    EXPECT_FALSE(IsPaused());
    // The key stays in the game: no scene change.
    StepFrames(3);
    EXPECT_EQ(ActiveSceneName(), "Korvid");
}

// The two blocking states are tried one at a time, then neither: the last press, which does open
// the dialog, shows that the earlier ones failed because of those states.
TEST_F(GameDialogsTest, TheBackKeyDoesNotOpenTheExitDialogDuringTheTutorialOrWhileTheBoardMoves)
{
    StartKorvid();
    GameController::instance->IsTutorialRunning = [] { return true; };
    PressBack();
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    // Nor does the exit button, which is hidden meanwhile.
    EXPECT_FALSE(IsShown("btn_exitGame"));

    GameController::instance->IsTutorialRunning = nullptr;
    // The flag is set by hand with the tutorial already over, so the moving board alone must hold
    // the key back.
    Grid::instance->IsMoving = true;
    PressBack();
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());

    Grid::instance->IsMoving = false;
    StepFrames(1);
    EXPECT_TRUE(IsShown("btn_exitGame"));
    PressBack();
    EXPECT_TRUE(IsOpen("DlgExitGame"));
}

TEST_F(GameDialogsTest, TheBackKeyClosesTheTopDialogEvenDuringTheTutorial)
{
    const Task task = RowsTask(20, 10, 5);
    StartKorvid(task);
    TapUi("btn_taskInfo");
    ASSERT_TRUE(IsOpen("DlgTaskInfomation"));
    GameController::instance->IsTutorialRunning = [] { return true; };
    PressBack();
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    // One press does one thing: the key that closes the info dialog must not open the exit dialog
    // as well.
    EXPECT_FALSE(IsOpen("DlgExitGame"));

    // An end dialog is not closed onto a finished board: the key leaves as its menu button.
    GameController::instance->IsTutorialRunning = nullptr;
    GameController::instance->GameOverOrWin(true);
    ASSERT_TRUE(StepUntilOpen("DlgTaskFailure"));
    PressBack();
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    EXPECT_TRUE(IsPaused());
    EXPECT_TRUE(StepUntilScene(SceneLoader::kMainMenuScene));
}

TEST_F(GameDialogsTest, TheControllerRestartReloadsTheGameAfterItsDelay)
{
    StartKorvid();
    const GameController* first = GameController::instance.Get();
    GameUIController::instance->Restart();
    StepSeconds(GameUIController::instance->m_restartDelay * 0.5);
    EXPECT_EQ(GameController::instance.Get(), first);
    // The running scene already bears this name, so this wait can return at once when no load is
    // pending; the half second after it then has to cover the rest of the delay.
    ASSERT_TRUE(StepUntilScene("Korvid"));
    StepSeconds(0.5);
    ASSERT_TRUE(GameController::instance.IsValid());
    EXPECT_NE(GameController::instance.Get(), first);
}

TEST_F(GameDialogsTest, TheExitButtonCountsOnlyOutsideTheTutorial)
{
    StartKorvid();
    int presses = 0;
    EventToken token = ExitGame_btn::BtnDownEvent.Subscribe([&] { ++presses; });
    const Ref<GameObject> button = GameObject::Find("btn_exitGame");
    ASSERT_TRUE(button.IsValid());
    ExitGame_btn* exit = button->GetComponent<ExitGame_btn>();
    GameController::instance->IsTutorialRunning = [] { return true; };
    // Calling the handler directly gets past the hidden button, so it is the handler's own
    // tutorial check that is tested.
    exit->OnBtnDown();
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    GameController::instance->IsTutorialRunning = nullptr;
    exit->OnBtnDown();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(IsOpen("DlgExitGame"));
    // The event is static and its handler holds a reference to the local counter, so it must go
    // before the test returns.
    ExitGame_btn::BtnDownEvent.Unsubscribe(token);
}

TEST_F(GameDialogsTest, TheTaskInfoDialogShowsTheTaskAndPausesTheGame)
{
    struct Case
    {
        bool isTimer;
        bool isTotal;
    };
    // Each pass sets just one of the two marks, so a note shown for the wrong kind of task fails:
    // with 120 seconds only txt_timerNote may appear.
    for (const Case c : {Case{true, false}, Case{false, true}})
    {
        Task task = RowsTask(30, 10, 5);
        task.IsTimer = c.isTimer;
        task.timer = c.isTimer ? 120 : 0;
        task.IsTotal = c.isTotal;
        StartKorvid(task);
        TapUi("btn_taskInfo");
        ASSERT_TRUE(IsOpen("DlgTaskInfomation"));
        EXPECT_TRUE(IsPaused());
        // The name carries the timer's seconds or the cumulative mark.
        EXPECT_EQ(TextOf("txt_title"),
                  c.isTimer ? "Remove 30 rows in 120 s" : "Remove 30 rows (over several games)");
        EXPECT_EQ(TextOf("txt_help"), Localization::Get("task_help_type_1"));
        EXPECT_EQ(IsShown("txt_timerNote"), c.isTimer);
        EXPECT_EQ(IsShown("txt_totalNote"), c.isTotal);
        TapUi("btn_ok");
        EXPECT_FALSE(IsOpen("DlgTaskInfomation"));
        EXPECT_FALSE(IsPaused());
    }

    // A free game has no task to tell about.
    StartKorvid();
    TapUi("btn_taskInfo");
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
}

} // namespace
} // namespace bv::test
