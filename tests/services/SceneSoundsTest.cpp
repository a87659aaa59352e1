/*
 * Opens the real game and menu scenes and checks which music track plays and that their buttons
 * make the click sound. The fixture prepares balance, scenes and user, Open loads a scene and lets
 * it settle, and the tests then ask the one AudioController for its tracks. Buttons are checked in
 * two ways: each must carry an OnButtonClickTrigger, and in the game scene one is really pressed.
 */
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/ui/Widgets.h"
#include "foundation/RunState.h"
#include "games/common/GameFixture.h"
#include "hud/GameUIController.h"
#include "progression/Balance.h"
#include "progression/TaskObject.h"
#include "progression/User.h"
#include "scenes/KorvidScene.h"
#include "scenes/MainMenuScene.h"
#include "services/AudioController.h"
#include "services/OnButtonClickTrigger.h"
#include "services/SceneLoader.h"
#include "startup/Initializer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bv
{
namespace
{

// Two seconds at the headless step of 60 frames a second.
constexpr int kSettleFrames = 120;

/// The real game and menu scenes with the run's audio controller, as start-up leaves it.
class SceneSoundsTest : public test::GameTest
{
protected:
    void SetUp() override
    {
        Log::SetEcho(false);
        // Done before the base SetUp, so that the game starts on the balance from the engine's
        // data directory.
        Balance::Shutdown();
        Balance::FollowEngineDataDirectory();
        test::GameTest::SetUp();
        RegisterKorvidScene();
        RegisterMainMenuScene();
        (void)User::Instance();
        ASSERT_NE(AudioController::GetInstance(), nullptr);
    }

    void TearDown() override
    {
        test::GameTest::TearDown();
        Log::SetEcho(true);
    }

    static void Open(const std::string& scene)
    {
        SceneManager::LoadScene(scene);
        StepFrames(kSettleFrames);
        ASSERT_EQ(SceneManager::ActiveScene().Name(), scene);
    }

    /// Every button of the active scene, shown or not.
    static std::vector<Button*> SceneButtons()
    {
        std::vector<Button*> buttons;
        for (const Ref<GameObject>& root : SceneManager::ActiveScene().RootObjects())
            for (Button* button : root->GetComponentsInChildren<Button>(true))
                buttons.push_back(button);
        return buttons;
    }

    // Returns names instead of a count, so a failed comparison prints which buttons lack the
    // trigger.
    static std::vector<std::string> SilentButtons()
    {
        std::vector<std::string> silent;
        for (Button* button : SceneButtons())
            if (!button->gameObject().GetComponent<OnButtonClickTrigger>())
                silent.push_back(button->gameObject().Name());
        return silent;
    }

    // A missing source counts as not playing.
    static bool Playing(AudioSource* source) { return source && source->IsPlaying(); }
};

TEST_F(SceneSoundsTest, GameSceneButtonsClickOverTheGameTrack)
{
    Open("Korvid");
    AudioController& audio = *AudioController::GetInstance();
    EXPECT_TRUE(Playing(audio.MusicSource("GameMusic")));
    EXPECT_FALSE(Playing(audio.MusicSource("MenuMusic")));

    const std::vector<Button*> buttons = SceneButtons();
    // Without any buttons the check for silent ones would pass on an empty list.
    ASSERT_FALSE(buttons.empty());
    EXPECT_EQ(SilentButtons(), std::vector<std::string>{});

    // The list includes hidden buttons, so one is picked that a player could press now.
    const auto pressable = std::find_if(
        buttons.begin(), buttons.end(),
        [](Button* button) { return button->interactable && button->IsActiveAndEnabled(); });
    ASSERT_NE(pressable, buttons.end());
    (void)AudioSource::TakePlayed();
    (*pressable)->Click();
    // The record was emptied just before the press, so sounds from opening the scene cannot pass
    // for the click.
    const std::vector<std::string> played = AudioSource::TakePlayed();
    EXPECT_NE(std::find(played.begin(), played.end(), "Click"), played.end())
        << (*pressable)->gameObject().Name();
}

TEST_F(SceneSoundsTest, MenuButtonsClickOverTheMenuTrack)
{
    Open("MainMenu");
    AudioController& audio = *AudioController::GetInstance();
    EXPECT_TRUE(Playing(audio.MusicSource("MenuMusic")));
    EXPECT_FALSE(Playing(audio.MusicSource("GameMusic")));
    ASSERT_FALSE(SceneButtons().empty());
    EXPECT_EQ(SilentButtons(), std::vector<std::string>{});

    // The same controller is asked again after the scene change: it must outlive the menu and swap
    // the tracks.
    Open("Korvid");
    EXPECT_TRUE(Playing(audio.MusicSource("GameMusic")));
    EXPECT_FALSE(Playing(audio.MusicSource("MenuMusic")));
}

} // namespace
} // namespace bv
