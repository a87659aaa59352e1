/*
 * Drives the audio controller through game events, settings and scene loads, then checks what
 * sounds. Two views of the result are used together: whether a given source is playing right now,
 * and the list of clips started since AudioSource::TakePlayed was last called. That list is shared
 * static state and reading it empties it, so each check covers what happened since the previous
 * read. The fixture fetches the controller once per test, and the tests reach its sources by clip
 * key. Events reach the controller through its own subscriptions, so raising one is enough to make
 * it play.
 */
#include "services/AudioController.h"

#include "core/GameController.h"
#include "core/Grid.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "games/common/GameFixture.h"
#include "progression/Game.h"
#include "progression/Level.h"
#include "services/Settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bv
{
namespace
{

// SoundsPlaying walks this list, so its result comes in this order and a key that is not here goes
// unseen. The two music tracks are left out because they are asked for through MusicPlays.
const std::vector<std::string> kSoundKeys = {"Click",        "ObjFly",  "Purchase", "LvlUp",
                                             "TabSliding",   "Figure",  "Row",      "Combo",
                                             "TaskComplete", "GameOver"};

class AudioControllerTest : public test::GameTest
{
protected:
    void SetUp() override
    {
        test::GameTest::SetUp();
        // The scenes are built empty: the controller picks its track by the scene's name, so a
        // name to load is all these tests need.
        SceneManager::Register("MainMenu", 1001, [](Scene&) {});
        SceneManager::Register("Korvid", 1002, [](Scene&) {});
        m_controller = AudioController::GetInstance();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use
        // m_controller without a null check.
        ASSERT_NE(m_controller, nullptr);
        (void)AudioSource::TakePlayed();
    }

    void TearDown() override
    {
        // The loader is static and would outlive the test. NoTemplateMeansNoController replaces it
        // with one that yields nothing, which would leave the next SetUp without a controller.
        AudioController::SetTemplateLoader(nullptr);
        test::GameTest::TearDown();
    }

    // Loads the scene and steps one frame before checking that it is the active one. The fatal
    // assertion returns from this helper only, so the calling test still runs on after a failure
    // here.
    static void LoadScene(const std::string& name)
    {
        SceneManager::LoadScene(name);
        StepFrames(1);
        ASSERT_EQ(SceneManager::ActiveScene().Name(), name);
    }

    // A key without a source counts as not playing. An EXPECT_FALSE on this therefore also passes
    // for a misspelled key.
    [[nodiscard]] bool SoundPlays(const std::string& key) const
    {
        const AudioSource* source = m_controller->SoundSource(key);
        return source && source->IsPlaying();
    }
    [[nodiscard]] bool MusicPlays(const std::string& key) const
    {
        const AudioSource* source = m_controller->MusicSource(key);
        return source && source->IsPlaying();
    }
    [[nodiscard]] std::vector<std::string> SoundsPlaying() const
    {
        std::vector<std::string> playing;
        for (const std::string& key : kSoundKeys)
            if (SoundPlays(key))
                playing.push_back(key);
        return playing;
    }

    AudioController* m_controller = nullptr;
};

// The reference is taken before the scene load and used again after it, so the test shows that the
// same object survives the load, not that an equal one was made.
TEST_F(AudioControllerTest, OneControllerForTheWholeRun)
{
    const Ref<GameObject> object = GameObject::Find(AudioController::kObjectName);
    ASSERT_TRUE(object.IsValid());
    EXPECT_EQ(object->GetComponent<AudioController>(), m_controller);
    EXPECT_EQ(AudioController::GetInstance(), m_controller);

    LoadScene("Korvid");
    EXPECT_EQ(AudioController::GetInstance(), m_controller);
    EXPECT_TRUE(GameObject::Find(AudioController::kObjectName).IsValid());
    // Its sources came along and point into the copy, not the template.
    AudioSource* combo = m_controller->SoundSource("Combo");
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->gameObject().IsTemplate());
    EXPECT_EQ(combo->transform().Parent(), &object->transform());
}

TEST_F(AudioControllerTest, EverySourceHasItsClip)
{
    // "Click" stands here twice, as two separate sources share that clip; every other clip belongs
    // to one source.
    const std::vector<std::pair<Ref<AudioSource>, const char*>> sources = {
        {m_controller->m_backgroundMusic, "MenuMusic"},
        {m_controller->m_gameMusic, "GameMusic"},
        {m_controller->m_btnClick, "Click"},
        {m_controller->m_dlgOpen, "Click"},
        {m_controller->m_coinsFly, "ObjFly"},
        {m_controller->m_successfulPurchase, "Purchase"},
        {m_controller->m_lvlUp, "LvlUp"},
        {m_controller->m_tabSliding, "TabSliding"},
        {m_controller->m_putFigure, "Figure"},
        {m_controller->m_dropRow, "Row"},
        {m_controller->m_combo, "Combo"},
        {m_controller->m_taskComplete, "TaskComplete"},
        {m_controller->m_gameOver, "GameOver"},
        {m_controller->m_matchBlocks, "Match"},
    };
    for (const auto& [ref, clip] : sources)
    {
        SCOPED_TRACE(clip);
        const AudioSource* source = ref.Get();
        // Fatal, because the next lines dereference the source and then its clip.
        ASSERT_NE(source, nullptr);
        ASSERT_NE(source->clip, nullptr);
        EXPECT_EQ(source->clip->Name(), clip);
        EXPECT_GT(source->clip->Length(), 0.0f);
    }
    EXPECT_TRUE(m_controller->m_backgroundMusic->loop);
    EXPECT_TRUE(m_controller->m_gameMusic->loop);
    EXPECT_FALSE(m_controller->m_combo->loop);
    // With two sources on the "Click" clip, the lookup by key gives the dialog's source, not the
    // button's.
    EXPECT_EQ(m_controller->SoundSource("Click"), m_controller->m_dlgOpen.Get());
    // The two lookups do not overlap: a track is not found as a sound, nor a sound as a track.
    EXPECT_EQ(m_controller->SoundSource("MenuMusic"), nullptr);
    EXPECT_EQ(m_controller->MusicSource("Click"), nullptr);
}

TEST_F(AudioControllerTest, NoTemplateMeansNoController)
{
    // The controller from SetUp has to be gone first, or GetInstance would return it without
    // asking the loader. The frame step lets the destruction finish. m_controller belonged to that
    // object and must not be used after this.
    Destroy(GameObject::Find(AudioController::kObjectName));
    StepFrames(1);
    AudioController::SetTemplateLoader([] { return Ref<GameObject>(); });
    EXPECT_EQ(AudioController::GetInstance(), nullptr);
    EXPECT_FALSE(GameObject::Find(AudioController::kObjectName).IsValid());
    // Nothing listens any more, so the game's events play nothing.
    Grid::PlayerMoveEvent.SafeInvoke(10, 1, 0);
    EXPECT_TRUE(AudioSource::TakePlayed().empty());
}

// One event and the single sound it must cause; name only labels a failure.
struct ReactionCase
{
    const char* name;
    std::function<void()> raise;
    const char* sound;
};

// The lambdas use level and game without capturing them, which works because they are static; as
// plain locals they would be gone by the time raise runs. For a player move the second argument
// decides first: with 0 rows the sound is "Figure", even at combo counter 1. With rows it is "Row"
// up to counter 1 and "Combo" from 2 on, so (30, 2, 1) gives "Row" and (40, 1, 2) gives "Combo".
std::vector<ReactionCase> Reactions()
{
    static Level level;
    static Game game;
    return {
        {"button click",
         []
         {
             Ref<GameObject> object = GameObject::Create("btn_any");
             EventManager::ButtonClickEvent.SafeInvoke(object->AddComponent<Button>());
         },
         "Click"},
        {"flying reward", [] { EventManager::FlyObjectEvent.SafeInvoke(); }, "ObjFly"},
        {"purchase", [] { EventManager::SuccessfulPurchaseEvent.SafeInvoke(); }, "Purchase"},
        {"game added", [] { EventManager::GameHasBeenAddedEvent.SafeInvoke(game); }, "Purchase"},
        {"tab sliding", [] { EventManager::TabSlidingEvent.SafeInvoke(); }, "TabSliding"},
        {"level up", [] { EventManager::LevelUpEvent.SafeInvoke(level); }, "LvlUp"},
        {"figure placed", [] { Grid::PlayerMoveEvent.SafeInvoke(4, 0, 0); }, "Figure"},
        {"figure, combo counter 1", [] { Grid::PlayerMoveEvent.SafeInvoke(4, 0, 1); }, "Figure"},
        {"one row", [] { Grid::PlayerMoveEvent.SafeInvoke(14, 1, 0); }, "Row"},
        {"rows, combo counter 1", [] { Grid::PlayerMoveEvent.SafeInvoke(30, 2, 1); }, "Row"},
        {"rows with combo 2", [] { Grid::PlayerMoveEvent.SafeInvoke(40, 1, 2); }, "Combo"},
        {"rows with combo 5", [] { Grid::PlayerMoveEvent.SafeInvoke(90, 3, 5); }, "Combo"},
        {"game over", [] { GameController::EndOfGameEvent.SafeInvoke(true); }, "GameOver"},
        {"task complete", [] { GameController::EndOfGameEvent.SafeInvoke(false); }, "TaskComplete"},
    };
}

TEST_F(AudioControllerTest, EachEventPlaysItsSound)
{
    for (const ReactionCase& reaction : Reactions())
    {
        SCOPED_TRACE(reaction.name);
        // Silences what the previous reaction started. Without this "Click" could still be playing
        // when the flying reward is checked, and SoundsPlaying would return two keys.
        for (const std::string& key : kSoundKeys)
            m_controller->PlaySound(key, false);
        reaction.raise();
        EXPECT_EQ(SoundsPlaying(), std::vector<std::string>{reaction.sound});
        // Catches a clip that was started twice, which the check above cannot see. Reading the
        // list also empties it for the next reaction.
        EXPECT_EQ(AudioSource::TakePlayed(), std::vector<std::string>{reaction.sound});
    }
}

TEST_F(AudioControllerTest, SoundsOffSilenceEverySoundButNotTheMusic)
{
    Settings::SetSoundsOn(false);
    for (const ReactionCase& reaction : Reactions())
        reaction.raise();
    // The setting must hold for direct calls too, not just for the events.
    for (const std::string& key : kSoundKeys)
        m_controller->PlaySound(key, true);
    EXPECT_TRUE(SoundsPlaying().empty());
    EXPECT_TRUE(AudioSource::TakePlayed().empty());

    LoadScene("MainMenu");
    EXPECT_TRUE(MusicPlays("MenuMusic"));
    // The list was emptied by the check before the scene load, so one entry means that the track
    // was started exactly once.
    EXPECT_EQ(AudioSource::TakePlayed(), std::vector<std::string>{"MenuMusic"});

    Settings::SetSoundsOn(true);
    // The setting is obeyed from the next event on, with no scene load or frame in between.
    Grid::PlayerMoveEvent.SafeInvoke(14, 1, 0);
    EXPECT_TRUE(SoundPlays("Row"));
}

TEST_F(AudioControllerTest, SoundsStopOnRequest)
{
    m_controller->PlaySound("Row", true);
    ASSERT_TRUE(SoundPlays("Row"));
    m_controller->PlaySound("Row", false);
    EXPECT_FALSE(SoundPlays("Row"));
    // A key that is no sound, or a track, plays nothing.
    m_controller->PlaySound("Nope", true);
    // "MenuMusic" is a real track, but PlaySound must not reach the music sources.
    m_controller->PlaySound("MenuMusic", true);
    EXPECT_EQ(AudioSource::TakePlayed(), std::vector<std::string>{"Row"});
    EXPECT_FALSE(MusicPlays("MenuMusic"));
}

TEST_F(AudioControllerTest, SceneLoadsSwitchBetweenTheTracks)
{
    struct Step
    {
        const char* scene;
        bool menu;
    };
    // "MainMenu" gets the menu track and the other scenes get the game track. Going back to the
    // menu checks the switch in both directions.
    const Step steps[] = {
        {"MainMenu", true}, {"Korvid", false}, {"MainMenu", true}, {"Test", false}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.scene);
        LoadScene(step.scene);
        EXPECT_EQ(MusicPlays("MenuMusic"), step.menu);
        EXPECT_EQ(MusicPlays("GameMusic"), !step.menu);
    }
    // The tracks loop: minutes later the game's still plays.
    StepSeconds(120.0);
    EXPECT_TRUE(MusicPlays("GameMusic"));
}

