// The tasks tab through the real menu: the timer boxes in their states on the server clock,
// online and offline, their stored state across a new entry (and a damaged one), the
// speed-up, the hand-out of new tasks, and the list of tasks with its play and remove buttons.
#include "MenuFixture.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "foundation/RunState.h"
#include "hud/DlgAbstract.h"
#include "menus/BoxUI.h"
#include "menus/BoxUIState_Timer.h"
#include "menus/DlgRemoveTask.h"
#include "menus/MainMenuDialogs.h"
#include "menus/SliderPoolController.h"
#include "menus/TabTasks.h"
#include "menus/TabsController.h"
#include "menus/TaskFromBox.h"
#include "menus/TaskUI.h"
#include "menus/TasksBox.h"
#include "menus/TasksBox_OpenScene.h"
#include "progression/Balance.h"
#include "progression/TaskGenerator.h"
#include "progression/TaskObject.h"
#include "progression/TaskPackRules.h"
#include "progression/User.h"
#include "scenes/KorvidScene.h"
#include "services/Localization.h"
#include "services/SceneLoader.h"
#include "shop/DlgSpeedUpTimerTask.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace bv::test
{
namespace
{

// Takes the tasks tab through its box states, the hand-out of new tasks and the task list, on a
// server clock that the test controls. The clock hooks read the fixture's members, so a test
// changes the time or the connection and then steps just over a second for the boxes to notice.
// Opening a box adds its tasks to the profile, starts its wait and shows the hand-out, which
// switches menu input off; TakeHandOut must finish it before the next click. A box's state is also
// kept in Data, from which a new entry to the tab resumes.
constexpr int64_t kStartTime = 1'700'000'000;

class TasksTabTest : public MenuTest
{
protected:
    // The server's time in unix seconds. It moves when a test changes it, not with the frames, so
    // the waits can be checked to the second. It must not be 0, which the clock hook returns when
    // there is no connection.
    int64_t m_now = kStartTime;
    bool m_connected = true;

    void SetUp() override
    {
        MenuTest::SetUp();
        // The server clock, as the tests set it.
        RunState::Current().clock.appTime = [this] { return m_connected ? m_now : 0; };
        // Both hooks look at the fixture through its pointer, so a later change to m_now or
        // m_connected takes effect at the next read without setting them again.
        RunState::Current().clock.isConnected = [this] { return m_connected; };
    }

    // Null when no such box exists, for example before the tab has been entered.
    static BoxUI* Box(const std::string& key)
    {
        const Ref<GameObject> object = GameObject::Find("box_" + key);
        return object ? object->GetComponent<BoxUI>() : nullptr;
    }
    static std::string StateOf(const std::string& key)
    {
        const BoxUI* box = Box(key);
        return box && box->CurrentState() ? box->CurrentState()->Name() : "<none>";
    }
    /// A shown part of a box, by its object's name.
    static bool BoxShows(const std::string& key, const std::string& part)
    {
        const BoxUI* box = Box(key);
        if (!box)
            return false;
        // Activity is not tested here, so whether a part counts as shown rests on which children
        // the search returns.
        for (const UIRect* t : box->gameObject().GetComponentsInChildren<UIRect>())
            if (t->gameObject().Name() == part)
                return true;
        return false;
    }
    // The two fallbacks differ, so a failure tells a missing box from a label that was not found
    // on it.
    static std::string BoxText(const std::string& key, const std::string& label)
    {
        const BoxUI* box = Box(key);
        if (!box)
            return "<no box>";
        for (const Text* text : box->gameObject().GetComponentsInChildren<Text>())
            if (text->gameObject().Name() == label)
                return text->text;
        return "<none>";
    }
    // The key must be in the dictionary, as the result is dereferenced directly.
    static const TaskPack& Pack(const std::string& key)
    {
        return *Balance::Instance().TaskPackDictionary.Find(key);
    }
    static TasksBox_OpenScene& HandOut() { return *TasksBox_OpenScene::instance; }
    /// Opens the menu on the tasks tab.
    static void EnterTasksTab()
    {
        // Has to be set before the menu is entered, since this is the tab the menu opens on.
        SceneLoader::FirstOpenedTabIndex = SceneLoader::kTasksTab;
        EnterMenu();
    }
    /// A Korvid rows task with these values.
    static Task RowsTask(int target, int level, bool total = false, int timer = 0)
    {
        // Copied from one of the game's own tasks, so the fields not set below, such as the game
        // id, keep valid values.
        Task task = Balance::Instance().GetTasksListFor(1).front();
        task.taskType = 1;
        task.taskLevel = level;
        task.TaskValue = target;
        // The award depends on the target, so tasks with different targets also differ in gold: a
        // target of 12 gives 52.
        task.AwardGold = 40 + target;
        task.AwardXP = 9;
        task.IsTotal = total;
        task.timer = timer;
        // Derived from the timer so that the two cannot disagree: 90 seconds makes a timed task, 0
        // an untimed one.
        task.IsTimer = timer > 0;
        return task;
    }
    /// The rows the list shows now, their task texts top to bottom.
    static std::vector<std::string> RowTexts()
    {
        std::vector<std::string> texts;
        const TabTasks* tab = TabTasks::instance.Get();
        // Gives an empty list, and so an ordinary failed comparison, when the tab or its pool is
        // not there.
        if (!tab || !tab->m_optimisator)
            return texts;
        // The texts come in pool order, with inactive rows and rows without a task left out.
        for (const Ref<SliderElemet>& row : tab->m_optimisator->m_contentChilds)
            if (row && row->gameObject().ActiveSelf())
                if (const TaskUI* ui = row->gameObject().GetComponent<TaskUI>(); ui && ui->MyTask)
                    texts.push_back(ui->m_taskDescription->text);
        return texts;
    }
    // Searches by item index because a recycled row's place in the pool does not tell which item
    // it shows. Null when no active row shows the item. Unlike RowTexts it needs the tab to exist.
    static TaskUI* Row(int index)
    {
        const TabTasks* tab = TabTasks::instance.Get();
        for (const Ref<SliderElemet>& row : tab->m_optimisator->m_contentChilds)
            if (row && row->gameObject().ActiveSelf() && row->ItemIndex == index)
                return row->gameObject().GetComponent<TaskUI>();
        return nullptr;
    }
};

// --- Box states ---------------------------------------------------------------------------

struct FreshCase
{
    // The player's level on entering the tab.
    int level;
    bool connected;
    std::vector<std::string> states; // Wooden, Silver, SuperGold, SuperPlatinum, SuperDiamond
};

class FreshBoxesTest : public TasksTabTest, public ::testing::WithParamInterface<FreshCase>
{
};

// The two boxes a profile starts with have never run, so they are ready whatever the clock
// says (given the level); the real-money ones are not owned.
TEST_P(FreshBoxesTest, AFreshProfileHasItsTwoBoxesReadyAndTheOthersUnbought)
{
    // Clock and level are set before the entry, so they already count when the boxes choose their
    // first state.
    m_connected = GetParam().connected;
    ReachLevel(GetParam().level);
    EnterTasksTab();
    std::vector<std::string> states;
    // The keys must stay in the order in which FreshCase lists its states.
    for (const char* key : {"Wooden", "Silver", "SuperGold", "SuperPlatinum", "SuperDiamond"})
        states.push_back(StateOf(key));
    EXPECT_EQ(states, GetParam().states);
    EXPECT_EQ(BoxText("Wooden", "txt_boxOpen"), Localization::Get("phrase_open"));
    // The two escaped bytes are the UTF-8 form of the multiplication sign, put before the number
    // of tasks.
    EXPECT_EQ(BoxText("Wooden", "txt_boxTasksCount"),
              "\xC3\x97" + std::to_string(Pack("Wooden").tasksCount));
    EXPECT_FALSE(BoxShows("SuperGold", "img_boxBought"));
    EXPECT_FALSE(BoxShows("SuperGold", "sld_boxHardLvl"));
    EXPECT_TRUE(BoxShows("SuperGold", "img_boxUnbought"));
    // The Wooden box is ready in both cases, which is enough for this to hold.
    EXPECT_TRUE(TabTasks::instance->AreThereAnyOpenBox());
}

// Between the two cases Silver alone changes: level 0 leaves it asking for its level and level 1
// makes it ready, although the second case has no clock.
INSTANTIATE_TEST_SUITE_P(
    LevelsAndClock, FreshBoxesTest,
    ::testing::Values(FreshCase{0,
                                true,
                                {"BoxUIState_Get", "BoxUIState_LvlReq", "BoxUIState_Unbought",
                                 "BoxUIState_Unbought", "BoxUIState_Unbought"}},
                      FreshCase{1,
                                false,
                                {"BoxUIState_Get", "BoxUIState_Get", "BoxUIState_Unbought",
                                 "BoxUIState_Unbought", "BoxUIState_Unbought"}}));

TEST_F(TasksTabTest, ABoxNotOwnedLeadsToTheShopAndIsReadyOnceBought)
{
    EnterTasksTab();
    ASSERT_EQ(StateOf("SuperGold"), "BoxUIState_Unbought");
    Click("box_SuperGold");
    // Gives the change to the shop tab time to finish.
    StepSeconds(1.0);
    EXPECT_EQ(TabsController::instance->ActiveTabIndex(), TabsController::kShopTab);
    Bought(Pack("SuperGold"));
    // The box turns ready while the menu stays open, without a new entry to the tab.
    EXPECT_EQ(StateOf("SuperGold"), "BoxUIState_Get");
    EXPECT_EQ(StateOf("SuperPlatinum"), "BoxUIState_Unbought") << "only the box bought";
}

TEST_F(TasksTabTest, ABoxAboveTheLevelSaysItsLevelAndOpensAtTheLevelUp)
{
    EnterTasksTab();
    ASSERT_EQ(StateOf("Silver"), "BoxUIState_LvlReq");
    // Built from the pack's own required level, so the test follows a change of balance. The box's
    // label and the message after a tap must both say it.
    const std::string says = Localization::GetWithFormat("lvl_req", Pack("Silver").lvlRequired);
    EXPECT_EQ(BoxText("Silver", "txt_boxLvlReq"), says);
    Click("box_Silver");
    EXPECT_EQ(ShortMessage(), says);
    // The level is reached with the tab open, so the box has to react to the level-up itself.
    ReachLevel(Pack("Silver").lvlRequired);
    EXPECT_EQ(StateOf("Silver"), "BoxUIState_Get");
}

TEST_F(TasksTabTest, OpeningABoxOnlineHandsOutItsTasksAndStartsItsWait)
{
    EnterTasksTab();
    const TaskPack& wooden = Pack("Wooden");
    // The profile may already hold tasks, so the pack's tasks are counted as an increase.
    const size_t before = User::Instance().ActiveTasks().size();
    Click("box_Wooden");
    EXPECT_EQ(User::Instance().ActiveTasks().size(), before + wooden.tasksCount);
    EXPECT_EQ(StateOf("Wooden"), "BoxUIState_Timer");
    // The test's clock has not moved since the tap, so the end is exactly the start time plus the
    // cooldown.
    EXPECT_EQ(TaskPackRules::EndTimerUnixTime(wooden), kStartTime + wooden.cooldown);
    EXPECT_TRUE(HandOut().IsOpen);
    ASSERT_TRUE(TakeHandOut());

    // Two hours and a minute to go at the start: the price of the first day's curve.
    EXPECT_EQ(BoxText("Wooden", "txt_boxTimer"), "02:00:00");
    // No time has passed on the test's clock, so the price is that of the full cooldown.
    EXPECT_EQ(BoxText("Wooden", "txt_boxSpeedUpPrice"),
              std::to_string(TaskPackRules::SpeedUpPriceFor(wooden.cooldown)));
    EXPECT_FALSE(BoxShows("Wooden", "txt_boxOpen"));
    // Leaves 59 seconds of the wait, which is under an hour and so shows without an hours part.
    m_now += wooden.cooldown - 59;
    // The box looks at the clock about once a second, so the step is slightly longer than that.
    StepSeconds(1.1);
    EXPECT_EQ(BoxText("Wooden", "txt_boxTimer"), "00:59");
    // One second past the end: 59 were left and 60 are added.
    m_now += 60;
    StepSeconds(1.1);
    EXPECT_EQ(StateOf("Wooden"), "BoxUIState_Get");
    // The move to ready is stored too, not only the start of the wait.
    EXPECT_EQ(Data::GetString("WoodenboxState"), "BoxUIState_Get");
}

TEST_F(TasksTabTest, AnOpenedBoxSaysWhoOpenedItAndOnlyAReadyBoxOpensForTheAssistant)
{
    const struct
    {
        const char* what;
        bool assistant;
    } cases[] = {{"the player's tap", false}, {"the assistant", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The first pass leaves the box waiting. Clearing both the end time and the stored state
        // lets the second pass find it ready again.
        TaskPackRules::SetEndTimerUnixTime(Pack("Wooden"), 0);
        Data::DeleteKey("WoodenboxState");
        EnterTasksTab();
        std::vector<std::pair<std::string, bool>> opened;
        // The listener writes to a vector local to this pass, so it is unsubscribed by its token
        // before the pass ends.
        EventToken token = EventManager::BoxWasOpenedEvent.Subscribe(
            [&](const TaskPack& pack, bool byAssistant)
            { opened.emplace_back(pack.name, byAssistant); });
        if (c.assistant)
            Box("Wooden")->OpenBoxFromAssistant();
        else
            Click("box_Wooden");
        ASSERT_TRUE(TakeHandOut());
        // A second try finds the box waiting: nothing opens, nothing is said.
        Box("Wooden")->OpenBoxFromAssistant();
        EventManager::BoxWasOpenedEvent.Unsubscribe(token);
        // A single entry proves two things: the flag names who opened the box, and the second try
        // raised no event.
        EXPECT_EQ(opened, (std::vector<std::pair<std::string, bool>>{{"Wooden", c.assistant}}));
        EXPECT_EQ(StateOf("Wooden"), "BoxUIState_Timer");
        EXPECT_FALSE(TabTasks::instance->AreThereAnyOpenBox()) << "Silver waits for its level";
    }
}

// 3700 seconds are one hour, one minute and 40 seconds, shown as "01:01:40", while 3599 still
// reads "59:59". Hours do not turn into days: 90000 seconds read "25:00:00".
TEST_F(TasksTabTest, TheTimeLeftReadsInHoursFromAnHourOn)
{
    const struct
    {
        int seconds;
        const char* shown;
    } cases[] = {
        {3700, "01:01:40"}, {59, "00:59"}, {3599, "59:59"}, {0, "00:00"}, {90000, "25:00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(BoxUIState_Timer::FormatTimeLeft(c.seconds), c.shown) << c.seconds;
}

// Without a clock there is no time to count from, so the tasks are given at once and the wait
// begins when the clock returns. Time spent offline does not shorten it.
TEST_F(TasksTabTest, ABoxOpenedOfflineStartsAFullWaitWhenTheClockReturns)
{
    m_connected = false;
    EnterTasksTab();
    const TaskPack& wooden = Pack("Wooden");
    const size_t before = User::Instance().ActiveTasks().size();
    Click("box_Wooden");
    EXPECT_EQ(User::Instance().ActiveTasks().size(), before + wooden.tasksCount)
        << "the tasks arrive without the clock";
    ASSERT_TRUE(TakeHandOut());
    EXPECT_EQ(StateOf("Wooden"), "BoxUIState_Disconnect");
    EXPECT_TRUE(BoxShows("Wooden", "img_boxWifi"));
    EXPECT_FALSE(BoxShows("Wooden", "txt_boxTimer"));
    Click("box_Wooden");
    EXPECT_EQ(ShortMessage(), Localization::Get("phrase_checkInternet"));

    // The box checks the clock several times in this span and must stay as it is while there is
    // none.
    StepSeconds(3.0);
    EXPECT_EQ(StateOf("Wooden"), "BoxUIState_Disconnect");
    // The time is changed before the connection returns, so the first reading the box gets is
    // already the later one.
    m_now = kStartTime + 5000;
    m_connected = true;
    StepSeconds(1.1);
    EXPECT_EQ(StateOf("Wooden"), "BoxUIState_Timer");
    // Counted from the return and not from the tap, so the end is 5000 seconds later than it would
    // have been online.
    EXPECT_EQ(TaskPackRules::EndTimerUnixTime(wooden), kStartTime + 5000 + wooden.cooldown);
    EXPECT_EQ(BoxText("Wooden", "txt_boxTimer"), "02:00:00");
}

// Unlike a box opened offline, this one already has an end time, and losing the clock must not
// change it.
TEST_F(TasksTabTest, AWaitingBoxLosingTheClockShowsTheNetworkAndComesBackToItsWait)
{
    EnterTasksTab();
    Click("box_Wooden");
    ASSERT_TRUE(TakeHandOut());
    const int64_t end = TaskPackRules::EndTimerUnixTime(Pack("Wooden"));
    m_connected = false;
    StepSeconds(1.1);
    EXPECT_EQ(StateOf("Wooden"), "BoxUIState_Disconnect");
    // Ten minutes pass unseen by the box, so the two-hour wait reads "01:50:00" when the clock
    // returns.
    m_now += 600;
    m_connected = true;
    StepSeconds(1.1);
    EXPECT_EQ(StateOf("Wooden"), "BoxUIState_Timer");
    EXPECT_EQ(TaskPackRules::EndTimerUnixTime(Pack("Wooden")), end) << "the wait is not restarted";
    EXPECT_EQ(BoxText("Wooden", "txt_boxTimer"), "01:50:00");
}

// --- Stored state -------------------------------------------------------------------------

TEST_F(TasksTabTest, ANewEntryResumesTheStoredStateAndMovesOnFromIt)
{
    EnterTasksTab();
    Click("box_Wooden");
    ASSERT_TRUE(TakeHandOut());
    // Kept so that the check after the second entry can tell a resumed wait from a restarted one.
    const int64_t end = TaskPackRules::EndTimerUnixTime(Pack("Wooden"));
    ASSERT_EQ(Data::GetString("WoodenboxState"), "BoxUIState_Timer");

    // The game comes back offline: the stored wait goes on where it was, behind the network
    // icon, and picks up when the clock does.
    m_connected = false;
    EnterTasksTab();
    EXPECT_EQ(StateOf("Wooden"), "BoxUIState_Disconnect");
    // A level requirement does not need the clock, so Silver shows the same state offline.
    EXPECT_EQ(StateOf("Silver"), "BoxUIState_LvlReq");
    // Half of the two-hour wait passes offline, which leaves "01:00:00".
    m_now += 3600;
    m_connected = true;
    StepSeconds(1.1);
    EXPECT_EQ(StateOf("Wooden"), "BoxUIState_Timer");
    EXPECT_EQ(TaskPackRules::EndTimerUnixTime(Pack("Wooden")), end);
    EXPECT_EQ(BoxText("Wooden", "txt_boxTimer"), "01:00:00");
}

// An unknown state name and an empty one are treated alike: the box picks a state from its timer
// and level, stores it and still answers a tap.
TEST_F(TasksTabTest, ADamagedStoredStateIsChosenAfresh)
{
    const struct
    {
        const char* stored;
        const char* wooden;
    } cases[] = {{"BoxUIState_Nonsense", "BoxUIState_Get"}, {"", "BoxUIState_Get"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        // SetString takes the value first and the key second.
        Data::SetString(c.stored, "WoodenboxState");
        EnterTasksTab();
        EXPECT_EQ(StateOf("Wooden"), c.wooden);
        EXPECT_EQ(Data::GetString("WoodenboxState"), c.wooden) << "the store is mended";
        Click("box_Wooden");
        EXPECT_TRUE(HandOut().IsOpen) << "the box answers its tap";
        ASSERT_TRUE(TakeHandOut());
        // The tap above started a wait. Without clearing it the next case would find the box
        // waiting, not ready.
        TaskPackRules::SetEndTimerUnixTime(Pack("Wooden"), 0);
    }
}

// A task carried with its pack restarts that pack's timer when it is completed; the box,
// stored as ready, must not open again before its time.
TEST_F(TasksTabTest, ACompletedPackTaskRestartsItsBoxWhichThenWaits)
{
    EnterTasksTab();
    ASSERT_EQ(StateOf("Wooden"), "BoxUIState_Get");
    const TaskPack& wooden = Pack("Wooden");
    // Passing the pack is what ties the task to its box; a task begun from the list carries none.
    TaskObject::Instance().InitTask(RowsTask(3, 1), wooden);
    TaskObject::Instance().CompleteTask();
    EXPECT_EQ(TaskPackRules::EndTimerUnixTime(wooden), kStartTime + wooden.cooldown);

    // The stored state still says ready, so this entry has to let the running timer win over it.
    EnterTasksTab();
    EXPECT_EQ(StateOf("Wooden"), "BoxUIState_Timer");
    EXPECT_EQ(BoxText("Wooden", "txt_boxTimer"), "02:00:00");
    // Counted after the completion, so that any change the completed task made to the list is not
    // taken for the tap's.
    const size_t before = User::Instance().ActiveTasks().size();
    Click("box_Wooden");
    EXPECT_EQ(User::Instance().ActiveTasks().size(), before) << "a waiting box gives nothing";
}

// --- Speed-up -----------------------------------------------------------------------------

TEST_F(TasksTabTest, ATapOnAWaitingBoxOffersTheSpeedUpAndAnEndedWaitOpensTheBox)
{
    EnterTasksTab();
    Click("box_Wooden");
    ASSERT_TRUE(TakeHandOut());
    std::vector<std::string> offered;
    EventToken token = EventManager::OpenDlgSpeedUpTimerTaskBtnDown.Subscribe(
        [&](const TaskPack& pack) { offered.push_back(pack.name); });
    // The wait has just ended, and the box has not looked yet this second.
    m_now += Pack("Wooden").cooldown;
    // The clock has moved but no frame has passed, so the box still counts as waiting and the tap
    // goes to the speed-up offer.
    Click("box_Wooden");
    EventManager::OpenDlgSpeedUpTimerTaskBtnDown.Unsubscribe(token);
    EXPECT_EQ(offered, (std::vector<std::string>{"Wooden"}));
    ASSERT_TRUE(StepUntilOpened("DlgSpeedUpTimerTask"));
    EXPECT_EQ(MainMenuDialogs::instance->SpeedUpTimerTaskDlg()->m_price->text, "0")
        << "an ended wait costs nothing";

    // Another box's speed-up leaves this one as it is; its own opens it.
    EventManager::TimerHasBeenSpeedUppedEvent.SafeInvoke(Pack("Silver"));
    // The event reaches the box with another pack's name, so the box must compare the pack before
    // it opens.
    EXPECT_EQ(StateOf("Wooden"), "BoxUIState_Timer");
    const int gems = User::Gems();
    Click("btn_speedUp");
    EXPECT_EQ(User::Gems(), gems);
    // The free speed-up still goes through the button and leaves the box ready.
    EXPECT_EQ(StateOf("Wooden"), "BoxUIState_Get");
}

// The player gets exactly the price, so a balance of 0 afterwards shows both that an equal amount
// is enough and that the whole price is taken.
TEST_F(TasksTabTest, TheSpeedUpDialogPaysThePriceOfTheWaitLeftAndOpensTheBox)
{
    const struct
    {
        const char* what;
        int secondsLeft;
        int gems;
    } cases[] = {
        {"half an hour left, gems exactly the price", 1830, TaskPackRules::SpeedUpPriceFor(1830)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const TaskPack& wooden = Pack("Wooden");
        // The wait is written directly, together with its stored state, before the entry. The box
        // then resumes with 1830 seconds left and no hand-out in the way.
        TaskPackRules::SetEndTimerUnixTime(wooden, m_now + c.secondsLeft);
        Data::SetString("BoxUIState_Timer", "WoodenboxState");
        // ChangeGems takes a difference, so the current balance is subtracted from the wanted one.
        User::Instance().ChangeGems(c.gems - User::Gems());
        EnterTasksTab();
        ASSERT_EQ(StateOf("Wooden"), "BoxUIState_Timer");
        Click("box_Wooden");
        ASSERT_TRUE(StepUntilOpened("DlgSpeedUpTimerTask"));
        const DlgSpeedUpTimerTask& dialog = *MainMenuDialogs::instance->SpeedUpTimerTaskDlg();
        // The pack is optional and must be present before it is read below.
        ASSERT_TRUE(dialog.ShownPack().has_value());
        EXPECT_EQ(dialog.ShownPack()->name, "Wooden");
        EXPECT_EQ(dialog.m_price->text,
                  std::to_string(TaskPackRules::SpeedUpPriceFor(c.secondsLeft)));
        Click("btn_speedUp");
        EXPECT_EQ(User::Gems(), 0) << "the price, all of it";
        EXPECT_EQ(StateOf("Wooden"), "BoxUIState_Get");
        // Paying brings the end forward to the present moment; it does not clear it to 0.
        EXPECT_EQ(TaskPackRules::EndTimerUnixTime(wooden), m_now);
    }
}

// The speed-up price depends on the time left, which cannot be known without the clock. The tap
// must therefore offer nothing, take no gems and show the network message.
TEST_F(TasksTabTest, ASpeedUpAskedForWithoutTheClockIsRefusedWithAMessage)
{
    EnterTasksTab();
    Click("box_Wooden");
    ASSERT_TRUE(TakeHandOut());
    int offered = 0;
    EventToken token =
        EventManager::OpenDlgSpeedUpTimerTaskBtnDown.Subscribe([&](const TaskPack&) { ++offered; });
    // The clock goes in the middle of a second: the box still shows its wait.
    m_connected = false;
    // No frame has passed since the connection went, so the box has not noticed yet and the tap
    // itself has to find out.
    ASSERT_EQ(StateOf("Wooden"), "BoxUIState_Timer");
    const int gems = User::Gems();
    Click("box_Wooden");
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(ShortMessage(), Localization::Get("phrase_checkInternet"));
    // The refused tap moves the box to its network state at once, without waiting for the next
    // look at the clock.
    EXPECT_EQ(StateOf("Wooden"), "BoxUIState_Disconnect");
    EXPECT_EQ(User::Gems(), gems);
    EventManager::OpenDlgSpeedUpTimerTaskBtnDown.Unsubscribe(token);
}

// --- The hand-out -------------------------------------------------------------------------

TEST_F(TasksTabTest, TheHandOutDropsTheBoxAndGivesOneCardATapCountingThem)
{
    EnterTasksTab();
    // Different targets let the cards be told apart and their order be checked.
    const std::vector<Task> added{RowsTask(5, 1), RowsTask(6, 2), RowsTask(7, 3)};
    // Adding tasks to the profile is enough to start the hand-out; no box of the tab has to be
    // opened.
    User::Instance().AddTasks(added);
    TasksBox_OpenScene& handOut = HandOut();
    ASSERT_TRUE(handOut.IsOpen);
    EXPECT_FALSE(EventSystem::IsEnabled()) << "the menu takes no input meanwhile";
    Input::InjectKey(Key::Back);
    StepFrames(1);
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen()) << "not even the back key";
    // The counter shows cards given out of the total, so it starts at 0 while the box is still
    // falling.
    EXPECT_EQ(TextOf("txt_handOutCounter"), "0/3");
    ASSERT_NE(handOut.Box(), nullptr);
    EXPECT_FALSE(handOut.Box()->IsCollisioned());
    EXPECT_EQ(handOut.CurrentCard(), nullptr) << "no card before the box is down";

    // Enough time for the box to fall and open, after which the first card is out.
    StepSeconds(2.0);
    ASSERT_TRUE(handOut.Box()->IsCollisioned()) << "the box fell onto the ground";
    EXPECT_TRUE(handOut.Box()->IsOpenShown()) << "and burst open";
    std::vector<int> targets;
    std::vector<std::string> counters;
    // The tap need not touch the card: a point near the corner of the screen serves for all three.
    const Vec2 anywhere{30.0f, 30.0f};
    for (int card = 0; card < 3; ++card)
    {
        ASSERT_NE(handOut.CurrentCard(), nullptr) << card;
        // Card and counter are read before the tap, because the tap moves on to the next card.
        targets.push_back(handOut.CurrentCard()->ShownTask().TaskValue);
        counters.push_back(TextOf("txt_handOutCounter"));
        Input::InjectPress(anywhere);
        StepFrames(1);
        Input::InjectRelease(anywhere);
        // Half a second lets the next card come out before the loop asks for it.
        StepSeconds(0.5);
    }
    EXPECT_EQ(targets, (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(counters, (std::vector<std::string>{"1/3", "2/3", "3/3"}));
    StepSeconds(1.0);
    EXPECT_FALSE(handOut.IsOpen) << "the third tap ends it";
    EXPECT_FALSE(IsShown("HandOutBackground"));
    EXPECT_TRUE(EventSystem::IsEnabled());
    EXPECT_EQ(handOut.Box(), nullptr);
    // The box object has left the scene, not just the hand-out's pointer to it.
    EXPECT_FALSE(GameObject::Find("TasksBox"));
}

// Whether input is enabled is asked of EventSystem as a whole and not of a scene, so a hand-out
// cut short has to give input back or the game that follows could not be played.
TEST_F(TasksTabTest, LeavingTheMenuDuringAHandOutLeavesTheNextSceneTouchable)
{
    // The game's scene has to be registered before it can be loaded.
    RegisterKorvidScene();
    EnterTasksTab();
    User::Instance().AddTasks({RowsTask(5, 1)});
    ASSERT_TRUE(HandOut().IsOpen);
    ASSERT_FALSE(EventSystem::IsEnabled());
    SceneLoader::LoadScene(1);
    StepFrames(3);
    ASSERT_EQ(SceneManager::ActiveScene().BuildIndex(), 1);
    EXPECT_TRUE(EventSystem::IsEnabled());
}

// An empty list still goes through AddTasks, and it must neither open the hand-out nor switch
// input off.
TEST_F(TasksTabTest, NothingToHandOutShowsNoHandOut)
{
    EnterTasksTab();
    User::Instance().AddTasks(std::vector<Task>{});
    EXPECT_FALSE(HandOut().IsOpen);
    EXPECT_TRUE(EventSystem::IsEnabled());
}

TEST_F(TasksTabTest, TasksAddedDuringAHandOutJoinItsLine)
{
    EnterTasksTab();
    User::Instance().AddTasks({RowsTask(5, 1)});
    // Added while the first hand-out is open, so the total grows from 1 to 3 instead of a second
    // hand-out starting.
    User::Instance().AddTasks({RowsTask(8, 1), RowsTask(9, 1)});
    EXPECT_EQ(TextOf("txt_handOutCounter"), "0/3");
    EXPECT_EQ(HandOut().MaxTasks(), 3);
    ASSERT_TRUE(TakeHandOut());
    EXPECT_EQ(HandOut().CurrTaskNumber(), 3) << "every task got its card";
}

// --- The list -----------------------------------------------------------------------------

TEST_F(TasksTabTest, TheListFollowsTheProfileInItsOrder)
{
    User& user = User::Instance();
    // Tasks the fresh profile already holds, which the tab lists along with the two added here.
    const size_t bonus = user.ActiveTasks().size();
    // Level 3 is given before level 1. The expected order is read from the profile afterwards, so
    // the test does not fix a sorting rule of its own.
    user.AddTasks({RowsTask(12, 3), RowsTask(10, 1)});
    EnterTasksTab();
    ASSERT_NE(TabTasks::instance.Get(), nullptr);
    EXPECT_EQ(TabTasks::instance->Tasks().size(), bonus + 2);
    std::vector<std::string> expected;
    for (const Task& task : user.ActiveTasks())
        expected.push_back(task.GetNameTranslate());
    EXPECT_EQ(RowTexts(), expected);

    user.AddTasks({RowsTask(11, 2)});
    // The list is compared after the hand-out has ended; its rows must by then include the new
    // task without a new entry.
    ASSERT_TRUE(TakeHandOut());
    expected.clear();
    for (const Task& task : user.ActiveTasks())
        expected.push_back(task.GetNameTranslate());
    EXPECT_EQ(RowTexts(), expected) << "new tasks are sorted in and shown at once";
}

TEST_F(TasksTabTest, ARowShowsItsTaskDifficultyClockAndProgress)
{
    const struct
    {
        const char* what;
        Task task;
        int progress;
        bool clock;
        const char* percent; // "" for no progress line
    } cases[] = {
        {"cumulative at 45 of 60", RowsTask(60, 4, true), 45, false, "75%"},
        {"timed", RowsTask(8, 2, false, 90), 0, true, ""},
        {"plain", RowsTask(9, 1), 0, false, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        User& user = User::Instance();
        // Empties the profile so that the case's task is sure to be item 0.
        while (!user.ActiveTasks().empty())
            user.RemoveTask(user.ActiveTasks().front());
        // The progress is stored under the task's own key before the row is built, with the value
        // as the first argument.
        if (c.progress > 0)
            Data::SetInt(c.progress, TaskGenerator::GetDataKey(c.task));
        user.AddTasks({c.task});
        EnterTasksTab();
        TaskUI* row = Row(0);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->m_taskDescription->text, c.task.GetNameTranslate());
        EXPECT_EQ(row->m_gameName->text, Localization::Get("korvid_name"));
        EXPECT_EQ(row->m_awardGold->text, std::to_string(c.task.AwardGold));
        // Each difficulty element holds its filled picture as a child, so the active children add
        // up to the task's level.
        int filled = 0;
        for (const Ref<Image>& star : row->m_difficultyElements)
            for (Transform* child : star->transform().Children())
                filled += child->gameObject().ActiveSelf() ? 1 : 0;
        EXPECT_EQ(filled, c.task.taskLevel);
        EXPECT_EQ(row->m_clock->ActiveSelf(), c.clock);
        row->m_helpBtn->Click();
        EXPECT_EQ(ShortMessage(), TaskUI::HelpText(c.task));
        // Compares two yes-or-no values: the note must be found for a timed task and must be
        // absent for the others.
        EXPECT_EQ(ShortMessage().find(Localization::Get("task_help_type_timer")) !=
                      std::string::npos,
                  c.clock)
            << "the timer's note only for a timed task";
        // An empty percent text means that the case expects no progress line, so its first
        // character decides.
        EXPECT_EQ(row->m_progressSlider->gameObject().ActiveSelf(), *c.percent != '\0');
        if (*c.percent)
        {
            EXPECT_EQ(row->m_progressText->text, c.percent);
            // The slider works in the task's own units: 45 of 60 gives the value 45, while the
            // text beside it says 75%.
            EXPECT_FLOAT_EQ(row->m_progressSlider->Value(), static_cast<float>(c.progress));
        }
    }
}

TEST_F(TasksTabTest, RemovingATaskAsksFirstThenTakesItOutOfTheListAndTheProfile)
{
    User& user = User::Instance();
    user.AddTasks({RowsTask(10, 1), RowsTask(20, 1)});
    EnterTasksTab();
    const size_t before = user.ActiveTasks().size();
    TaskUI* row = Row(0);
    ASSERT_NE(row, nullptr);
    // A copy, because the removal changes the list and the row's own task with it.
    const Task shown = *row->MyTask;
    row->m_removeTaskBtn->Click();
    ASSERT_TRUE(StepUntilOpened("DlgRemoveTask"));
    DlgRemoveTask& dialog = *MainMenuDialogs::instance->RemoveTask();
    EXPECT_EQ(dialog.m_message->text,
              Localization::GetWithFormat("dlg_removeTask_mess", shown.GetNameTranslate()));
    EXPECT_EQ(user.ActiveTasks().size(), before) << "nothing goes before the answer";
    // Gives the dialog's confirming answer directly instead of clicking its button.
    dialog.RemoveTask();
    EXPECT_EQ(user.ActiveTasks().size(), before - 1);
    EXPECT_EQ(TabTasks::instance->Tasks().size(), before - 1);
    // Profile, tab and visible rows must each lose one. Counting rows this way works because the
    // list is short enough to be shown whole.
    EXPECT_EQ(RowTexts().size(), before - 1);
    // The profile's list changed, but a removal must not start a hand-out.
    EXPECT_FALSE(HandOut().IsOpen);
}

TEST_F(TasksTabTest, PlayStartsTheTaskGameAndLeavingItComesBackToTheTasksTab)
{
    RegisterKorvidScene();
    User& user = User::Instance();
    user.AddTasks({RowsTask(10, 1)});
    EnterTasksTab();
    std::vector<int> started;
    EventToken token = EventManager::StartTaskEvent.Subscribe(
        [&](const Task& task) { started.push_back(task.TaskValue); });
    TaskUI* row = Row(0);
    ASSERT_NE(row, nullptr);
    // Copied before play is pressed, because the row belongs to the menu scene that is about to be
    // left.
    const Task shown = *row->MyTask;
    row->m_playBtn->Click();
    EventManager::StartTaskEvent.Unsubscribe(token);
    // The listener is already unsubscribed and no frame has passed, so the event was raised during
    // the click itself.
    EXPECT_EQ(started, (std::vector<int>{shown.TaskValue}));
    ASSERT_TRUE(TaskObject::Instance().MyTask.has_value());
    EXPECT_EQ(TaskObject::Instance().MyTask->TaskValue, shown.TaskValue);
    // A task started from the list carries no pack, so completing it has no box timer to restart.
    EXPECT_FALSE(TaskObject::Instance().MyTaskPack.has_value());
    StepFrames(3);
    // A game's scene has the same number as the game's id.
    EXPECT_EQ(SceneManager::ActiveScene().BuildIndex(), shown.gameID);

    // Leaving a task's game goes back to the tasks tab.
    SceneLoader::FirstOpenedTabIndex = SceneLoader::kGamesTab;
    // The opening tab was just set to the games tab, so ending on the tasks tab shows that the
    // return chose it because of the task.
    SceneLoader::LoadMainMenuAfterGame();
    // Waits until the menu has built its tabs, for at most 120 frames, so a menu that never comes
    // fails the check below instead of hanging.
    for (int frame = 0; frame < 120 && !TabsController::instance; ++frame)
        StepFrames(1);
    ASSERT_NE(TabsController::instance.Get(), nullptr);
    EXPECT_EQ(TabsController::instance->ActiveTabIndex(), SceneLoader::kTasksTab);
}

} // namespace
} // namespace bv::test
