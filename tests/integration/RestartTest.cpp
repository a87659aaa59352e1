// Progress survives quitting the game: one run plays, buys a feature level, completes a task
// and collects an achievement's gems; the real game binary, started afterwards on the same
// data folder, finds every value in the store; and a further run reads the same profile.
#include "GameRun.h"

#include "engine/Json.h"
#include "engine/SceneManager.h"
#include "persistence/B64X.h"
#include "persistence/Data.h"
#include "progression/AchievementRules.h"
#include "progression/Balance.h"
#include "progression/FeatureRules.h"
#include "progression/GameStatistics.h"
#include "progression/TaskObject.h"
#include "progression/User.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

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

/// The real game binary in automation mode: one command line in, one answer line out.
class GameBinary
{
public:
    explicit GameBinary(const std::filesystem::path& dataDir)
    {
        const std::string binary = std::string(BV_BINARY_DIR) + "/brickvale";
        if (!std::filesystem::exists(binary))
            return;
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0)
            return;
        if (pipe(fromChild) != 0)
        {
            close(toChild[0]);
            close(toChild[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        std::vector<std::string> args{binary,  "--automation", "--headless",
                                      "--seed", "1",           "--data-dir",
                                      dataDir.string()};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        m_in = fdopen(toChild[1], "w");
        m_out = fdopen(fromChild[0], "r");
    }
    ~GameBinary()
    {
        if (m_in)
            fclose(m_in); // the end of the input ends the session
        if (m_pid > 0)
        {
            int status = 0;
            for (int i = 0; i < 100 && waitpid(m_pid, &status, WNOHANG) == 0; ++i)
                usleep(50'000);
            if (waitpid(m_pid, &status, WNOHANG) == 0)
            {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
            }
        }
        if (m_out)
            fclose(m_out);
    }
    GameBinary(const GameBinary&) = delete;
    GameBinary& operator=(const GameBinary&) = delete;

    [[nodiscard]] bool IsRunning() const { return m_pid > 0 && m_in && m_out; }

    Json Send(const Json& command)
    {
        fputs((DumpJson(command) + "\n").c_str(), m_in);
        fflush(m_in);
        std::string answer;
        for (int c = fgetc(m_out); c != EOF && c != '\n'; c = fgetc(m_out))
            answer += static_cast<char>(c);
        return ParseJson(answer).value_or(Json{});
    }

    /// The stored value under `key` as the game reads its store: an int, a text, or null.
    Json StoreGet(const std::string& key)
    {
        const Json answer = Send({{"cmd", "store"}, {"op", "get"}, {"key", key}});
        EXPECT_TRUE(answer.is_object() && answer.value("ok", false)) << key << ": " << answer;
        return answer.is_object() && answer.contains("value") ? answer["value"] : Json{};
    }

private:
    pid_t m_pid = -1;
    FILE* m_in = nullptr;
    FILE* m_out = nullptr;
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
