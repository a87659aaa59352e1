/*
 * Turns menu events into opened dialogs. While enabled, the component is subscribed to the event
 * hub; a handler fetches its dialog through a getter, tests it for null and passes the event's
 * arguments to OpenDlg. A few dialogs are opened by direct calls instead, without an event. Awake
 * hides the dialogs and feature screens before any of this is used. Two things are remembered
 * between events: whether a tutorial runs, which mutes the back key, and the game the records were
 * last asked for.
 */
#include "menus/MainMenuDialogs.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "foundation/EventManager.h"
#include "foundation/SingletonComponent.h"
#include "menus/DlgAchievements.h"
#include "menus/DlgExitApp.h"
#include "menus/DlgFeatureDescription.h"
#include "menus/DlgHelp.h"
#include "menus/DlgInputName.h"
#include "menus/DlgLvlUp.h"
#include "menus/DlgPreviewGames.h"
#include "menus/DlgRateUs.h"
#include "menus/DlgRecords.h"
#include "menus/DlgRemoveTask.h"
#include "menus/DlgSettings.h"
#include "menus/FeatureList.h"
#include "menus/FeatureScreen.h"
#include "menus/TasksBox_OpenScene.h"
#include "progression/User.h"
#include "services/ads/HouseAdScreen.h"
#include "shop/DlgBuyGame.h"
#include "shop/DlgBuyGold.h"
#include "shop/DlgBuyTaskPack.h"
#include "shop/DlgGoToShop.h"
#include "shop/DlgRewardedVideo.h"
#include "shop/DlgSpeedUpTimerTask.h"

#include <utility>

