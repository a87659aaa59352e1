#pragma once
// The game's adverts: one run-wide manager over the two advert kinds, which it knows only
// through their interfaces. It starts the platform, keeps one advert of each kind loading or
// loaded (a failed load is asked again after the kind's TimeRequest, without end), shows an
// interstitial when a finished game is left and the cadence allows (never twice within the
// configuration's adDelay seconds), shows rewarded videos for the rewarded-video dialog, and
// tells what came of them through its static callbacks. Every wait runs on unscaled time,
// so a paused game does not hold the adverts up.
#include "foundation/SingletonComponent.h"
#include "services/ads/InterstitialInterface.h"
#include "services/ads/RewardedVideoInterface.h"

#include "engine/Event.h"

#include <memory>

namespace bv
{

class AdManager : public SingletonComponent<AdManager>
{
public:
    // Each starts with an empty handler, so raising them is always safe.
    /// A rewarded video went on screen.
    static inline Event<> Action_ShowRewardedVideo{[] {}};
    /// A reward is due (a rewarded video watched to its end, or its interstitial stand-in
    /// closed).
    static inline Event<> Action_VideoIsRewarded{[] {}};
    /// A rewarded video closed without its reward, or could not be shown.
    static inline Event<> Action_VideoIsClosed{[] {}};
    /// The player's paying state changed, with the new state.
    static inline Event<bool> Action_IsPayer{[](bool) {}};
    /// An advert of either kind finished loading.
    static inline Event<> RewardedOrInterstitialWasLoaded{[] {}};

    void Start() override;
    void OnDestroy() override;

    /// Starts the platform and the request loops once; nothing when already started.
    void LoadAd();
    /// Starts everything again (after the player changed the privacy consent).
    void ReloadAd();
    /// Leaves every callback and stops every routine.
    void Reset();

    /// Shows an interstitial when one is loaded and the countdown since the last is over.
    void InterstitialShow();
    /// Shows a rewarded video when one is loaded.
    void RewardedShow();
    /// Shows the loaded interstitial in place of a rewarded video; its close pays.
    void InterstitialRewardedShow();
    [[nodiscard]] bool IsRewardedVideoLoad() const;
    [[nodiscard]] bool IsInterstitialLoad() const;

    /// Whether the privacy consent matters where the player is (the settings' consent
    /// button).
    [[nodiscard]] static bool IsConsentRegion();
    /// The platform's consent form; a reload follows an answer without error.
    void ShowConsentFlow();

    /// Whether the last rewarded flow ended because its advert could not go on screen.
    [[nodiscard]] bool HasRewardedFailedToShow() const { return m_rewardedFailedToShow; }
    [[nodiscard]] bool IsInitialized() const { return m_isInitialized; }
    [[nodiscard]] float CurrCountdownValue() const { return m_currCountdownValue; }
    [[nodiscard]] InterstitialInterface* Interstitial() const { return m_interstitial.get(); }
    [[nodiscard]] RewardedVideoInterface* RewardedVideo() const { return m_rewardedVideo.get(); }

private:
    void Subscribe();
    void OnSdkInitialized();
    void OnMusicStateWasChanged();
    void OnNoAdsUpdate(bool isPayer);
    void OnIsPayer(bool isPayer);

    void StartInterstitialLoop();
    void StartRewardedLoop();
    Routine InterstitialRequestLoop();
    Routine RewardedRequestLoop();
    Routine WatchInterstitialClose();
    Routine WatchRewardedClose();
    Routine WatchSubstituteClose();
    Routine Countdown();
    Routine RestartLoopsNextFrame();

    std::unique_ptr<InterstitialInterface> m_interstitial;
    std::unique_ptr<RewardedVideoInterface> m_rewardedVideo;
    bool m_isLoad = false;
    bool m_isLoadRewarded = false;
    bool m_isInitialized = false;
    float m_currCountdownValue = 0.0f;
    bool m_rewardedFailedToShow = false;

    RoutineHandle m_interstitialLoop;
    RoutineHandle m_rewardedLoop;
    std::vector<ScopedSubscription> m_subscriptions;
};

} // namespace bv
