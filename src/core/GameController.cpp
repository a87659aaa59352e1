/*
 * Takes scores and features from the game's settings, works out points and combos, and decides
 * when the game ends. Init has to run before scoring, since it sets the row scores and the move's
 * base score. CheckEndGame pauses the game, waits for the grid to stop moving and then asks
 * EndGameIfOver; the end of the timer goes through the same check before it counts as a loss. Wins
 * and losses both pass through GameOverOrWin, which leaves the game paused.
 */
#include "core/GameController.h"

#include "core/Figure.h"
#include "core/GameTimer.h"
#include "core/Grid.h"
#include "foundation/EventManager.h"
#include "foundation/SingletonComponent.h"
#include "progression/AchievementRules.h"
#include "progression/Balance.h"
#include "progression/GameStatistics.h"
#include "progression/TaskObject.h"

#include <algorithm>

namespace bv
{

Ref<Figure> GameController::SecondFigure()
{
    return HoldFigure.IsValid() ? HoldFigure : NextFigure;
}

int GameController::CurrScore()
{
    return GameStatistics::Instance().CurrScore();
}

void GameController::SetCurrScore(int score)
{
    GameStatistics::Instance().SetCurrScore(score);
}

const Task* GameController::RunningTask() const
{
    const TaskObject& carrier = TaskObject::Instance();
    return carrier.MyTask ? &*carrier.MyTask : nullptr;
}

bool GameController::IsTaskComplete() const
{
    return TaskObject::Instance().IsComplete();
}

void GameController::CompleteTask()
{
    TaskObject::Instance().CompleteTask();
}

// ---- set-up ---------------------------------------------------------------------------

void GameController::Init(const Game& game)
{
    Init(game, Balance::Instance().GetFeaturesDictionaryFor(game.name));
}

void GameController::Init(const Game& game, const FeatureDictionary* features)
{
    m_game = game;
    CurrPlayMode = RunningTask() ? PlayMode::Task : PlayMode::Free;

    m_rowsScores = game.rowsScores;
    MinScoreByMove = game.drawingScore;
    ScorePerOneRow = m_rowsScores.empty() ? 0 : m_rowsScores.front();
    ExpPerAction = game.expPerAction;
    GoldCellPoints = game.goldCellPoints;

    // Set before InitFeatures because the feature readers look here. With no dictionary, values
    // fall back to their defaults and features count as available.
    Features = features ? std::make_shared<FeatureDictionary>(*features) : nullptr;
    InitFeatures();
    InitAchievements(true);
}

int GameController::ReadFeatureValue(std::string_view name, int defaultValue) const
{
    const Feature* feature = Features ? Features->Find(name) : nullptr;
    return (feature && feature->CurrentLevel() > 0) ? feature->CurrentValue() : defaultValue;
}

bool GameController::ReadFeatureAvailable(std::string_view name) const
{
    const Feature* feature = Features ? Features->Find(name) : nullptr;
    // A feature that is not listed counts as available; only one listed without a level above 0 is
    // off.
    return !feature || feature->CurrentLevel() > 0;
}

void GameController::InitAchievements(bool state)
{
    // The old object is unsubscribed before it is let go, so a repeated Init leaves only the new
    // one listening.
    if (m_achievements)
        m_achievements->Unsubscribe();
    m_achievements.reset();
    if (!state)
        return;
    const std::vector<Achievement>* achievements =
        Balance::Instance().AchievementsDictionary.Find(m_game.name);
    if (!achievements)
        return;
    m_achievements = std::make_shared<GameAchievements>();
    m_achievements->Subscribe(*achievements);
}

void GameController::InitCommonFeatures()
{
    NextFigureAvailable = ReadFeatureAvailable("NextFigure");
    HoldZoneAvailable = ReadFeatureAvailable("HoldZone");
    MaxCombo = ReadFeatureValue("Combo", 1);
    MaxDropRowsBonus = ReadFeatureValue("RowsDropBonus", 0);
    SingleBlockSpawnChance = ReadFeatureValue("SingleBlock", 0);
}

// ---- pause, combo and score -----------------------------------------------------------

void GameController::SetPause(bool state)
{
    if (!m_inputs.IsValid())
        m_inputs = GameObject::Find("Inputs");
    if (GameObject* inputs = m_inputs.Get())
        inputs->SetActive(!state);
    IsPause = state;
    ChangePauseStateEvent.SafeInvoke(state);
}

int GameController::MakeCombo()
{
    // With MaxCombo 3 and the counter at 0, four calls return 1, 2, 3 and 3, and the event goes
    // out from the second call on.
    ComboCounter = std::min(MaxCombo, ComboCounter + 1);
    if (ComboCounter >= 2)
        MakeComboEvent.SafeInvoke(ComboCounter);
    return ComboCounter;
}

// With MinScoreByMove 4, row scores 10 and 25 and a MaxDropRowsBonus of 2, two rows at combo 2
// give 2 * 10 + 25 = 45 per combo and 4 + 2 * 45 = 94. The 64-bit arithmetic keeps the steps
// before AddClamped from overflowing int.
int GameController::CalculateScore(int rowsCount, int combo)
{
    const int64_t perCombo =
        int64_t{GetScorePerRows(rowsCount)} + int64_t{GetBonusScorePerRows(rowsCount)};
    return AddClamped(MinScoreByMove, int64_t{combo} * perCombo);
}

int GameController::GetScorePerRows(int rowsCount)
{
    return MultiplyClamped(rowsCount, ScorePerOneRow);
}

int GameController::GetBonusScorePerRows(int rows)
{
    if (rows == 0 || MaxDropRowsBonus == 0)
        return 0;
    // k is the row count held to the bonus limit and the table's length, then used as a position
    // counted from 1: three rows with a limit of 2 take the second entry. An empty table gives k =
    // 0 and no bonus.
    const int k = std::min({rows, MaxDropRowsBonus, static_cast<int>(m_rowsScores.size())});
    return k > 0 ? m_rowsScores[static_cast<size_t>(k - 1)] : 0;
}

// ---- end of the game ------------------------------------------------------------------

void GameController::CheckEndGame()
{
    // Only the newest check may run; an older one could lift the pause while the newer one still
    // waits.
    StopRoutine(m_endOfGameRoutine);
    m_endOfGameRoutine = StartRoutine(CheckEndOfGameRoutine());
}

Routine GameController::CheckEndOfGameRoutine()
{
    SetPause(true);
    while (Grid::instance.IsValid() && Grid::instance->IsMoving)
        co_await Wait::NextFrame();
    if (!EndGameIfOver())
        SetPause(false);
}

bool GameController::EndGameIfOver()
{
    // The task is tested first, so a move that completes it and also leaves no room counts as a
    // win.
    if (IsTaskComplete())
    {
        CompleteTask();
        GameOverOrWin(false);
        return true;
    }
    if (GetGameOverState())
    {
        GameOverOrWin(true);
        return true;
    }
    return false;
}

bool GameController::FigureFits(Figure& figure)
{
    return static_cast<int>(figure.GetAvaliablePlaceOnGrid().size()) >= figure.BlockCount();
}

// Without the hold zone only the current figure counts. With it both must fail, and a missing
// second figure gives false. The second board search runs only if the current figure does not fit.
bool GameController::NoFigureFits() const
{
    Figure* current = CurrentFigure.Get();
    if (!current)
        return false;
    if (!HoldZoneAvailable)
        return !FigureFits(*current);
    Figure* second = SecondFigure().Get();
    if (!second || second == current)
        return false;
    if (FigureFits(*current))
        return false;
    return !FigureFits(*second);
}

void GameController::GameOverOrWin(bool isGameOver)
{
    SetPause(true);
    m_isEndOfGame = true;
    EndOfGameEvent.SafeInvoke(isGameOver);
    if (isGameOver && CurrPlayMode == PlayMode::Task)
        if (const Task* task = RunningTask())
            EventManager::TaskWasFailedEvent.SafeInvoke(*task);
}

void GameController::OnTimerEnded()
{
    StopRoutine(m_timerEndedRoutine);
    m_timerEndedRoutine = StartRoutine(TimerEndedRoutine());
}

Routine GameController::TimerEndedRoutine()
{
    // The normal check runs before the time-out counts as a loss, so a task completed by the last
    // move still wins.
    CheckEndGame();
    // A move made meanwhile restarts the check; wait for whichever runs last.
    while (m_endOfGameRoutine.IsRunning())
        co_await Wait::NextFrame();
    if (!m_isEndOfGame)
        GameOverOrWin(true);
}

// ---- life cycle -----------------------------------------------------------------------

void GameController::OnCloned(const CloneMap& map)
{
    m_inputs = map.Remap(m_inputs);
    // The copied pointer would refer to the source's achievements; it is dropped without
    // Unsubscribe, which would act on the source's object.
    m_achievements.reset();
}

void GameController::Awake()
{
    ClaimSceneInstance(instance, *this);
}

void GameController::OnEnable()
{
    GameTimer::TimerEndedEvent.Subscribe(this, &GameController::OnTimerEnded);
}

void GameController::OnDisable()
{
    GameTimer::TimerEndedEvent.Unsubscribe(this, &GameController::OnTimerEnded);
    // OnEnable restores only the timer subscription; the achievements come back with Init.
    InitAchievements(false);
}

void GameController::OnDestroy()
{
    ReleaseSceneInstance(instance, *this);
}

} // namespace bv
