// The menu's frame: the tab strip's swipe rules, the footer and the keys that switch tabs,
// the header's labels and level button, the assistant button's visibility.
#include "MenuFixture.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/DlgAbstract.h"
#include "menus/DlgLvlUp.h"
#include "menus/MainMenuFooter.h"
#include "menus/MainMenuHeader.h"
#include "menus/TabAbstract.h"
#include "menus/TabTasks.h"
#include "menus/TabsController.h"
#include "progression/Balance.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "services/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace bv::test
{
namespace
{

class MainMenuShellTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        EnterMenu();
        ASSERT_NE(Tabs(), nullptr);
    }

    static TabsController* Tabs() { return TabsController::instance.Get(); }

    /// Runs until the strip has stopped sliding.
    static void SettleStrip()
    {
        for (int frame = 0; frame < 600 && Tabs()->IsSliding(); ++frame)
            StepFrames(1);
        ASSERT_FALSE(Tabs()->IsSliding());
    }

    /// A finger from the screen's centre moving by `move` pixels in `steps` equal steps, one
    /// frame each, then lifted. `verticalFirst` pixels go down before the sideways part.
    static void Swipe(float move, int steps, float verticalFirst = 0.0f)
    {
        const Vec2 start{Screen::Width() / 2.0f, Screen::Height() / 2.0f};
        Input::InjectPress(start);
        StepFrames(1);
        Vec2 at = start;
        if (verticalFirst != 0.0f)
        {
            for (int i = 1; i <= 4; ++i)
            {
                at = {start.x, start.y - verticalFirst * i / 4.0f};
                Input::InjectMove(at);
                StepFrames(1);
            }
        }
        const Vec2 from = at;
        for (int i = 1; i <= steps; ++i)
        {
            at = {from.x + move * i / steps, from.y};
            Input::InjectMove(at);
            StepFrames(1);
        }
        Input::InjectRelease(at);
        StepFrames(1);
    }

    static void ExpectCentredOn(int tab)
    {
        EXPECT_EQ(Tabs()->ActiveTabIndex(), tab);
        EXPECT_NEAR(Tabs()->StripX(), Tabs()->StripXFor(tab), 0.01f);
        ASSERT_NE(Tabs()->Footer(), nullptr);
        EXPECT_EQ(Tabs()->Footer()->ActiveButton(), tab);
    }
};

TEST_F(MainMenuShellTest, TheMenuOpensOnTheGamesTabWithFourTabsInOrder)
{
    ExpectCentredOn(TabsController::kGamesTab);
    const char* pages[] = {"TabShop", "TabGames", "TabTasks", "TabProfile"};
    for (int i = 0; i < TabsController::kTabsCount; ++i)
    {
        const TabAbstract* tab = Tabs()->Tabs()[static_cast<size_t>(i)].Get();
        ASSERT_NE(tab, nullptr) << i;
        EXPECT_EQ(tab->gameObject().Name(), pages[i]);
    }
    // Left to right: each page lies one screen further along the strip.
    for (int i = 1; i < TabsController::kTabsCount; ++i)
        EXPECT_LT(Tabs()->StripXFor(i), Tabs()->StripXFor(i - 1));
    // Every tab has its content now: none is left saying it is still to come.
    EXPECT_FALSE(GameObject::Find("txt_coming"));
    EXPECT_NE(dynamic_cast<const TabTasks*>(Tabs()->Tabs()[TabsController::kTasksTab].Get()),
              nullptr);
}

struct SwipeCase
{
    const char* name;
    int fromTab;
    float pixels; // negative: the finger moves left (towards the next tab)
    int steps;    // one frame each
    int expectedTab;
};

class SwipeRulesTest : public MainMenuShellTest, public ::testing::WithParamInterface<SwipeCase>
{
};

TEST_P(SwipeRulesTest, TheStripEndsCentredOnTheRightTab)
{
    const SwipeCase& c = GetParam();
    Tabs()->OpenTabImmediately(c.fromTab);
    // The drag counts from the point where the finger passed the move threshold.
    const float threshold = Tabs()->m_minDistanceForMove;
    ASSERT_GT(std::abs(c.pixels), threshold);
    Swipe(c.pixels, c.steps);
    SettleStrip();
    ExpectCentredOn(c.expectedTab);
}

