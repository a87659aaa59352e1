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
#include "foundation/RunState.h"
#include "games/common/GameFixture.h"
#include "hud/DlgAbstract.h"
#include "menus/BoxUI.h"
#include "menus/MenuFixture.h"
#include "menus/TabsController.h"
#include "progression/AchievementRules.h"
#include "progression/Balance.h"
#include "progression/TaskObject.h"
#include "progression/TaskPackRules.h"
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

// Drives the main menu with injected presses and keys, then compares the controller's scenario and
// step with what the player would see: the mask, the popups and the buttons that can be pressed. A
// test first prepares the stored state, then calls EnterMenu and reads which scenario that entry
// started. Finished flags outlive an entry within a test, so the way one visit ends decides what
// the next one shows. The second fixture builds on the first and adds a fixed clock and setters
// for boxes, tasks and flags, which its tests combine to bring about one scenario's conditions.
constexpr TutorialScenario kMenuScenarios[] = {
    TutorialScenario::AddGame,        TutorialScenario::KeepPlaying,  TutorialScenario::SpeedUpTask,
    TutorialScenario::GetAchievement, TutorialScenario::BuyTasksPack, TutorialScenario::BuyFeature,
};

// The helpers look up the controller, mask and canvas again at each call and keep no pointers,
// because every EnterMenu may replace the objects that an earlier call found.
class MenuTutorialTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        RegisterKorvidScene();
        // ToString(scenario) is the storage key itself, which is why a later test can damage the
        // flag under the plain key "AddGame". Without the deletes, a scenario finished in one test
        // could be missing from the next.
        for (const TutorialScenario scenario : kMenuScenarios)
            Data::DeleteKey(ToString(scenario));
    }

    // Hides the base helper of the same name, so each entry in these tests gets the extra frames
    // before anything is checked.
    static void EnterMenu()
    {
        // The qualified name is needed: a plain EnterMenu() would call this function again without
        // end.
        MenuTest::EnterMenu();
        StepFrames(15); // the mask fades in
    }

    /// The running scenario, if any.
    [[nodiscard]] static std::optional<TutorialScenario> Running()
    {
        const TutorialController& controller = TutorialController::Instance();
        // An empty optional keeps "nothing runs" apart from every real scenario, and
        // CurrScenario() is dereferenced only once one is known to run.
        if (!controller.IsScenarioRunning())
            return std::nullopt;
        return controller.CurrScenario()->MyScenario();
    }
    // Needs a running scenario, since CurrScenario() is dereferenced without a check. Assert on
    // Running() before calling it.
    [[nodiscard]] static int Step()
    {
        return TutorialController::Instance().CurrScenario()->CurrentStep;
    }

    // Gives null when the object or its component is not there, which IsDimmed reports as not
    // dimmed.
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
    // Counts the popups that say they are shown, not those that exist, so a hidden one adds
    // nothing. The canvas lookup is not checked, so the menu must have been entered.
    [[nodiscard]] static int ShownMessages()
    {
        int shown = 0;
        for (MessagePopup* message :
             GameObject::Find("TutorialCanvas")->GetComponentsInChildren<MessagePopup>(true))
            shown += message->IsShown() ? 1 : 0;
        return shown;
    }
    // The tests read a null from FindButton as "takes no presses now", even for a button that is
    // part of the menu. The shop tab's button stands for the whole footer.
    [[nodiscard]] static bool FooterTakesPresses()
    {
        return EventSystem::FindButton("btn_tab_shop") != nullptr;
    }
    /// A finger's press and release at the centre of a UI object, found whatever it is.
    static void PressAt(const std::string& objectName)
    {
        // Found as a plain object because FindButton is expected to give null for the very buttons
        // that a scenario holds back.
        const Ref<GameObject> object = GameObject::Find(objectName);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(object);
        const Vec2 at = object->GetComponent<UIRect>()->ScreenRect().Center();
        Input::InjectPress(at);
        // The press and the release fall in different frames, so the press is handled before the
        // finger lifts.
        StepFrames(1);
        Input::InjectRelease(at);
        StepFrames(1);
    }
    // Waits for both the tab's index and the end of the slide. The limit of 240 frames turns a tab
    // that never comes into a failed check instead of a hang; the helper itself reports nothing,
    // so the caller has to check the result.
    static void StepUntilTabOpened(int tab)
    {
        for (int i = 0; i < 240 && (TabsController::instance->ActiveTabIndex() != tab ||
                                    TabsController::instance->IsSliding());
             ++i)
            StepFrames(1);
        // The arrival moves some scenarios on, and these frames give that step time to happen
        // before the caller reads it.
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
    // A dialog is the sign looked for here: if none is open two frames later, the back key was
    // swallowed.
    Input::InjectKey(Key::Back);
    StepFrames(2);
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());

    TapUi("btn_tutorialNext");
    EXPECT_EQ(Step(), 2);
    // No tap is made between steps 2 and 3, so only the tab change can bring the third step.
    StepUntilTabOpened(TabsController::kTasksTab);
    EXPECT_EQ(Step(), 3) << "the tasks tab's arrival moves the scenario on";
    EXPECT_EQ(ShownMessages(), 1);
    TapUi("btn_tutorialNext");
    // Gives the mask and the popup time to fade out; checked at once, they could still count as
    // shown.
    StepFrames(15);
    EXPECT_EQ(Running(), std::nullopt);
    EXPECT_TRUE(TutorialController::IsTutorialFinished(TutorialScenario::AddGame));
    EXPECT_FALSE(IsDimmed());
    EXPECT_EQ(ShownMessages(), 0);
    EXPECT_TRUE(FooterTakesPresses());

    // The AddGame flag stored a moment ago is what makes this visit choose KeepPlaying, which ends
    // after a single press.
    EnterMenu();
    ASSERT_EQ(Running(), TutorialScenario::KeepPlaying);
    EXPECT_EQ(TabsController::instance->ActiveTabIndex(), TabsController::kTasksTab);
    TapUi("btn_tutorialNext");
    StepFrames(15);
    EXPECT_EQ(Running(), std::nullopt);
    EXPECT_TRUE(TutorialController::IsTutorialFinished(TutorialScenario::KeepPlaying));

    // The other four scenarios have no finished flag either, yet none starts: a missing flag is
    // not enough, each also has conditions of its own.
    EnterMenu();
    EXPECT_EQ(Running(), std::nullopt);
    EXPECT_FALSE(IsDimmed());
    EXPECT_TRUE(FooterTakesPresses());
}

