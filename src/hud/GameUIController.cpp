/*
 * Runs the game scene's HUD from the moment the game is built until the controller is disabled.
 * Init prepares the score and the task bar, then subscribes to static events, whose handlers open
 * dialogs or pop up text; Update polls the tutorial and the back key. The flag m_subscribed says
 * both that the events are connected and that the game has started, so the exit button and the
 * back key do nothing before Init. Widgets and dialogs may be unset, and each use checks for that.
 */
#include "hud/GameUIController.h"

#include "core/GameController.h"
#include "core/Grid.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "foundation/RunState.h"
#include "foundation/SingletonComponent.h"
#include "hud/DlgCompleteTask.h"
#include "hud/DlgExitGame.h"
#include "hud/DlgGameOver.h"
#include "hud/DlgTaskFailure.h"
#include "hud/DlgTaskInfomation.h"
#include "hud/FlyObjectsEffect.h"
#include "hud/ScoreImage.h"
#include "hud/TaskProgressbar.h"
#include "progression/GameStatistics.h"
#include "progression/TaskObject.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "services/SceneLoader.h"
#include "services/ads/HouseAdScreen.h"

#include <string>
#include <vector>

namespace bv
{

namespace
{

bool IsBoardMoving()
{
    const Grid* grid = Grid::instance.Get();
    return grid && grid->IsMoving;
}

} // namespace

// ---- hooks ----------------------------------------------------------------------------

void GameEffects::ShowInterstitialIfAllowed()
{
    const auto& showInterstitial = RunState::Current().gameEffects.showInterstitial;
    if (User::CanShowInterstitial() && showInterstitial)
        showInterstitial();
}

// Converts the centre of the on-screen rectangle to a world point: a left edge of 100 and a width
// of 40 give a screen x of 120. Without a rectangle or a main camera, the object's own position is
// returned.
Vec2 GameEffects::WorldPointOf(GameObject& uiObject)
{
    const UIRect* rect = uiObject.GetComponent<UIRect>();
    const Camera* camera = Camera::Main();
    if (!rect || !camera)
        return uiObject.transform().Position().XY();
    const Rect screen = rect->ScreenRect();
    return camera
        ->ScreenToWorldPoint({screen.x + screen.width / 2.0f, screen.y + screen.height / 2.0f})
        .XY();
}

// ---- set-up ---------------------------------------------------------------------------

void GameUIController::Awake()
{
    ClaimSceneInstance(instance, *this, false);
}

void GameUIController::OnDestroy()
{
    ReleaseSceneInstance(instance, *this);
}

// Enabling the component again does not reconnect it; that takes another Init.
void GameUIController::OnDisable()
{
    Subscribe(false);
}

void GameUIController::OnCloned(const CloneMap& map)
{
    m_exitGameDlg = map.Remap(m_exitGameDlg);
    m_dlgCompleteTask = map.Remap(m_dlgCompleteTask);
    m_dlgTaskFailure = map.Remap(m_dlgTaskFailure);
    m_dlgGameOver = map.Remap(m_dlgGameOver);
    m_taskInfoDlg = map.Remap(m_taskInfoDlg);
    m_exitGameBtn = map.Remap(m_exitGameBtn);
    m_score = map.Remap(m_score);
    m_progressBar = map.Remap(m_progressBar);
    m_AddedScoreText = map.Remap(m_AddedScoreText);
    m_animator = map.Remap(m_animator);
    // Subscriptions belong to the object that made them. A copy starts with none, and a flag left
    // true would make its Init skip subscribing.
    m_subscribed = false;
}

void GameUIController::Init()
{
    isNewhighscore = false;
    if (TaskProgressbar* bar = m_progressBar.Get())
        bar->Init();
    if (ScoreImage* score = m_score.Get())
        score->Init();
    // Must come before ShowExitButton, which reads the flag set here.
    Subscribe(true);
    ShowExitButton();
}

void GameUIController::ShowExitButton()
{
    GameObject* button = m_exitGameBtn.Get();
    if (!button)
        return;
    // Hidden until the game is built and while its tutorial runs.
    const bool shown = m_subscribed && !IsTutorialRunning();
    if (button->ActiveSelf() != shown)
        button->SetActive(shown);
}

// Asking for the current state does nothing, so handlers are not registered twice when Init runs
// again. Each event added in the first branch needs its counterpart in the second, because the
// static events outlive the controller.
void GameUIController::Subscribe(bool state)
{
    if (state == m_subscribed)
        return;
    m_subscribed = state;
    if (state)
    {
        GameController::EndOfGameEvent.Subscribe(this, &GameUIController::ShowRightDlgOnGameOver);
        Grid::PlayerMoveEvent.Subscribe(this, &GameUIController::OnPlayerMove);
        ExitGame_btn::BtnDownEvent.Subscribe(this, &GameUIController::OnExitGameBtnDown);
        TaskProgressbar::BtnTaskInfoDownEvent.Subscribe(this, &GameUIController::OnTaskInfoBtnDown);
    }
    else
    {
        GameController::EndOfGameEvent.Unsubscribe(this, &GameUIController::ShowRightDlgOnGameOver);
        Grid::PlayerMoveEvent.Unsubscribe(this, &GameUIController::OnPlayerMove);
        ExitGame_btn::BtnDownEvent.Unsubscribe(this, &GameUIController::OnExitGameBtnDown);
        TaskProgressbar::BtnTaskInfoDownEvent.Unsubscribe(this,
                                                          &GameUIController::OnTaskInfoBtnDown);
    }
}

bool GameUIController::IsTutorialRunning()
{
    const GameController* controller = GameController::instance.Get();
    return controller && controller->IsTutorialRunning && controller->IsTutorialRunning();
}

// ---- the end of the game --------------------------------------------------------------

void GameUIController::ShowRightDlgOnGameOver(bool isGameOver)
{
    // A running task decides between the two dialogs for a lost game. A game that ends without
    // being lost and without a task opens nothing. The dialogs' routines are started on this
    // controller, not on the dialogs.
    const Task* task = TaskObject::RunningTask();
    if (isGameOver && task)
    {
        if (DlgTaskFailure* dialog = m_dlgTaskFailure.Get())
            StartRoutine(dialog->OnTaskFailure());
    }
    else if (isGameOver)
    {
        if (DlgGameOver* dialog = m_dlgGameOver.Get())
            StartRoutine(dialog->OnGameOver());
    }
    else if (task)
    {
        if (DlgCompleteTask* dialog = m_dlgCompleteTask.Get())
            StartRoutine(dialog->OnTaskComplete(*task));
    }
}

// ---- the floating text ---------------------------------------------------------------

void GameUIController::OnPlayerMove(int addedScore, int deleteRows, int comboCount)
{
    const int record = GameStatistics::Instance().CurrGameRecord();
    std::string shown;
    // The first match wins. With a record of 500, a move that reaches 510 at combo 3 shows only
    // the new-record text; the next move, at combo 2, shows "x2" after the combo label, and a
    // later single clear worth 10 shows "+10". A record of 0 is not announced.
    if (GameController::CurrScore() > record && record > 0 && !isNewhighscore)
    {
        shown = Localization::Get("lbl_new_highscore");
        isNewhighscore = true;
    }
    else if (comboCount > 1)
        shown = Localization::Get("lbl_combo") + " x" + std::to_string(comboCount);
    else if (deleteRows > 0)
        shown = "+" + std::to_string(addedScore);
    else
        return;

    Text* text = m_AddedScoreText.Get();
    if (text)
        text->SetText(shown);
    // An animator found on the text's object is kept, so later moves skip the search.
    if (!m_animator.IsValid() && text)
        if (Animator* found = text->gameObject().GetComponent<Animator>())
            m_animator = found->RefAs<Animator>();
    if (Animator* animator = m_animator.Get())
        animator->SetTrigger("ShowCombo");
}

// A second press cancels the pending reload and starts the delay again: with 0.5 seconds, presses
// at 0 and 0.3 give one reload at 0.8.
void GameUIController::Restart()
{
    StopRoutine(m_restartRoutine);
    m_restartRoutine = StartRoutine(RestartRoutine());
}

Routine GameUIController::RestartRoutine()
{
    co_await Wait::Seconds(m_restartDelay);
    SceneLoader::RestartScene();
}

// ---- buttons and the back key ---------------------------------------------------------

void GameUIController::OnExitGameBtnDown()
{
    DlgExitGame* dialog = m_exitGameDlg.Get();
    if (dialog && !dialog->IsOpened() && !DlgAbstract::IsAnyDlgOpen())
        dialog->OpenDlg();
}

void GameUIController::OnTaskInfoBtnDown(const Task& task)
{
    if (DlgTaskInfomation* dialog = m_taskInfoDlg.Get(); dialog && !dialog->IsOpened())
        dialog->OpenDlg(task);
}

void GameUIController::Update()
{
    ShowExitButton();
    if (m_subscribed && Input::IsBackPressed() && !SceneManager::IsLoadPending() &&
        !HouseAdScreen::HoldsBackKey())
        HandleBackKey();
}

// With no dialog, no tutorial and a still board, the key works the exit dialog. Otherwise an open
// dialog takes it, even during a tutorial, and without one the press is ignored.
// LeaveThroughTopEndDialog acts while the condition is evaluated, so CloseLastDlg runs only when
// it has handled nothing.
void GameUIController::HandleBackKey()
{
    if (!IsTutorialRunning() && !DlgAbstract::IsAnyDlgOpen() && !IsBoardMoving())
    {
        if (DlgExitGame* dialog = m_exitGameDlg.Get())
        {
            if (dialog->IsOpened())
                dialog->CloseDlg();
            else
                dialog->OpenDlg();
        }
    }
    else if (DlgAbstract::IsAnyDlgOpen() && !LeaveThroughTopEndDialog())
    {
        DlgAbstract::CloseLastDlg();
    }
}

bool GameUIController::LeaveThroughTopEndDialog()
{
    // Closing an end dialog would leave a finished board that takes no move: the key goes
    // where the dialog's menu button goes instead.
    const std::vector<DlgAbstract*> open = DlgAbstract::ActiveScreens();
    const DlgAbstract* top = open.empty() ? nullptr : open.back();
    if (!top)
        return false;
    // `top` is not null from here on, so an unset dialog reference cannot match it.
    if (DlgGameOver* dialog = m_dlgGameOver.Get(); dialog == top)
        dialog->ExitToMenu();
    else if (DlgTaskFailure* failure = m_dlgTaskFailure.Get(); failure == top)
        failure->ExitToMenu();
    else if (DlgCompleteTask* complete = m_dlgCompleteTask.Get(); complete == top)
        complete->ToMenu();
    else
        return false;
    return true;
}

} // namespace bv
