#pragma once
// The rules every game shares: the running game's configuration and features, the play
// mode, the pause, the combo counter, the score of a move and the end-of-game check. It also
// owns the three figure slots and the dragged figure, which the board, the spawner and the
// input read and write. One per game scene, of the game's own subclass.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "foundation/BoardEvents.h"
#include "foundation/ClampedMath.h"
#include "foundation/Event.h"
#include "foundation/GameName.h"
#include "progression/Feature.h"
#include "progression/Game.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace bv
{

class Figure;
class GameAchievements;
struct Task;

class GameController : public Behaviour<GameController>, public GameControllerEvents
{
public:
    /// The controller of the loaded game scene.
    static inline Ref<GameController> instance;

    // The figure slots; none when empty.
    static inline Ref<Figure> CurrentFigure;
    static inline Ref<Figure> NextFigure;
    static inline Ref<Figure> HoldFigure;
    /// The figure the player is dragging, or none.
    static inline Ref<Figure> DragFigure;
    /// The hold figure when there is one, else the next figure.
    [[nodiscard]] static Ref<Figure> SecondFigure();

    // What Init fills in.
    PlayMode CurrPlayMode = PlayMode::Free;
    Game m_game;
    std::vector<int> m_rowsScores;
    int MinScoreByMove = 0; // points of every move
    int ScorePerOneRow = 0;
    int ExpPerAction = 0;
    int GoldCellPoints = 0;
    /// Feature name to feature for this game: the game's own copy, taken at Init, so that a
    /// configuration read again while the game runs cannot pull it away; null when the game
    /// has none.
    std::shared_ptr<FeatureDictionary> Features;

    // Feature values (InitFeatures).
    bool NextFigureAvailable = true;
    bool HoldZoneAvailable = true;
    int MaxCombo = 1;
    int MaxDropRowsBonus = 0;
    int SingleBlockSpawnChance = 0; // percent

    int ComboCounter = 0; // consecutive clearing moves, at most MaxCombo
    bool IsPause = false;

    /// Whether the game's tutorial is running and unfinished; set by the tutorial.
    std::function<bool()> IsTutorialRunning;

    /// Takes the game's configuration and its features from the balance; called once by
    /// the initializer.
    void Init(const Game& game);
    /// The same with the features given (copied; null: the game has none).
    void Init(const Game& game, const FeatureDictionary* features);

    /// True when the player has no move left.
    [[nodiscard]] virtual bool GetGameOverState() = 0;
    virtual void InitFeatures() = 0;
    /// Pauses or resumes play; the "Inputs" object is inactive while paused.
    virtual void SetPause(bool state);
    /// Called by the board at the end of each move: restarts the end-of-game check.
    virtual void CheckEndGame();
    /// One more clearing move; returns the new counter.
    virtual int MakeCombo();
    virtual int CalculateScore(int rowsCount, int combo);
    virtual int GetScorePerRows(int rowsCount);
    virtual int GetBonusScorePerRows(int rows);
    virtual Routine CheckEndOfGameRoutine();

    void ResetCombo() { ComboCounter = 0; }
    /// Ends the game: paused for good, EndOfGameEvent raised.
    void GameOverOrWin(bool isGameOver);
    /// The task timer ran out: decides once the board has settled.
    void OnTimerEnded();
    [[nodiscard]] bool IsEndOfGame() const { return m_isEndOfGame; }
    [[nodiscard]] bool IsEndOfGameCheckRunning() const { return m_endOfGameRoutine.IsRunning(); }
    /// The counting objects of this game's achievements while they are subscribed, else null.
    [[nodiscard]] const GameAchievements* AchievementCounters() const
    {
        return m_achievements.get();
    }

    /// Score of the running game, kept by the game statistics (which raise
    /// EventManager::ChangeScoreEvent on every change).
    [[nodiscard]] static int CurrScore();
    static void SetCurrScore(int score);
    /// Adds in 64 bits; the score stays at the int's top instead of wrapping round.
    static void AddScore(int score) { SetCurrScore(AddClamped(CurrScore(), score)); }

    void OnCloned(const CloneMap& map) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// A feature's value when it is present and opened, else `defaultValue`.
    [[nodiscard]] int ReadFeatureValue(std::string_view name, int defaultValue) const;
    /// True when the feature is absent, else whether it is opened.
    [[nodiscard]] bool ReadFeatureAvailable(std::string_view name) const;
    /// The five features every game reads.
    void InitCommonFeatures();
    /// Whether some place on the board takes the whole figure.
    [[nodiscard]] static bool FigureFits(Figure& figure);
    /// The rule of the games with a hold zone: over only when neither the current nor the
    /// second figure fits; never while a slot is empty or both slots hold one figure.
    [[nodiscard]] bool NoFigureFits() const;

    // The running task, as the task carrier holds it.
    [[nodiscard]] virtual const Task* RunningTask() const;
    [[nodiscard]] virtual bool IsTaskComplete() const;
    virtual void CompleteTask();
    /// Ends the game when its task is complete (a win) or no move is left (game over);
    /// false when it goes on.
    bool EndGameIfOver();
    /// Subscribes (true) or unsubscribes (false) the game's achievements, as the balance
    /// lists them under the game's name (none when it lists nothing for it).
    virtual void InitAchievements(bool state);

    Ref<GameObject> m_inputs; // the "Inputs" object, looked up on first pause
    RoutineHandle m_endOfGameRoutine;
    bool m_isEndOfGame = false;

private:
    Routine TimerEndedRoutine();
    RoutineHandle m_timerEndedRoutine;
    // Shared rather than owned so that the component stays copyable; a copy drops it.
    std::shared_ptr<GameAchievements> m_achievements;
};

} // namespace bv