TEST_F(MenuTutorialTest, ThePointedButtonMovesTheScenarioOnAndStillOpensItsScreen)
{
    // With both first-visit scenarios finished, the entry can fall to a later one.
    TutorialController::FinishTutorial(TutorialScenario::AddGame);
    TutorialController::FinishTutorial(TutorialScenario::KeepPlaying);
    // Held by reference so that the progress lands on Balance's own achievement and not on a copy.
    Achievement& first = Balance::Instance().GetAchievementsFor("Korvid").front();
    // Reaching the first of the achievement's values gives it an award to collect, which is the
    // moment this scenario waits for.
    AchievementRules::SetProgress(first, first.achValues.front());
    EnterMenu();
    ASSERT_EQ(Running(), TutorialScenario::GetAchievement);
    EXPECT_EQ(Step(), 1);

    // A press on the dimmed part reaches nothing under it.
    PressAt("btn_play_Korvid");
    // A leaked press could show in three ways: a changed step, an open dialog or a started game.
    // Each is checked.
    EXPECT_EQ(Step(), 1);
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    EXPECT_EQ(SceneManager::ActiveScene().Name(), SceneLoader::kMainMenuScene);

    // The pointed-at button shows through the hole and does both.
    TapUi("btn_achievements_Korvid");
    EXPECT_EQ(Step(), 2);
    // Opening the screen takes a number of frames the test does not fix, so it waits for the award
    // button, for 120 frames at most.
    for (int i = 0; i < 120 && !EventSystem::FindButton("GetAward_b"); ++i)
        StepFrames(1);
    StepFrames(20);
    EXPECT_TRUE(DlgAbstract::IsAnyDlgOpen()) << "the achievements screen opened";
    EXPECT_TRUE(IsDimmed()) << "the award button is spotted";
    // Read just before the tap, so the comparison below covers this award alone.
    const int gems = User::Gems();
    TapUi("GetAward_b");
    StepFrames(15);
    // Collecting the award is the last step, so the scenario ends without a "next" press.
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
    // A skip button left behind would have no scenario to end.
    EXPECT_EQ(EventSystem::FindButton(kTutorialSkipButtonName), nullptr);

    // A skip stores the same finished flag as playing to the end, so the choice moves on to the
    // next scenario.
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
    // Loading another scene stops the scenario without storing its flag. The step is not kept
    // either, so the next entry begins at step 1 and not at 2.
    SceneManager::LoadScene("Korvid");
    StepFrames(30);
    EXPECT_FALSE(TutorialController::IsTutorialFinished(TutorialScenario::AddGame));
    EXPECT_FALSE(TutorialController::Instance().IsScenarioRunning());

    EnterMenu();
    ASSERT_EQ(Running(), TutorialScenario::AddGame);
    EXPECT_EQ(Step(), 1);
    // If the abandoned visit had left a lock of its own, the footer would still be dead after this
    // skip.
    TapUi(kTutorialSkipButtonName);
    StepFrames(15);
    EXPECT_FALSE(IsDimmed());
    EXPECT_TRUE(FooterTakesPresses());
}

