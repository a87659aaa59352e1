// The advert manager over our advert platform: the interstitial cadence, the retry of a
// failed load, the music while an advert is up, an advert that cannot go on screen, the
// music switch and a reload in the middle of the cadence.
#include "services/ads/AdManager.h"

#include "FastAds.h"
#include "engine/AdProvider.h"
#include "engine/Time.h"
#include "foundation/EventManager.h"
#include "games/common/GameFixture.h"
#include "progression/Balance.h"
#include "services/Settings.h"
#include "services/ads/MediationAd.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <vector>

namespace bv::test
{
namespace
{

constexpr int kAdDelay = 20;

class AdManagerTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Balance::Instance().StartStats.adDelay = kAdDelay;
        AdSettings::Set(FastAds());
    }
    void TearDown() override
    {
        AdSettings::Reset();
        GameTest::TearDown();
    }

    static AdManager& StartAds(AdSettings settings = FastAds())
    {
        AdSettings::Set(std::move(settings));
        AdManager& ads = AdManager::Instance();
        StepSeconds(kAdsReadySeconds);
        return ads;
    }
    /// Runs until `seconds` of real time have passed since `since`.
    static void StepUntil(double since, double seconds)
    {
        while (Time::RealTime() - since < seconds)
            StepFrames(1);
    }
    static void CloseAdAfterDelay()
    {
        StepSeconds(AdSettings::Current().closeDelaySeconds + 0.1);
        TapUi("btn_adClose");
    }
};

TEST_F(AdManagerTest, TheFirstInterstitialComesAtOnceAndTheNextNotBeforeAdDelay)
{
    AdManager& ads = StartAds();
    ASSERT_TRUE(ads.IsInterstitialLoad());
    const double shownAt = Time::RealTime();
    ads.InterstitialShow();
    EXPECT_TRUE(AdScreen().IsShowingAd());
    CloseAdAfterDelay();
    EXPECT_FALSE(AdScreen().IsShowingAd());
    StepSeconds(kAdsNextSeconds);
    ASSERT_TRUE(ads.IsInterstitialLoad()) << "the next interstitial was not asked for";

    // Loaded, but the countdown holds it back.
    ads.InterstitialShow();
    EXPECT_FALSE(AdScreen().IsShowingAd());
    StepUntil(shownAt, kAdDelay - 0.5);
    ads.InterstitialShow();
    EXPECT_FALSE(AdScreen().IsShowingAd()) << "shown before adDelay";

    StepUntil(shownAt, kAdDelay + 1.1);
    EXPECT_EQ(ads.CurrCountdownValue(), 0.0f);
    ads.InterstitialShow();
    EXPECT_TRUE(AdScreen().IsShowingAd());
}

TEST_F(AdManagerTest, AFailedLoadIsAskedAgainTenSecondsLaterWithoutEnd)
{
    AdSettings settings = FastAds();
    settings.provider.loadFailRate = 1.0f;
    std::vector<double> failures;
    ScopedSubscription watch(AdProvider::Callbacks(AdKind::Interstitial).OnAdLoadFailed,
                             [&failures](const std::string&, const std::string&)
                             { failures.push_back(Time::RealTime()); });
    AdManager& ads = StartAds(settings);
    StepSeconds(3 * 10.5 + 0.5);

    EXPECT_FALSE(ads.IsInterstitialLoad());
    ASSERT_GE(failures.size(), 3u);
    const double loadSeconds = settings.provider.loadSeconds;
    for (size_t i = 1; i < failures.size(); ++i)
    {
        SCOPED_TRACE(i);
        const double gap = failures[i] - failures[i - 1];
        EXPECT_GE(gap, 10.0 + loadSeconds - 0.02);
        EXPECT_LE(gap, 10.0 + loadSeconds + 0.1);
    }
}

struct MusicCase
{
    const char* name;
    bool musicBefore;
    bool rewarded;
    bool watchToEnd;
};

class AdManagerMusicTest : public AdManagerTest, public ::testing::WithParamInterface<MusicCase>
{
};

TEST_P(AdManagerMusicTest, MusicReadsOffWhileAnAdvertIsUpAndComesBackAfter)
{
    const MusicCase& c = GetParam();
    Settings::SetMusicOn(c.musicBefore);
    AdManager& ads = StartAds();
    if (c.rewarded)
        ads.RewardedShow();
    else
        ads.InterstitialShow();
    ASSERT_TRUE(AdScreen().IsShowingAd());
    EXPECT_FALSE(Settings::MusicOn());
    if (c.watchToEnd)
        StepSeconds(AdSettings::Current().rewardSeconds + 0.1);
    CloseAdAfterDelay();
    StepSeconds(0.6);
    EXPECT_EQ(Settings::MusicOn(), c.musicBefore);
    EXPECT_FALSE(Data::ContainsKey(MediationAd::kMusicDuringAdKey));
}

