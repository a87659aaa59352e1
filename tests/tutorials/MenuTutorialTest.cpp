// The menu scenarios through the real main menu: which one a visit starts, what the menu
// does while one runs, a hooked button that both moves the scenario on and does its own work,
// presses the dimming swallows, a skip, and entries left half-way or with a damaged flag.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "hud/DlgAbstract.h"
#include "menus/MenuFixture.h"
#include "menus/TabsController.h"
#include "progression/AchievementRules.h"
#include "progression/Balance.h"
#include "progression/User.h"
#include "scenes/KorvidScene.h"
#include "scenes/TutorialBuilding.h"
#include "services/SceneLoader.h"
#include "store/Data.h"
#include "tutorials/MessagePopup.h"
#include "tutorials/TutorialController.h"
#include "tutorials/TutorialMask.h"
#include "tutorials/TutorialScenarioAbstract.h"

#include <optional>
#include <string>
#include <vector>

namespace bv::test
{

namespace
{

constexpr TutorialScenario kMenuScenarios[] = {
    TutorialScenario::AddGame,        TutorialScenario::KeepPlaying,  TutorialScenario::SpeedUpTask,
    TutorialScenario::GetAchievement, TutorialScenario::BuyTasksPack, TutorialScenario::BuyFeature,
};

class MenuTutorialTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        RegisterKorvidScene();
        for (const TutorialScenario scenario : kMenuScenarios)
            Data::DeleteKey(ToString(scenario));
    }

    static void EnterMenu()
    {
        MenuTest::EnterMenu();
        StepFrames(15); // the mask fades in
    }

    /// The running scenario, if any.
    [[nodiscard]] static std::optional<TutorialScenario> Running()
    {
        const TutorialController& controller = TutorialController::Instance();
        if (!controller.IsScenarioRunning())
            return std::nullopt;
        return controller.CurrScenario()->MyScenario();
    }
    [[nodiscard]] static int Step()
    {
        return TutorialController::Instance().CurrScenario()->CurrentStep;
    }

    [[nodiscard]] static const TutorialMask* Mask()
    {
        const Ref<GameObject> object = GameObject::Find("TutorialMask");
        return object ? object->GetComponent<TutorialMask>() : nullptr;
    }
    [[nodiscard]] static bool IsDimmed()
    {
        const TutorialMask* mask = Mask();
        return mask && mask->IsDimming();
    }
    [[nodiscard]] static int ShownMessages()
    {
        int shown = 0;
        for (MessagePopup* message :
             GameObject::Find("TutorialCanvas")->GetComponentsInChildren<MessagePopup>(true))
            shown += message->IsShown() ? 1 : 0;
        return shown;
    }
    [[nodiscard]] static bool FooterTakesPresses()
    {
        return EventSystem::FindButton("btn_tab_shop") != nullptr;
    }
    /// A finger's press and release at the centre of a UI object, found whatever it is.
    static void PressAt(const std::string& objectName)
    {
        const Ref<GameObject> object = GameObject::Find(objectName);
        ASSERT_TRUE(object);
        const Vec2 at = object->GetComponent<UIRect>()->ScreenRect().Center();
        Input::InjectPress(at);
        StepFrames(1);
        Input::InjectRelease(at);
        StepFrames(1);
    }
    static void StepUntilTabOpened(int tab)
    {
        for (int i = 0; i < 240 && (TabsController::instance->ActiveTabIndex() != tab ||
                                    TabsController::instance->IsSliding());
             ++i)
            StepFrames(1);
        StepFrames(2);
    }
};

} // namespace

TEST_F(MenuTutorialTest, TheFirstEntryWelcomesTheNextKeepsOnPlayingAndTheThirdShowsNone)
{
    EnterMenu();
    ASSERT_EQ(Running(), TutorialScenario::AddGame);
    EXPECT_EQ(TabsController::instance->ActiveTabIndex(), TabsController::kGamesTab);
    EXPECT_TRUE(IsDimmed());
    EXPECT_EQ(ShownMessages(), 1);
    // The frame is held still: no footer, no back key.
    EXPECT_FALSE(FooterTakesPresses());
    Input::InjectKey(Key::Back);
    StepFrames(2);
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());

    TapUi("btn_tutorialNext");
    EXPECT_EQ(Step(), 2);
    StepUntilTabOpened(TabsController::kTasksTab);
    EXPECT_EQ(Step(), 3) << "the tasks tab's arrival moves the scenario on";
    EXPECT_EQ(ShownMessages(), 1);
    TapUi("btn_tutorialNext");
    StepFrames(15);
    EXPECT_EQ(Running(), std::nullopt);
    EXPECT_TRUE(TutorialController::IsTutorialFinished(TutorialScenario::AddGame));
    EXPECT_FALSE(IsDimmed());
    EXPECT_EQ(ShownMessages(), 0);
    EXPECT_TRUE(FooterTakesPresses());

    EnterMenu();
    ASSERT_EQ(Running(), TutorialScenario::KeepPlaying);
    EXPECT_EQ(TabsController::instance->ActiveTabIndex(), TabsController::kTasksTab);
    TapUi("btn_tutorialNext");
    StepFrames(15);
    EXPECT_EQ(Running(), std::nullopt);
    EXPECT_TRUE(TutorialController::IsTutorialFinished(TutorialScenario::KeepPlaying));

    EnterMenu();
    EXPECT_EQ(Running(), std::nullopt);
    EXPECT_FALSE(IsDimmed());
    EXPECT_TRUE(FooterTakesPresses());
}

