// The interstitial on the way out of a finished game, through the real end dialogs and the
// real advert manager: it needs the completed tasks the configuration asks for, never shows to
// a paying player, comes at once the first time in a run, and stays up over the scene that
// loads beneath it.
#include "GameDialogsFixture.h"

#include "core/GameController.h"
#include "hud/DlgAbstract.h"
#include "progression/Balance.h"
#include "progression/User.h"
#include "services/SceneLoader.h"
#include "services/ads/FastAds.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <string>

namespace bv::test
{
namespace
{

enum class Way
{
    GameOverToMenu,
    GameOverRestart,
    TaskCompleteToMenu,
};

struct InterstitialCase
{
    const char* name;
    int tasksShort; // completed tasks below interstitialLvlReq
    bool payer;
    Way way;
    bool shown;
};

class AdvertGameDialogsTest : public GameDialogsTest
{
protected:
    void TearDown() override
    {
        AdSettings::Reset();
        GameDialogsTest::TearDown();
    }
};

class InterstitialTest : public AdvertGameDialogsTest,
                         public ::testing::WithParamInterface<InterstitialCase>
{
};

TEST_P(InterstitialTest, LeavingAFinishedGameShowsAnInterstitialOnlyWhenTheProfileAllows)
{
    const InterstitialCase& c = GetParam();
    const int required = Balance::Instance().StartStats.interstitialLvlReq;
    ASSERT_GT(required, 0);
    Data::SetInt(required - c.tasksShort, "TotalCompletedTasks");
    User::SetIsPayer(c.payer);
    AdSettings::Set(FastAds());
    (void)AdManager::Instance();

    std::string button = "btn_menu";
    std::string scene = SceneLoader::kMainMenuScene;
    if (c.way == Way::TaskCompleteToMenu)
    {
        StartKorvid(RowsTask(1, 10, 5));
        StepSeconds(kAdsReadySeconds);
        RemoveRows(1);
        GameController::instance->CheckEndGame();
        ASSERT_TRUE(StepUntilOpen("DlgCompleteTask"));
    }
    else
    {
        StartKorvid();
        StepSeconds(kAdsReadySeconds);
        EndGame(true);
        ASSERT_TRUE(StepUntilOpen("DlgGameOver"));
        if (c.way == Way::GameOverRestart)
        {
            button = "btn_playAgain";
            scene = "Korvid";
        }
    }
    ASSERT_TRUE(AdManager::Instance().IsInterstitialLoad());
    TapUi(button);
    ASSERT_TRUE(StepUntilScene(scene));
    StepFrames(5);
    EXPECT_EQ(AdScreen().IsShowingAd(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, InterstitialTest,
    ::testing::Values(
        InterstitialCase{"FewerTasksThanRequired", 1, false, Way::GameOverToMenu, false},
        InterstitialCase{"EnoughTasksToMenu", 0, false, Way::GameOverToMenu, true},
        InterstitialCase{"EnoughTasksRestart", 0, false, Way::GameOverRestart, true},
        InterstitialCase{"PayerToMenu", 0, true, Way::GameOverToMenu, false},
        InterstitialCase{"PayerRestart", 0, true, Way::GameOverRestart, false},
        InterstitialCase{"TaskCompleteToMenu", 0, false, Way::TaskCompleteToMenu, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Over the menu, the back key belongs to the advert: nothing before the advert may be closed,
// then it closes the advert, and the menu beneath never hears it.
TEST_F(AdvertGameDialogsTest, TheBackKeyClosesAnInterstitialOnlyOnceItMayBeClosed)
{
    Data::SetInt(Balance::Instance().StartStats.interstitialLvlReq, "TotalCompletedTasks");
    AdSettings::Set(FastAds());
    (void)AdManager::Instance();
    StartKorvid();
    StepSeconds(kAdsReadySeconds);
    EndGame(true);
    ASSERT_TRUE(StepUntilOpen("DlgGameOver"));
    TapUi("btn_menu");
    ASSERT_TRUE(StepUntilScene(SceneLoader::kMainMenuScene));
    StepFrames(5);
    ASSERT_TRUE(AdScreen().IsShowingAd());

    PressBack();
    EXPECT_TRUE(AdScreen().IsShowingAd()) << "closed before its close button showed";
    StepSeconds(AdSettings::Current().closeDelaySeconds);
    PressBack();
    EXPECT_FALSE(AdScreen().IsShowingAd());
    StepFrames(2);
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen()) << "the menu acted on the advert's back key";
}

} // namespace
} // namespace bv::test
