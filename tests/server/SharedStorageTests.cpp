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

#include <sys/wait.h>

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
            *process.services, HostOptions{.host = "127.0.0.1", .port = 0, .threads = 4,
                                           .addressRate = 0},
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
    const std::vector<std::string> back = {"cheat=" + std::to_string(blocked.first == 200 ? 950 : 900),
                                           "fair=100"};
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
    // The first call after the restart may meet the connection Redis dropped; a lost
    // connection is an error answer, the next call reconnects.
    for (Process& process : m_processes)
    {
        try
        {
            (void)process.storage->LoadLeaders("Korvid", 1, 1);
        }
        catch (const StorageError&)
        {
        }
    }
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
        {"postgresql://nobody@" + dead + "/x", databases.RedisUrl(), "cannot connect to PostgreSQL"},
        {databases.PostgresUrl(), "redis://" + dead, "cannot connect to Redis"},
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
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.storage << " " << c.rankings;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace bv::server::test
