// Several servers on one PostgreSQL and one Redis, as the deployment behind nginx runs them:
// what one process takes is what every process answers, and the data outlives Redis and a
// restart of PostgreSQL. Each server here is a storage, services and host of its own, the
// same objects a process holds.
#include "LocalDatabases.h"
#include "PostgresStorage.h"
#include "ServerFixture.h"

#include "AdminCommands.h"
#include "engine/Json.h"

#include <fstream>
#include <limits>
#include <sstream>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace bv::server::test
{
namespace
{

struct Process
{
    std::unique_ptr<PostgresStorage> storage;
    std::unique_ptr<GameServices> services;
    std::unique_ptr<ServiceHost> host;
    std::unique_ptr<httplib::Client> client;
};

class SharedStorageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocalDatabases::Get().Reset();
        for (Process& process : m_processes)
        {
            Start(process);
        }
    }

    void Start(Process& process)
    {
        const LocalDatabases& databases = LocalDatabases::Get();
        process.storage =
            std::make_unique<PostgresStorage>(databases.PostgresUrl(), databases.RedisUrl(), 4);
        process.services = std::make_unique<GameServices>(
            *process.storage, TestSecrets(), [] { return kServerTime; },
            ServiceLimits{.playerRate = 0}, &m_refusals);
        process.host = std::make_unique<ServiceHost>(
            *process.services,
            HostOptions{.host = "127.0.0.1", .port = 0, .threads = 4, .addressRate = 0},
            m_refusals);
        ASSERT_TRUE(process.host->Bind());
        process.host->Start();
        process.client = std::make_unique<httplib::Client>("127.0.0.1", process.host->Port());
        process.client->set_url_encode(false);
        process.client->set_read_timeout(std::chrono::seconds(20));
    }

    /// A record as the game client submits it, through process `via`; gives the answer
    /// (status -1 when the transport failed).
    std::pair<int, std::string> Submit(int via, const std::string& userId, int64_t score,
                                       const std::string& game = "Korvid",
                                       std::optional<int64_t> number = std::nullopt)
    {
        const std::string target = SignedStoreRecordTarget(userId, userId, game, score, 1);
        const int64_t n = number ? *number : ++m_numbers[userId];
        const std::string signedTarget =
            SignTarget(target, "GET", "", ClientPlayerSecret(userId), n);
        const httplib::Result result = m_processes.at(via).client->Get(signedTarget.c_str());
        if (!result)
        {
            return {-1, ""};
        }
        return {result->status, result->body};
    }

    /// The names in a game's ranking as process `via` answers it, best first.
    std::vector<std::string> Names(int via, const std::string& game = "Korvid")
    {
        std::vector<std::string> names;
        for (const LeaderRow& row : m_processes.at(via).storage->LoadLeaders(game, 1, 100))
        {
            names.push_back(row.userName + "=" + std::to_string(row.score));
        }
        return names;
    }

    /// The place the answer to a submission gives the submitter (its own row, "sl":1).
    static int64_t OwnPlace(const std::string& body)
    {
        for (const Json& row : Json::parse(body))
        {
            if (row.at("sl") == 1)
            {
                return row.at("p");
            }
        }
        return 0;
    }

    RefusalLog m_refusals;
    std::array<Process, 2> m_processes;
    std::map<std::string, int64_t> m_numbers;
};

TEST_F(SharedStorageTest, ARecordThroughOneIsListedByTheOtherAtOnceTiesIncluded)
{
    ASSERT_EQ(Submit(0, "first", 500).first, 200);
    ASSERT_EQ(Submit(1, "second", 500).first, 200);
    ASSERT_EQ(Submit(0, "third", 700).first, 200);
    const std::vector<std::string> expected = {"third=700", "first=500", "second=500"};
    EXPECT_EQ(Names(0), expected);
    EXPECT_EQ(Names(1), expected);
    // A lower score later keeps the better one and its standing, whichever process takes it.
    const auto lower = Submit(1, "first", 100);
    ASSERT_EQ(lower.first, 200);
    EXPECT_EQ(OwnPlace(lower.second), 2);
    EXPECT_EQ(Names(0), expected);
}