namespace bv
{

DlgHelp* MainMenuDialogs::Help() const
{
    return m_dlgHelp.Get();
}
DlgRecords* MainMenuDialogs::Records() const
{
    return m_dlgRecords.Get();
}
DlgGoToShop* MainMenuDialogs::GoToShop() const
{
    return m_dlgGoToShop.Get();
}
DlgAchievements* MainMenuDialogs::Achievements() const
{
    return m_dlgAchievement.Get();
}
DlgBuyGame* MainMenuDialogs::AddGame() const
{
    return m_dlgAddGame.Get();
}
DlgSettings* MainMenuDialogs::Settings() const
{
    return m_dlgSettings.Get();
}
DlgRewardedVideo* MainMenuDialogs::RewardedDlg() const
{
    return m_rewardedDlg.Get();
}
DlgRemoveTask* MainMenuDialogs::RemoveTask() const
{
    return m_dlgRemoveTask.Get();
}
DlgInputName* MainMenuDialogs::InputNameDlg() const
{
    return m_dlgInputName.Get();
}
DlgLvlUp* MainMenuDialogs::LvlUpDlg() const
{
    return m_dlgLvlUp.Get();
}
DlgRateUs* MainMenuDialogs::RateUsDlg() const
{
    return m_rateUsDlg.Get();
}
DlgAbstract* MainMenuDialogs::LocalizationDlg() const
{
    return m_localizationDlg.Get();
}
DlgExitApp* MainMenuDialogs::ExitAppDlg() const
{
    return m_exitAppDlg.Get();
}
DlgPreviewGames* MainMenuDialogs::PreviewGamesDlg() const
{
    return m_previewGamesDlg.Get();
}
DlgFeatureDescription* MainMenuDialogs::FeatureDescription() const
{
    return m_featureDescription.Get();
}

// Null has two causes, no list of screens in the scene or no screen in it for this game, and the
// caller can't tell them apart.
FeatureScreen* MainMenuDialogs::GetFeatureScreen(int gameId) const
{
    const FeatureList* screens = m_featureScreens.Get();
    return screens ? screens->GetFeatureScreen(gameId) : nullptr;
}

DlgBuyGold* MainMenuDialogs::BuyGoldDlg() const
{
    return m_dlgBuyGold.Get();
}
DlgBuyTaskPack* MainMenuDialogs::BuyTaskPackDlg() const
{
    return m_dlgBuyTaskPack.Get();
}
DlgSpeedUpTimerTask* MainMenuDialogs::SpeedUpTimerTaskDlg() const
{
    return m_dlgSpeedUpTimerTask.Get();
}

// The list is built anew on each call and leaves out dialogs the scene lacks, so callers can use
// each pointer without a test. A dialog added to the registry must be added here too, or Awake
// will not hide it. The feature screens are not in the list and are hidden separately.
std::vector<DlgAbstract*> MainMenuDialogs::Dialogs() const
{
    std::vector<DlgAbstract*> dialogs;
    const auto add = [&dialogs](DlgAbstract* dialog)
    {
        if (dialog)
            dialogs.push_back(dialog);
    };
    add(Help());
    add(Records());
    add(GoToShop());
    add(Settings());
    add(RewardedDlg());
    add(RemoveTask());
    add(Achievements());
    add(AddGame());
    add(InputNameDlg());
    add(LvlUpDlg());
    add(FeatureDescription());
    add(RateUsDlg());
    add(LocalizationDlg());
    add(ExitAppDlg());
    add(PreviewGamesDlg());
    add(BuyGoldDlg());
    add(BuyTaskPackDlg());
    add(SpeedUpTimerTaskDlg());
    return dialogs;
}

void MainMenuDialogs::Awake()
{
    // An object that fails the claim stops here and leaves the dialogs as they are.
    if (!ClaimSceneInstance(instance, *this))
        return;
    for (DlgAbstract* dialog : Dialogs())
        dialog->gameObject().SetActive(false);
    if (FeatureList* screens = m_featureScreens.Get())
        screens->DisableAllScreens();
}

void MainMenuDialogs::OnDestroy()
{
    ReleaseSceneInstance(instance, *this);
}

// Each subscription needs its twin in OnDisable with the same event and method; one left out there
// would keep calling into a disabled menu.
void MainMenuDialogs::OnEnable()
{
    EventManager::OpenDlgGameHelpBtnDown.Subscribe(this, &MainMenuDialogs::OnGameHelp);
    EventManager::OpenDlgAddGameBtnClick.Subscribe(this, &MainMenuDialogs::OnAddGame);
    EventManager::OpenDlgBuyGoldBtnDown.Subscribe(this, &MainMenuDialogs::OnBuyGold);
    EventManager::OpenDlgBuyTaskPackBtnClick.Subscribe(this, &MainMenuDialogs::OnBuyTaskPack);
    EventManager::OpenDlgSpeedUpTimerTaskBtnDown.Subscribe(this,
                                                           &MainMenuDialogs::OnSpeedUpTimerTask);
    EventManager::OpenDlgFeaturesBtnDown.Subscribe(this, &MainMenuDialogs::OnFeatures);
    EventManager::OpenDlgFeatureDescriptionBtnClick.Subscribe(
        this, &MainMenuDialogs::OnFeatureDescription);
    EventManager::OpenDlgInutNameBtnDown.Subscribe(this, &MainMenuDialogs::OnInputName);
    EventManager::OpenDlgRecordBtnDown.Subscribe(this, &MainMenuDialogs::OnRecord);
    EventManager::TutorialScenarioStartEvent.Subscribe(this, &MainMenuDialogs::OnTutorialStart);
    EventManager::TutorialScenarioEndEvent.Subscribe(this, &MainMenuDialogs::OnTutorialEnd);
}

void MainMenuDialogs::OnDisable()
{
    EventManager::OpenDlgGameHelpBtnDown.Unsubscribe(this, &MainMenuDialogs::OnGameHelp);
    EventManager::OpenDlgAddGameBtnClick.Unsubscribe(this, &MainMenuDialogs::OnAddGame);
    EventManager::OpenDlgBuyGoldBtnDown.Unsubscribe(this, &MainMenuDialogs::OnBuyGold);
    EventManager::OpenDlgBuyTaskPackBtnClick.Unsubscribe(this, &MainMenuDialogs::OnBuyTaskPack);
    EventManager::OpenDlgSpeedUpTimerTaskBtnDown.Unsubscribe(this,
                                                             &MainMenuDialogs::OnSpeedUpTimerTask);
    EventManager::OpenDlgFeaturesBtnDown.Unsubscribe(this, &MainMenuDialogs::OnFeatures);
    EventManager::OpenDlgFeatureDescriptionBtnClick.Unsubscribe(
        this, &MainMenuDialogs::OnFeatureDescription);
    EventManager::OpenDlgInutNameBtnDown.Unsubscribe(this, &MainMenuDialogs::OnInputName);
    EventManager::OpenDlgRecordBtnDown.Unsubscribe(this, &MainMenuDialogs::OnRecord);
    EventManager::TutorialScenarioStartEvent.Unsubscribe(this, &MainMenuDialogs::OnTutorialStart);
    EventManager::TutorialScenarioEndEvent.Unsubscribe(this, &MainMenuDialogs::OnTutorialEnd);
}

void MainMenuDialogs::Update()
{
    // While the advert screen holds the back key the press is left to it, so that one press does
    // not also close a dialog in the menu.
    if (Input::IsBackPressed() && !HouseAdScreen::HoldsBackKey())
        OnBackKey();
}

void MainMenuDialogs::OnBackKey()
{
    // While tasks are handed out the rest of the menu takes no input, keys included.
    const TasksBox_OpenScene* handOut = TasksBox_OpenScene::instance.Get();
    // A scene without the hand-out box gives null here, which counts as not open.
    if (m_isAnyTutorialRun || (handOut && handOut->IsOpen))
        return;
    // A press that finds a dialog open is spent on that dialog. The exit question needs a press
    // that finds none open, so closing the last dialog and asking never happen on the same press.
    if (DlgAbstract::IsAnyDlgOpen())
        DlgAbstract::CloseLastDlg();
    else if (DlgExitApp* exit = ExitAppDlg())
        exit->OpenDlg();
}

void MainMenuDialogs::OnGameHelp(const Game& game)
{
    if (DlgHelp* help = Help())
        help->OpenDlg(game);
}

void MainMenuDialogs::OnAddGame(const Game& game, int price, bool isAssistant)
{
    if (DlgBuyGame* dialog = AddGame())
        dialog->OpenDlg(game, price, isAssistant);
}

// The icon comes by value and is moved on, so this handler's share of the sprite passes to the
// dialog without another reference being counted. If the dialog is missing, the share is simply
// released on return.
void MainMenuDialogs::OnBuyGold(const GoldPack& goldPack, std::shared_ptr<Sprite> icon,
                                bool isAssistant)
{
    if (DlgBuyGold* dialog = BuyGoldDlg())
        dialog->OpenDlg(goldPack, std::move(icon), isAssistant);
}

void MainMenuDialogs::OnBuyTaskPack(const TaskPack& pack, bool isAssistant)
{
    if (DlgBuyTaskPack* dialog = BuyTaskPackDlg())
        dialog->OpenDlg(pack, isAssistant);
}

void MainMenuDialogs::OnSpeedUpTimerTask(const TaskPack& pack)
{
    if (DlgSpeedUpTimerTask* dialog = SpeedUpTimerTaskDlg())
        dialog->OpenDlg(pack);
}

// The other handlers skip a missing dialog silently; this one leaves a log line, since whether a
// screen exists depends on the game and not just on the scene.
void MainMenuDialogs::OnFeatures(const Game& game)
{
    if (FeatureScreen* screen = GetFeatureScreen(game.id))
        screen->OpenDlg(game);
    else
        Log::Info("Features of {}: the menu has no features screen for it", game.name);
}

void MainMenuDialogs::OnFeatureDescription(const Feature& feature, bool isAssistant)
{
    if (DlgFeatureDescription* dialog = FeatureDescription())
        dialog->OpenDlg(feature, isAssistant);
}

// No hub event leads here: callers reach it through the registry's instance.
void MainMenuDialogs::OpenRewardedVideo(const TaskPack& pack, bool isAssistant)
{
    if (DlgRewardedVideo* dialog = RewardedDlg())
        dialog->OpenDlg(pack, isAssistant);
}

// Without an achievements dialog the callback is dropped and does not run, so a caller must not
// hang work on it that has to happen in any case.
void MainMenuDialogs::OpenAchievements(const Game& game, std::function<void()> onClosed)
{
    // The card counts its badge again when the screen closes.
    if (DlgAchievements* dialog = Achievements())
        dialog->OpenDlg(game, std::move(onClosed));
}

// Compares identity, not type. With no records dialog the left side is null, which can't equal the
// address of a real dialog, so the answer is false.
bool MainMenuDialogs::IsRecordsDialog(const DlgAbstract& dialog) const
{
    return m_dlgRecords.Get() == &dialog;
}

// Opens the name dialog on its own, with no game attached, unlike the way OnRecord opens it.
void MainMenuDialogs::OnInputName()
{
    if (DlgInputName* dialog = InputNameDlg())
        dialog->OpenDlg();
}

void MainMenuDialogs::OnRecord(const Game& game)
{
    // Records need a user name. Without one the name dialog opens in their place and is given the
    // game; the remembered game stays as it was, because the records were not opened.
    if (User::UserName().empty())
    {
        if (DlgInputName* dialog = InputNameDlg())
            dialog->OpenDlg(game);
        return;
    }
    // Stored before OpenDlg, so that code running during the opening already reads the new game.
    // It is not cleared when the dialog closes: it names the last game asked for, and
    // IsRecordsDialog tells whether a given dialog is the one it belongs to.
    m_recordsGameId = game.id;
    if (DlgRecords* records = Records())
        records->OpenDlg(game);
}

// A flag and not a count: whichever scenario the next end event names, it gives the back key back.
void MainMenuDialogs::OnTutorialStart(TutorialScenario /*scenario*/)
{
    m_isAnyTutorialRun = true;
}

void MainMenuDialogs::OnTutorialEnd(TutorialScenario /*scenario*/)
{
    m_isAnyTutorialRun = false;
}

} // namespace bv
