/*
 * Runs each advert through a cycle of routines: a request loop preloads until the advert is ready
 * and then ends, a show call starts a watch, and the watch starts the request loop again once the
 * advert is over. LoadAd sets the platform going, and the adverts themselves are created only when
 * it reports that it is initialized, so both pointers can be null before that. Watches poll the
 * advert's state and raise the static callbacks. A separate countdown spaces out the plain
 * interstitials.
 */
#include "services/ads/AdManager.h"

#include "engine/AdProvider.h"
#include "engine/Log.h"
#include "foundation/EventManager.h"
#include "progression/Balance.h"
#include "progression/User.h"
#include "services/ads/AdSettings.h"
#include "services/ads/HouseAdScreen.h"
#include "services/ads/InterstitialMediationAd.h"
#include "services/ads/RewardedMediationAd.h"

namespace bv
{

namespace
{

// Seconds handed to both adverts; the request loops read the value back through TimeRequest as the
// pause after a failed load.
constexpr float kTimeRequest = 10.0f;
// How often, in seconds, a watch looks at the advert on screen. A close is therefore noticed up to
// this much later.
constexpr float kWatchSeconds = 0.5f;
constexpr float kSubstituteWatchSeconds = 0.2f;

} // namespace

void AdManager::Start()
{
    LoadAd();
}

void AdManager::OnDestroy()
{
    Reset();
}

// The flag makes a second call harmless: without it every subscription and loop would be doubled.
// ReloadAd clears the flag to get past this check.
void AdManager::LoadAd()
{
    if (m_isInitialized)
        return;
    m_isInitialized = true;
    MediationAd::RestoreMusicAfterCrash();
    const AdSettings& settings = AdSettings::Current();
    HouseAdScreen::Install();
    // Subscribed before Initialize is called, so the report cannot be missed however early it
    // comes.
    m_subscriptions.emplace_back(AdProvider::OnSdkInitialized(), [this] { OnSdkInitialized(); });
    AdProvider::SetSdkKey(settings.sdkKey);
    AdProvider::SetUserId(User::ID());
    AdProvider::Initialize(settings.provider);
    Subscribe();
    // A reload must not leave the cadence stuck where its countdown was stopped.
    if (m_currCountdownValue > 0.0f)
        StartRoutine(Countdown());
}

void AdManager::ReloadAd()
{
    // Reset must come first: LoadAd adds subscriptions and routines without looking for old ones.
    Reset();
    m_isInitialized = false;
    LoadAd();
}

void AdManager::Reset()
{
    m_subscriptions.clear();
    // This ends the countdown routine as well but leaves m_currCountdownValue alone, so LoadAd can
    // carry on from the seconds that were left.
    StopAllRoutines();
    m_interstitialLoop.Reset();
    m_rewardedLoop.Reset();
}

void AdManager::Subscribe()
{
    m_subscriptions.emplace_back(EventManager::MusicStateWasChanged,
                                 [this] { OnMusicStateWasChanged(); });
    m_subscriptions.emplace_back(EventManager::NoAdsUpdateEvent,
                                 [this](bool isPayer) { OnNoAdsUpdate(isPayer); });
    m_subscriptions.emplace_back(Action_IsPayer, [this](bool isPayer) { OnIsPayer(isPayer); });
}

void AdManager::OnSdkInitialized()
{
    const AdSettings& settings = AdSettings::Current();
    m_isLoad = false;
    m_isLoadRewarded = false;
    // After a reload these assignments destroy the previous adverts. The loops start only below,
    // so they work on the new ones.
    m_interstitial =
        std::make_unique<InterstitialMediationAd>(settings.interstitialAdUnitId, kTimeRequest);
    m_rewardedVideo =
        std::make_unique<RewardedMediationAd>(settings.rewardedAdUnitId, kTimeRequest);
    StartInterstitialLoop();
    StartRewardedLoop();
}

void AdManager::OnMusicStateWasChanged()
{
    // The settings dialog announces the switch before it stores it: the loads that follow
    // must read the new value, so they start on the next frame.
    StartRoutine(RestartLoopsNextFrame());
}

void AdManager::OnNoAdsUpdate(bool isPayer)
{
    // The profile announces the paying state on the hub; the advert side hears it here.
    Action_IsPayer.SafeInvoke(isPayer);
}

void AdManager::OnIsPayer(bool isPayer)
{
    Log::Info("Adverts: paying player {}; interstitials {}", isPayer ? "yes" : "no",
              isPayer ? "stop" : "may follow");
}

Routine AdManager::RestartLoopsNextFrame()
{
    co_await Wait::Frames(1);
    if (m_interstitial)
        StartInterstitialLoop();
    if (m_rewardedVideo)
        StartRewardedLoop();
}

// --- Request loops --------------------------------------------------------------------------

void AdManager::StartInterstitialLoop()
{
    // Stopping the old loop first keeps one loop for each kind; two would both call Preload on the
    // same advert.
    StopRoutine(m_interstitialLoop);
    m_interstitialLoop = StartRoutine(InterstitialRequestLoop());
}

void AdManager::StartRewardedLoop()
{
    StopRoutine(m_rewardedLoop);
    m_rewardedLoop = StartRoutine(RewardedRequestLoop());
}

Routine AdManager::InterstitialRequestLoop()
{
    while (m_interstitial)
    {
        Log::Info("Preload inter");
        m_isLoad = false;
        m_interstitial->Preload();
        // Suspends until the load has ended either way. Both states are tested, since waiting for
        // readiness alone would hang on a failed load.
        co_await Wait::While([this]
                             { return !m_interstitial->IsReady() && !m_interstitial->IsFailed(); });
        if (m_interstitial->IsReady())
        {
            RewardedOrInterstitialWasLoaded.SafeInvoke();
            m_isLoad = true;
            // The loop ends with a loaded advert in hand; the watch that follows a show starts it
            // again.
            co_return;
        }
        m_isLoad = false;
        co_await Wait::RealSeconds(m_interstitial->TimeRequest());
        m_isLoad = false;
    }
}

Routine AdManager::RewardedRequestLoop()
{
    while (m_rewardedVideo)
    {
        Log::Info("Preload rewarded");
        m_isLoadRewarded = false;
        m_rewardedVideo->Preload();
        co_await Wait::While(
            [this] { return !m_rewardedVideo->IsReady() && !m_rewardedVideo->IsFailed(); });
        if (m_rewardedVideo->IsReady())
        {
            RewardedOrInterstitialWasLoaded.SafeInvoke();
            m_isLoadRewarded = true;
            co_return;
        }
        m_isLoadRewarded = false;
        co_await Wait::RealSeconds(m_rewardedVideo->TimeRequest());
        m_isLoadRewarded = false;
    }
}

// --- Showing --------------------------------------------------------------------------------

void AdManager::InterstitialShow()
{
    // The countdown matters only here. Its value starts at 0, so the first interstitial of a run
    // does not have to wait.
    if (!m_interstitial || !m_interstitial->IsReady() || m_currCountdownValue != 0.0f)
        return;
    m_interstitial->Show();
    m_isLoad = false;
    StartRoutine(WatchInterstitialClose());
    StartRoutine(Countdown());
}

void AdManager::RewardedShow()
{
    if (!m_rewardedVideo || !m_rewardedVideo->IsReady())
        return;
    // Cleared before the show, so that HasRewardedFailedToShow speaks of this flow and not of an
    // earlier one.
    m_rewardedFailedToShow = false;
    m_rewardedVideo->Show();
    m_isLoadRewarded = false;
    Action_ShowRewardedVideo.SafeInvoke();
    StartRoutine(WatchRewardedClose());
}

void AdManager::InterstitialRewardedShow()
{
    if (!m_interstitial || !m_interstitial->IsReady())
        return;
    m_rewardedFailedToShow = false;
    m_interstitial->ShowRewarded();
    m_isLoad = false;
    StartRoutine(WatchSubstituteClose());
}

bool AdManager::IsRewardedVideoLoad() const
{
    return m_rewardedVideo && m_isLoadRewarded;
}

bool AdManager::IsInterstitialLoad() const
{
    return m_interstitial && m_interstitial->IsReady();
}

// An advert that could not go on screen never closes: each watch below treats a failure
// after the show as its end, so the next advert is asked for and a rewarded flow's
// listeners hear that nothing is due.

Routine AdManager::WatchInterstitialClose()
{
    while (true)
    {
        co_await Wait::RealSeconds(kWatchSeconds);
        if (m_interstitial->IsClosed() ||
            (m_interstitial->IsFailed() && !m_interstitial->IsOpened()))
            break;
    }
    StartInterstitialLoop();
}

Routine AdManager::WatchRewardedClose()
{
    while (true)
    {
        co_await Wait::RealSeconds(kWatchSeconds);
        if (m_rewardedVideo->IsClosed())
        {
            // One of the two callbacks is raised for a close, never both, so a listener can finish
            // its flow on either.
            if (m_rewardedVideo->IsRewarded())
                Action_VideoIsRewarded.SafeInvoke();
            else
                Action_VideoIsClosed.SafeInvoke();
            break;
        }
        if (m_rewardedVideo->IsFailed())
        {
            m_rewardedFailedToShow = true;
            Action_VideoIsClosed.SafeInvoke();
            break;
        }
    }
    StartRewardedLoop();
}

Routine AdManager::WatchSubstituteClose()
{
    while (true)
    {
        co_await Wait::RealSeconds(kSubstituteWatchSeconds);
        if (m_interstitial->IsClosed())
        {
            Action_VideoIsRewarded.SafeInvoke();
            break;
        }
        if (m_interstitial->IsFailed() && !m_interstitial->IsOpened())
        {
            // Set before the callback, so a listener can already ask why the flow ended.
            m_rewardedFailedToShow = true;
            Action_VideoIsClosed.SafeInvoke();
            break;
        }
    }
    StartInterstitialLoop();
}

Routine AdManager::Countdown()
{
    // A value above 0 is the rest of a countdown that a reload interrupted, and it is kept.
    // Otherwise a new one starts: an adDelay of 3 runs 3, 2, 1, 0, one step each unscaled second.
    if (m_currCountdownValue <= 0.0f)
        m_currCountdownValue = static_cast<float>(Balance::Instance().StartStats.adDelay);
    while (m_currCountdownValue > 0.0f)
    {
        co_await Wait::RealSeconds(1.0f);
        m_currCountdownValue -= 1.0f;
    }
}

// --- Consent --------------------------------------------------------------------------------

bool AdManager::IsConsentRegion()
{
    return AdProvider::IsConsentRegion();
}

void AdManager::ShowConsentFlow()
{
    // The answer comes later, when the manager may be gone, so the callback holds a Ref and checks
    // it instead of capturing this.
    const Ref<AdManager> self = RefAs<AdManager>();
    AdProvider::ShowConsentFlow(
        [self](std::optional<std::string> error)
        {
            // An error leaves the adverts as they were.
            if (error)
                return;
            if (AdManager* manager = self.Get())
                manager->ReloadAd();
        });
}

} // namespace bv