// At 60 frames a second: 60 steps are a second (slow), 6 steps a tenth (quick). Steps of 5
// pixels start the drag at 25 pixels, so 130 pixels make a drag of 105 and 120 one of 95.
INSTANTIATE_TEST_SUITE_P(
    Swipes, SwipeRulesTest,
    ::testing::Values(SwipeCase{"LongSlowLeftGoesToTheNextTab", 1, -130.0f, 26, 2},
                      SwipeCase{"LongSlowRightGoesToThePreviousTab", 1, 130.0f, 26, 0},
                      SwipeCase{"JustShortOfTheLongRuleAndSlowStays", 1, -120.0f, 60, 1},
                      SwipeCase{"ShortButQuickSwitches", 1, -90.0f, 6, 2},
                      SwipeCase{"ShortAndSlowStays", 1, -90.0f, 60, 1},
                      SwipeCase{"QuickButTooShortForAFlickStays", 1, -50.0f, 6, 1},
                      SwipeCase{"PastTheFirstTabSnapsBack", 0, 300.0f, 30, 0},
                      SwipeCase{"PastTheLastTabSnapsBack", 3, -300.0f, 30, 3},
                      SwipeCase{"ALongSwipeMovesOneTabOnly", 1, -600.0f, 30, 2}),
    [](const ::testing::TestParamInfo<SwipeCase>& info) { return std::string(info.param.name); });

TEST_F(MainMenuShellTest, ADragThatStartsVerticallyNeverMovesTheStrip)
{
    const float before = Tabs()->StripX();
    const Vec2 start{Screen::Width() / 2.0f, Screen::Height() / 2.0f};
    Input::InjectPress(start);
    StepFrames(1);
    Input::InjectMove({start.x, start.y - 3.0f * Tabs()->m_minDistanceForMove});
    StepFrames(1);
    for (int i = 1; i <= 20; ++i)
    {
        Input::InjectMove({start.x - 20.0f * i, start.y - 3.0f * Tabs()->m_minDistanceForMove});
        StepFrames(1);
        EXPECT_FALSE(Tabs()->IsTabMoving());
        EXPECT_FLOAT_EQ(Tabs()->StripX(), before);
    }
    Input::InjectRelease({start.x - 400.0f, start.y});
    StepFrames(1);
    SettleStrip();
    ExpectCentredOn(TabsController::kGamesTab);
    // The next touch may drag again.
    Swipe(-200.0f, 20);
    SettleStrip();
    ExpectCentredOn(TabsController::kTasksTab);
}

TEST_F(MainMenuShellTest, NoSwipeNorTabKeyWhileADialogIsOpen)
{
    Click("btn_help_Korvid");
    ASSERT_TRUE(StepUntilOpened("DlgHelp"));
    const float before = Tabs()->StripX();
    Swipe(-300.0f, 10);
    Input::InjectKey(Key::Right);
    StepFrames(2);
    EXPECT_FLOAT_EQ(Tabs()->StripX(), before);
    EXPECT_EQ(Tabs()->ActiveTabIndex(), TabsController::kGamesTab);
    DlgAbstract::CloseAllScreens();
    StepFrames(1);
    Swipe(-300.0f, 10);
    SettleStrip();
    ExpectCentredOn(TabsController::kTasksTab);
}

TEST_F(MainMenuShellTest, NothingSlidesWhileTheMenuHoldsItsInputOff)
{
    // As during the menu's entry: the strip neither follows a finger nor switches input on.
    EventSystem::SetEnabled(false);
    Swipe(-300.0f, 10);
    Input::InjectKey(Key::Right);
    StepFrames(2);
    EXPECT_FALSE(Tabs()->IsSliding());
    EXPECT_FALSE(EventSystem::IsEnabled());
    ExpectCentredOn(TabsController::kGamesTab);
    EventSystem::SetEnabled(true);
}

TEST_F(MainMenuShellTest, TheArrowKeysAndTheFooterSwitchTabs)
{
    struct Step
    {
        Key key;
        int expected;
    };
    // Right to the end and one more, then left past the start.
    const Step steps[] = {{Key::Right, 2}, {Key::Right, 3}, {Key::Right, 3}, {Key::Left, 2},
                          {Key::Left, 1},  {Key::Left, 0},  {Key::Left, 0}};
    for (const Step& step : steps)
    {
        Input::InjectKey(step.key);
        StepFrames(1);
        SettleStrip();
        ExpectCentredOn(step.expected);
    }
    const char* buttons[] = {"btn_tab_shop", "btn_tab_games", "btn_tab_tasks", "btn_tab_profile"};
    for (int tab : {3, 1, 2, 0})
    {
        Click(buttons[tab]);
        SettleStrip();
        ExpectCentredOn(tab);
    }
}

