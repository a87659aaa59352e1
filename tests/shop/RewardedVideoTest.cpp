// The free task pack for an advert, through the real menu: watched to its end it grants the
// pack once; closed early it grants nothing and leaves no listener behind; with only an
// interstitial loaded the interstitial stands in and pays on its close; a paying player still
// gets the offer; with nothing loaded the dialog says so and its watch button is the greyed
// one.
#include "shop/DlgRewardedVideo.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/PopUpText.h"
#include "menus/MainMenuDialogs.h"
#include "menus/MenuFixture.h"
#include "progression/Balance.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "services/ads/FastAds.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace bv::test
{
namespace
{

// Follows the offer from its menu dialog through the advert screen to the player's task list. Each
// test chooses the advert settings before the menu exists, opens the offer for the VideoPack
// record, presses the watch button and moves time on past the reward or the close delay. The
// outcome is read from the number of active tasks and from whether the dialog still waits for an
// advert.
class RewardedVideoTest : public MenuTest
{
protected:
    void TearDown() override
    {
        // The settings are static and outlive the test, so a failure rate left set here would
        // reach the next one.
        AdSettings::Reset();
        MenuTest::TearDown();
    }

    /// The menu with the adverts started under `settings` and given time to load.
    static void EnterMenuWithAds(AdSettings settings = FastAds())
    {
        // Set before the AdManager is asked for and before the menu starts, so the loads that
        // follow already run under these settings.
        AdSettings::Set(std::move(settings));
        (void)AdManager::Instance();
        EnterMenu();
        StepSeconds(kAdsReadySeconds);
    }

    static const TaskPack& VideoPack() { return Balance::Instance().GetTaskPack("VideoPack"); }
    static DlgRewardedVideo& Dialog()
    {
        // Needs the menu entered first, since the dialog belongs to the live menu.
        MainMenuDialogs* dialogs = MainMenuDialogs::instance.Get();
        EXPECT_NE(dialogs, nullptr);
        EXPECT_NE(dialogs->RewardedDlg(), nullptr);
        return *dialogs->RewardedDlg();
    }
    static void OpenOffer(bool isAssistant = false)
    {
        MainMenuDialogs::instance->OpenRewardedVideo(VideoPack(), isAssistant);
        StepFrames(15);
    }
    static std::string MessageText()
    {
        const Ref<GameObject> object = GameObject::Find("DlgRewardedVideo");
        return object && Dialog().m_message ? Dialog().m_message->text : "<none>";
    }
    static size_t TasksCount() { return User::Instance().ActiveTasks().size(); }
    static void CloseAdAfterDelay()
    {
        // The extra tenth of a second puts the tap just past the close delay; the 0.6 after it
        // gives the close time to reach the dialog.
        StepSeconds(AdSettings::Current().closeDelaySeconds + 0.1);
        TapUi("btn_adClose");
        StepSeconds(0.6);
    }
};

TEST_F(RewardedVideoTest, WatchedToItsEndTheAdvertGrantsTheVideoPackOnce)
{
    EnterMenuWithAds();
    // Optional, to tell an event that never came from one that came with false.
    std::optional<bool> speedUpAssistant;
    ScopedSubscription speedUp(EventManager::SpeedUpVideoEvent,
                               [&](bool isAssistant) { speedUpAssistant = isAssistant; });
    // With zero tasks in the pack the counts before and after would be equal whether or not it was
    // granted.
    ASSERT_GT(VideoPack().tasksCount, 0);
    const size_t before = TasksCount();
    OpenOffer(true);
    EXPECT_EQ(MessageText(), Localization::Get("dlg_rewardedVideo_availableMessage"));
    EXPECT_TRUE(IsShown("btn_watch"));
    EXPECT_FALSE(IsShown("btn_watchInactive"));

    TapUi("btn_watch");
    EXPECT_EQ(speedUpAssistant, std::optional<bool>(true));
    EXPECT_FALSE(Dialog().IsOpened());
    ASSERT_TRUE(AdScreen().IsShowingAd());
    // Stops half a second short of the reward; the 0.6 that follows ends 0.1 past it, so the two
    // counts fall on either side of the payment.
    StepSeconds(AdSettings::Current().rewardSeconds - 0.5);
    EXPECT_EQ(TasksCount(), before) << "paid before the count ended";
    StepSeconds(0.6);
    CloseAdAfterDelay();

    EXPECT_EQ(TasksCount(), before + static_cast<size_t>(VideoPack().tasksCount));
    EXPECT_FALSE(DlgRewardedVideo::IsWaitingForAdvert());
    // Raises the reward by hand once more: a dialog still subscribed would grant a second pack.
    AdManager::Action_VideoIsRewarded.SafeInvoke();
    EXPECT_EQ(TasksCount(), before + static_cast<size_t>(VideoPack().tasksCount));
}

TEST_F(RewardedVideoTest, ClosedEarlyTheAdvertGrantsNothingAndLeavesNoListener)
{
    EnterMenuWithAds();
    const size_t before = TasksCount();
    OpenOffer();
    TapUi("btn_watch");
    ASSERT_TRUE(AdScreen().IsShowingAd());
    EXPECT_TRUE(DlgRewardedVideo::IsWaitingForAdvert());
    // Only the close delay is waited out, not rewardSeconds, so this counts as an early close.
    CloseAdAfterDelay();

    EXPECT_FALSE(AdScreen().IsShowingAd());
    EXPECT_EQ(TasksCount(), before);
    EXPECT_FALSE(DlgRewardedVideo::IsWaitingForAdvert());
    ASSERT_NE(PopUpText::instance.Get(), nullptr);
    EXPECT_FALSE(PopUpText::instance->IsShown()) << "closing early is not a failure";
    // A later reward, for whatever advert, is not this pack's.
    AdManager::Action_VideoIsRewarded.SafeInvoke();
    EXPECT_EQ(TasksCount(), before);
}

TEST_F(RewardedVideoTest, WithOnlyAnInterstitialLoadedItStandsInAndPaysOnItsClose)
{
    AdSettings settings = FastAds();
    // Fails every rewarded load but leaves the other rates as FastAds gave them, so an
    // interstitial can still load.
    settings.provider.rewardedLoadFailRate = 1.0f;
    EnterMenuWithAds(settings);
    ASSERT_FALSE(AdManager::Instance().IsRewardedVideoLoad());
    const size_t before = TasksCount();
    OpenOffer();
    EXPECT_EQ(MessageText(), Localization::Get("dlg_rewardedVideo_availableMessage"));

    TapUi("btn_watch");
    ASSERT_TRUE(AdScreen().IsShowingAd());
    EXPECT_EQ(TasksCount(), before);
    CloseAdAfterDelay();
    EXPECT_EQ(TasksCount(), before + static_cast<size_t>(VideoPack().tasksCount));
    EXPECT_FALSE(DlgRewardedVideo::IsWaitingForAdvert());
}

TEST_F(RewardedVideoTest, APayingPlayerStillWatchesForThePack)
{
    User::SetIsPayer(true);
    EnterMenuWithAds();
    // With interstitials shut off for the payer, the grant below can only come from the rewarded
    // video.
    ASSERT_FALSE(User::CanShowInterstitial());
    const size_t before = TasksCount();
    OpenOffer();
    TapUi("btn_watch");
    StepSeconds(AdSettings::Current().rewardSeconds + 0.1);
    CloseAdAfterDelay();
    EXPECT_EQ(TasksCount(), before + static_cast<size_t>(VideoPack().tasksCount));
}

// The platform's display failure never closes the advert; the player hears why nothing came.
TEST_F(RewardedVideoTest, AnAdvertThatCannotGoOnScreenGrantsNothingAndSaysSo)
{
    AdSettings settings = FastAds();
    // Loading is left alone, so the offer opens as available and the failure comes only at the
    // press.
    settings.provider.showFailRate = 1.0f;
    EnterMenuWithAds(settings);
    const size_t before = TasksCount();
    OpenOffer();
    TapUi("btn_watch");
    EXPECT_FALSE(AdScreen().IsShowingAd());
    StepSeconds(0.6);

    EXPECT_EQ(TasksCount(), before);
    EXPECT_FALSE(DlgRewardedVideo::IsWaitingForAdvert());
    const PopUpText* popUp = PopUpText::instance.Get();
    ASSERT_NE(popUp, nullptr);
    EXPECT_TRUE(popUp->IsShown());
    EXPECT_EQ(popUp->m_text->text, Localization::Get("dlg_rewardedVideo_failedMessage"));
    StepSeconds(kAdsNextSeconds);
    EXPECT_TRUE(AdManager::Instance().IsRewardedVideoLoad()) << "the next video was not asked for";
}

TEST_F(RewardedVideoTest, WithNothingLoadedTheOfferSaysSoAndItsButtonIsTheGreyedOne)
{
    AdSettings settings = FastAds();
    // Unlike rewardedLoadFailRate this stops both kinds of advert, so nothing can stand in.
    settings.provider.loadFailRate = 1.0f;
    EnterMenuWithAds(settings);
    const size_t before = TasksCount();
    OpenOffer();
    EXPECT_EQ(MessageText(), Localization::Get("dlg_rewardedVideo_unavailableMessage"));
    EXPECT_FALSE(IsShown("btn_watch"));
    EXPECT_TRUE(IsShown("btn_watchInactive"));
    // The greyed button is on screen, yet the lookup for a pressable button must not find it.
    EXPECT_EQ(EventSystem::FindButton("btn_watchInactive"), nullptr) << "the greyed button acts";
    StepSeconds(12.0);
    EXPECT_EQ(TasksCount(), before);
}

} // namespace
} // namespace bv::test
