// What lies over a game besides its dialogs: the vibration of removed rows (a pad's rumble on
// the desktop), the panel of quick switchers, the one-time tip, and the lines count.
#include "HudFixture.h"

#include "core/GameController.h"
#include "core/GameInitializer.h"
#include "core/Grid.h"
#include "engine/Animator.h"
#include "engine/Device.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/SceneManager.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/MenuPanel.h"
#include "hud/TipScreen.h"
#include "progression/GameStatistics.h"
#include "progression/TaskObject.h"
#include "scenes/GameOverlaysBuilding.h"
#include "scenes/LantoroScene.h"
#include "services/Settings.h"
#include "services/UISwitcher.h"
#include "services/VibrationController.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bv::test
{
namespace
{

// The click goes straight to the button's handler, with no pointer involved. A missing button ends
// only this helper: the test is marked failed and its body runs on.
void Click(const std::string& name)
{
    Button* button = EventSystem::FindButton(name);
    ASSERT_NE(button, nullptr) << name;
    button->Click();
}

// A plain EXPECT, since gtest's fatal ASSERT macros cannot stand in a function that returns a
// value.
MenuPanel& Panel()
{
    const Ref<GameObject> object = GameObject::Find("MenuPanel");
    EXPECT_TRUE(object.IsValid());
    return *object->GetComponent<MenuPanel>();
}

class OverlaysTest : public HudTest
{
protected:
    void TearDown() override
    {
        // The handler set by a test holds a local counter of that test by reference, so it goes
        // before the fixture winds the scene down.
        Device::SetRumbleHandler(nullptr);
        HudTest::TearDown();
    }
};

TEST_F(OverlaysTest, RemovedRowsRumbleOnlyWithVibrationSwitchedOn)
{
    int rumbles = 0;
    Device::SetRumbleHandler([&rumbles] { ++rumbles; });
    const struct
    {
        const char* name;
        int presses; // of the vibration switcher
        int rumbles; // for two moves that remove rows and one that removes none
    } cases[] = {{"never switched: off", 0, 0}, {"switched on", 1, 2}, {"on, then off", 2, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case has to begin from the state of a fresh player. Without this the third case
        // would inherit "on" from the second, and its two presses would run off, on and end with 2
        // rumbles instead of 0.
        KeyValueStore::Current().DeleteKey("switcher_vibration");
        StartKorvid(0);
        ASSERT_TRUE(VibrationController::instance.IsValid()) << "every game scene has one";
        rumbles = 0;
        Click("btn_menuPanel");
        for (int i = 0; i < c.presses; ++i)
            Click("switcher_vibration");
        // The rumbles count removals, not rows: two rows and then one row make 2, not 3. The move
        // between them removes nothing, so no rows event goes with it.
        Move(10, 10, 2, 1);
        Grid::DeleteRowsEvent.SafeInvoke(2);
        Move(20, 10, 0, 0);
        Move(30, 10, 1, 1);
        Grid::DeleteRowsEvent.SafeInvoke(1);
        EXPECT_EQ(rumbles, c.rumbles);
    }
}

TEST_F(OverlaysTest, TheVibrationChoiceLastsIntoTheNextGame)
{
    StartKorvid(0);
    Click("btn_menuPanel");
    Click("switcher_vibration");
    // The key is not deleted between the two games, so the second one has to pick up the choice of
    // the first.
    StartKorvid(0);
    EXPECT_TRUE(VibrationController::instance->m_isOn);
}

TEST_F(OverlaysTest, ThePanelSlidesInAndOutAndItsSwitchersAreTheSettings)
{
    StartKorvid(0);
    MenuPanel& panel = Panel();
    EXPECT_FALSE(panel.IsUnhidden());
    Click("btn_menuPanel");
    EXPECT_TRUE(panel.IsUnhidden());
    EXPECT_TRUE(panel.m_animator->GetBool("Unhide"));

    // Declared ahead of the subscriptions that write to it, so it is destroyed after them.
    std::vector<std::string> order;
    // This event comes while the setting still holds the old value: switching the music off
    // records "changing:on". The second event then carries the new value and records "now:off".
    ScopedSubscription changing(
        EventManager::MusicStateWasChanged,
        [&] { order.push_back(Settings::MusicOn() ? "changing:on" : "changing:off"); });
    ScopedSubscription changed(EventManager::ChangeMusicStateEvent,
                               [&](bool on) { order.push_back(on ? "now:on" : "now:off"); });
    Click("switcher_music");
    EXPECT_FALSE(Settings::MusicOn());
    EXPECT_EQ(order, (std::vector<std::string>{"changing:on", "now:off"}));
    EXPECT_TRUE(panel.m_musicSwitcher->offMark->ActiveInHierarchy());
    Click("switcher_sounds");
    EXPECT_FALSE(Settings::SoundsOn());

    // Changed elsewhere (the menu's settings), the panel shows the settings when it comes in.
    Settings::SetMusicOn(true);
    // Out and in again: the switchers are compared with the settings after a fresh entrance. Music
    // was set back on from outside, sounds stayed off from the click above.
    Click("btn_menuPanel");
    EXPECT_FALSE(panel.IsUnhidden());
    Click("btn_menuPanel");
    EXPECT_TRUE(panel.m_musicSwitcher->SwitcherState());
    EXPECT_FALSE(panel.m_soundsSwitcher->SwitcherState());
}

// Looked up anew on each call, because each run of the test loads the scene again and an older
// pointer would belong to the previous one.
TipScreen* Tip()
{
    const Ref<GameObject> object = GameObject::Find(kTipScreenName);
    return object ? object->GetComponent<TipScreen>() : nullptr;
}

TEST_F(OverlaysTest, TheTipShowsOnceInTheGameOfItsNumber)
{
    // Cleared once, ahead of the loop and not inside it: the third run has the same count as the
    // second and stays without a tip only because the second has shown it.
    Data::DeleteKey(kTipScreenName);
    const struct
    {
        int gamesPlayed;
        bool shown;
    } runs[] = {{0, false}, {1, true}, {1, false}};
    for (const auto& run : runs)
    {
        SCOPED_TRACE(run.gamesPlayed);
        // The value comes first and the key second. The count is written before the scene loads,
        // so the new game starts with it.
        Data::SetInt(run.gamesPlayed, "TotalGamesCount");
        TaskObject::Instance().InitTask(std::nullopt);
        SceneManager::LoadScene("Korvid");
        StepFrames(1);
        ASSERT_TRUE(StepUntil([] { return GameInitializer::IsRunningGameStarted(); }));
        StepFrames(5);
        // The tip's object exists in games that do not show it too, so its presence proves nothing
        // and IsShown has to be asked.
        ASSERT_NE(Tip(), nullptr);
        EXPECT_EQ(Tip()->IsShown(), run.shown);
        EXPECT_EQ(GameController::instance->IsPause, run.shown) << "the tip holds the game";
        if (!run.shown)
            continue;
        EXPECT_EQ(Tip()->gameNubmer, 1);
        Click(kTipOkButtonName);
        EXPECT_FALSE(Tip()->IsShown());
        EXPECT_FALSE(GameController::instance->IsPause);
    }
}

TEST_F(OverlaysTest, TheLinesCountIsTheGamesStatisticsAlsoAfterARollBack)
{
    // Lantoro is loaded by name below, so it has to be registered first.
    RegisterLantoroScene();
    TaskObject::Instance().InitTask(std::nullopt);
    SceneManager::LoadScene("Lantoro");
    StepFrames(1);
    ASSERT_TRUE(StepUntil([] { return GameInitializer::IsRunningGameStarted(); }));
    StepFrames(1);
    EXPECT_EQ(TextOf("txt_lines"), "LINES 0");
    Grid::DeleteRowsEvent.SafeInvoke(3);
    StepFrames(1);
    EXPECT_EQ(TextOf("txt_lines"), "LINES 3");
    // The roll-back sets the statistics back without a rows event.
    GameStatistics::Instance().OnDeletRows(-2);
    // No event tells the label about the change, so it has to take the count from the statistics
    // by the next frame: 3 - 2 = 1.
    StepFrames(1);
    EXPECT_EQ(TextOf("txt_lines"), "LINES 1");
    EXPECT_EQ(GameStatistics::Instance().CurrentDeletedRowsCount(), 1);
}

} // namespace
} // namespace bv::test
