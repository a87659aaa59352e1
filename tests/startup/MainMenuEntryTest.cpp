// The main menu's entry: input off until it is done, one level-up per entry, the rate-us
// prompt only after a level-up, and the games list.
#include "StartUpFixture.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "foundation/RunState.h"
#include "hud/DlgAbstract.h"
#include "menus/DlgLvlUp.h"
#include "menus/GameUIElement.h"
#include "menus/TasksBox_OpenScene.h"
#include "progression/Balance.h"
#include "progression/User.h"
#include "services/SceneLoader.h"
#include "startup/Initializer.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <string>

namespace bv::test
{
namespace
{

// Enters the menu through a whole start-up or a repeated load, steps frames until Initializer
// reports that it is done, and compares labels, card faces and counters with User and Balance. The
// lookups by object name give null or a placeholder text when nothing is found, so a missing
// object can be polled for or shows up as a readable mismatch. Profile data and RunState hooks are
// put in place before the entry that is to use them. An entry with a level-up waits for taps
// twice, first on the dialog and then on the hand-out of tasks, before the tests wait for its end.
constexpr const char* kMenu = SceneLoader::kMainMenuScene;

/// Taps through a running hand-out of new tasks, a card a tap, until it has ended; false when
/// it does not end within ten seconds.
bool TakeHandOut()
{
    const Vec2 anywhere{20.0f, 20.0f};
    // A pass steps 1 + 9 = 10 frames, so 60 passes make 600 frames, which is ten seconds at 60
    // frames a second.
    for (int tap = 0; tap < 60; ++tap)
    {
        const TasksBox_OpenScene* handOut = TasksBox_OpenScene::instance.Get();
        // A missing hand-out counts as ended, so this also succeeds when none was started. The
        // check comes before the tap, so no tap falls on the menu once the hand-out has closed.
        if (!handOut || !handOut->IsOpen)
            return true;
        Input::InjectPress(anywhere);
        // The press and the release are put in different frames, so that the engine steps once
        // with the finger down.
        Engine::Step();
        Input::InjectRelease(anywhere);
        for (int frame = 0; frame < 9; ++frame)
            Engine::Step();
    }
    return false;
}

Initializer* FindInitializer()
{
    const Ref<GameObject> object = GameObject::Find("MainMenu");
    return object ? object->GetComponent<Initializer>() : nullptr;
}

DlgLvlUp* FindLvlUp()
{
    const Ref<GameObject> object = GameObject::Find("DlgLvlUp");
    return object ? object->GetComponent<DlgLvlUp>() : nullptr;
}

std::string TextOf(const std::string& objectPath)
{
    const Ref<GameObject> object = GameObject::Find(objectPath);
    const Text* text = object ? object->GetComponent<Text>() : nullptr;
    // The placeholder matches no number, so a missing label fails the comparison and names itself
    // in the message.
    return text ? text->text : "<none>";
}

/// The text of the shown label `label` on the card of a game ("card_Korvid").
std::string CardTextOf(const Game& game, const std::string& label)
{
    const Ref<GameObject> card = GameObject::Find("card_" + game.name);
    if (!card)
        return "<no card>";
    // Searches inside one card only, because the cards of different games use the same label names
    // and a search of the whole scene could return another game's text.
    for (const Text* text : card->GetComponentsInChildren<Text>())
        if (text->gameObject().Name() == label)
            return text->text;
    return "<none>";
}

GameUIElement::StateGameUI FaceOf(const Game& game)
{
    const Ref<GameObject> card = GameObject::Find("card_" + game.name);
    // An EXPECT, since gtest's fatal ASSERT macros work only in functions returning void. The
    // fallback below is Coming, a face that no test here expects, so a missing card cannot pass as
    // a match.
    EXPECT_TRUE(card.IsValid()) << game.name;
    return card ? card->GetComponent<GameUIElement>()->State() : GameUIElement::StateGameUI::Coming;
}

class MainMenuEntryTest : public StartUpTest
{
protected:
    /// Start-up, then the menu up to its first frame.
    void EnterThroughStartUp()
    {
        User::SetAcceptNewTerms(true);
        Launch();
        ASSERT_TRUE(StepUntilScene(kMenu));
    }
    static void EnterAgain()
    {
        SceneLoader::LoadMainMenu(1);
        ASSERT_TRUE(StepUntilScene(kMenu));
    }
    static bool EntryDone()
    {
        const Initializer* initializer = FindInitializer();
        // False while there is no menu object, so it can be polled from the first frame of an
        // entry.
        return initializer && initializer->IsDone();
    }
};

TEST_F(MainMenuEntryTest, TouchesDoNothingUntilTheEntryIsDone)
{
    EnterThroughStartUp();
    ASSERT_NE(FindInitializer(), nullptr);
    EXPECT_FALSE(EventSystem::IsEnabled());
    TapUi("btn_play_Korvid");
    StepFrames(2);
    EXPECT_EQ(ActiveSceneName(), kMenu);

    ASSERT_TRUE(StepUntil(&EntryDone));
    EXPECT_TRUE(EventSystem::IsEnabled());
    // The same tap as before, now with an effect: this shows that the earlier one was ignored
    // because input was off and not because it missed the button.
    TapUi("btn_play_Korvid");
    ASSERT_TRUE(StepUntil([] { return ActiveBuildIndex() == 1; }));
}

TEST_F(MainMenuEntryTest, TheListShowsTheProfileAndLocksGamesItDoesNotOwn)
{
    EnterThroughStartUp();
    ASSERT_TRUE(StepUntil(&EntryDone));
    EXPECT_EQ(TextOf("txt_goldCount"), std::to_string(User::Gold()));
    EXPECT_EQ(TextOf("txt_gemsCount"), std::to_string(User::Gems()));
    EXPECT_EQ(TextOf("txt_level"), std::to_string(User::Instance().CurrentLevel().levelValue));

    const Balance& balance = Balance::Instance();
    for (int id = 1; id <= 6; ++id)
    {
        SCOPED_TRACE("game " + std::to_string(id));
        const Game* game = balance.FindGame(id);
        ASSERT_NE(game, nullptr);
        const bool owned = User::Instance().HasGame(id);
        EXPECT_EQ(owned, game->lvlReq == 0); // a new profile owns the free games only
        EXPECT_EQ(FaceOf(*game),
                  owned ? GameUIElement::StateGameUI::Play : GameUIElement::StateGameUI::LvlReq);
        // The name sits in a different label on each face: txt_gameTitle when the game can be
        // played, txt_gameName when it is locked.
        EXPECT_EQ(CardTextOf(*game, owned ? "txt_gameTitle" : "txt_gameName"), game->name);
        if (!owned)
        {
            EXPECT_NE(CardTextOf(*game, "txt_onLvl").find(std::to_string(game->lvlReq)),
                      std::string::npos);
            TapUi("btn_lvlReq_" + game->name);
            StepFrames(2);
            EXPECT_EQ(ActiveSceneName(), kMenu);
        }
    }
}

TEST_F(MainMenuEntryTest, ALockedGameSaysWhatItWaitsFor)
{
    // A level that opens game 3 but not game 4.
    const int level = Balance::Instance().FindGame(3)->lvlReq;
    const int nextLevel = Balance::Instance().FindGame(4)->lvlReq;
    // If both games opened at the same level, game 4 would be open for sale as well and there
    // would be no locked card to check.
    ASSERT_LT(level, nextLevel);
    // Stored before the launch so that the menu is built for this level. Game 1 is then playable,
    // game 3 has its level reached but is not owned and shows its price face, and game 4 still
    // waits for its level.
    Data::SetInt(level, User::kLevelKey);
    EnterThroughStartUp();
    ASSERT_TRUE(StepUntil(&EntryDone));
    const Balance& balance = Balance::Instance();
    EXPECT_EQ(FaceOf(*balance.FindGame(1)), GameUIElement::StateGameUI::Play);
    EXPECT_EQ(CardTextOf(*balance.FindGame(1), "txt_btn_play"), "PLAY");
    EXPECT_EQ(FaceOf(*balance.FindGame(3)), GameUIElement::StateGameUI::Buy);
    EXPECT_EQ(CardTextOf(*balance.FindGame(3), "txt_btn_buy"), "BUY");
    EXPECT_EQ(FaceOf(*balance.FindGame(4)), GameUIElement::StateGameUI::LvlReq);
    EXPECT_EQ(CardTextOf(*balance.FindGame(4), "txt_onLvl"),
              "Opens at level " + std::to_string(nextLevel));
}

TEST_F(MainMenuEntryTest, ExperienceForTwoLevelsGivesOneLevelUpPerEntry)
{
    int rateUsShown = 0;
    // Always willing, so the count of prompts depends only on when the entry decides to ask.
    RunState::Current().startUp.canShowRateUs = [] { return true; };
    RunState::Current().startUp.openRateUs = [&] { ++rateUsShown; };
    const Balance& balance = Balance::Instance();
    const int first = balance.GetLevelFor(1).expRequired;
    const int second = balance.GetLevelFor(2).expRequired;
    // The second term cancels out, so this holds when level 3 costs more than 0. The third entry
    // relies on that: with 0 experience left at level 2, no further level-up may be due.
    ASSERT_LT(second, balance.GetLevelFor(3).expRequired + second); // three levels exist
    // Exactly enough for two levels. If they cost 10 and 20, the profile starts with 30, has 20
    // left after the first entry and 0 after the second.
    User::Instance().ChangeExperience(first + second);
    const size_t tasksBefore = User::Instance().ActiveTasks().size();

    EnterThroughStartUp();
    ASSERT_TRUE(StepUntil([] { return FindLvlUp() && FindLvlUp()->IsOpened(); }));
    // Level and experience have already changed while the dialog is open; closing it is not what
    // grants the level. The price of the level is taken off the experience, which leaves only the
    // second amount.
    EXPECT_EQ(User::Instance().CurrentLevel().levelValue, 1);
    EXPECT_EQ(FindLvlUp()->ShownLevel().levelValue, 1);
    EXPECT_EQ(User::Experience(), second);
    // Input comes on with the dialog, the rate-us prompt waits for it to close.
    EXPECT_TRUE(EventSystem::IsEnabled());
    // Gives a prompt that does not wait for the dialog thirty frames in which to show up.
    StepFrames(30);
    EXPECT_EQ(rateUsShown, 0);
    TapUi("DlgLvlUp");
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    EXPECT_GT(User::Instance().ActiveTasks().size(), tasksBefore); // the level's award pack
    // The award's tasks are handed out before anything else is offered.
    StepFrames(5);
    EXPECT_EQ(rateUsShown, 0);
    ASSERT_TRUE(TakeHandOut());
    ASSERT_TRUE(StepUntil(&EntryDone));
    // The order is dialog, hand-out, prompt: the count stays 0 through the first two and reaches 1
    // only by the end of the entry.
    EXPECT_EQ(rateUsShown, 1);

    EnterAgain();
    ASSERT_TRUE(StepUntil([] { return FindLvlUp() && FindLvlUp()->IsOpened(); }));
    EXPECT_EQ(User::Instance().CurrentLevel().levelValue, 2);
    EXPECT_EQ(User::Experience(), 0);
    TapUi("DlgLvlUp");
    ASSERT_TRUE(TakeHandOut());
    ASSERT_TRUE(StepUntil(&EntryDone));
    EXPECT_EQ(rateUsShown, 2);

    // Nothing is due on the third entry, and the rate-us prompt is not offered without it.
    EnterAgain();
    ASSERT_TRUE(StepUntil(&EntryDone));
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    EXPECT_EQ(User::Instance().CurrentLevel().levelValue, 2);
    EXPECT_EQ(rateUsShown, 2);
}

TEST_F(MainMenuEntryTest, TheFirstRunIsAnnouncedOnce)
{
    int announced = 0;
    const EventToken token = EventManager::FirstInitEvent.Subscribe([&](bool) { ++announced; });
    EnterThroughStartUp();
    ASSERT_TRUE(StepUntil(&EntryDone));
    EnterAgain();
    ASSERT_TRUE(StepUntil(&EntryDone));
    EventToken copy = token;
    // The callback refers to a local counter, so it must be removed before the test returns.
    EventManager::FirstInitEvent.Unsubscribe(copy);
    // Two entries and one announcement; the flag checked below is kept in Data and is set by then.
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(Data::GetBool(Initializer::kFirstInitKey));
}

TEST_F(MainMenuEntryTest, TheMenuOpensOnTheTabItWasAskedFor)
{
    std::vector<int> opened;
    RunState::Current().startUp.openTabImmediately = [&](int tab) { opened.push_back(tab); };
    EnterThroughStartUp();
    SceneLoader::LoadMainMenu(2);
    ASSERT_TRUE(StepUntilScene(kMenu));
    StepFrames(2);
    // Start-up opens the menu on tab 1 and the explicit load asks for tab 2. Comparing the whole
    // list also catches a repeated call or a wrong order.
    EXPECT_EQ(opened, (std::vector<int>{1, 2}));
}

} // namespace
} // namespace bv::test