TEST_F(MenuTutorialTest, ADamagedFlagPlaysTheScenarioAgainAndIsStoredSoundAtItsEnd)
{
    // Pairs a label for the failure trace with a writer. A plain function pointer will do because
    // the lambdas capture nothing.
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
        // From the second case on, this overwrites the good value that the previous skip stored,
        // so the cases need no clean-up between them.
        damage.store("AddGame");
        EnterMenu();
        ASSERT_EQ(Running(), TutorialScenario::AddGame);
        TapUi(kTutorialSkipButtonName);
        StepFrames(2);
        // Reads the store directly instead of through Data, to see the raw value. The default of
        // -5 differs from 1 and from the damaged numbers, so a missing key cannot pass.
        EXPECT_EQ(KeyValueStore::Current().GetInt("AddGame", -5), 1);
    }
}

// --- The scenarios of the boxes' wait and of the task packs ------------------------------

namespace
{

// Unix time in seconds that all waits are measured from: an hour's wait ends at 1'700'003'600,
// while an end time of 0 is long past.
constexpr int64_t kNow = 1'700'000'000;

/// The menu on a server clock that the test holds still, with the first-visit scenarios and
/// the achievement scenario behind the player.
class TaskScenariosTest : public MenuTutorialTest
{
protected:
    void SetUp() override
    {
        MenuTutorialTest::SetUp();
        // Both callbacks are replaced so that no real time or connection enters the tests. However
        // many frames are stepped, a box's remaining wait stays the same.
        RunState::Current().clock.appTime = [] { return kNow; };
        RunState::Current().clock.isConnected = [] { return true; };
        TutorialController::FinishTutorial(TutorialScenario::AddGame);
        TutorialController::FinishTutorial(TutorialScenario::KeepPlaying);
        TutorialController::FinishTutorial(TutorialScenario::GetAchievement);
        // Starts without a task in hand, since one holds back both the speed-up and the pack
        // scenario.
        SetActiveTask(false);
    }

