#pragma once
// The interstitial kind over the advert platform.
#include "services/ads/InterstitialInterface.h"
#include "services/ads/MediationAd.h"

namespace bv
{

class InterstitialMediationAd : public InterstitialInterface, public MediationAd
{
public:
    InterstitialMediationAd(std::string adsId, float timeRequest);

    void Preload() override;
    void Show() override;
    void ShowRewarded() override;
    [[nodiscard]] bool IsReady() const override { return m_isLoaded; }
    [[nodiscard]] bool IsFailed() const override { return m_isFailed; }
    [[nodiscard]] bool IsClosed() const override { return m_isClosed; }
    [[nodiscard]] bool IsOpened() const override { return m_isOpened; }
    [[nodiscard]] float TimeRequest() const override { return m_timeRequest; }
    /// Whether the advert on screen stands in for a rewarded video.
    [[nodiscard]] bool IsRewarded() const { return m_isRewarded; }
};

} // namespace bv