TEST_F(AudioControllerTest, MusicOffInTheMenuStopsAtOnceAndOnStartsTheMenuTrack)
{
    LoadScene("MainMenu");
    ASSERT_TRUE(MusicPlays("MenuMusic"));

    Settings::SetMusicOn(false);
    // No frame is stepped since the setting changed, so the track must stop within the SetMusicOn
    // call itself.
    EXPECT_FALSE(MusicPlays("MenuMusic"));
    EXPECT_FALSE(MusicPlays("GameMusic"));

    // Off, a scene load starts nothing.
    LoadScene("MainMenu");
    EXPECT_FALSE(MusicPlays("MenuMusic"));
    (void)AudioSource::TakePlayed();

    Settings::SetMusicOn(true);
    EXPECT_TRUE(MusicPlays("MenuMusic"));
    EXPECT_EQ(AudioSource::TakePlayed(), std::vector<std::string>{"MenuMusic"});
}

TEST_F(AudioControllerTest, MusicOnStartsTheMenuTrackEvenFromTheGameTrack)
{
    LoadScene("Korvid");
    ASSERT_TRUE(MusicPlays("GameMusic"));
    // Music is already on here, as the game track plays. Setting it on again still reaches the
    // controller, which starts the menu track whatever the scene.
    Settings::SetMusicOn(true);
    EXPECT_TRUE(MusicPlays("MenuMusic"));
    EXPECT_FALSE(MusicPlays("GameMusic"));
}