TEST_F(SharedStorageTest, ABlockThroughOneIsHonouredByAll)
{
    ASSERT_EQ(Submit(0, "cheat", 900).first, 200);
    ASSERT_EQ(Submit(1, "fair", 100).first, 200);
    std::stringstream out;
    std::stringstream error;
    AdminCommands admin(*m_processes[0].storage, out, error);
    ASSERT_EQ(admin.Block("cheat"), 0);
    for (int via = 0; via < 2; ++via)
    {
        EXPECT_EQ(Names(via), std::vector<std::string>{"fair=100"}) << "process " << via;
        const auto check = m_processes[via].client->Get("/?chkblck&userid=cheat");
        ASSERT_TRUE(check);
        EXPECT_EQ(OpensslDecryptAnswer(check->body), "1") << "process " << via;
    }
    // A blocked player's new best is kept but not ranked, by the other process too.
    const auto blocked = Submit(1, "cheat", 950);
    EXPECT_EQ(Names(0), std::vector<std::string>{"fair=100"});
    ASSERT_EQ(admin.Unblock("cheat"), 0);
    const std::vector<std::string> back = {
        "cheat=" + std::to_string(blocked.first == 200 ? 950 : 900), "fair=100"};
    EXPECT_EQ(Names(1), back);
}

TEST_F(SharedStorageTest, ARequestNumberTakenByOneIsRefusedByTheOther)
{
    ASSERT_EQ(Submit(0, "dev-1", 10, "Korvid", 5).first, 200);
    EXPECT_EQ(Submit(1, "dev-1", 20, "Korvid", 5).first, 409) << "a replay through the other";
    EXPECT_EQ(Submit(1, "dev-1", 20, "Korvid", 4).first, 200) << "a late one inside the window";
    EXPECT_EQ(Submit(0, "dev-1", 30, "Korvid", 4).first, 409);
    EXPECT_EQ(Submit(0, "dev-1", 30, "Korvid", 200).first, 200);
    EXPECT_EQ(Submit(1, "dev-1", 40, "Korvid", 200 - 64).first, 409) << "too far behind";
}

TEST_F(SharedStorageTest, RedisRestartedEmptyIsRebuiltWithTheSamePlaces)
{
    for (const auto& [id, score] : std::vector<std::pair<std::string, int64_t>>{
             {"a", 300}, {"b", 300}, {"c", 100}, {"d", 300}, {"e", 50}})
    {
        ASSERT_EQ(Submit(id == "b" ? 1 : 0, id, score).first, 200);
    }
    m_processes[0].storage->SetBlocked("c", true);
    const std::vector<std::string> before = Names(0);
    ASSERT_EQ(before, (std::vector<std::string>{"a=300", "b=300", "d=300", "e=50"}));

    LocalDatabases::Get().RestartRedisEmpty();
    // No error answer either: the connections Redis dropped are made again at once.
    EXPECT_EQ(Names(1), before);
    EXPECT_EQ(Names(0), before);
    const auto place = Submit(1, "e", 300);
    ASSERT_EQ(place.first, 200);
    EXPECT_EQ(OwnPlace(place.second), 4) << "an equal score later ranks after the three";
}

TEST_F(SharedStorageTest, PostgresAwayGivesErrorAnswersAndTheServersRecoverWithoutRestart)
{
    ASSERT_EQ(Submit(0, "kept", 400).first, 200);
    LocalDatabases::Get().StopPostgres();
    for (int via = 0; via < 2; ++via)
    {
        const auto away = Submit(via, "lost", 900);
        EXPECT_EQ(away.first, 500) << "process " << via << " answered " << away.second;
    }
    LocalDatabases::Get().StartPostgres();
    int status = 0;
    std::string body;
    for (int attempt = 0; attempt < 3 && status != 200; ++attempt)
    {
        std::tie(status, body) = Submit(1, "back", 200);
    }
    ASSERT_EQ(status, 200);
    EXPECT_EQ(OwnPlace(body), 2);
    EXPECT_EQ(Names(0), (std::vector<std::string>{"kept=400", "back=200"}));
}