    // The key must name a pack in the balance, because the result of Find is dereferenced
    // unchecked.
    static const TaskPack& Pack(const std::string& key)
    {
        return *Balance::Instance().TaskPackDictionary.Find(key);
    }
    /// The box waits an hour more (or is ready to open), whatever it stored before.
    static void SetBoxWaiting(const std::string& key, bool waiting)
    {
        TaskPackRules::SetEndTimerUnixTime(Pack(key), waiting ? kNow + 3600 : 0);
        // Removing the stored state makes the box depend on the timer set above; a state kept from
        // an earlier case could contradict it.
        Data::DeleteKey(key + BoxUI::kStateKeySuffix);
    }
    static std::string BoxState(const std::string& key)
    {
        const Ref<GameObject> object = GameObject::Find("box_" + key);
        const BoxUI* box = object ? object->GetComponent<BoxUI>() : nullptr;
        return box && box->CurrentState() ? box->CurrentState()->Name() : "<none>";
    }
    static void SetActiveTask(bool hasOne)
    {
        User& user = User::Instance();
        // Asks for the list again on each round, because RemoveTask changes it and a held iterator
        // might not survive.
        while (!user.ActiveTasks().empty())
            user.RemoveTask(user.ActiveTasks().front());
        if (hasOne)
            user.AddTasks({Balance::Instance().GetTasksListFor(1).front()});
    }
    // Unfinished means that the key is gone, not that false is stored, which matches what SetUp
    // leaves.
    static void SetFlag(TutorialScenario scenario, bool finished)
    {
        if (finished)
            TutorialController::FinishTutorial(scenario);
        else
            Data::DeleteKey(ToString(scenario));
    }
    // Checks before it steps, so a dialog that is already open costs no frame. The object is
    // looked up each time since it may not exist when the wait begins; after 120 frames the answer
    // is false, which the caller has to check.
    [[nodiscard]] static bool StepUntilDialogOpened(const std::string& name)
    {
        for (int frame = 0; frame < 120; ++frame)
        {
            const Ref<GameObject> object = GameObject::Find(name);
            const DlgAbstract* dialog = object ? object->GetComponent<DlgAbstract>() : nullptr;
            if (dialog && dialog->IsOpened() && dialog->HasBeenOpened())
                return true;
            StepFrames(1);
        }
        return false;
    }
};

} // namespace

