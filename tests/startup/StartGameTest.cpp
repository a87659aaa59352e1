// The way from the launch to the main menu: terms, version check, the first launch after an
// update, the block check, the configuration download, and no network at all.
#include "StartUpFixture.h"

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/RunState.h"
#include "menus/DlgUpdateGame.h"
#include "menus/DlgUpdateTerms.h"
#include "online/AppTimer.h"
#include "online/ApplicationInfo.h"
#include "online/SHA1Tool.h"
#include "online/ServerConnector.h"
#include "progression/Balance.h"
#include "progression/TaskObject.h"
#include "progression/TaskPackRules.h"
#include "progression/User.h"
#include "services/SceneLoader.h"
#include "startup/Initializer.h"
#include "startup/StartGame.h"
#include "store/Data.h"
#include "store/DataUpdater.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bv::test
{
namespace
{

constexpr const char* kMenu = SceneLoader::kMainMenuScene;
constexpr const char* kStartUp = SceneLoader::kStartUpScene;

// Gives null as long as no start-up object exists, so a StepUntil condition may call it from the
// first frame on. It looks the object up afresh each time, because every launch in a test builds
// the scene again.
StartGame* FindStartGame()
{
    const Ref<GameObject> object = GameObject::Find("StartGame");
    return object ? object->GetComponent<StartGame>() : nullptr;
}

// Null stands for a missing object as well as for one without a T, which is why the tests assert
// on the pointer before they use it.
template <class T> T* FindDialog(const std::string& name)
{
    const Ref<GameObject> object = GameObject::Find(name);
    return object ? object->GetComponent<T>() : nullptr;
}

// The text has to be an integer as a whole and that integer has to be 1. "01" and "+1" therefore
// count, while "1.0", "1x" and "1 1" are refused instead of being read up to the first character
// that does not fit.
TEST(TermsSwitchText, ReadsOnlyTheIntegerOne)
{
    struct Case
    {
        const char* text;
        bool on;
    };
    const Case cases[] = {
        {"1", true},  {" 1 ", true},  {"\n1\r\n", true}, {"+1", true},  {"01", true},
        {"0", false}, {"2", false},   {"1.0", false},    {"11", false}, {"", false},
        {" ", false}, {"1 1", false}, {"yes", false},    {"-1", false}, {"1x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartGame::IsTermsSwitchOn(c.text), c.on) << '"' << c.text << '"';
}

// The served "1" would open the dialog if it were asked for. Reaching the menu with no terms
// request shows that the stored acceptance is looked at first, and the single version request
// shows that the next step still ran.
TEST_F(StartUpTest, AcceptedTermsNeverRequestTheTermsFile)
{
    User::SetAcceptNewTerms(true);
    AnswerWith(Route::Terms, Answer::Ok("1"));
    Launch();
    ASSERT_TRUE(StepUntilScene(kMenu));
    EXPECT_EQ(ReceivedCount(Route::Terms), 0u);
    EXPECT_EQ(ReceivedCount(Route::MinVersion), 1u);
}

TEST_F(StartUpTest, ATermsSwitchOfOneWaitsForTheAcceptance)
{
    AnswerWith(Route::Terms, Answer::Ok(" 1 "));
    Launch();
    // The frames of waiting are counted only once the start-up object is there, so loading the
    // scene does not use any of them up.
    ASSERT_TRUE(StepUntil([] { return FindStartGame() != nullptr; }));
    // Nothing else happens while the dialog waits, however long.
    EXPECT_FALSE(SceneAppearsWithin(kMenu, 600));
    const auto* terms = FindDialog<DlgUpdateTerms>("DlgUpdateTerms");
    ASSERT_NE(terms, nullptr);
    EXPECT_TRUE(terms->IsOpened());
    EXPECT_EQ(FindStartGame()->GetState(), StartGame::State::WaitingForTerms);
    // The version check, the block check and the download come after the terms, so a count of zero
    // for each shows that start-up is held at the dialog and not just slow.
    EXPECT_EQ(ReceivedCount(Route::MinVersion), 0u);
    EXPECT_EQ(ReceivedCount(Route::CheckBlackList), 0u);
    EXPECT_EQ(ReceivedCount(Route::Balance), 0u);
    EXPECT_FALSE(User::AcceptNewTerms());

    Click("btn_accept");
    // Checked without running a frame in between: the click itself has to store the acceptance.
    EXPECT_TRUE(User::AcceptNewTerms());
    ASSERT_TRUE(StepUntilScene(kMenu));
    EXPECT_EQ(ReceivedCount(Route::MinVersion), 1u);
    EXPECT_EQ(ReceivedCount(Route::Balance), 1u);
}

// Only a good answer that reads as 1 holds start-up back. The 500 carries the body "1" on purpose:
// the failed status has to count for more than the text that came with it.
TEST_F(StartUpTest, AnyOtherTermsAnswerGoesStraightOn)
{
    const Answer answers[] = {Answer::Ok("0"),
                              Answer::Ok("1.0"),
                              Answer::Ok("yes"),
                              Answer::Ok(""),
                              Answer::WithStatus(500, "1"),
                              Answer::Failed("Could not resolve host")};
    for (const Answer& answer : answers)
    {
        SCOPED_TRACE("answer '" + answer.body + "' status " + std::to_string(answer.status) +
                     " error '" + answer.error + "'");
        // Each round starts from an empty store, so nothing saved by the round before can decide
        // how this one goes.
        Data::DeleteAllData();
        AnswerWith(Route::Terms, answer);
        // The transport keeps the requests of all rounds, so the count is compared with its value
        // before this launch.
        const size_t before = ReceivedCount(Route::Terms);
        Launch();
        ASSERT_TRUE(StepUntilScene(kMenu));
        EXPECT_EQ(ReceivedCount(Route::Terms), before + 1);
    }
}

TEST_F(StartUpTest, AnOlderVersionThanTheMinimumStopsBehindTheUpdateDialog)
{
    struct Case
    {
        const char* minimum;
        const char* app;
        bool stops;
    };
    // The versions compare as numbers and not part by part: 1.40 equals 1.4 and lets the app
    // through, whereas comparing 40 with 4 after the dot would stop it. A minimum that cannot be
    // read as a version stops nobody.
    const Case cases[] = {
        {"1.5", "1.4", true},  {"2", "1.4", true},       {"1.4", "1.4", false},
        {"1.3", "1.4", false}, {" 1.40 ", "1.4", false}, {"not a version", "1.4", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("minimum '") + c.minimum + "', app " + c.app);
        Device::SetAppVersion(c.app);
        AnswerWith(Route::MinVersion, Answer::Ok(c.minimum));
        const size_t blockChecks = ReceivedCount(Route::CheckBlackList);
        Launch();
        if (!c.stops)
        {
            EXPECT_TRUE(StepUntilScene(kMenu));
            continue;
        }
        // Any state but Running ends this wait. Which state it is gets checked after the 600
        // frames, so the test also shows that start-up stayed there.
        ASSERT_TRUE(StepUntil(
            [] {
                return FindStartGame() && FindStartGame()->GetState() != StartGame::State::Running;
            }));
        EXPECT_FALSE(SceneAppearsWithin(kMenu, 600));
        EXPECT_EQ(ActiveSceneName(), kStartUp);
        EXPECT_EQ(FindStartGame()->GetState(), StartGame::State::UpdateRequired);
        const auto* update = FindDialog<DlgUpdateGame>("DlgUpdateGame");
        ASSERT_NE(update, nullptr);
        EXPECT_TRUE(update->IsOpened());
        // The block check is the step after the version check; an unchanged count means that
        // start-up did not go past the dialog unseen.
        EXPECT_EQ(ReceivedCount(Route::CheckBlackList), blockChecks);

        Click("btn_update");
        // Two of the cases stop and each expects exactly one address, so taking the list also has
        // to empty it for the next round.
        EXPECT_EQ(Device::TakeOpenedUrls(), std::vector<std::string>{kStoreUrl});
    }
}

// Runs the same stop twice, with an opener that reports success and one that reports failure, and
// compares the dialog's message before and after the click.
TEST_F(StartUpTest, AStorePageTheDesktopCannotOpenIsToldOnTheUpdateDialog)
{
    for (const bool opens : {true, false})
    {
        SCOPED_TRACE(opens ? "the desktop opens it" : "the desktop cannot open it");
        Device::SetUrlOpener([opens](const std::string&) { return opens; });
        Device::SetAppVersion("1.4");
        AnswerWith(Route::MinVersion, Answer::Ok("1.5"));
        Launch();
        ASSERT_TRUE(StepUntil(
            [] {
                return FindStartGame() &&
                       FindStartGame()->GetState() == StartGame::State::UpdateRequired;
            }));
        const auto* update = FindDialog<DlgUpdateGame>("DlgUpdateGame");
        ASSERT_NE(update, nullptr);
        const Text* message = update->m_message.Get();
        ASSERT_NE(message, nullptr);
        // A copy is needed, since `message` points at the live widget whose text the click may
        // change.
        const std::string before = message->text;

        Click("btn_update");
        // The address is noted whether or not the opener succeeds, so this holds in both rounds.
        EXPECT_EQ(Device::TakeOpenedUrls(), std::vector<std::string>{kStoreUrl});
        if (opens)
        {
            EXPECT_EQ(message->text, before);
        }
        else
        {
            EXPECT_NE(message->text, before);
            EXPECT_NE(message->text.find(kStoreUrl), std::string::npos) << message->text;
        }
    }
}

TEST_F(StartUpTest, TheFirstLaunchAfterAnUpdateDropsTheOldDownloadOnce)
{
    Device::SetAppVersion("1.4");
    // The value comes first and the key second. A recorded 1.3 against the app's 1.4 is what makes
    // the next launch the first one after an update.
    Data::SetString("1.3", ApplicationInfo::s_key);
    ASSERT_TRUE(Balance::TryUpdateBalance(ConfigurationWithVersion("1.2")));
    // Makes Balance read its configuration again, so that the 1.2 just stored is the one in use
    // before the launch.
    Balance::Reinitialise();
    ASSERT_TRUE(Balance::Instance().IsFromStoredCopy());

    // The first launch of 1.4 drops the download; its own download fails.
    Launch();
    ASSERT_TRUE(StepUntilScene(kMenu));
    EXPECT_EQ(LogLinesWith("New Application version"), 1);
    EXPECT_EQ(Data::GetString(ApplicationInfo::s_key), "1.4");
    // The fixture answers this request with a 404 by default. With the old download dropped and no
    // new one, only the shipped configuration is left.
    EXPECT_EQ(ReceivedCount(Route::Balance), 1u);
    EXPECT_FALSE(Balance::HasStoredCopy());
    EXPECT_DOUBLE_EQ(Balance::GetCurrVersion(), 1.0); // the shipped copy

    // Later launches keep what they download.
    AnswerWith(Route::Balance, Answer::Ok(ConfigurationWithVersion("1.5")));
    // The first pass downloads 1.5, then the answer turns into a 404. The second pass can
    // therefore show 1.5 only if the stored copy outlived another launch of the same app version.
    for (int launch = 0; launch < 2; ++launch)
    {
        Launch();
        ASSERT_TRUE(StepUntilScene(kMenu));
        AnswerWith(Route::Balance, Answer::WithStatus(404, ""));
    }
    // The log has not been cleared since the first launch, so a count of one means that neither
    // later launch was taken for an update.
    EXPECT_EQ(LogLinesWith("New Application version"), 1);
    EXPECT_TRUE(Balance::HasStoredCopy());
    EXPECT_DOUBLE_EQ(Balance::GetCurrVersion(), 1.5);
}

// The default 404 leaves the store without a download. Start-up then has nothing to drop, and it
// neither logs a new version nor writes one down.
TEST_F(StartUpTest, WithoutADownloadNoVersionIsRecorded)
{
    Device::SetAppVersion("1.4");
    Launch();
    ASSERT_TRUE(StepUntilScene(kMenu));
    EXPECT_FALSE(Data::ContainsKey(ApplicationInfo::s_key));
    EXPECT_EQ(LogLinesWith("New Application version"), 0);
}

TEST_F(StartUpTest, WithoutANetworkStartUpStillReachesTheMenu)
{
    CutTheNetwork();
    Launch();
    ASSERT_TRUE(StepUntilScene(kMenu));
    // Exactly one request of each kind: a failed step neither keeps the later ones from running
    // nor is tried again.
    for (const Route route :
         {Route::Terms, Route::MinVersion, Route::CheckBlackList, Route::Balance})
        EXPECT_EQ(ReceivedCount(route), 1u) << static_cast<int>(route);
    EXPECT_EQ(LogLinesWith("Balance download: Error - Could not connect to server"), 1);
    EXPECT_FALSE(Balance::Instance().IsFromStoredCopy());
    EXPECT_DOUBLE_EQ(Balance::GetCurrVersion(), 1.0);
    EXPECT_EQ(SceneLoader::FirstOpenedTabIndex, 1);
}

// The shipped configuration is version 1.0, so 3.5 can only come from this download, and it has to
// be in use by the time the menu is up.
TEST_F(StartUpTest, ADownloadedConfigurationIsReadBeforeTheMenu)
{
    AnswerWith(Route::Balance, Answer::Ok(ConfigurationWithVersion("3.5")));
    Launch();
    ASSERT_TRUE(StepUntilScene(kMenu));
    EXPECT_TRUE(Balance::Instance().IsFromStoredCopy());
    EXPECT_DOUBLE_EQ(Balance::GetCurrVersion(), 3.5);
}

TEST_F(StartUpTest, RunsTheStepsInOrderAndMakesTheRunWideServices)
{
    std::vector<std::string> calls;
    // The hooks have to be replaced before the launch that calls them. They hold `calls` by
    // reference and so are good only while this test body runs.
    StartUpServices& services = RunState::Current().startUp;
    services.setLanguage = [&] { calls.push_back("language"); };
    services.initAnalytics = [&] { calls.push_back("analytics"); };
    services.initNotifications = [&] { calls.push_back("notifications"); };
    services.registerNotificationChannel = [&](const std::string& id, const std::string& name,
                                               int importance, const std::string& text) {
        calls.push_back("channel " + id + "/" + name + "/" + std::to_string(importance) + "/" +
                        text);
    };
    services.createAdManager = [&] { calls.push_back("ads"); };
    services.createAudioController = [&] { calls.push_back("audio"); };
    // Stored before the launch, so that the migration has a value to carry over to the profile.
    Data::SetInt(250, User::kGoldKey);

    Launch();
    ASSERT_TRUE(StepUntilScene(kMenu));
    // The whole list is compared, so a missing, repeated or swapped call fails the test just as a
    // wrong channel text does.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "channel channel_id/Default Channel/3/Generic notifications", "language",
                         "analytics", "notifications", "ads", "audio"}));
    // The stored data was migrated before the profile read it.
    EXPECT_EQ(Data::GetInt(DataUpdater::m_key), DataUpdater::kCurrentVersion);
    EXPECT_EQ(User::Gold(), 250);
    EXPECT_TRUE(ServerConnector::HasInstance());
    EXPECT_TRUE(AppTimer::HasInstance());
}

TEST_F(StartUpTest, AGameAskedForAtLaunchOpensAfterStartUp)
{
    // Build index 3 is one of the empty game scenes that the fixture registers as 1 to 6.
    StartGame::SetFirstScene(3);
    Launch();
    ASSERT_TRUE(StepUntil([] { return ActiveBuildIndex() == 3; }));
    EXPECT_EQ(ReceivedCount(Route::Balance), 1u);
    // The wish is used up by the launch that fulfils it and does not carry over to a later one.
    EXPECT_FALSE(StartGame::FirstScene().has_value());
}

// The wire from a completed task to its pack's timer is made by the run-state the app fills,
// not by the task packs themselves; this runs the launch the game runs and then completes a
// task that came out of a timer box.
TEST_F(StartUpTest, ATaskFromATimerBoxRestartsTheBoxTimerWhenCompleted)
{
    // The time answer is the time, a colon and a hash of that same text with the server salt. It
    // replaces the fixture's default, which is a failure and would leave AppTimer unconnected.
    AnswerWith(Route::Time, Answer::Ok("2000000:" + SHA1Tool::GetTimeHash("2000000", kServerSalt)));
    User::SetAcceptNewTerms(true);
    Launch();
    ASSERT_TRUE(StepUntilScene(kMenu));
    // Having the menu up does not tell whether the time answer has come, so that is waited for on
    // its own before any timer is touched.
    ASSERT_TRUE(StepUntil([] { return AppTimer::IsConnectedToServer(); }));

    const TaskPack& box = Balance::Instance().GetTaskPack("Wooden");
    // With a cooldown of zero the restarted timer would end at the very moment it starts, and the
    // checks at the end would tell nothing.
    ASSERT_GT(box.cooldown, 0);
    // Starts from a timer that is over; one still running would let the last check pass without
    // any restart.
    TaskPackRules::EndTimerNow(box);
    ASSERT_TRUE(TaskPackRules::IsTimerEnded(box));
    Task task;
    task.id = 5;
    // Handing over the box ties the task to its pack, which is how completing the task can find
    // the timer to restart.
    TaskObject::Instance().InitTask(task, box);
    TaskObject::Instance().CompleteTask();

    // The new end is counted from the completion: at an AppTime of 2000000 a cooldown of 600, for
    // instance, would end at 2000600.
    EXPECT_EQ(TaskPackRules::EndTimerUnixTime(box), AppTimer::AppTime() + box.cooldown);
    EXPECT_FALSE(TaskPackRules::IsTimerEnded(box));
}

} // namespace
} // namespace bv::test
