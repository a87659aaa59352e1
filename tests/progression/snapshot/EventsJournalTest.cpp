// The profile events journal: what each profile change journals, when it uploads, what an
// accepted upload drops, and the counter that outlives the journal.
#include "SnapshotFixture.h"
#include "app/RunStateWiring.h"
#include "foundation/RunState.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/EventManager.h"
#include "online/OnlineSettings.h"
#include "progression/Achievement.h"
#include "progression/Feature.h"
#include "progression/Level.h"
#include "progression/User.h"
#include "progression/snapshot/ProfileMap.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <utility>

namespace bv::test
{
namespace
{

using Journalled = std::vector<std::pair<std::string, std::string>>;

// Copies the journal as name and value pairs in journal order. The number and the time are left
// out: the time changes from run to run, and the numbers are checked apart, so a whole group of
// events can be compared with one expected list.
Journalled NamesAndValues()
{
    Journalled events;
    for (const ProfileEvent& event : ProfileEventsMonitor::Events())
        events.emplace_back(event.name, event.val);
    return events;
}

// Leaves TaskValue for the caller to set. The tests put 30 there, which is where the "Remove 30
// rows" in the expected texts comes from.
Task SomeTask(int id, int gameID, int level, int gold, int xp)
{
    Task task;
    task.id = id;
    task.nameKey = "task_type_1";
    task.gameID = gameID;
    task.taskLevel = level;
    task.taskType = 1;
    task.AwardGold = gold;
    task.AwardXP = xp;
    return task;
}

// Raises one change per row and compares everything journalled since with the row's list, so a
// missing, extra or misplaced event fails the row. Most rows invoke the event directly; gold, gems
// and experience go through User, because their second entry is the new total.
TEST_F(JournalTest, EveryProfileChangeJournalsItsEvents)
{
    Achievement achievement;
    achievement.id = 7;
    achievement.nameKey = "ach_rows";
    Feature feature;
    feature.id = 3;
    feature.gameID = 1;
    feature.values = std::vector<int>{1, 2, 3};
    feature.SetLevel(2);
    Game lantoro;
    lantoro.id = 4;
    lantoro.name = "Lantoro";
    Level level;
    level.levelValue = 4;
    // The three tasks belong to games 1, 5 and 2, which the journal has to turn into the names
    // Korvid, Ostrel and Zibba.
    std::vector<Task> tasks = {SomeTask(11, 1, 2, 60, 20), SomeTask(12, 5, 1, 45, 10),
                               SomeTask(13, 2, 3, 70, 30)};
    for (Task& task : tasks)
        task.TaskValue = 30;

    // The order of the rows matters: all of them run on one profile. Gold, gems and experience
    // come first because their totals count from the first-run values (300 + 25 = 325, 10 - 3 =
    // 7), and the payment for the completed task further down would shift them. The lambdas hold
    // the locals above by reference, so those must outlive the loop.
    const struct
    {
        const char* what;
        std::function<void()> raise;
        Journalled expected;
    } cases[] = {
        {"gold",
         [] { User::Instance().ChangeGold(25); },
         {{"gold_changed", "25"}, {"gold_current", "325"}}}, // from the start gold of 300
        {"gems",
         [] { User::Instance().ChangeGems(-3); },
         {{"gems_changed", "-3"}, {"gems_current", "7"}}}, // from the start gems of 10
        {"experience",
         [] { User::Instance().ChangeExperience(12); },
         {{"exp_changed", "12"}, {"exp_current", "12"}}},
        {"tasks added",
         [&] { EventManager::NewTasksHadBeenAddedEvent.SafeInvoke(tasks); },
         {{"task_added", "11;Korvid;Remove 30 rows;level:2;gold:60;exp:20"},
          {"task_added", "12;Ostrel;Remove 30 rows;level:1;gold:45;exp:10"},
          {"task_added", "13;Zibba;Remove 30 rows;level:3;gold:70;exp:30"}}},
        {"task completed",
         [&] { EventManager::CompleteTaskEvent.SafeInvoke(tasks[0]); },
         {{"task_completeID", "11;Korvid;Remove 30 rows;level:2;gold:60;exp:20"}}},
        {"game added",
         [&] { EventManager::GameHasBeenAddedEvent.SafeInvoke(lantoro); },
         {{"game_added", "Lantoro"}}},
        {"level up", [&] { EventManager::LevelUpEvent.SafeInvoke(level); }, {{"level_up", "4"}}},
        {"timer pack",
         [] { EventManager::NewTimerTaskHasBeenAddedEvent.SafeInvoke("SuperGold"); },
         {{"timerTask_addedKEY", "SuperGold"}}},
        {"feature",
         [&] { EventManager::FeatureHasBeenBoughtEvent.SafeInvoke(feature); },
         {{"feature_bought", "id:3;lvl:2"}}},
        {"achievement completed",
         [&] { EventManager::AchievementCompletedEvent.SafeInvoke(achievement); },
         {{"achievement_completed", "id:7;name:ach_rows"}}},
        {"achievement awarded",
         [&] { EventManager::AchievementWasAwardedEvent.SafeInvoke(achievement); },
         {{"achievement_awarded", "id:7;name:ach_rows"}}},
        {"tutorial start",
         [] { EventManager::TutorialScenarioStartEvent.SafeInvoke(TutorialScenario{2}); },
         {{"tutorial_start", "SpeedUpTask"}}},
        {"tutorial end",
         [] { EventManager::TutorialScenarioEndEvent.SafeInvoke(TutorialScenario{5}); },
         {{"tutorial_end", "BuyFeature"}}},
    };
    for (const auto& c : cases)
    {
        // Both are taken before the change is raised: the size marks where the new entries begin,
        // and the counter is the number the next event will get.
        const size_t before = ProfileEventsMonitor::Events().size();
        const int firstNumber = ProfileEventsMonitor::EventsCount();
        c.raise();
        Journalled added = NamesAndValues();
        // Cuts off what earlier rows left behind. With 6 entries before and 3 added, the entries
        // at 6, 7 and 8 remain. This relies on nothing being dropped while the change is raised,
        // so uploads are accepted only after the checks.
        added.erase(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(before));
        if (c.expected.front().first == "task_completeID")
        {
            // The profile pays the task too; only the journal's own entry is looked at here.
            std::erase_if(added, [](const auto& e) { return e.first != "task_completeID"; });
        }
        EXPECT_EQ(added, c.expected) << c.what;
        // Runs over the journal itself and not over `added`, so the payment entries filtered out
        // for the completed task must be numbered without a gap too.
        for (size_t i = before; i < ProfileEventsMonitor::Events().size(); ++i)
            EXPECT_EQ(ProfileEventsMonitor::Events()[i].num, firstNumber + int(i - before))
                << c.what;
        // Keeps the journal below the upload threshold between cases.
        for (size_t i = 0; i < m_uploads.size(); ++i)
            Accept(i);
        // Each callback is answered once. Without the clear, the next row would accept the old
        // uploads again along with its own. The first upload comes with the completed task: the
        // four rows before it journal 2 + 2 + 2 + 3 = 9 events, and the next one is the tenth.
        m_uploads.clear();
    }
}

// The journal is already running when the texts are installed, so it has to ask for them when an
// event arrives and not once at its start.
TEST_F(JournalTest, TextsComeInThePlayersLanguageOnceInstalled)
{
    RunState::Current().texts.taskName = [](const Task& task)
    { return "Remove " + std::to_string(task.TaskValue) + " rows"; };
    RunState::Current().texts.achievementName = [](const Achievement&) { return "Row master"; };
    RunState::Current().texts.tutorialScenarioName = [](TutorialScenario) { return "FirstGame"; };
    Task task = SomeTask(11, 1, 2, 60, 20);
    task.TaskValue = 30;
    EventManager::CompleteTaskEvent.SafeInvoke(task);
    // The name key stays unset, so "Row master" can only come from the installed text.
    Achievement achievement;
    achievement.id = 2;
    EventManager::AchievementCompletedEvent.SafeInvoke(achievement);
    EventManager::TutorialScenarioEndEvent.SafeInvoke(TutorialScenario{0});
    const Journalled journal = NamesAndValues();
    // Guards the indexes below: the size is unsigned, and taking 3 from a smaller one would wrap
    // around to a huge index.
    ASSERT_GE(journal.size(), 3u);
    // Counted from the back, because the payment for the task may journal entries of its own ahead
    // of these three.
    EXPECT_EQ(journal[journal.size() - 3].second,
              "11;Korvid;Remove 30 rows;level:2;gold:60;exp:20");
    EXPECT_EQ(journal[journal.size() - 2].second, "id:2;name:Row master");
    EXPECT_EQ(journal.back().second, "FirstGame");
}

TEST_F(JournalTest, EventsCarryTheLocalTimeAsText)
{
    AddEvents(1);
    // Twelve-hour form with one or two digits for the first two date parts and the hour, but
    // always two for minutes and seconds, as in "3/7/2024 9:05:00 PM". The whole text has to
    // match, so nothing may stand before or after it.
    const std::regex form(R"(\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{2}:\d{2} (AM|PM))");
    EXPECT_TRUE(std::regex_match(ProfileEventsMonitor::Events()[0].time, form))
        << ProfileEventsMonitor::Events()[0].time;
}

// The fixture's recorder only keeps the success callback and never answers by itself, so an upload
// stays awaited until a test calls Accept.
TEST_F(JournalTest, TheTenthEventUploadsAndNoSecondUploadStartsWhileItIsAwaited)
{
    AddEvents(9);
    EXPECT_TRUE(m_uploads.empty());
    EXPECT_FALSE(ProfileEventsMonitor::IsUploadAwaited());
    AddEvents(1);
    EXPECT_EQ(m_uploads.size(), 1u);
    EXPECT_TRUE(ProfileEventsMonitor::IsUploadAwaited());
    // Brings the journal to 15, well past the threshold of 10, so only the awaited upload holds
    // back a second one.
    AddEvents(5);
    EXPECT_EQ(m_uploads.size(), 1u);
    EXPECT_EQ(ProfileEventsMonitor::Events().size(), 15u);
}

// The upload starts with the tenth event and so carries numbers 0 to 9. Numbers 10 and 11 were not
// in it and must survive its success.
TEST_F(JournalTest, AnAcceptedUploadDropsExactlyTheEventsItCarried)
{
    AddEvents(10);
    AddEvents(2); // journalled while the upload was on its way
    // Empties the log so that the message looked for below can only come from this acceptance.
    Log::Clear();
    Accept(0);
    EXPECT_EQ(Numbers(), (std::vector<int>{10, 11}));
    EXPECT_FALSE(ProfileEventsMonitor::IsUploadAwaited());
    EXPECT_TRUE(LogHas("Profile was updated!"));

    // A late second success for the same upload changes nothing.
    Accept(0);
    EXPECT_EQ(Numbers(), (std::vector<int>{10, 11}));
}

// Three events stay below the threshold, so no upload has been sent when the success is handed
// straight to the monitor. Nothing was carried, so nothing may be dropped.
TEST_F(JournalTest, ASuccessThatNobodyAwaitsChangesNothing)
{
    AddEvents(3);
    const WebRequest request(WebMethod::Put, "http://profile.test/", {}, "", {});
    ProfileEventsMonitor::Instance().OnProfileHasBeenUpdated(request);
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2}));
}

