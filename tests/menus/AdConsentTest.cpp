// The privacy consent of the adverts from the settings dialog: its button only where the
// region needs consent, the form it opens, the reload after an answer, and a flow that ends
// with an error leaving the adverts as they were.
#include "MenuFixture.h"

#include "engine/AdProvider.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "menus/DlgSettings.h"
#include "menus/MainMenuDialogs.h"
#include "services/ads/FastAds.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace bv::test
{
namespace
{

// Runs the advert consent flow from the settings dialog for a chosen region and watches how often
// the advert platform starts. The fixture sets fast adverts for the region, subscribes to the
// start event, creates the manager and enters the menu, in that order. Tests then look at the
// consent button and the dialog's links, answer the form, or start the flow directly, and compare
// the stored consent, the start count and the loaded adverts.
class AdConsentTest : public MenuTest
{
protected:
    void TearDown() override
    {
        // The settings are shared by the whole process, so a region left in place would reach the
        // next test.
        AdSettings::Reset();
        MenuTest::TearDown();
    }

    /// The menu with the adverts started in `region` and loaded; counts the platform's starts.
    void EnterMenuWithAdsIn(const std::string& region)
    {
        AdSettings settings = FastAds();
        settings.provider.region = region;
        AdSettings::Set(settings);
        // Subscribed before the manager is first touched, so that the first start is counted too.
        m_starts = ScopedSubscription(AdProvider::OnSdkInitialized(), [this] { ++m_startCount; });
        (void)AdManager::Instance();
        EnterMenu();
        StepSeconds(kAdsReadySeconds);
        // One start is the baseline: a later count of 2 means the adverts were started again.
        ASSERT_EQ(m_startCount, 1);
    }
    void OpenSettings()
    {
        Click("btn_settings");
        ASSERT_TRUE(StepUntilOpened("DlgSettings"));
    }

    int m_startCount = 0;
    // Declared after the counter it changes, so it is destroyed first.
    ScopedSubscription m_starts;
};

struct RegionCase
{
    // An empty region is a case of its own, named "None" because a test name cannot be empty.
    const char* region;
    bool needsConsent;
};

class AdConsentRegionTest : public AdConsentTest, public ::testing::WithParamInterface<RegionCase>
{
};

TEST_P(AdConsentRegionTest,
       TheConsentButtonShowsOnlyWhereTheRegionNeedsItAndEveryLinkStaysOnThePanel)
{
    EnterMenuWithAdsIn(GetParam().region);
    OpenSettings();
    EXPECT_EQ(IsShown("btn_consent"), GetParam().needsConsent);

    // However many links show, they stay on the panel and clear of each other.
    const DlgSettings* settings = MainMenuDialogs::instance->Settings();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->m_panelRect.Get(), nullptr);
    const Rect panel = settings->m_panelRect->ScreenRect();
    std::vector<Rect> rects;
    for (const Ref<GameObject>& link : settings->m_linkBtns)
    {
        // A hidden link takes no room on the panel, so only visible ones are compared.
        if (!link || !link->ActiveInHierarchy())
            continue;
        SCOPED_TRACE(link->Name());
        const Rect rect = link->GetComponent<UIRect>()->ScreenRect();
        EXPECT_TRUE(panel.Contains({rect.x, rect.y}) &&
                    panel.Contains({rect.x + rect.width, rect.y + rect.height}));
        // Each link is checked against those before it, which covers every pair once. Touching
        // edges pass: with x 0 and width 10 against x 10, the test 10 < 10 is false.
        for (const Rect& other : rects)
            EXPECT_FALSE(rect.x < other.x + other.width && other.x < rect.x + rect.width &&
                         rect.y < other.y + other.height && other.y < rect.y + rect.height);
        rects.push_back(rect);
    }
}

INSTANTIATE_TEST_SUITE_P(Regions, AdConsentRegionTest,
                         ::testing::Values(RegionCase{"DE", true}, RegionCase{"FR", true},
                                           RegionCase{"US", false}, RegionCase{"", false}),
                         [](const auto& info)
                         { return std::string(*info.param.region ? info.param.region : "None"); });

class AdConsentAnswerTest : public AdConsentTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(AdConsentAnswerTest, AnAnswerOnTheFormIsKeptAndTheAdvertsStartAgain)
{
    const bool allow = GetParam();
    EnterMenuWithAdsIn("DE");
    OpenSettings();
    Click("btn_consent");
    StepFrames(2);
    ASSERT_TRUE(IsShown("AdConsentPage"));
    // No value means not asked yet, which differs from a stored refusal.
    EXPECT_FALSE(AdProvider::HasUserConsent().has_value());

    Click(allow ? "btn_adConsentAccept" : "btn_adConsentDecline");
    StepFrames(2);
    EXPECT_FALSE(IsShown("AdConsentPage"));
    // Declining must store false, not leave the value empty.
    EXPECT_EQ(AdProvider::HasUserConsent(), std::optional<bool>(allow));
    StepSeconds(kAdsReadySeconds);
    EXPECT_EQ(m_startCount, 2) << "the adverts did not start again";
    EXPECT_TRUE(AdManager::Instance().IsInterstitialLoad());
    // Adverts load again after either answer, a refusal included.
    EXPECT_TRUE(AdManager::Instance().IsRewardedVideoLoad());
}

INSTANTIATE_TEST_SUITE_P(Answers, AdConsentAnswerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Allow" : "Decline"; });

TEST_F(AdConsentTest, AFlowThatEndsWithAnErrorLeavesTheAdvertsAsTheyWere)
{
    EnterMenuWithAdsIn("US");
    // Called directly, since the settings dialog shows no consent button in this region.
    AdManager::Instance().ShowConsentFlow();
    StepSeconds(kAdsReadySeconds);
    EXPECT_EQ(m_startCount, 1);
    EXPECT_FALSE(AdProvider::HasUserConsent().has_value());
    EXPECT_TRUE(AdManager::Instance().IsInterstitialLoad());
    EXPECT_TRUE(AdManager::Instance().IsRewardedVideoLoad());
}

} // namespace
} // namespace bv::test
