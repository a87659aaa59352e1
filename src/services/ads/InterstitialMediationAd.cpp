/*
 * Passes the interstitial calls on to the shared adapter, clearing the close flag before a show.
 */
#include "services/ads/InterstitialMediationAd.h"

#include <utility>

namespace bv
{

InterstitialMediationAd::InterstitialMediationAd(std::string adsId, float timeRequest)
    : MediationAd(AdKind::Interstitial, std::move(adsId), timeRequest)
{
}

void InterstitialMediationAd::Preload()
{
    PreloadAd();
}

void InterstitialMediationAd::Show()
{
    m_isClosed = false;
    ShowAd();
}

void InterstitialMediationAd::ShowRewarded()
{
    if (!m_isLoaded)
        return;
    // Marked only past the loaded check, so a refused call leaves no reward behind.
    m_isRewarded = true;
    Show();
}

} // namespace bv