TEST_F(AudioControllerTest, PlayMusicStartsOneTrackAndStopsTheOther)
{
    m_controller->PlayMusic("GameMusic", true);
    EXPECT_TRUE(MusicPlays("GameMusic"));
    m_controller->PlayMusic("MenuMusic", true);
    EXPECT_TRUE(MusicPlays("MenuMusic"));
    EXPECT_FALSE(MusicPlays("GameMusic"));
    // Stopping one stops them all.
    m_controller->PlayMusic("GameMusic", false);
    EXPECT_FALSE(MusicPlays("MenuMusic"));
    EXPECT_FALSE(MusicPlays("GameMusic"));
    // An unknown key leaves the music as it is.
    m_controller->PlayMusic("MenuMusic", true);
    // "Combo" is a sound and not a track, so the call must be ignored before anything is stopped,
    // unlike the "GameMusic" stop above.
    m_controller->PlayMusic("Combo", false);
    EXPECT_TRUE(MusicPlays("MenuMusic"));
}

TEST_F(AudioControllerTest, ADestroyedControllerStopsListening)
{
    const int before = Grid::PlayerMoveEvent.ListenerCount();
    // DestroyImmediate takes effect within the call, so the listener count can be compared without
    // stepping a frame.
    DestroyImmediate(*GameObject::Find(AudioController::kObjectName));
    EXPECT_EQ(Grid::PlayerMoveEvent.ListenerCount(), before - 1);
    // A controller still listening would answer this move with "Combo" and the scene load below
    // with "MenuMusic".
    Grid::PlayerMoveEvent.SafeInvoke(40, 1, 2);
    SceneManager::LoadScene("MainMenu");
    StepFrames(1);
    EXPECT_TRUE(AudioSource::TakePlayed().empty());
    // The next call makes a fresh one.
    AudioController* fresh = AudioController::GetInstance();
    ASSERT_NE(fresh, nullptr);
    fresh->PlaySound("Combo", true);
    EXPECT_EQ(AudioSource::TakePlayed(), std::vector<std::string>{"Combo"});
}

} // namespace
} // namespace bv