TEST_F(JournalTest, GoingToTheBackgroundUploadsWhatIsJournalled)
{
    Engine::SendApplicationPause(true);
    EXPECT_TRUE(m_uploads.empty()) << "an empty journal sends nothing";

    AddEvents(2);
    Engine::SendApplicationPause(false);
    EXPECT_TRUE(m_uploads.empty()) << "coming back sends nothing";
    Engine::SendApplicationPause(true);
    EXPECT_EQ(m_uploads.size(), 1u);

    // Awaited or not, the background uploads again; the newest copy decides what a success
    // drops.
    AddEvents(1);
    Engine::SendApplicationPause(true);
    EXPECT_EQ(m_uploads.size(), 2u);
    AddEvents(1);
    // The first upload carried events 0 and 1, the second 0, 1 and 2, and event 3 came after both.
    // The answer belongs to the first upload, yet 2 goes as well, because the second upload
    // replaced the copy that a success is measured against.
    Accept(0);
    EXPECT_EQ(Numbers(), (std::vector<int>{3}));
}

TEST_F(JournalTest, TheCounterOutlivesTheJournal)
{
    AddEvents(3);
    // The counter is written to the store as events are added, while the events themselves live
    // only with the monitor.
    EXPECT_EQ(Data::GetInt("EventsCount"), 3);
    Destroy(ProfileEventsMonitor::Instance().gameObject());
    // Lets a frame pass so that the destruction has taken effect before the journal is read.
    StepFrames(1);
    EXPECT_TRUE(ProfileEventsMonitor::Events().empty());

    User::Instance().ChangeGold(5); // nobody journals this any more
    EXPECT_EQ(Data::GetInt("EventsCount"), 3);

    // Creates the monitor anew. It has to take up the stored counter: the next event gets number
    // 3, where a counter starting over would give 0 and repeat a number already used.
    ProfileEventsMonitor::Instance();
    AddEvents(1);
    EXPECT_EQ(Numbers(), std::vector<int>{3});
}

