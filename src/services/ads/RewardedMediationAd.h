/*
 * Joins the interface the manager polls to the flags the shared base keeps: platform callbacks
 * change them, and the getters here only read them. Preload comes first, and Show has an effect
 * once IsReady is true.
 */
#pragma once
// The rewarded kind over the advert platform.
#include "services/ads/MediationAd.h"
#include "services/ads/RewardedVideoInterface.h"

namespace bv
{

class RewardedMediationAd : public RewardedVideoInterface, public MediationAd
{
public:
    RewardedMediationAd(std::string adsId, float timeRequest);

    void Preload() override;
    void Show() override;
    [[nodiscard]] bool IsReady() const override { return m_isLoaded; }
    [[nodiscard]] bool IsFailed() const override { return m_isFailed; }
    [[nodiscard]] bool IsClosed() const override { return m_isClosed; }
    [[nodiscard]] bool IsRewarded() const override { return m_isRewarded; }
    [[nodiscard]] float TimeRequest() const override { return m_timeRequest; }
    [[nodiscard]] bool IsOpened() const { return m_isOpened; }
};

} // namespace bv