TEST_F(MenuTutorialTest, ThePointedButtonMovesTheScenarioOnAndStillOpensItsScreen)
{
    TutorialController::FinishTutorial(TutorialScenario::AddGame);
    TutorialController::FinishTutorial(TutorialScenario::KeepPlaying);
    Achievement& first = Balance::Instance().GetAchievementsFor("Korvid").front();
    AchievementRules::SetProgress(first, first.achValues.front());
    EnterMenu();
    ASSERT_EQ(Running(), TutorialScenario::GetAchievement);
    EXPECT_EQ(Step(), 1);

    // A press on the dimmed part reaches nothing under it.
    PressAt("btn_play_Korvid");
    EXPECT_EQ(Step(), 1);
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    EXPECT_EQ(SceneManager::ActiveScene().Name(), SceneLoader::kMainMenuScene);

    // The pointed-at button shows through the hole and does both.
    TapUi("btn_achievements_Korvid");
    EXPECT_EQ(Step(), 2);
    for (int i = 0; i < 120 && !EventSystem::FindButton("GetAward_b"); ++i)
        StepFrames(1);
    StepFrames(20);
    EXPECT_TRUE(DlgAbstract::IsAnyDlgOpen()) << "the achievements screen opened";
    EXPECT_TRUE(IsDimmed()) << "the award button is spotted";
    const int gems = User::Gems();
    TapUi("GetAward_b");
    StepFrames(15);
    EXPECT_EQ(Running(), std::nullopt);
    EXPECT_GT(User::Gems(), gems) << "the award was paid as well";
    EXPECT_TRUE(TutorialController::IsTutorialFinished(TutorialScenario::GetAchievement));
    EXPECT_FALSE(IsDimmed());
    EXPECT_NE(EventSystem::FindButton("btn_play_Korvid"), nullptr) << "the cards' buttons are back";
}

TEST_F(MenuTutorialTest, ASkipFinishesTheScenarioForGoodAndGivesTheMenuBack)
{
    EnterMenu();
    ASSERT_EQ(Running(), TutorialScenario::AddGame);
    TapUi(kTutorialSkipButtonName);
    StepFrames(15);
    EXPECT_EQ(Running(), std::nullopt);
    EXPECT_TRUE(TutorialController::IsTutorialFinished(TutorialScenario::AddGame));
    EXPECT_FALSE(IsDimmed());
    EXPECT_EQ(ShownMessages(), 0);
    EXPECT_TRUE(FooterTakesPresses());
    EXPECT_EQ(EventSystem::FindButton(kTutorialSkipButtonName), nullptr);

    EnterMenu();
    EXPECT_EQ(Running(), TutorialScenario::KeepPlaying) << "the welcome never comes back";
}

TEST_F(MenuTutorialTest, AnEntryLeftHalfWayStartsTheScenarioAgainAndLeavesNothingLocked)
{
    EnterMenu();
    ASSERT_EQ(Running(), TutorialScenario::AddGame);
    TapUi("btn_tutorialNext");
    ASSERT_EQ(Step(), 2);

    // Focus lost and back, then the menu left for a game and entered again.
    Engine::SendApplicationFocus(false);
    StepFrames(2);
    Engine::SendApplicationFocus(true);
    StepFrames(2);
    EXPECT_EQ(Step(), 2);
    SceneManager::LoadScene("Korvid");
    StepFrames(30);
    EXPECT_FALSE(TutorialController::IsTutorialFinished(TutorialScenario::AddGame));
    EXPECT_FALSE(TutorialController::Instance().IsScenarioRunning());

    EnterMenu();
    ASSERT_EQ(Running(), TutorialScenario::AddGame);
    EXPECT_EQ(Step(), 1);
    TapUi(kTutorialSkipButtonName);
    StepFrames(15);
    EXPECT_FALSE(IsDimmed());
    EXPECT_TRUE(FooterTakesPresses());
}

TEST_F(MenuTutorialTest, ADamagedFlagPlaysTheScenarioAgainAndIsStoredSoundAtItsEnd)
{
    struct Damage
    {
        const char* what;
        void (*store)(const std::string& key);
    };
    const Damage damages[] = {
        {"a text", [](const std::string& key) { Data::SetString("yes", key); }},
        {"a number that is no flag", [](const std::string& key) { Data::SetInt(7, key); }},
        {"a negative number", [](const std::string& key) { Data::SetInt(-1, key); }},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.what);
        damage.store("AddGame");
        EnterMenu();
        ASSERT_EQ(Running(), TutorialScenario::AddGame);
        TapUi(kTutorialSkipButtonName);
        StepFrames(2);
        EXPECT_EQ(KeyValueStore::Current().GetInt("AddGame", -5), 1);
    }
}

} // namespace bv::test