/// The journal uploading through the real server client to an in-memory profile service.
class JournalUploadTest : public JournalTest
{
protected:
    // The base fixture goes first because it installs the recorder that WireRunState then
    // replaces; the other way round, the uploads would end in the recorder and never reach the
    // transport. The addresses and the transport are in place before any event is added.
    void SetUp() override
    {
        JournalTest::SetUp();
        OnlineSettings settings = OnlineSettings::Current();
        settings.profileUrl = "http://profile.test/";
        settings.recordsUrl = "http://records.test/";
        OnlineSettings::Set(settings);
        // The answer is chosen when a request arrives, so a test can flip m_acceptUploads between
        // two uploads.
        m_transport = std::make_shared<MemoryWebTransport>(
            [this](const WebRequest& request) -> std::optional<MemoryWebTransport::Answer>
            {
                if (request.Method() == WebMethod::Put)
                    return m_acceptUploads ? MemoryWebTransport::Answer::Ok("ok")
                                           : MemoryWebTransport::Answer::WithStatus(500, "");
                // The registration that gives the player the secret uploads are signed with.
                if (request.Method() == WebMethod::Post)
                    return MemoryWebTransport::Answer::Ok(std::string(64, 'a'));
                // No block list: the check ends silently and the upload goes on.
                return MemoryWebTransport::Answer::Failed("no block list here");
            });
        WebRequest::SetTransport(m_transport);
        // The real server client uploads, in place of the journal fixture's recorder.
        WireRunState();
    }

