#pragma once
// How adverts are set up in this build: the platform key and the two ad-unit ids (secrets of
// the build, never logged), how our advert stand-in behaves, and how long its adverts run.
// Read from content/settings.json ("AdSdkKey", "InterstitialAdUnitId", "RewardedAdUnitId",
// "AdInitSeconds", "AdLoadSeconds", "AdLoadFailRate", "AdRewardedLoadFailRate" (optional),
// "AdShowFailRate", "AdSeed",
// "AdRegion", "AdConsentRegions", "AdCloseDelaySeconds", "AdRewardSeconds"); the
// environment can force a load failure rate (BRICKVALE_AD_LOAD_FAIL_RATE) and a region
// (BRICKVALE_AD_REGION). An empty region is taken from the locale (LANG: "de_DE.UTF-8" is
// "DE").
#include "engine/AdProvider.h"

#include <string>

namespace bv
{

struct AdSettings
{
    std::string sdkKey;
    std::string interstitialAdUnitId = "interstitial";
    std::string rewardedAdUnitId = "rewarded";
    AdProviderSettings provider;
    /// Seconds before an advert's close button appears.
    float closeDelaySeconds = 3.0f;
    /// Seconds a rewarded advert runs before it pays.
    float rewardSeconds = 10.0f;

    [[nodiscard]] static const AdSettings& Current();
    /// Replaces the settings in use (tests force loads to succeed or fail).
    static void Set(AdSettings settings);
    /// Forgets the settings in use; the next Current reads them again.
    static void Reset();
    [[nodiscard]] static AdSettings Load();
};

} // namespace bv
