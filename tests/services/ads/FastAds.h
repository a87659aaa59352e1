#pragma once
// Advert settings for tests: a platform that starts and loads in a fraction of a second, loads
// and shows that never fail unless a test says so, a fixed seed, a short close delay and a
// short rewarded count. Set before the manager starts; AdSettings::Reset afterwards.
#include "services/ads/AdManager.h"
#include "services/ads/AdSettings.h"
#include "services/ads/HouseAdScreen.h"

#include <gtest/gtest.h>

namespace bv::test
{

inline AdSettings FastAds()
{
    AdSettings settings;
    settings.sdkKey = "test-key";
    settings.interstitialAdUnitId = "0000000000000001";
    settings.rewardedAdUnitId = "0000000000000002";
    settings.provider.initSeconds = 0.1f;
    settings.provider.loadSeconds = 0.5f;
    settings.provider.seed = 5;
    settings.provider.region = "DE";
    settings.provider.consentRegions = {"DE", "FR"};
    settings.closeDelaySeconds = 1.0f;
    settings.rewardSeconds = 3.0f;
    return settings;
}

/// Time enough for the platform to start and both kinds to load once.
inline constexpr double kAdsReadySeconds = 0.1 + 0.5 + 0.3;
/// Time enough for a watch to see an advert's end and for the next one to load.
inline constexpr double kAdsNextSeconds = 0.5 + 0.5 + 0.3;

/// The screen our adverts are drawn on; fails the test when there is none.
inline HouseAdScreen& AdScreen()
{
    HouseAdScreen* screen = HouseAdScreen::Current();
    EXPECT_NE(screen, nullptr) << "no advert screen";
    return *screen;
}

} // namespace bv::test
