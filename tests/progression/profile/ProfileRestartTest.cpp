/*
 * Changes a profile through the calls and events of play, shuts the engine down, starts it again
 * on the same data folder and expects an equal profile. StartProcess stands for one launch, and
 * Snapshot collects what User, Balance and GameStatistics report after it. The two runs are meant
 * to share nothing but the folder, so a value that lived just in memory shows up as a difference.
 * A run has to be started before a snapshot is taken, because the getters need the engine and its
 * store.
 */
#include "ProfileFixture.h"
#include "app/RunStateWiring.h"
#include "foundation/RunState.h"

#include "core/GameController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "foundation/EventManager.h"
#include "progression/GameStatistics.h"
#include "progression/User.h"
#include "store/Data.h"
#include "store/DataJson.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bv::test
{
namespace
{

/// What a player would notice if it were lost between two runs.
struct ProfileSnapshot
{
    int gold = 0;
    int gems = 0;
    int experience = 0;
    int level = 0;
    std::string id;
    std::string name;
    std::vector<std::string> games;
    std::string tasks;
    std::vector<std::string> timerPacks;
    std::vector<int> features;
    int featureLevel = 0;
    int record = 0;
    bool newRecord = false;
    int totalGames = 0;
    bool payer = false;

    // The defaulted comparison goes member by member, so a field added here takes part in the
    // restart check as soon as Snapshot fills it.
    bool operator==(const ProfileSnapshot&) const = default;
};

class ProfileRestartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log::SetEcho(false);
        // The process id in the folder name keeps test processes running at the same time apart.
        // Removing the folder first matters because ids are reused, and a leftover profile would
        // spoil the first run.
        m_dataDir = std::filesystem::temp_directory_path() /
                    ("bv-profile-restart-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_dataDir);
    }
    void TearDown() override
    {
        Engine::Shutdown();
        Balance::Shutdown();
        RunState::Reset();
        std::filesystem::remove_all(m_dataDir);
        Log::SetEcho(true);
    }

    /// One run of the game on the data folder, as far as the profile is concerned.
    void StartProcess()
    {
        // On the second call these two shutdowns end the previous run. Balance has to go as well,
        // since feature levels are set on its objects and would otherwise survive in memory.
        Engine::Shutdown();
        Balance::Shutdown();
        EngineConfig config;
        config.headless = true;
        config.seed = 7;
        config.dataDir = m_dataDir;
        ASSERT_TRUE(Engine::Init(config));
        // As a launch wires the run, with uploads going nowhere.
        RunState::Reset();
        WireRunState();
        RunState::Current().profileUpload.upload = [](ProfileUploadService::UploadCallback) {};
        SceneManager::Register("Test", 1000, [](Scene&) {});
        SceneManager::LoadScene("Test");
        Engine::Step();
    }

    // Looks the feature up anew on each call, because StartProcess shuts Balance down between the
    // runs. The configuration must hold at least one feature under this key, as the first entry is
    // used unchecked.
    static Feature& FirstKorvidFeature()
    {
        return Balance::Instance().GetFeaturesDictionaryFor("Korvid")->begin()->second;
    }

    static ProfileSnapshot Snapshot()
    {
        User& user = User::Instance();
        ProfileSnapshot s;
        s.gold = User::Gold();
        s.gems = User::Gems();
        s.experience = User::Experience();
        s.level = user.CurrentLevel().levelValue;
        s.id = User::ID();
        s.name = User::UserName();
        for (const Game& game : user.ActiveGames())
            s.games.push_back(game.name);
        // Tasks are kept as their serialised text, so a difference in one stored field of a task
        // is enough to fail the comparison.
        s.tasks = Data::SerialiseObject(user.ActiveTasks());
        s.timerPacks = user.TimersTasks();
        for (const Feature& feature : user.PurchasedFeratures())
            s.features.push_back(feature.id);
        s.featureLevel = FirstKorvidFeature().CurrentLevel();
        s.record = user.GetRecordByGameId(1)->RecordValue();
        s.newRecord = user.GetRecordByGameId(1)->IsNewRecord();
        s.totalGames = GameStatistics::TotalGamesPlayedCount();
        s.payer = User::IsPayer();
        return s;
    }

    std::filesystem::path m_dataDir;
};

TEST_F(ProfileRestartTest, ASecondProcessReadsTheSameProfile)
{
    StartProcess();
    User& user = User::Instance();
    GameStatistics& statistics = GameStatistics::Instance();
    const Balance& balance = Balance::Instance();

    // A played game with a record, a completed task, a feature bought, a level reached.
    statistics.Init(1);
    // The score must be set before the end of the game is raised: these 640 points become the
    // record of game 1.
    statistics.SetCurrScore(640);
    GameController::EndOfGameEvent.SafeInvoke(false);
    ASSERT_FALSE(user.ActiveTasks().empty());
    EventManager::CompleteTaskEvent.SafeInvoke(user.ActiveTasks().front());
    Feature& feature = FirstKorvidFeature();
    EventManager::NewFeatureHasBeenOpenedEvent.SafeInvoke(feature);
    // The price is taken while the feature is still at its old level, before SetLevel moves it on.
    user.ChangeGold(-feature.CurrentPrice());
    feature.SetLevel(feature.CurrentLevel() + 1);
    // Three points more than the level costs: LevelUp takes the cost away and the surplus of 3
    // must survive the restart.
    user.ChangeExperience(user.NextLevel().expRequired + 3);
    user.LevelUp();
    user.ChangeGems(4);
    User::SetUserName("Ada");
    EventManager::TimerTaskkWasBoughtEvent.SafeInvoke(balance.GetTaskPack("SuperGold"));
    EventManager::SuccessfulIAPEvent.SafeInvoke("SuperGold");

    const ProfileSnapshot before = Snapshot();
    // Without these checks two profiles full of defaults would also compare equal.
    ASSERT_EQ(before.level, 1);
    ASSERT_EQ(before.experience, 3);
    ASSERT_EQ(before.record, 640);
    ASSERT_EQ(before.featureLevel, 1);

    StartProcess();
    EXPECT_TRUE(Snapshot() == before);
    const ProfileSnapshot after = Snapshot();
    // The comparison above yields just true or false, so these repeat some fields to show which
    // values differ.
    EXPECT_EQ(after.gold, before.gold);
    EXPECT_EQ(after.tasks, before.tasks);
    EXPECT_EQ(after.features, before.features);
    EXPECT_EQ(after.id, before.id);
}

} // namespace
} // namespace bv::test