// A run killed with an advert on screen leaves the music stored off; the next start of the
// adverts puts the player's own setting back.
TEST_F(AdManagerTest, MusicSwitchedOffByAnAdvertOfAKilledRunComesBack)
{
    Settings::SetMusicOn(true);
    AdManager& ads = StartAds();
    ads.InterstitialShow();
    ASSERT_TRUE(AdScreen().IsShowingAd());
    ASSERT_FALSE(Settings::MusicOn());
    ASSERT_TRUE(Data::ContainsKey(MediationAd::kMusicDuringAdKey)) << "not kept in the store";

    // What a kill leaves: the store as it was, the adverts started again from nothing.
    ads.ReloadAd();
    EXPECT_TRUE(Settings::MusicOn());
    EXPECT_FALSE(Data::ContainsKey(MediationAd::kMusicDuringAdKey));
}

INSTANTIATE_TEST_SUITE_P(Kinds, AdManagerMusicTest,
                         ::testing::Values(MusicCase{"InterstitialMusicOn", true, false, false},
                                           MusicCase{"InterstitialMusicOff", false, false, false},
                                           MusicCase{"RewardedClosedEarly", true, true, false},
                                           MusicCase{"RewardedWatched", true, true, true},
                                           MusicCase{"RewardedMusicOff", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The platform's display failure never closes the advert: the manager takes it as the end,
// asks for the next one, and a rewarded flow hears that nothing is due.
TEST_F(AdManagerTest, AnAdvertThatCannotGoOnScreenIsAskedForAgain)
{
    AdSettings settings = FastAds();
    settings.provider.showFailRate = 1.0f;
    AdManager& ads = StartAds(settings);
    int closedWithoutReward = 0;
    int rewarded = 0;
    ScopedSubscription closed(AdManager::Action_VideoIsClosed, [&] { ++closedWithoutReward; });
    ScopedSubscription reward(AdManager::Action_VideoIsRewarded, [&] { ++rewarded; });
    const bool musicBefore = Settings::MusicOn();

    ads.InterstitialShow();
    ads.RewardedShow();
    EXPECT_FALSE(AdScreen().IsShowingAd());
    EXPECT_FALSE(ads.IsInterstitialLoad());
    EXPECT_FALSE(ads.IsRewardedVideoLoad());
    StepSeconds(kAdsNextSeconds);

    EXPECT_TRUE(ads.IsInterstitialLoad());
    EXPECT_TRUE(ads.IsRewardedVideoLoad());
    EXPECT_EQ(closedWithoutReward, 1);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(Settings::MusicOn(), musicBefore);
}

// The settings dialog announces the switch before it stores it; the adverts asked for after
// the switch follow the new value.
TEST_F(AdManagerTest, AdvertsAskedForAfterTheMusicSwitchFollowTheNewSetting)
{
    Settings::SetMusicOn(true);
    (void)StartAds();
    ASSERT_FALSE(AdProvider::IsMuted());
    for (const bool on : {false, true})
    {
        SCOPED_TRACE(on);
        EventManager::MusicStateWasChanged.SafeInvoke();
        Settings::SetMusicOn(on);
        StepFrames(3);
        EXPECT_EQ(AdProvider::IsMuted(), !on);
    }
}

TEST_F(AdManagerTest, AReloadInTheMiddleOfTheCountdownDoesNotStopIt)
{
    AdManager& ads = StartAds();
    const double shownAt = Time::RealTime();
    ads.InterstitialShow();
    CloseAdAfterDelay();
    StepSeconds(2.0);
    ads.ReloadAd();
    StepUntil(shownAt, kAdDelay + 1.5);
    ASSERT_TRUE(ads.IsInterstitialLoad());
    ads.InterstitialShow();
    EXPECT_TRUE(AdScreen().IsShowingAd());
}

TEST_F(AdManagerTest, TheSubstituteInterstitialPaysOnItsCloseWhateverTheCountdown)
{
    AdManager& ads = StartAds();
    ads.InterstitialShow();
    CloseAdAfterDelay();
    StepSeconds(kAdsNextSeconds);
    ASSERT_GT(ads.CurrCountdownValue(), 0.0f);
    int rewarded = 0;
    ScopedSubscription reward(AdManager::Action_VideoIsRewarded, [&] { ++rewarded; });

    ads.InterstitialRewardedShow();
    ASSERT_TRUE(AdScreen().IsShowingAd());
    StepSeconds(0.5);
    EXPECT_EQ(rewarded, 0);
    CloseAdAfterDelay();
    StepSeconds(0.3);
    EXPECT_EQ(rewarded, 1);
}

} // namespace
} // namespace bv::test
