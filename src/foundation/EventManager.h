#pragma once
// The hub of the game's static events. Events that belong to one class live on that class
// (GridCell, GameTimer, HoldZone ...; the board's and the controller's on their bases in
// BoardEvents.h); everything else meets here.
// Components subscribe when enabled and unsubscribe when disabled, so no listener outlives
// its scene. Raise with SafeInvoke.
#include "engine/Math.h"
#include "foundation/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace bv
{

struct Achievement;
struct Feature;
struct Game;
struct GemsPack;
struct GoldPack;
struct Level;
struct Task;
struct TaskPack;
class Button;
class DlgAbstract;
class Sprite;
/// The tutorial scenarios; defined with the tutorials (underlying type int).
enum class TutorialScenario;

class EventManager
{
public:
    EventManager() = delete;

    // Game board and play.
    static inline Event<> RollbackSaveFiguresEvent;
    static inline Event<int> ChangeScoreEvent;      // new score of the current game
    static inline Event<int> MakeProgressTaskEvent; // progress value of the running task

    // Profile, currencies, tasks and features.
    static inline Event<int> GoldHadBeenChangedOnEvent; // the change, not the new total
    static inline Event<int> GemsHadBeenChangedOnEvent;
    static inline Event<int> ExpHadBeenChangedOnEvent;
    static inline Event<const Level&> LevelUpEvent;
    static inline Event<const Game&> GameHasBeenAddedEvent;
    static inline Event<const std::string&> UserNameHasBeenChangedEvent;
    static inline Event<const std::vector<Task>&> NewTasksHadBeenAddedEvent;
    static inline Event<const Task&> TaskHasBeenRemovedEvent;
    static inline Event<const std::string&> NewTimerTaskHasBeenAddedEvent; // pack key
    static inline Event<const TaskPack&> TimerTaskHasBeenRemovedEvent;
    static inline Event<const TaskPack&> TimerHasBeenSpeedUppedEvent;
    static inline Event<const TaskPack&> TimerTaskkWasBoughtEvent;
    static inline Event<const Task&> CompleteTaskEvent;
    static inline Event<const Task&> TaskWasSkippedEvent;
    static inline Event<const TaskPack&> TimerTaskUnlockedEvent;
    static inline Event<int> SlotWasBoughtEvent;
    static inline Event<const Feature&> FeatureHasBeenBoughtEvent;
    static inline Event<const Feature&> NewFeatureHasBeenOpenedEvent;
    static inline Event<const Achievement&> AchievementCompletedEvent;
    static inline Event<const Achievement&> AchievementWasAwardedEvent;
    static inline Event<const GemsPack&> GemsPackWasBoughtEvent;
    static inline Event<const std::string&> SuccessfulIAPEvent; // real-money item id
    static inline Event<bool> NoAdsUpdateEvent;                 // ads removed

    // Menus, dialogs and settings.
    static inline Event<int> TabHasBeenOpenedEvent;
    static inline Event<> TabSlidingEvent;
    static inline Event<DlgAbstract&> DlgHasBeenOpenedEvent;
    static inline Event<> AllDlgsClosedEvent;
    static inline Event<Button&> ButtonClickEvent;
    static inline Event<> FlyObjectEvent;
    static inline Event<> SuccessfulPurchaseEvent;
    static inline Event<> MusicStateWasChanged;
    static inline Event<bool> ChangeMusicStateEvent;
    static inline Event<bool> ChangeAssistantStateEvent;
    static inline Event<bool> ChangeHintStateEvent;
    static inline Event<bool> ChangeSoundsStateEvent;
    static inline Event<bool> ChangeNotificationsStateEvent;
    static inline Event<const Game&, int, bool> OpenDlgAddGameBtnClick; // price, from assistant
    static inline Event<const GoldPack&, std::shared_ptr<Sprite>, bool> OpenDlgBuyGoldBtnDown;
    static inline Event<const GoldPack&, Button&, bool> TryBuyGoldPackBtnDown;
    static inline Event<const TaskPack&, bool> OpenDlgBuyTaskPackBtnClick;
    static inline Event<const Feature&, bool> OpenDlgFeatureDescriptionBtnClick;
    static inline Event<const Game&> OpenDlgFeaturesBtnDown;
    static inline Event<const Game&> OpenDlgGameHelpBtnDown;
    static inline Event<const Game&> OpenDlgRecordBtnDown;
    static inline Event<const TaskPack&> OpenDlgSpeedUpTimerTaskBtnDown;
    static inline Event<> OpenDlgInutNameBtnDown;
    /// Starts with one listener that does nothing.
    static inline Event<> UpdateTermsDialogAcceptClicked{[] {}};

    // Tutorials.
    static inline Event<TutorialScenario> TutorialScenarioStartEvent;
    static inline Event<TutorialScenario> TutorialScenarioEndEvent;
    static inline Event<int, TutorialScenario> ChangeTutorialStepEvent;
    static inline Event<> ShowMaskEvent;
    static inline Event<> HideMaskEvent;
    static inline Event<> HideAllScreenEvent;
    static inline Event<Vec2, Vec2> MoveTutorialMaskEvent; // position, size of the mask

    // Raised for reporting (analytics); nothing in the game listens.
    static inline Event<const std::string&, int> CoinsEarningEvent; // reason, amount
    static inline Event<const std::string&, int> CoinsSpendingEvent;
    static inline Event<const std::string&, int> GemsEarningEvent;
    static inline Event<const std::string&, int> GemsSpendingEvent;
    static inline Event<const Game&, bool> GameWasBougthEvent;
    static inline Event<const TaskPack&, bool> TaskPackWasBoughtEvent;
    static inline Event<const GoldPack&, bool> GoldWasBoughtEvent;
    static inline Event<const Feature&, bool> Analitycs_FeatureBoughtEvent;
    static inline Event<const TaskPack&, bool> BoxWasOpenedEvent;
    static inline Event<const Achievement&, bool> GetAchievementBtnDownEvent;
    static inline Event<int, bool> FreePlayBtnDownEvent; // game id, from assistant
    static inline Event<const Task&> StartTaskEvent;
    static inline Event<const Task&> TaskWasFailedEvent;
    static inline Event<const Task&> RestartTaskEvent;
    static inline Event<const Task&> TaskRemovedByBtnEvent;
    static inline Event<const std::string&> GoToShopEvenet; // source
    static inline Event<bool> RateBtnDownEvent;
    static inline Event<bool> ShareBtnDownEvent;
    static inline Event<const std::string&, int> BtnOnRateUsDlgDownEvent; // answer, times shown
    static inline Event<> BtnSupportDownEvent;
    static inline Event<> CloseSpeedUpDlgBtnDownEvent;
    static inline Event<bool> SpeedUpVideoEvent;
    static inline Event<bool> FirstInitEvent; // first run
    static inline Event<> FirstTutorialStart;
    static inline Event<> FirstTutorialEnd;
    /// Starts with one listener that does nothing.
    static inline Event<> OpenUpdateTermsDialog{[] {}};
};

} // namespace bv
