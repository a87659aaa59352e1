#pragma once
// The game scene's HUD controller: opens the right dialog when the game ends, leads the
// back key and the in-game exit button to the exit dialog (the back key on an end dialog
// leads where the dialog's menu button does), and the task's info button to
// the task information dialog; pops the floating text of each scoring move up. One per game
// scene; a second one removes only itself.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "foundation/Event.h"

#include <functional>

namespace bv
{

class Animator;
class DlgCompleteTask;
class DlgExitGame;
class DlgGameOver;
class DlgTaskFailure;
class DlgTaskInfomation;
class ScoreImage;
class TaskProgressbar;
class Text;
struct Task;

/// What the end dialogs do besides their own widgets; the effects and the advert come from the
/// run's GameEffectsService.
struct GameEffects
{
    /// An interstitial on the way out of a game, when the profile allows one.
    static void ShowInterstitialIfAllowed();
    /// The world point under the centre of a UI object (where effects start from a dialog).
    [[nodiscard]] static Vec2 WorldPointOf(GameObject& uiObject);
};

class GameUIController : public Behaviour<GameUIController>
{
public:
    static inline Ref<GameUIController> instance;

    // The dialogs it opens (set by the scene).
    Ref<DlgExitGame> m_exitGameDlg;
    Ref<DlgCompleteTask> m_dlgCompleteTask;
    Ref<DlgTaskFailure> m_dlgTaskFailure;
    Ref<DlgGameOver> m_dlgGameOver;
    Ref<DlgTaskInfomation> m_taskInfoDlg;
    /// The in-game exit button; shown once the game's tutorial is over.
    Ref<GameObject> m_exitGameBtn;
    Ref<ScoreImage> m_score;            // or none
    Ref<TaskProgressbar> m_progressBar; // or none
    Ref<Text> m_AddedScoreText;         // the floating text of a scoring move, or none
    Ref<Animator> m_animator;           // its "ShowCombo"; none: found on the text's object
    /// Seconds between a restart press and the reload.
    float m_restartDelay = 0.5f;

    /// Called by the game's start sequence once the game is built: follows the end of the
    /// game, the exit button and the task's info button until disabled.
    void Init();
    [[nodiscard]] bool IsInitialized() const { return m_subscribed; }

    /// The end of the game: the task failure when a task was being played and lost, the game
    /// over in free play, the task completion when it was won.
    void ShowRightDlgOnGameOver(bool isGameOver);
    /// The floating text of a move: the new record once, else the combo, else the points.
    void OnPlayerMove(int addedScore, int deleteRows, int comboCount);
    [[nodiscard]] bool IsNewHighscoreShown() const { return isNewhighscore; }
    /// Reloads the game's scene after m_restartDelay.
    void Restart();

    /// Whether the game's tutorial is running (the back key and the exit button wait).
    [[nodiscard]] static bool IsTutorialRunning();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCloned(const CloneMap& map) override;

private:
    void OnExitGameBtnDown();
    void OnTaskInfoBtnDown(const Task& task);
    void HandleBackKey();
    /// The back key on an end dialog: that dialog's way to the menu; false when the top
    /// dialog is not an end dialog.
    bool LeaveThroughTopEndDialog();
    void ShowExitButton();
    void Subscribe(bool state);
    Routine RestartRoutine();

    bool m_subscribed = false;
    bool isNewhighscore = false;
    RoutineHandle m_restartRoutine;
};

} // namespace bv
