/*
 * Connects the slots of the run-state to the real services, so that code which knows only RunState
 * can reach the server, the texts, the dialogs, the effects and the adverts. Wiring just stores
 * functions; a service is touched when its slot is called. Slots that may be called early or in
 * another scene test for the instance first and then do nothing or give a plain default. The
 * start-up slots do the opposite: they ask for an instance in order to make it.
 */
#include "app/RunStateWiring.h"

#include "engine/Log.h"
#include "foundation/RunState.h"
#include "hud/DlgAbstract.h"
#include "hud/FlyObjectsEffect.h"
#include "menus/DlgRateUs.h"
#include "menus/MainMenuDialogs.h"
#include "menus/TabsController.h"
#include "menus/TasksBox_OpenScene.h"
#include "online/AppTimer.h"
#include "online/ServerConnector.h"
#include "progression/Achievement.h"
#include "progression/Record.h"
#include "progression/Task.h"
#include "progression/TaskPackRules.h"
#include "progression/User.h"
#include "progression/snapshot/ProfileMap.h"
#include "services/AnalyticsMonitor.h"
#include "services/AudioController.h"
#include "services/Localization.h"
#include "services/NotificationsService.h"
#include "services/ads/AdManager.h"
#include "store/Data.h"
#include "tutorials/TutorialController.h"
#include "tutorials/TutorialScenario.h"