TEST_F(TaskScenariosTest, TheWaitAndThePackScenariosStartOnlyWhenTheirMomentHasCome)
{
    struct Case
    {
        const char* what;
        bool speedUpFinished;
        bool woodenWaiting;
        bool activeTask;
        bool firstTaskComplete;
        std::optional<TutorialScenario> expected;
    };
    // The first row meets the speed-up's conditions: unfinished, a waiting box, no task in hand.
    // The next two each break one of them. The fourth row meets those of the packs, and the last
    // three each break one: no task completed, a task in hand, an open box.
    const Case cases[] = {
        {"a waiting box and nothing to play", false, true, false, false,
         TutorialScenario::SpeedUpTask},
        {"a task in hand holds the speed-up back", false, true, true, true, std::nullopt},
        {"no box waits: nothing to speed up, and the open box holds the packs back", false, false,
         false, true, std::nullopt},
        {"the speed-up seen, the first task played through", true, true, false, true,
         TutorialScenario::BuyTasksPack},
        {"no task played through yet", true, true, false, false, std::nullopt},
        {"a task in hand holds the packs back", true, true, true, true, std::nullopt},
        {"an open box holds the packs back", true, false, false, true, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetFlag(TutorialScenario::SpeedUpTask, c.speedUpFinished);
        // Cleared on each round because the skip after the fourth case stores this flag as
        // finished. The last three cases would then expect no scenario and get none for the wrong
        // reason.
        SetFlag(TutorialScenario::BuyTasksPack, false);
        SetBoxWaiting("Wooden", c.woodenWaiting);
        SetActiveTask(c.activeTask);
        Data::SetBool(c.firstTaskComplete, TaskObject::kFirstTaskCompleteKey);
        EnterMenu();
        // Proves that the box took the state the case is about; without this, a row that expects
        // no scenario could pass by accident.
        ASSERT_EQ(BoxState("Wooden"), c.woodenWaiting ? "BoxUIState_Timer" : "BoxUIState_Get");
        EXPECT_EQ(Running(), c.expected);
        // Ends the scenario so that the next case starts with none running.
        if (c.expected)
            TapUi(kTutorialSkipButtonName);
    }
}

TEST_F(TaskScenariosTest, TheSpeedUpScenarioPointsAtTheWaitingBoxWhoseSpeedUpEndsTheWait)
{
    SetBoxWaiting("Wooden", true);
    // Gems for the speed-up that is bought at the end of this test.
    User::Instance().ChangeGems(100);
    EnterMenu();
    ASSERT_EQ(Running(), TutorialScenario::SpeedUpTask);
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(TabsController::instance->ActiveTabIndex(), TabsController::kTasksTab);
    EXPECT_TRUE(IsDimmed());
    EXPECT_EQ(ShownMessages(), 1);
    EXPECT_FALSE(FooterTakesPresses());
    EXPECT_EQ(EventSystem::FindButton("box_SuperGold"), nullptr) << "only the waiting box";

    TapUi("box_Wooden");
    // The tap on the box ends the scenario at once, before the dialog has opened, so the purchase
    // below runs without it.
    EXPECT_EQ(Running(), std::nullopt);
    EXPECT_TRUE(TutorialController::IsTutorialFinished(TutorialScenario::SpeedUpTask));
    ASSERT_TRUE(StepUntilDialogOpened("DlgSpeedUpTimerTask"))
        << "the box still offers its speed-up";
    StepFrames(15);
    EXPECT_FALSE(IsDimmed());
    EXPECT_EQ(ShownMessages(), 0);
    const int gems = User::Gems();
    const int price = TaskPackRules::GetSpeedUpPrice(Pack("Wooden"));
    // With a price of 0 the gem check below would pass even if nothing had been paid.
    ASSERT_GT(price, 0);
    TapUi("btn_speedUp");
    EXPECT_EQ(User::Gems(), gems - price);
    // The speed-up moves the end of the wait to the present instead of clearing it. The clock
    // stands still, so the exact value can be compared.
    EXPECT_EQ(TaskPackRules::EndTimerUnixTime(Pack("Wooden")), kNow) << "the wait is over";
    EXPECT_EQ(BoxState("Wooden"), "BoxUIState_Get");
    EXPECT_NE(EventSystem::FindButton("box_SuperGold"), nullptr) << "the other boxes are back";
    StepFrames(15);
    EXPECT_TRUE(FooterTakesPresses());
}

TEST_F(TaskScenariosTest, ThePackScenarioLeadsToTheShopWhoseFirstPackIsReallyBought)
{
    SetFlag(TutorialScenario::SpeedUpTask, true);
    // The box has to wait, since one that is ready to open would hold this scenario back.
    SetBoxWaiting("Wooden", true);
    Data::SetBool(true, TaskObject::kFirstTaskCompleteKey);
    User::Instance().ChangeGems(100);
    EnterMenu();
    ASSERT_EQ(Running(), TutorialScenario::BuyTasksPack);
    EXPECT_EQ(TabsController::instance->ActiveTabIndex(), TabsController::kTasksTab);
    EXPECT_TRUE(IsDimmed());
    EXPECT_EQ(EventSystem::FindButton("box_Wooden"), nullptr) << "only the way to the shop";

    TapUi("box_SuperGold");
    EXPECT_EQ(Step(), 2);
    StepUntilTabOpened(TabsController::kShopTab);
    EXPECT_EQ(TabsController::instance->ActiveTabIndex(), TabsController::kShopTab)
        << "the box still leads to the shop";
    EXPECT_EQ(Step(), 3) << "the shop's arrival moves the scenario on";
    EXPECT_TRUE(IsDimmed());
    EXPECT_EQ(ShownMessages(), 1);
    TapUi("btn_tutorialNext");
    ASSERT_EQ(Step(), 4);
    StepFrames(15);
    EXPECT_TRUE(IsDimmed());
    EXPECT_EQ(ShownMessages(), 1);
    EXPECT_EQ(EventSystem::FindButton("btn_buyPack_VideoPack"), nullptr) << "only the first pack";

    // Counted before the purchase, so that the growth can be compared with the pack's own
    // tasksCount.
    const size_t tasks = User::Instance().ActiveTasks().size();
    const int gems = User::Gems();
    // Choosing the pack finishes the scenario; whether to pay is then decided in the ordinary
    // dialog.
    TapUi("btn_buyPack_WoodenPack");
    EXPECT_EQ(Running(), std::nullopt);
    EXPECT_TRUE(TutorialController::IsTutorialFinished(TutorialScenario::BuyTasksPack));
    ASSERT_TRUE(StepUntilDialogOpened("DlgBuyTaskPack")) << "the pack still asks to be bought";
    StepFrames(15);
    EXPECT_FALSE(IsDimmed());
    TapUi("btn_buyTaskPack");
    StepFrames(2);
    EXPECT_LT(User::Gems(), gems) << "paid for";
    EXPECT_EQ(User::Instance().ActiveTasks().size(),
              tasks + static_cast<size_t>(Pack("WoodenPack").tasksCount));
    EXPECT_NE(EventSystem::FindButton("btn_buyPack_VideoPack"), nullptr);
}

TEST_F(TaskScenariosTest, ASkippedWaitOrPackScenarioNeverComesBack)
{
    struct Case
    {
        TutorialScenario scenario;
        bool speedUpFinished;
    };
    // The pack case needs the speed-up flag set: with a waiting box and no task in hand, an
    // unfinished speed-up scenario is chosen first.
    for (const Case c :
         {Case{TutorialScenario::SpeedUpTask, false}, Case{TutorialScenario::BuyTasksPack, true}})
    {
        SCOPED_TRACE(ToString(c.scenario));
        SetFlag(TutorialScenario::SpeedUpTask, c.speedUpFinished);
        SetFlag(TutorialScenario::BuyTasksPack, false);
        SetBoxWaiting("Wooden", true);
        Data::SetBool(true, TaskObject::kFirstTaskCompleteKey);
        EnterMenu();
        ASSERT_EQ(Running(), c.scenario);
        TapUi(kTutorialSkipButtonName);
        StepFrames(15);
        EXPECT_EQ(Running(), std::nullopt);
        EXPECT_TRUE(TutorialController::IsTutorialFinished(c.scenario));
        EXPECT_FALSE(IsDimmed());
        EXPECT_EQ(ShownMessages(), 0);
        EXPECT_TRUE(FooterTakesPresses());
        EXPECT_NE(EventSystem::FindButton("box_Wooden"), nullptr) << "the boxes take presses";

        EnterMenu();
        // Another scenario may rightly start here. After the skipped speed-up, the box still waits
        // and the first task is complete, which is just what the pack scenario needs.
        EXPECT_NE(Running(), c.scenario);
        if (Running())
            TapUi(kTutorialSkipButtonName);
    }
}

TEST_F(TaskScenariosTest, TheFeatureScenarioStartsWithGoldForTheFirstFeatureAndNoBoxToOpen)
{
    SetFlag(TutorialScenario::SpeedUpTask, true);
    // Both owned boxes wait, so none is open; the player is above the first level.
    User& user = User::Instance();
    // ChangeExperience takes a difference, so this adds exactly what is missing: with 30 of 100
    // points it would add 70.
    user.ChangeExperience(user.NextLevel().expRequired - User::Experience());
    ASSERT_TRUE(user.CanLevelUp());
    user.LevelUp();
    SetBoxWaiting("Wooden", true);
    SetBoxWaiting("Silver", true);
    const int price = Balance::Instance().GetGamePricesFor(1).Tier_1.multiplePrices.front();

    // Tries one coin too few and then the exact price, which must be enough. The order matters:
    // the last round leaves the scenario running for the rest of the test.
    for (const int gold : {price - 1, price})
    {
        SCOPED_TRACE(gold);
        // Passing the difference sets the gold to an exact amount; the second round adds just 1.
        user.ChangeGold(gold - User::Gold());
        EnterMenu();
        ASSERT_EQ(BoxState("Silver"), "BoxUIState_Timer");
        EXPECT_EQ(Running(),
                  gold >= price ? std::optional{TutorialScenario::BuyFeature} : std::nullopt);
    }
    // The check in the loop does not stop the test when it fails, so this one does before Step()
    // needs a running scenario.
    ASSERT_EQ(Running(), TutorialScenario::BuyFeature);
    EXPECT_EQ(TabsController::instance->ActiveTabIndex(), TabsController::kGamesTab);
    EXPECT_EQ(EventSystem::FindButton("btn_play_Korvid"), nullptr) << "only the features button";
    TapUi("btn_features_Korvid");
    EXPECT_EQ(Step(), 2);
    ASSERT_TRUE(StepUntilDialogOpened("FeatureScreen_Korvid")) << "the button opens its screen";
    StepFrames(15);
    EXPECT_TRUE(IsDimmed()) << "the first feature is spotted";
    TapUi("btn_feature_Korvid_1");
    StepFrames(15);
    EXPECT_EQ(Running(), std::nullopt);
    EXPECT_TRUE(TutorialController::IsTutorialFinished(TutorialScenario::BuyFeature));
    EXPECT_TRUE(StepUntilDialogOpened("DlgFeatureDescription")) << "the feature still opens";
}

} // namespace bv::test
