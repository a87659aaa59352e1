// The menu's other dialogs: removing a task, the level-up's award, the games preview, the
// back key with the exit dialog, and the opening that ends in DlgHasBeenOpenedEvent.
#include "MenuFixture.h"

#include "engine/Device.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/DlgAbstract.h"
#include "menus/DlgExitApp.h"
#include "menus/DlgHelp.h"
#include "menus/DlgLvlUp.h"
#include "menus/DlgPreviewGames.h"
#include "menus/DlgRateUs.h"
#include "menus/DlgRemoveTask.h"
#include "menus/DlgSettings.h"
#include "menus/DlgUpdateTerms.h"
#include "menus/GameShopUI.h"
#include "menus/MainMenuDialogs.h"
#include "online/OnlineSettings.h"
#include "progression/Balance.h"
#include "progression/TaskPack.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "services/SceneLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bv::test
{
namespace
{

// Opens the menu's dialogs by click, by event or by direct call, and checks what they show and
// what they change in the profile, the raised events and the device's requests. Most tests begin
// in the entered menu and fetch their dialog through this accessor, which needs a living
// MainMenuDialogs and so a loaded menu scene. The rating test prepares the profile first and loads
// the menu itself. User, Balance and the events are shared, so the tests that hand out tasks
// compare counts taken before and after the tap. Event subscriptions are scoped and end with the
// test.
MainMenuDialogs& Dialogs()
{
    return *MainMenuDialogs::instance;
}

// Equal arguments give equal but separate tasks. A test can therefore put one copy in the profile
// and hand another to a dialog, and the two belong together by their content, not by their
// address.
Task KorvidRowsTask(int id, int rows)
{
    Task task;
    task.id = id;
    task.nameKey = "task_type_1";
    task.taskLevel = 1;
    task.taskType = 1;
    task.gameID = 1;
    task.TaskValue = rows;
    task.AwardGold = 10;
    task.AwardXP = 5;
    return task;
}

bool HasTask(int id)
{
    const std::vector<Task>& tasks = User::Instance().ActiveTasks();
    return std::any_of(tasks.begin(), tasks.end(), [id](const Task& t) { return t.id == id; });
}

class MenuDialogsTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        EnterMenu();
    }
};

TEST_F(MenuDialogsTest, RemovingATaskTakesItFromTheProfileOnce)
{
    // The second task shows that only the one asked about is removed, and it serves the later case
    // of closing without removing.
    User::Instance().AddTasks({KorvidRowsTask(9201, 10), KorvidRowsTask(9202, 20)});
    std::vector<int> removed;
    ScopedSubscription onRemoved(EventManager::TaskRemovedByBtnEvent,
                                 [&](const Task& task) { removed.push_back(task.id); });
    DlgRemoveTask& dialog = *Dialogs().RemoveTask();
    dialog.OpenDlg(KorvidRowsTask(9201, 10));
    // The message wraps the task's own text with its value filled in: rows = 10 gives "Remove 10
    // rows". The literal relies on the English texts being in use.
    EXPECT_EQ(TextOf("txt_message"),
              Localization::GetWithFormat("dlg_removeTask_mess", "Remove 10 rows"));
    Click("btn_remove");
    EXPECT_FALSE(dialog.IsOpened());
    EXPECT_FALSE(HasTask(9201));
    EXPECT_TRUE(HasTask(9202));
    EXPECT_EQ(removed, std::vector<int>{9201});

    // Closed without removing, it remembers nothing: a late remove does nothing.
    dialog.OpenDlg(KorvidRowsTask(9202, 20));
    Click("btn_close");
    EXPECT_FALSE(dialog.RememberedTask().has_value());
    dialog.RemoveTask();
    EXPECT_TRUE(HasTask(9202));
    EXPECT_EQ(removed, std::vector<int>{9201});
}

