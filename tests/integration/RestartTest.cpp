// Progress survives quitting the game: one run plays, buys a feature level, completes a task
// and collects an achievement's gems; the real game binary, started afterwards on the same
// data folder, finds every value in the store; and a further run reads the same profile.
#include "GameRun.h"
#include "support/GameProcess.h"

#include "engine/Json.h"
#include "engine/SceneManager.h"
#include "progression/AchievementRules.h"
#include "progression/Balance.h"
#include "progression/FeatureRules.h"
#include "progression/GameStatistics.h"
#include "progression/TaskObject.h"
#include "progression/User.h"
#include "store/B64X.h"
#include "store/Data.h"
#include "store/DataJson.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bv::test
{
namespace
{

/// What a player would miss if it were lost between two runs.
struct Progress
{
    int gold = 0;
    int gems = 0;
    int experience = 0;
    int level = 0;
    std::vector<int> openedFeatures;          // ids, in opening order
    std::map<std::string, int> featureLevels; // Korvid's, by name
    int record = 0;                           // Korvid's best score
    std::string tasks;                        // the active list as stored

    bool operator==(const Progress&) const = default;
};

Progress ReadProgress()
{
    User& user = User::Instance();
    Progress p;
    p.gold = User::Gold();
    p.gems = User::Gems();
    p.experience = User::Experience();
    p.level = user.CurrentLevel().levelValue;
    for (const Feature& feature : user.PurchasedFeratures())
        p.openedFeatures.push_back(feature.id);
    for (const auto& [name, feature] : *Balance::Instance().GetFeaturesDictionaryFor("Korvid"))
        p.featureLevels[name] = feature.CurrentLevel();
    p.record = user.GetRecordByGameId(1)->RecordValue();
    p.tasks = Data::SerialiseObject(user.ActiveTasks());
    return p;
}

/// The real game binary, asked for stored values as the game reads its store.
class GameBinary : public GameProcess
{
public:
    using GameProcess::GameProcess;

    /// The stored value under `key`: an int, a text, or null.
    Json StoreGet(const std::string& key)
    {
        const Json answer = Send({{"cmd", "store"}, {"op", "get"}, {"key", key}});
        EXPECT_TRUE(answer.is_object() && answer.value("ok", false)) << key << ": " << answer;
        return answer.is_object() && answer.contains("value") ? answer["value"] : Json{};
    }
};

int DecodedInt(const Json& stored)
{
    return stored.is_string() ? B64X::DecodeToInt(stored.get<std::string>()) : -1;
}

class RestartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() /
                ("bv-integration-restart-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override
    {
        GameRun::Stop();
        std::filesystem::remove_all(m_dir);
    }

    /// One session as a player would have it: a free game, a level reached, a feature
    /// bought, a task completed, an achievement's gems collected.
    static void Play()
    {
        User& user = User::Instance();
        const Game& korvid = *Balance::Instance().FindGame(1);

        TaskObject::Instance().InitTask(std::nullopt);
        SceneManager::LoadScene("Korvid");
        const KorvidAutoplayReport freeGame = PlayLoadedKorvidGame();
        ASSERT_TRUE(freeGame.allEnded) << freeGame.Line();
        // What the game-over dialog pays, then the level-up of the next menu entry.
        const int rows = GameStatistics::Instance().CurrentDeletedRowsCount();
        user.ChangeExperience(User::ExperienceForGame(korvid, rows, nullptr, true));
        user.ChangeExperience(user.NextLevel().expRequired);
        ASSERT_TRUE(user.CanLevelUp());
        user.LevelUp();

        Feature* feature = Balance::Instance().FindFeature(1, "NextFigure");
        ASSERT_NE(feature, nullptr);
        ASSERT_TRUE(FeatureRules::CanBuy(*feature));
        ASSERT_GE(User::Gold(), feature->CurrentPrice());
        FeatureRules::BuyFeature(*feature);

        const Task task = MakeKorvidRowsTask(6, 40, 9, 0);
        user.AddTasks({task});
        const KorvidAutoplayReport taskGame = PlayTask(task);
        ASSERT_TRUE(taskGame.allEnded) << taskGame.Line();
        ASSERT_FALSE(HasTask(user.ActiveTasks(), task)) << "the task was completed";
        user.ChangeExperience(User::ExperienceForGame(
            korvid, GameStatistics::Instance().CurrentDeletedRowsCount(), &task, false));

        // A task picked up for later stays in the list.
        user.AddTasks({MakeKorvidRowsTask(20, 70, 12, 0)});

        for (const Achievement& achievement : Balance::Instance().GetAchievementsFor("Korvid"))
        {
            if (AchievementRules::CanCollect(achievement))
            {
                ASSERT_TRUE(AchievementRules::OnGetAwardBtnDown(achievement));
            }
        }
    }

    std::filesystem::path m_dir;
};

TEST_F(RestartTest, TheNextRunsFindWhatThisRunPlayedBoughtAndCompleted)
{
    ASSERT_TRUE(GameRun::Start(m_dir, 11));
    const Progress fresh = ReadProgress();
    Play();
    if (HasFatalFailure())
        return;
    const Progress played = ReadProgress();
    // Every value moved, so that reading a default back could not pass for keeping it.
    EXPECT_NE(played.gold, fresh.gold);
    EXPECT_GT(played.gems, fresh.gems);
    EXPECT_GT(played.experience, 0);
    EXPECT_EQ(played.level, fresh.level + 1);
    EXPECT_EQ(played.featureLevels.at("NextFigure"), 1);
    EXPECT_GT(played.record, 0);
    EXPECT_NE(played.tasks, fresh.tasks);
    std::map<std::string, std::string> levelKeys;
    for (const auto& [name, feature] : *Balance::Instance().GetFeaturesDictionaryFor("Korvid"))
        levelKeys[name] = feature.LevelKey();
    const std::string recordKey = Record(1).RecordKey();
    GameRun::Stop();

    {
        GameBinary game(m_dir);
        ASSERT_TRUE(game.IsRunning()) << "build brickvale first: " << BV_BINARY_DIR;
        EXPECT_EQ(DecodedInt(game.StoreGet(User::kGoldKey)), played.gold);
        EXPECT_EQ(DecodedInt(game.StoreGet(User::kGemsKey)), played.gems);
        EXPECT_EQ(DecodedInt(game.StoreGet(User::kExpKey)), played.experience);
        EXPECT_EQ(game.StoreGet(User::kLevelKey), Json(played.level));
        EXPECT_EQ(game.StoreGet(recordKey), Json(played.record));

        std::map<std::string, int> levels;
        for (const auto& [name, key] : levelKeys)
        {
            const Json stored = game.StoreGet(key);
            levels[name] = stored.is_number_integer() ? stored.get<int>() : 0;
        }
        EXPECT_EQ(levels, played.featureLevels);

        const Json features = game.StoreGet(User::kFeaturesKey);
        std::vector<int> opened;
        const std::string featuresText = features.is_string() ? features.get<std::string>() : "";
        if (const std::optional<Json> list = ParseJson(featuresText))
            for (const Json& feature : *list)
                opened.push_back(feature.value("id", -1));
        EXPECT_EQ(opened, played.openedFeatures);

        const Json tasks = game.StoreGet(User::kTasksKey);
        ASSERT_TRUE(tasks.is_string());
        const std::optional<std::vector<Task>> stored =
            Data::DeserialiseObject<std::vector<Task>>(tasks.get<std::string>());
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(Data::SerialiseObject(*stored), played.tasks);
        EXPECT_TRUE(game.Send({{"cmd", "quit"}}).value("ok", false));
    }

    ASSERT_TRUE(GameRun::Start(m_dir, 12));
    EXPECT_TRUE(ReadProgress() == played);
    const Progress again = ReadProgress();
    EXPECT_EQ(again.gold, played.gold);
    EXPECT_EQ(again.tasks, played.tasks);
    EXPECT_EQ(again.featureLevels, played.featureLevels);
}

} // namespace
} // namespace bv::test
