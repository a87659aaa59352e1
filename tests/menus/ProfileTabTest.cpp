// The profile tab as the menu's frame will hold it: its numbers from the profile, the counts it
// follows from the events, the one free naming, and its two buttons.
#include "MenuFixture.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/DlgAbstract.h"
#include "menus/TabProfile.h"
#include "progression/Balance.h"
#include "progression/Feature.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "store/Data.h"

#include <gtest/gtest.h>

namespace bv::test
{
namespace
{

// Starts each test with known numbers: they go into Data after the menu's entry, so the tab found
// in the scene needs another Init to pick them up.
class ProfileTabTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        EnterMenu();
        Data::SetInt(4200, "BestScore");
        Data::SetInt(17, "TotalGamesCount");
        Data::SetInt(5, "TotalCompletedTasks");
        Data::SetInt(3, "TotalOpenedFeatures");
        Data::SetInt(4200, "1GameRecord");
        // The menu's own profile tab, shown again with the numbers just stored.
        Ref<GameObject> page = GameObject::Find("TabProfile");
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on with
        // an empty m_tab when the page is missing.
        ASSERT_TRUE(page);
        m_tab = page->GetComponent<TabProfile>()->RefAs<TabProfile>();
        m_tab->Init();
    }

    Ref<TabProfile> m_tab;
};

TEST_F(ProfileTabTest, ShowsTheProfilesNumbersAndFollowsTheEvents)
{
    // Taken before any event is sent, so the later check can expect exactly one more.
    const int games = static_cast<int>(User::ActiveGames().size());
    const struct
    {
        const char* label;
        std::string value;
    } shown[] = {
        {"txt_bestScore", "4200"},
        {"txt_gamesPlayed", "17"},
        {"txt_tasksComplete", "5"},
        {"txt_featuresOpened", "3"},
        {"txt_totalHightScores", "4200"},
        {"txt_gamesOpened", std::to_string(games)},
        {"txt_playerLevel", std::to_string(User::Instance().CurrentLevel().levelValue)},
    };
    for (const auto& s : shown)
        EXPECT_EQ(TextOf(s.label), s.value) << s.label;

    Feature feature;
    // The stored total is 3, so this single event has to bring the label to 4.
    EventManager::NewFeatureHasBeenOpenedEvent.SafeInvoke(feature);
    EventManager::GameHasBeenAddedEvent.SafeInvoke(*Balance::Instance().FindGame(3));
    // The level goes up through the profile itself, not through a hand-sent event, so this covers
    // the whole way from LevelUp to the label.
    ReachLevel(User::Instance().CurrentLevel().levelValue + 1);
    EXPECT_EQ(TextOf("txt_featuresOpened"), "4");
    EXPECT_EQ(TextOf("txt_gamesOpened"), std::to_string(games + 1));
    EXPECT_EQ(TextOf("txt_playerLevel"),
              std::to_string(User::Instance().CurrentLevel().levelValue));
}

TEST_F(ProfileTabTest, TheNameCanBeGivenOnceAndTheButtonsOpenTheirDialogs)
{
    ASSERT_TRUE(IsShown("btn_editName"));
    EXPECT_EQ(TextOf("txt_userName"), Localization::Get("tab_profile_noName"));
    Click("btn_editName");
    EXPECT_TRUE(StepUntilOpened("DlgInputName"));
    DlgAbstract::CloseAllScreens();
    StepFrames(2);
    // The name is set on the profile directly, past the dialog, so the label and the edit button
    // have to react to the change itself. The quotes in it must reach the label unaltered.
    User::SetUserName("Wren \"the\" Quick");
    EXPECT_EQ(TextOf("txt_userName"), "Wren \"the\" Quick");
    EXPECT_FALSE(IsShown("btn_editName"));

    Click("btn_language");
    EXPECT_TRUE(StepUntilOpened("DlgLocalization"));
}

TEST_F(ProfileTabTest, ADisabledTabStopsFollowing)
{
    m_tab->gameObject().SetActive(false);
    // Sent while the tab is off. Once enabled, its count has to agree with the profile's active
    // games, whatever it missed meanwhile.
    EventManager::GameHasBeenAddedEvent.SafeInvoke(*Balance::Instance().FindGame(3));
    m_tab->gameObject().SetActive(true);
    const int games = static_cast<int>(User::ActiveGames().size());
    EXPECT_EQ(m_tab->OpenedGamesCount(), games);
    // Enabled again it follows once, not twice.
    EventManager::GameHasBeenAddedEvent.SafeInvoke(*Balance::Instance().FindGame(3));
    // A second subscription left over from the first enabling would count this one event twice and
    // give games + 2.
    EXPECT_EQ(m_tab->OpenedGamesCount(), games + 1);
}

} // namespace
} // namespace bv::test
