/*
 * Turns the platform's callbacks into flags. PreloadAd clears them and sends a load request,
 * ShowAd spends the loaded flag and asks for display, and the handlers record what came of either.
 * The events belong to a kind of advert, not to one unit, so each handler checks the unit id
 * first.
 */
#include "services/ads/MediationAd.h"

#include "engine/Log.h"
#include "services/Settings.h"
#include "store/Data.h"

#include <utility>

namespace bv
{

MediationAd::MediationAd(AdKind kind, std::string adsId, float timeRequest)
    : m_kind(kind), m_adsId(std::move(adsId)), m_timeRequest(timeRequest)
{
}

MediationAd::~MediationAd()
{
    UnsubscribeCallbacks();
}

void MediationAd::PreloadAd()
{
    // A second subscription would run every handler twice per event, so later preloads skip this.
    if (!m_isInitialized)
    {
        SubscribeCallbacks();
        m_isInitialized = true;
    }
    m_isLoaded = false;
    m_isOpened = false;
    m_isFailed = false;
    m_isClosed = false;
    m_isRewarded = false;
    m_isClicked = false;
    AdProvider::SetMuted(!Settings::MusicOn());
    AdProvider::Load(m_kind, m_adsId);
}

void MediationAd::ShowAd()
{
    if (!m_isLoaded)
        return;
    // One load pays for one show: a second call returns above until another load succeeds.
    m_isLoaded = false;
    m_isFailed = false;
    AdProvider::Show(m_kind, m_adsId);
}

void MediationAd::SubscribeCallbacks()
{
    AdCallbacks& callbacks = AdProvider::Callbacks(m_kind);
    // Fits a member handler to an event whatever its arguments, so the one-argument and
    // two-argument events subscribe alike. The lambda holds this, so the subscriptions must not
    // outlive the object.
    const auto on = [this](auto& event, auto handler)
    {
        m_subscriptions.emplace_back(event, [this, handler](const auto&... args)
                                     { (this->*handler)(args...); });
    };
    on(callbacks.OnAdLoaded, &MediationAd::OnLoaded);
    on(callbacks.OnAdLoadFailed, &MediationAd::OnLoadFailed);
    on(callbacks.OnAdDisplayFailed, &MediationAd::OnDisplayFailed);
    on(callbacks.OnAdDisplayed, &MediationAd::OnDisplayed);
    on(callbacks.OnAdHidden, &MediationAd::OnHidden);
    on(callbacks.OnAdClicked, &MediationAd::OnClicked);
    if (m_kind == AdKind::Rewarded)
        on(callbacks.OnAdReceivedReward, &MediationAd::OnReward);
}

void MediationAd::UnsubscribeCallbacks()
{
    m_subscriptions.clear();
}

void MediationAd::RestoreMusic()
{
    // Both the reward and the close come here. The first restores the setting and the second
    // stops, so it cannot overwrite a change the player made in between.
    if (!m_musicSaved)
        return;
    m_musicSaved = false;
    Settings::SetMusicOn(m_musicOriginalValue);
    Data::DeleteKey(kMusicDuringAdKey);
}

void MediationAd::RestoreMusicAfterCrash()
{
    // The music setting is stored off while an advert is up; a run that ended with an advert
    // on screen would otherwise leave the player's music off for good.
    if (!Data::ContainsKey(kMusicDuringAdKey))
        return;
    const bool original = Data::GetBool(kMusicDuringAdKey);
    Data::DeleteKey(kMusicDuringAdKey);
    Log::Info("Adverts: the last run ended during an advert; music setting restored");
    Settings::SetMusicOn(original);
}

void MediationAd::OnLoaded(const std::string& adUnitId)
{
    if (IsMine(adUnitId))
        m_isLoaded = true;
}

void MediationAd::OnLoadFailed(const std::string& adUnitId, const std::string& error)
{
    if (!IsMine(adUnitId))
        return;
    Log::Info("Adverts: load failed - {}", error);
    m_isFailed = true;
}

void MediationAd::OnDisplayFailed(const std::string& adUnitId, const std::string& error)
{
    if (!IsMine(adUnitId))
        return;
    Log::Info("Adverts: display failed - {}", error);
    // ShowAd has already cleared the loaded flag, so after a failed display only a new preload
    // makes an advert ready.
    m_isFailed = true;
    m_isOpened = false;
}

void MediationAd::OnDisplayed(const std::string& adUnitId)
{
    if (!IsMine(adUnitId))
        return;
    m_isOpened = true;
    m_musicOriginalValue = Settings::MusicOn();
    m_musicSaved = true;
    // Written before the setting goes off, so it is not switched off without its old value on
    // record.
    Data::SetBool(m_musicOriginalValue, kMusicDuringAdKey);
    Settings::SetMusicOn(false);
}

void MediationAd::OnHidden(const std::string& adUnitId)
{
    if (!IsMine(adUnitId))
        return;
    m_isOpened = false;
    m_isClosed = true;
    RestoreMusic();
}

void MediationAd::OnClicked(const std::string& adUnitId)
{
    if (IsMine(adUnitId))
        m_isClicked = true;
}

void MediationAd::OnReward(const std::string& adUnitId)
{
    if (!IsMine(adUnitId))
        return;
    m_isRewarded = true;
    RestoreMusic();
}

} // namespace bv