// Submissions side by side share commits; one player's rows in one game, sent at once, must
// still all land (one statement cannot change a row twice) and keep the best.
TEST_F(SharedStorageTest, SubmissionsSideBySideAllLandTheSamePlayersIncluded)
{
    constexpr int kThreads = 8;
    constexpr int kEach = 25;
    PostgresStorage& storage = *m_processes[0].storage;
    std::atomic<int> unplaced = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < kEach; ++i)
                {
                    const int64_t score = i * kThreads + t + 1;
                    const std::string own = "p" + std::to_string(t);
                    for (const std::string& id : {own, std::string("shared")})
                    {
                        if (storage.SaveRecord(RecordEntry{.gameName = "Murrel",
                                                           .userId = id,
                                                           .userName = id,
                                                           .score = score,
                                                           .level = 1}) < 1)
                        {
                            ++unplaced;
                        }
                    }
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(unplaced.load(), 0);
    std::map<std::string, int64_t> listed;
    for (const LeaderRow& row : m_processes[1].storage->LoadLeaders("Murrel", 1, 100))
    {
        listed[row.userId] = row.score;
    }
    ASSERT_EQ(listed.size(), size_t{kThreads + 1});
    EXPECT_EQ(listed["shared"], int64_t{kEach * kThreads});
    for (int t = 0; t < kThreads; ++t)
    {
        EXPECT_EQ(listed["p" + std::to_string(t)], int64_t{(kEach - 1) * kThreads + t + 1});
    }
}