TEST_F(MenuDialogsTest, LevelUpShowsTheAwardPackAndTheGameItOpensAndATapHandsOutTheTasks)
{
    const struct
    {
        int level;
        const char* newGame; // empty: the level opens no game
    } cases[] = {{2, ""}, {3, "Dravik"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        const Level& level = Balance::Instance().GetLevelFor(c.level);
        // Points to the level's award pack; a level naming an unknown pack is covered by the next
        // test.
        const TaskPack* pack = level.GetAwardTasksPack();
        ASSERT_NE(pack, nullptr);
        DlgLvlUp& dialog = *Dialogs().LvlUpDlg();
        dialog.OpenDlg(level);
        ASSERT_TRUE(StepUntilOpened("DlgLvlUp"));
        EXPECT_EQ(TextOf("txt_tasksCount"), "\xC3\x97" + std::to_string(pack->tasksCount));
        const Slider& difficulty = *dialog.m_difficultySlider;
        EXPECT_EQ(difficulty.maxValue, DlgLvlUp::kDifficultyMax);
        EXPECT_FLOAT_EQ(difficulty.Value(), static_cast<float>(pack->hardLvl));
        // An empty name means the view must be hidden. Level 2 expects it hidden and level 3
        // expects it shown, so the dialog has to set it on each opening.
        EXPECT_EQ(IsShown("NewGameView"), *c.newGame != '\0');
        if (*c.newGame)
        {
            EXPECT_EQ(TextOf("txt_newGameName"), c.newGame);
        }

        // Taken anew in each pass, because the tasks from level 2 are still in the profile when
        // level 3 adds its own.
        const size_t before = User::Instance().ActiveTasks().size();
        const Vec2 anywhere{20.0f, 20.0f};
        // No button is aimed at: a tap at any point closes the dialog. Press and release get a
        // frame each here, while the next test puts both into one.
        Input::InjectPress(anywhere);
        StepFrames(1);
        Input::InjectRelease(anywhere);
        StepFrames(1);
        EXPECT_FALSE(dialog.IsOpened());
        // The tasks are in the profile as soon as the tap has closed the dialog. With 2 tasks
        // before and a pack of 3, the count must be 5.
        EXPECT_EQ(User::Instance().ActiveTasks().size(), before + pack->tasksCount);
    }
}

TEST_F(MenuDialogsTest, ALevelWhosePackIsMissingShowsNoPackAndATapOnlyCloses)
{
    // A copy, not a reference: the changed pack name must not reach the shared Balance data.
    Level level = Balance::Instance().GetLevelFor(2);
    level.awardPackName = "NoSuchPack";
    DlgLvlUp& dialog = *Dialogs().LvlUpDlg();
    dialog.OpenDlg(level);
    ASSERT_TRUE(StepUntilOpened("DlgLvlUp"));
    EXPECT_FALSE(IsShown("PackView"));
    const size_t before = User::Instance().ActiveTasks().size();
    // A quick mouse click: pressed and released between two frames.
    const Vec2 anywhere{20.0f, 20.0f};
    Input::InjectPress(anywhere);
    Input::InjectRelease(anywhere);
    StepFrames(1);
    EXPECT_FALSE(dialog.IsOpened());
    EXPECT_EQ(User::Instance().ActiveTasks().size(), before);
}

TEST_F(MenuDialogsTest, ThePreviewListsTheGamesNotOwnedYetNamedOnceTheirLevelIsReached)
{
    DlgPreviewGames& dialog = *Dialogs().PreviewGamesDlg();
    const auto tileOf = [&dialog](const std::string& name) -> GameShopUI*
    {
        // Inactive tiles are passed over, as a tile can stay in the list without being on show. A
        // tile may also have no game, so that is tested before its name is read.
        for (const Ref<GameShopUI>& tile : dialog.m_tiles)
            if (tile && tile->gameObject().ActiveSelf() && tile->ShownGame() &&
                tile->ShownGame()->name == name)
                return tile.Get();
        return nullptr;
    };
    dialog.OpenDlg();
    // Counts the games still to be had; the ones owned from the start are left out.
    EXPECT_EQ(dialog.Games().size(), 6u);
    EXPECT_FALSE(IsShown("txt_message")) << "the message is for an empty list";
    // Owned from the start: no tile.
    EXPECT_EQ(tileOf("Korvid"), nullptr);
    EXPECT_EQ(tileOf("Zibba"), nullptr);
    GameShopUI* dravik = tileOf("Dravik");
    ASSERT_NE(dravik, nullptr);
    EXPECT_EQ(dravik->gameObject().Name(), "Dravik");
    EXPECT_FALSE(dravik->IsAvailable());
    // The label stays blank below the game's level although the tile's object already carries the
    // name. That is why tileOf asks for the shown game and not for the label.
    EXPECT_EQ(dravik->m_nameText->text, "");
    dialog.CloseDlg();

    // Raises the profile to the level of game 3, Dravik. The `dravik` pointer is used again after
    // reopening, so the dialog must show the game on the same tile as before.
    ReachLevel(Balance::Instance().FindGame(3)->lvlReq);
    dialog.OpenDlg();
    EXPECT_TRUE(dravik->IsAvailable());
    EXPECT_EQ(dravik->m_nameText->text, "Dravik");
    ASSERT_NE(tileOf("Murrel"), nullptr);
    // Availability is judged game by game: reaching Dravik's level leaves Murrel locked.
    EXPECT_FALSE(tileOf("Murrel")->IsAvailable());
}

TEST_F(MenuDialogsTest, TheBackKeyClosesTheTopDialogAndWithNoneAsksToLeave)
{
    const auto back = []
    {
        Input::InjectKey(Key::Back);
        StepFrames(1);
    };
    Click("btn_settings");
    // Opened straight over the settings, to have two dialogs stacked. The first Back must take
    // only this one.
    Dialogs().Help()->OpenDlg(*Balance::Instance().FindGame(1));
    back();
    EXPECT_FALSE(Dialogs().Help()->IsOpened());
    EXPECT_TRUE(Dialogs().Settings()->IsOpened());
    back();
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    back();
    EXPECT_TRUE(Dialogs().ExitAppDlg()->IsOpened());
    Click("btn_stay");
    EXPECT_FALSE(Dialogs().ExitAppDlg()->IsOpened());
    EXPECT_FALSE(Device::IsQuitRequested());

    // During a tutorial the back key is the tutorial's.
    EventManager::TutorialScenarioStartEvent.SafeInvoke(static_cast<TutorialScenario>(0));
    // No dialog is open, so outside a tutorial this press would bring up the exit dialog.
    back();
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    // Gives the back key to the menu again; the next press depends on it.
    EventManager::TutorialScenarioEndEvent.SafeInvoke(static_cast<TutorialScenario>(0));
    back();
    ASSERT_TRUE(Dialogs().ExitAppDlg()->IsOpened());
    Click("btn_exit");
    // Leaving is only recorded as a request, so the test goes on running and can read it.
    EXPECT_TRUE(Device::IsQuitRequested());
}

TEST_F(MenuDialogsTest, ADialogCountsAsOpenedWhenItsOpeningAnimationEnds)
{
    std::vector<std::string> opened;
    ScopedSubscription onOpened(EventManager::DlgHasBeenOpenedEvent, [&](DlgAbstract& dialog)
                                { opened.push_back(dialog.gameObject().Name()); });
    Click("btn_settings");
    // IsOpened turns true at once, while the event waits for the animation. Code that needs the
    // finished dialog has to wait for the event.
    EXPECT_TRUE(Dialogs().Settings()->IsOpened());
    EXPECT_TRUE(opened.empty()) << "raised before the opening played";
    // Long enough for the whole opening animation, after which exactly one event is expected.
    StepSeconds(0.5);
    EXPECT_EQ(opened, std::vector<std::string>{"DlgSettings"});
    // Reopened, it plays again and is announced again.
    Dialogs().Settings()->CloseDlg();
    Click("btn_settings");
    StepSeconds(0.5);
    EXPECT_EQ(opened, (std::vector<std::string>{"DlgSettings", "DlgSettings"}));
}

TEST_F(MenuDialogsTest, AGamesHelpNamesTheGameAndShowsItsHelpText)
{
    const Game& dravik = *Balance::Instance().FindGame(3);
    // Raised directly, without a button. The dialog is checked with no frame in between, so the
    // event's handler must open it within this call.
    EventManager::OpenDlgGameHelpBtnDown.SafeInvoke(dravik);
    ASSERT_TRUE(Dialogs().Help()->IsOpened());
    const DlgHelp& help = *Dialogs().Help();
    EXPECT_EQ(help.m_title->text, Localization::GetWithFormat("dlg_help_title", "Dravik"));
    EXPECT_EQ(TranslatedGameName(dravik), "Dravik");
    EXPECT_EQ(help.m_message->text, Localization::Get(dravik.helpKey));
    Click("btn_ok");
    EXPECT_FALSE(Dialogs().Help()->IsOpened());
}

// Does not enter the menu in its set-up, because the level-up must be due before the menu loads.
class MenuEntryRateUsTest : public MenuTest
{
};

TEST_F(MenuEntryRateUsTest, ALevelUpToTheRatingLevelIsFollowedByTheRatingPrompt)
{
    const int level = Balance::Instance().StartStats.rateUsLvlReq;
    ReachLevel(level - 1);
    User& user = User::Instance();
    // Adds exactly what is missing: with 100 required and 30 in hand, 70. This makes the level-up
    // possible but does not carry it out.
    user.ChangeExperience(user.NextLevel().expRequired - User::Experience());
    ASSERT_TRUE(user.CanLevelUp());
    SceneManager::LoadScene(SceneLoader::kMainMenuScene);
    ASSERT_TRUE(StepUntilOpened("DlgLvlUp"));
    EXPECT_FALSE(Dialogs().RateUsDlg()->IsOpened()) << "the level-up comes first";
    const Vec2 anywhere{20.0f, 20.0f};
    Input::InjectPress(anywhere);
    StepFrames(1);
    Input::InjectRelease(anywhere);
    // The award's tasks are handed out first; the prompt waits for the last card.
    StepFrames(5);
    EXPECT_FALSE(Dialogs().RateUsDlg()->IsOpened());
    ASSERT_TRUE(TakeHandOut());
    ASSERT_TRUE(StepUntilOpened("DlgRateUs"));
    // The test itself only added experience; the level was raised in the course of entering the
    // menu.
    EXPECT_EQ(user.CurrentLevel().levelValue, level);
}

TEST_F(MenuDialogsTest, ATermsLinkTurnsVisitedAndOpensItsPage)
{
    Ref<GameObject> object = GameObject::Create("DlgUpdateTerms");
    auto& dialog = object->AddComponent<DlgUpdateTerms>();
    // The dialog is built by hand here, so its link texts must be assigned before OpenDlg, which
    // writes into them.
    dialog.m_termsLinkText = GameObject::Create("txt_terms")->AddComponent<Text>().RefAs<Text>();
    dialog.m_privacyLinkText =
        GameObject::Create("txt_privacy")->AddComponent<Text>().RefAs<Text>();
    dialog.OpenDlg();
    EXPECT_EQ(dialog.m_termsLinkText->text, Localization::Get("dlg_updateTerms_link_terms"));
    // Copied before any click, to show that visiting one link leaves the other's colour alone.
    const Color unvisited = dialog.m_privacyLinkText->color;
    dialog.OnTermsLinkDown();
    EXPECT_EQ(dialog.m_termsLinkText->color, DlgUpdateTerms::kVisitedLinkColor);
    EXPECT_EQ(dialog.m_privacyLinkText->color, unvisited);
    dialog.OnPrivacyPolicyLinkDown();
    EXPECT_EQ(dialog.m_privacyLinkText->color, DlgUpdateTerms::kVisitedLinkColor);
    const OnlineSettings& settings = OnlineSettings::Current();
    // The order counts too: the terms were opened first, then the privacy policy, each once.
    EXPECT_EQ(OpenedUrls(),
              (std::vector<std::string>{settings.termsOfServiceUrl, settings.privacyPolicyUrl}));
    EXPECT_TRUE(dialog.IsOpened()) << "reading the terms does not accept them";
}

} // namespace
} // namespace bv::test
