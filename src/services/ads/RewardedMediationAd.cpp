/*
 * Forwards to the shared adapter; Show first drops the last reward and close, even when no advert
 * is loaded.
 */
#include "services/ads/RewardedMediationAd.h"

#include <utility>

namespace bv
{

RewardedMediationAd::RewardedMediationAd(std::string adsId, float timeRequest)
    : MediationAd(AdKind::Rewarded, std::move(adsId), timeRequest)
{
}

void RewardedMediationAd::Preload()
{
    PreloadAd();
}

void RewardedMediationAd::Show()
{
    m_isRewarded = false;
    m_isClosed = false;
    ShowAd();
}

} // namespace bv