// Request numbers taken side by side share statements: every thread's own numbers count
// once each, and of one player's number sent by every thread at once, exactly one counts,
// through either process.
TEST_F(SharedStorageTest, RequestNumbersSideBySideCountOnceEach)
{
    constexpr int kThreads = 8;
    constexpr int kEach = 30;
    std::atomic<int> ownRefused = 0;
    std::vector<std::atomic<int>> sharedTaken(kEach);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                PostgresStorage& storage = *m_processes[t % 2].storage;
                const std::string own = "n" + std::to_string(t);
                for (int i = 1; i <= kEach; ++i)
                {
                    if (!storage.AcceptRequestNumber(own, i))
                    {
                        ++ownRefused;
                    }
                    if (storage.AcceptRequestNumber("Shared-Player", i))
                    {
                        ++sharedTaken[static_cast<size_t>(i - 1)];
                    }
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(ownRefused.load(), 0);
    for (int i = 1; i <= kEach; ++i)
    {
        EXPECT_EQ(sharedTaken[static_cast<size_t>(i - 1)].load(), 1) << "number " << i;
        EXPECT_FALSE(m_processes[0].storage->AcceptRequestNumber("shared-player", i))
            << "number " << i;
    }
}

// Submissions keep coming while PostgreSQL goes away and comes back: while it is away the
// answers are errors, never a place; every answer that gave a place gave the submitter's own
// row with the score sent; and what was acknowledged is all there afterwards.
TEST_F(SharedStorageTest, PostgresRestartedUnderLoadNeverGivesAWrongPlaceNorLosesARecord)
{
    constexpr int kThreads = 4;
    std::atomic<bool> stop = false;
    std::atomic<int> acknowledged = 0;
    std::atomic<int> errors = 0;
    std::atomic<int> wrong = 0;
    std::mutex kept;
    std::map<std::string, int64_t> best; // acknowledged scores
    std::vector<std::thread> clients;
    for (int t = 0; t < kThreads; ++t)
    {
        clients.emplace_back(
            [&, t]
            {
                // Each client has its own players and its own connection to each server.
                const std::string prefix = "load" + std::to_string(t) + "-";
                std::array<std::unique_ptr<httplib::Client>, 2> links;
                for (int via = 0; via < 2; ++via)
                {
                    links[via] = std::make_unique<httplib::Client>("127.0.0.1",
                                                                   m_processes[via].host->Port());
                    links[via]->set_url_encode(false);
                    links[via]->set_read_timeout(std::chrono::seconds(20));
                }
                int64_t number = 0;
                for (int64_t score = 1; !stop; ++score)
                {
                    const std::string id = prefix + std::to_string(score % 5);
                    const std::string target =
                        SignTarget(SignedStoreRecordTarget(id, id, "Ostrel", score, 1), "GET", "",
                                   ClientPlayerSecret(id), ++number);
                    const httplib::Result result = links[score % 2]->Get(target.c_str());
                    if (!result || result->status != 200)
                    {
                        ++errors;
                        continue;
                    }
                    const Json list = Json::parse(result->body);
                    bool own = false;
                    for (const Json& row : list)
                    {
                        own = own || (row.at("sl") == 1 && row.at("n") == id &&
                                      row.at("s") == score && row.at("p").get<int64_t>() >= 1);
                    }
                    if (!own)
                    {
                        ++wrong;
                    }
                    const std::lock_guard lock(kept);
                    best[id] = std::max(best[id], score);
                    ++acknowledged;
                }
            });
    }
    const auto waitFor = [&](int count)
    {
        for (int i = 0; i < 20000 && acknowledged < count; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    waitFor(100);
    LocalDatabases::Get().StopPostgres();
    const int beforeErrors = errors;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int whileAway = errors - beforeErrors;
    LocalDatabases::Get().StartPostgres();
    const int resumedFrom = acknowledged;
    waitFor(resumedFrom + 100);
    stop = true;
    for (std::thread& client : clients)
    {
        client.join();
    }
    EXPECT_GT(whileAway, 0) << "requests while PostgreSQL was away were answered as if stored";
    EXPECT_GE(acknowledged.load(), resumedFrom + 100) << "the servers did not recover";
    EXPECT_EQ(wrong.load(), 0) << "answers with a place that was not the submitter's";
    // Both processes list exactly what was acknowledged last (each client's scores grow,
    // so the best acknowledged one is the stored one, or a later one that was committed
    // while its answer was lost).
    for (int via = 0; via < 2; ++via)
    {
        std::map<std::string, int64_t> listed;
        for (const LeaderRow& row : m_processes[via].storage->LoadLeaders("Ostrel", 1, 1000))
        {
            listed[row.userId] = row.score;
        }
        for (const auto& [id, score] : best)
        {
            EXPECT_GE(listed[id], score) << id << " through process " << via;
        }
    }
}

// brickvale-server processes on the run's PostgreSQL and Redis, with the test secrets.
class SharedProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocalDatabases::Get().Reset();
        m_dir = bv::test::UniqueTempDir("bv-shared-processes-");
    }

    void TearDown() override
    {
        for (const pid_t pid : m_pids)
        {
            if (pid > 0)
            {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
        std::filesystem::remove_all(m_dir);
    }

    /// Starts one more process and waits until it answers; gives its port.
    int Spawn()
    {
        const LocalDatabases& databases = LocalDatabases::Get();
        const int port = FreePort();
        std::vector<std::string> arguments = {
            (std::filesystem::path(BV_BINARY_DIR) / "brickvale-server").string(),
            "--port",
            std::to_string(port),
            "--data-dir",
            m_dir.string(),
            "--threads",
            "8",
            "--address-rate",
            "0",
            "--player-rate",
            "0",
            "--storage",
            databases.PostgresUrl(),
            "--rankings",
            databases.RedisUrl()};
        std::vector<std::string> environment = {std::string(kScoreSaltEnv) + "=" + kScoreSalt,
                                                std::string(kServerSaltEnv) + "=" + kServerSalt,
                                                std::string(kAnswerPassPhraseEnv) + "=" +
                                                    kPassPhrase,
                                                std::string(kPlayerKeyEnv) + "=" + kPlayerKey};
        for (char** variable = environ; *variable != nullptr; ++variable)
        {
            environment.emplace_back(*variable);
        }
        std::vector<char*> argv;
        std::vector<char*> envp;
        for (std::string& argument : arguments)
        {
            argv.push_back(argument.data());
        }
        for (std::string& variable : environment)
        {
            envp.push_back(variable.data());
        }
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string log = (m_dir / ("server-" + std::to_string(port) + ".log")).string();
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&files);
        m_pids.push_back(pid);
        httplib::Client probe("127.0.0.1", port);
        for (int attempt = 0; attempt < 2000 && !probe.Get("/timetimetime.php"); ++attempt)
        {
            if (waitpid(pid, nullptr, WNOHANG) != 0)
            {
                ADD_FAILURE() << "the server ended early; see " << log;
                return port;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return port;
    }

    std::filesystem::path m_dir;
    std::vector<pid_t> m_pids;
};

// One of three processes killed while submissions come through all of them: the other two
// go on answering every request, and every record any of them acknowledged is kept.
TEST_F(SharedProgramTest, OneProcessKilledUnderLoadLosesNoAcknowledgedRecord)
{
    std::vector<int> ports;
    for (int i = 0; i < 3; ++i)
    {
        ports.push_back(Spawn());
    }
    ASSERT_FALSE(HasFailure());
    constexpr int kThreads = 3;
    constexpr int64_t kPerThread = 240;
    std::atomic<int> acknowledged = 0;
    std::atomic<int> refusedByLiving = 0;
    std::mutex kept;
    std::map<std::string, int64_t> best;
    std::vector<std::thread> clients;
    for (int t = 0; t < kThreads; ++t)
    {
        clients.emplace_back(
            [&, t]
            {
                std::vector<std::unique_ptr<httplib::Client>> links;
                for (const int port : ports)
                {
                    links.push_back(std::make_unique<httplib::Client>("127.0.0.1", port));
                    links.back()->set_url_encode(false);
                    links.back()->set_read_timeout(std::chrono::seconds(20));
                }
                int64_t number = 0;
                for (int64_t score = 1; score <= kPerThread; ++score)
                {
                    const std::string id =
                        "k" + std::to_string(t) + "-" + std::to_string(score % 7);
                    const std::string target =
                        SignTarget(SignedStoreRecordTarget(id, id, "Zibba", score, 2), "GET", "",
                                   ClientPlayerSecret(id), ++number);
                    const size_t via = static_cast<size_t>(score) % links.size();
                    const httplib::Result result = links[via]->Get(target.c_str());
                    if (result && result->status == 200)
                    {
                        const std::lock_guard lock(kept);
                        best[id] = std::max(best[id], score);
                        ++acknowledged;
                    }
                    else if (via != 0)
                    {
                        // Only the killed process may fail to answer.
                        ++refusedByLiving;
                    }
                }
            });
    }
    for (int i = 0; i < 20000 && acknowledged < 150; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(m_pids[0], SIGKILL);
    waitpid(m_pids[0], nullptr, 0);
    m_pids[0] = -1;
    for (std::thread& client : clients)
    {
        client.join();
    }
    EXPECT_EQ(refusedByLiving.load(), 0) << "a living process failed a request";
    EXPECT_GT(acknowledged.load(), 150);
    const LocalDatabases& databases = LocalDatabases::Get();
    PostgresStorage reader(databases.PostgresUrl(), databases.RedisUrl(), 1);
    std::map<std::string, int64_t> listed;
    for (const LeaderRow& row : reader.LoadLeaders("Zibba", 1, 1000))
    {
        listed[row.userId] = row.score;
    }
    ASSERT_EQ(listed.size(), best.size());
    for (const auto& [id, score] : best)
    {
        EXPECT_GE(listed[id], score) << id;
    }
    // And what Redis lists is what PostgreSQL holds, once rebuilt from it alone.
    LocalDatabases::Get().RestartRedisEmpty();
    PostgresStorage rebuilt(databases.PostgresUrl(), databases.RedisUrl(), 1);
    std::map<std::string, int64_t> again;
    for (const LeaderRow& row : rebuilt.LoadLeaders("Zibba", 1, 1000))
    {
        again[row.userId] = row.score;
    }
    EXPECT_EQ(again, listed);
}

// The order of the members in Redis must be the order of the ranking for any score the
// database can hold: higher first, then earlier reached first.
TEST(RankingMember, OrdersByScoreThenByWhenReached)
{
    struct Entry
    {
        int64_t score;
        int64_t reached;
    };
    const std::vector<Entry> bestFirst = {
        {std::numeric_limits<int64_t>::max(), 9},
        {int64_t{1} << 53, 1},
        {(int64_t{1} << 53) - 1, 1}, // one a double cannot tell from the one above
        {1000, 1},
        {1000, 2},
        {1000, 10},
        {1000, 16},
        {1000, 256},
        {1, 1},
        {0, 1},
        {-1, 1},
        {std::numeric_limits<int64_t>::min(), 1},
    };
    for (size_t i = 0; i + 1 < bestFirst.size(); ++i)
    {
        const std::string higher =
            RedisRankings::MemberOf(bestFirst[i].score, bestFirst[i].reached, "zz");
        const std::string lower =
            RedisRankings::MemberOf(bestFirst[i + 1].score, bestFirst[i + 1].reached, "aa");
        EXPECT_LT(higher, lower) << "row " << i;
    }
}

// A start on a storage that is not there ends with one clear line and exit code 1.
TEST(SharedStorageProgram, AWrongOrUnreachableAddressEndsTheStart)
{
    const LocalDatabases& databases = LocalDatabases::Get();
    const std::string dead = "127.0.0.1:" + std::to_string(FreePort());
    struct Case
    {
        std::string storage;
        std::string rankings;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"mysql://127.0.0.1/x", databases.RedisUrl(), "not a PostgreSQL URL"},
        {databases.PostgresUrl(), "127.0.0.1:6379", "not a Redis address"},
        {"postgresql://nobody@" + dead + "/x", databases.RedisUrl(),
         "cannot connect to PostgreSQL"},
        {databases.PostgresUrl(), "redis://" + dead, "cannot connect to Redis"},
        // The password is in none of the lines, however the address is wrong.
        {"postgresql://nobody:Secret%zz7@" + dead + "/x", databases.RedisUrl(), "cannot be read"},
        {"postgresql://nobody:Secret77@" + dead + "/x", databases.RedisUrl(),
         "cannot connect to PostgreSQL"},
        {"postgresql://nobody:Secret77@127.0.0.1:" + std::to_string(databases.PostgresPort()) +
             "/no_such_database",
         databases.RedisUrl(), "does not exist"},
    };
    const std::filesystem::path program = std::filesystem::path(BV_BINARY_DIR) / "brickvale-server";
    const std::filesystem::path dir = bv::test::UniqueTempDir("bv-shared-program-");
    for (const Case& c : cases)
    {
        const std::filesystem::path log = dir / "out.log";
        const std::string command = program.string() + " --port 0 --data-dir " + dir.string() +
                                    " --storage '" + c.storage + "' --rankings '" + c.rankings +
                                    "' > " + log.string() + " 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        const std::string output((std::istreambuf_iterator<char>(in)), {});
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1)
            << c.storage << " " << c.rankings;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        EXPECT_EQ(output.find("Secret"), std::string::npos) << output;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace bv::server::test