namespace bv
{

namespace
{

void WireServerClient(RunState& run)
{
    // Asking AppTimer for the time makes the clock and starts a fetch if there is none yet, so
    // this slot is no mere read.
    run.clock.appTime = [] { return AppTimer::AppTime(); };
    run.clock.isConnected = [] { return AppTimer::IsConnectedToServer(); };

    run.profileUpload.upload = [](ProfileUploadService::UploadCallback onSuccess)
    {
        // The callback is moved into the inner function because the request may be answered after
        // this slot has returned. A null request drops it, so a caller must not count on hearing
        // back.
        ServerConnector::Instance().UpdateProfile(
            [onSuccess = std::move(onSuccess)](const std::shared_ptr<WebRequest>& request)
            {
                if (request)
                    onSuccess(*request);
            });
    };
    // Every upload, the journal's or one the player asks for, carries the snapshot as it is
    // when the request goes out.
    run.profileUpload.snapshot = &ProfileMap::GetProfileDataString;

    // Records go out once the server client runs (start-up makes it); before that a record
    // is only logged, as offline.
    run.records.storeRecord = [](const Record& record, RecordsService::SubmitCallback callback)
    {
        // Tests for the client instead of asking for it, since asking could make it ahead of
        // start-up. On this path the callback is not called; the record is logged and that is all.
        if (!ServerConnector::HasInstance())
        {
            Log::Info("Record: no records service to send the record of game {} to", record.GameID);
            return;
        }
        ServerConnector::Instance().StoreRecord(record, std::move(callback));
    };
}

// Also sets the start-up language slot, because it belongs with the texts; the other start-up
// slots are filled in WireStartUp.
void WireScreens(RunState& run)
{
    run.texts.translate = &Localization::Get;
    run.texts.translatePlural = &Localization::GetRightTranslateWithFormat;
    run.texts.language = [] { return Localization::CurrentLanguage(); };
    run.texts.taskName = [](const Task& task) { return task.GetNameTranslate(); };
    run.texts.achievementName = [](const Achievement& achievement)
    { return achievement.GetGeneratedNameTranslate(); };
    run.texts.tutorialScenarioName = [](TutorialScenario scenario) { return ToString(scenario); };
    // Start-up's language step: the stored choice, else the device's language.
    run.startUp.setLanguage = [] { Localization::SetLanguage(Localization::GameLocalization()); };
    run.dialogs.closeAll = &DlgAbstract::CloseAllScreens;

    run.gameEffects.showCoinsEffect = [](Vec2 startPoint, int count)
    {
        // The effect object belongs to a scene. Where there is none, the coins simply do not fly,
        // and the caller need not check.
        if (FlyObjectsEffect* effect = FlyObjectsEffect::Instance.Get())
            effect->ShowCoinsEffect(startPoint, count);
    };
    run.gameEffects.showExpEffect = [](Vec2 startPoint, int count)
    {
        if (FlyObjectsEffect* effect = FlyObjectsEffect::Instance.Get())
            effect->ShowExpEffect(startPoint, count);
    };
    run.gameEffects.showInterstitial = []
    {
        // No ad manager means no advert; the test keeps this slot from making one.
        if (AdManager::HasInstance())
            AdManager::Instance().InterstitialShow();
    };
}

void WireFeatureLevels(RunState& run)
{
    run.featureLevels.get = [](const std::string& key) { return Data::GetInt(key); };
    // The level comes before the key, both in the slot and in Data::SetInt. The getter above takes
    // the key alone.
    run.featureLevels.set = [](int level, const std::string& key) { Data::SetInt(level, key); };
    run.featureLevels.collectionPosition = [](int gameId)
    {
        // Positions count from 1. Without a user, or with a stored position of 0 or less, the
        // answer is 1; position 3 stays 3.
        const int position = User::HasInstance() ? User::Instance().GamePosition(gameId) : 0;
        return position > 0 ? position : 1;
    };
}

// The order of the lines here has no effect, as they only store functions. The services are made
// in the order in which start-up calls the slots.
void WireStartUp(RunState& run)
{
    // Start-up makes every service in its order.
    run.startUp.initAnalytics = [] { (void)AnalyticsMonitor::Instance(); };
    // The result is thrown away on purpose: the call is made for its side effect of making the
    // service.
    run.startUp.initNotifications = [] { (void)NotificationsService::Instance(); };
    run.startUp.createAdManager = [] { (void)AdManager::Instance(); };
    run.startUp.offerMenuTutorials = []
    { (void)TutorialController::Instance().TryInitTutorialOnTabsScreen(); };
    // The assistant offers the video pack while an advert of either kind is ready.
    run.adverts.isRewardedVideoLoaded = []
    { return AdManager::HasInstance() && AdManager::Instance().IsRewardedVideoLoad(); };
    // Like the rewarded slot above, answers false while there is no ad manager, so asking never
    // makes one.
    run.adverts.isInterstitialLoaded = []
    { return AdManager::HasInstance() && AdManager::Instance().IsInterstitialLoad(); };
    run.startUp.createAudioController = [] { AudioController::GetInstance(); };
    run.startUp.canShowRateUs = &DlgRateUs::CanIShowRateUs;
    run.startUp.openRateUs = []
    {
        // Both the menu's dialogs and the rating dialog among them must exist; otherwise the
        // request is dropped.
        if (MainMenuDialogs* dialogs = MainMenuDialogs::instance.Get())
            if (DlgRateUs* rateUs = dialogs->RateUsDlg())
                rateUs->OpenDlg();
    };
    run.startUp.isTaskBoxViewOpen = []
    {
        // A scene without the box counts as not open, so start-up does not wait for something that
        // cannot close.
        const TasksBox_OpenScene* handOut = TasksBox_OpenScene::instance.Get();
        return handOut && handOut->IsOpen;
    };
    run.startUp.openTabImmediately = [](int tabIndex)
    {
        // Ignored in a scene without tabs; the index is not remembered for later.
        if (TabsController* tabs = TabsController::instance.Get())
            tabs->OpenTabImmediately(tabIndex);
    };
}

} // namespace

// Fills the run-state that is current at the time of the call, so a reset run-state needs this
// call again. The groups assign different slots and can run in any order. Slots replaced earlier
// by a test are overwritten, so replacements must come afterwards.
void WireRunState()
{
    RunState& run = RunState::Current();
    WireServerClient(run);
    WireScreens(run);
    run.taskPacks.restartTimer = &TaskPackRules::RestartTimer;
    WireFeatureLevels(run);
    WireStartUp(run);
}

} // namespace bv
