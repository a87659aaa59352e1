#pragma once
// The state both advert adapters keep over the platform, and their handlers of its callbacks
// (subscribed on the first Preload, left when the adapter goes). The handlers only set flags;
// the manager polls them. While an advert is on screen the music setting reads off, and the
// value it had comes back when the advert closes (and, for the rewarded kind, when the reward
// arrives).
#include "engine/AdProvider.h"
#include "engine/Event.h"

#include <string>
#include <vector>

namespace bv
{

class MediationAd
{
public:
    MediationAd(AdKind kind, std::string adsId, float timeRequest);
    virtual ~MediationAd();
    MediationAd(const MediationAd&) = delete;
    MediationAd& operator=(const MediationAd&) = delete;

    [[nodiscard]] const std::string& AdsId() const { return m_adsId; }
    [[nodiscard]] bool IsClicked() const { return m_isClicked; }

    /// Where the music setting waits while an advert has switched it off.
    static constexpr const char* kMusicDuringAdKey = "musicBeforeAdvert";
    /// Puts back the music setting of a run that ended with an advert on screen.
    static void RestoreMusicAfterCrash();

protected:
    void PreloadAd();
    /// Shows only when loaded, then clears the loaded and failed flags.
    void ShowAd();

    AdKind m_kind;
    std::string m_adsId;
    float m_timeRequest;
    bool m_isInitialized = false;
    bool m_isLoaded = false;
    bool m_isOpened = false;
    bool m_isFailed = false;
    bool m_isClosed = false;
    bool m_isRewarded = false;
    bool m_isClicked = false;
    bool m_musicOriginalValue = true;

private:
    void SubscribeCallbacks();
    void UnsubscribeCallbacks();
    [[nodiscard]] bool IsMine(const std::string& adUnitId) const { return adUnitId == m_adsId; }
    void RestoreMusic();

    void OnLoaded(const std::string& adUnitId);
    void OnLoadFailed(const std::string& adUnitId, const std::string& error);
    void OnDisplayFailed(const std::string& adUnitId, const std::string& error);
    void OnDisplayed(const std::string& adUnitId);
    void OnHidden(const std::string& adUnitId);
    void OnClicked(const std::string& adUnitId);
    void OnReward(const std::string& adUnitId);

    bool m_musicSaved = false;
    std::vector<ScopedSubscription> m_subscriptions;
};

} // namespace bv