    // The transport's lambda points at this fixture, so it is taken out of WebRequest before the
    // fixture goes away. The base is torn down last, in reverse of the setup.
    void TearDown() override
    {
        WebRequest::SetTransport(nullptr);
        OnlineSettings::Reset();
        JournalTest::TearDown();
    }

    // Picks out the uploads, since the registration and the block list check pass through the same
    // transport. The pointers borrow requests the transport owns: they outlive the returned
    // vector, but not the transport.
    std::vector<const WebRequest*> Puts() const
    {
        std::vector<const WebRequest*> puts;
        for (const auto& request : m_transport->Received())
            if (request->Method() == WebMethod::Put)
                puts.push_back(request.get());
        return puts;
    }

    std::shared_ptr<MemoryWebTransport> m_transport;
    bool m_acceptUploads = true;
};

TEST_F(JournalUploadTest, TheUploadCarriesTheSnapshotWithTheEventsInOrder)
{
    AddEvents(10);
    // Gives the requests that go before the upload, the upload itself and its answer the frames
    // they need.
    StepFrames(10);

    ASSERT_EQ(Puts().size(), 1u);
    const WebRequest& put = *Puts()[0];
    // "&trusted=" with no value, then the request's number and signature.
    EXPECT_NE(put.Url().find("&v=0&trusted=&n=1&sig="), std::string::npos) << put.Url();
    const std::string body(put.RequestBody().begin(), put.RequestBody().end());
    const std::optional<ProfileMap> sent = ProfileMap::FromText(body);
    ASSERT_TRUE(sent.has_value()) << body;
    ASSERT_EQ(sent->Events.size(), 10u);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(sent->Events[i].num, i);
        EXPECT_EQ(sent->Events[i].val, std::to_string(i));
    }
    EXPECT_TRUE(ProfileEventsMonitor::Events().empty()) << "the accepted events are dropped";
    EXPECT_FALSE(ProfileEventsMonitor::IsUploadAwaited());
    // The version rises only once the upload is accepted, which is why the address above still
    // carries v=0.
    EXPECT_EQ(User::ProfileVersion(), 1);
}

// A refused upload neither drops events nor ends the waiting. Reaching the threshold again
// therefore sends nothing, and only the switch to the background, which does not look at the
// waiting, tries once more.
TEST_F(JournalUploadTest, AFailedUploadKeepsEverythingUntilTheNextBackgroundSwitch)
{
    m_acceptUploads = false;
    AddEvents(10);
    StepFrames(10);
    ASSERT_EQ(Puts().size(), 1u);
    EXPECT_EQ(ProfileEventsMonitor::Events().size(), 10u);
    EXPECT_TRUE(ProfileEventsMonitor::IsUploadAwaited());
    EXPECT_EQ(User::ProfileVersion(), 0);

    AddEvents(5); // still awaiting: no new upload
    StepFrames(10);
    EXPECT_EQ(Puts().size(), 1u);

    m_acceptUploads = true;
    // The second upload carries all 15 events, the 10 refused ones and the 5 added since, so its
    // success leaves the journal empty. The version ends at 1 and not 2, because the refused
    // upload did not count.
    Engine::SendApplicationPause(true);
    StepFrames(10);
    ASSERT_EQ(Puts().size(), 2u);
    EXPECT_TRUE(ProfileEventsMonitor::Events().empty());
    EXPECT_EQ(User::ProfileVersion(), 1);
}

} // namespace
} // namespace bv::test