TEST_F(MainMenuShellTest, EachSlideIsAnnouncedAndEndsWithTheTabOpenedAndTouchesOn)
{
    int slides = 0;
    std::vector<int> opened;
    const EventToken sliding = EventManager::TabSlidingEvent.Subscribe([&] { ++slides; });
    const EventToken openedToken =
        EventManager::TabHasBeenOpenedEvent.Subscribe([&](int tab) { opened.push_back(tab); });
    Swipe(-200.0f, 10);
    EXPECT_FALSE(EventSystem::IsEnabled()); // buttons do not react while the strip slides
    SettleStrip();
    EXPECT_TRUE(EventSystem::IsEnabled());
    Tabs()->MoveToTab(7); // no such tab: back to the active one
    SettleStrip();
    EventToken a = sliding;
    EventToken b = openedToken;
    EventManager::TabSlidingEvent.Unsubscribe(a);
    EventManager::TabHasBeenOpenedEvent.Unsubscribe(b);
    EXPECT_EQ(slides, 2);
    EXPECT_EQ(opened, (std::vector<int>{2, 2}));
    ExpectCentredOn(TabsController::kTasksTab);
}

TEST_F(MainMenuShellTest, TheBackKeyClosesTheTopDialogThenAsksToLeave)
{
    Click("btn_help_Korvid");
    ASSERT_TRUE(StepUntilOpened("DlgHelp"));
    Input::InjectKey(Key::Back);
    StepFrames(1);
    EXPECT_FALSE(IsOpen("DlgHelp"));
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    Input::InjectKey(Key::Back);
    StepFrames(1);
    EXPECT_TRUE(IsOpen("DlgExitApp"));
}

TEST_F(MainMenuShellTest, TheHeaderShowsTheProfileAndTheExperienceFollowsLevelUps)
{
    User& user = User::Instance();
    EXPECT_EQ(TextOf("txt_goldCount"), std::to_string(User::Gold()));
    EXPECT_EQ(TextOf("txt_gemsCount"), std::to_string(User::Gems()));
    const int required = user.NextLevel().expRequired;
    EXPECT_EQ(TextOf("txt_expCount"), "0/" + std::to_string(required));
    user.ChangeGold(25);
    EXPECT_EQ(TextOf("txt_goldCount"), std::to_string(User::Gold()));
    // Experience alone waits for the level-up (or the next refresh).
    user.ChangeExperience(required);
    EXPECT_EQ(TextOf("txt_expCount"), "0/" + std::to_string(required));
    user.LevelUp();
    EXPECT_EQ(TextOf("txt_level"), std::to_string(user.CurrentLevel().levelValue));
    EXPECT_EQ(TextOf("txt_expCount"), std::to_string(User::Experience()) + "/" +
                                          std::to_string(user.NextLevel().expRequired));
    // The gold button leads to the shop tab.
    Click("btn_goToGold");
    SettleStrip();
    ExpectCentredOn(TabsController::kShopTab);
}

TEST_F(MainMenuShellTest, TheLevelButtonAddsALevelOnlyInDevelopmentBuilds)
{
    MainMenuHeader* header = MainMenuHeader::instance.Get();
    ASSERT_NE(header, nullptr);
    User& user = User::Instance();
    const int level = user.CurrentLevel().levelValue;
    header->m_isDevelopmentBuild = false;
    header->AddLevel();
    EXPECT_EQ(user.CurrentLevel().levelValue, level);

    header->m_isDevelopmentBuild = true;
    user.ChangeExperience(3); // some of the way there already
    header->AddLevel();
    EXPECT_EQ(user.CurrentLevel().levelValue, level + 1);
    EXPECT_EQ(User::Experience(), 0);
    ASSERT_TRUE(StepUntilOpened("DlgLvlUp"));
    EXPECT_EQ(TextOf("txt_level"), std::to_string(level + 1));
}

TEST_F(MainMenuShellTest, TheAssistantButtonShowsFromItsLevelWhileTheSettingIsOn)
{
    const int assistantLevel = Balance::Instance().StartStats.asisistantLvlReq;
    ASSERT_GT(assistantLevel, 0);
    Settings::SetAssistant(true);
    Tabs()->RefreshAssistantButton();
    EXPECT_FALSE(IsShown("img_assistant")); // below its level, the setting does not matter
    ReachLevel(assistantLevel);
    EXPECT_TRUE(IsShown("img_assistant"));
    Settings::SetAssistant(false);
    EXPECT_FALSE(IsShown("img_assistant"));
    Settings::SetAssistant(true);
    EXPECT_TRUE(IsShown("img_assistant"));
}

} // namespace
} // namespace bv::test
