// The database under the services: what a submission leaves in the file, with many players
// at once, after a restart, and with a second process writing beside the server.
#include "ServerFixture.h"

#include "Signatures.h"

#include <thread>

namespace bv::server::test
{
namespace
{

using StorageTest = ServerTest;

TEST_F(StorageTest, ConcurrentSubmissionsAllReachTheFile)
{
    constexpr int kPlayers = 8;
    constexpr int kRounds = 25;
    // Many hashes: made by the server's own code, which the signature tests hold to the
    // openssl vectors.
    std::vector<std::vector<std::string>> targets(kPlayers);
    for (int p = 0; p < kPlayers; ++p)
    {
        for (int r = 0; r < kRounds; ++r)
        {
            // Scores go up and down between rounds; the best, (p + 1) * 100 + 24, comes in
            // the last round, and every round sends the level anew.
            const int64_t score = (p + 1) * 100 + (r % 2 == 0 ? r : 0);
            const std::string id = "p" + std::to_string(p);
            targets[p].push_back(
                StoreRecordTarget(id, "P", "Korvid", score, r,
                                  Signatures::Record("Korvid", score, id, r, kScoreSalt)));
        }
    }
    std::vector<std::thread> clients;
    std::atomic<int> failures = 0;
    for (int p = 0; p < kPlayers; ++p)
    {
        clients.emplace_back(
            [&, p]
            {
                httplib::Client client("127.0.0.1", m_host->Port());
                client.set_url_encode(false);
                for (const std::string& target : targets[p])
                {
                    const auto result = client.Get(target.c_str());
                    failures += (!result || result->status != 200) ? 1 : 0;
                }
            });
    }
    for (std::thread& client : clients)
    {
        client.join();
    }
    EXPECT_EQ(failures, 0);

    // Another connection reads the file itself, not the server's memory.
    SqliteStorage file(DatabaseFile(DataDir()));
    const std::vector<LeaderRow> rows = file.LoadLeaders("Korvid", 1, 100);
    ASSERT_EQ(rows.size(), static_cast<size_t>(kPlayers));
    for (int i = 0; i < kPlayers; ++i)
    {
        const int p = kPlayers - 1 - i;
        EXPECT_EQ(rows[i].userId, "p" + std::to_string(p));
        EXPECT_EQ(rows[i].score, (p + 1) * 100 + 24);
        EXPECT_EQ(rows[i].level, kRounds - 1) << "the level last sent";
        EXPECT_EQ(rows[i].place, i + 1);
    }
}

TEST_F(StorageTest, RankingsAndTiesSurviveARestart)
{
    for (const auto& [id, score] : std::vector<std::pair<std::string, int64_t>>{
             {"late", 50}, {"top", 90}, {"early", 70}, {"later", 70}, {"low", 10}})
    {
        Store().SaveRecord(RecordEntry{
            .gameName = "Lantoro", .userId = id, .userName = id, .score = score, .level = 1});
    }
    Store().SaveRecord(RecordEntry{
        .gameName = "Lantoro", .userId = "late", .userName = "late", .score = 70, .level = 2});
    Store().SetBlocked("low", true);
    const auto names = [](const std::vector<LeaderRow>& rows)
    {
        std::string text;
        for (const LeaderRow& row : rows)
        {
            text += std::to_string(row.place) + ":" + row.userId + " ";
        }
        return text;
    };
    const std::string before = names(Store().LoadLeaders("Lantoro", 1, 10));
    EXPECT_EQ(before, "1:top 2:early 3:later 4:late ");

    m_host.reset();
    m_services.reset();
    m_storage = std::make_unique<SqliteStorage>(DatabaseFile(DataDir()));
    EXPECT_EQ(names(m_storage->LoadLeaders("Lantoro", 1, 10)), before);
    EXPECT_TRUE(m_storage->IsBlocked("low"));
    EXPECT_EQ(
        m_storage->SaveRecord(RecordEntry{
            .gameName = "Lantoro", .userId = "new", .userName = "new", .score = 70, .level = 1}),
        5)
        << "a tie reached after the restart still ranks after the earlier ones";
}

TEST_F(StorageTest, ChangesFromAnotherProcessAreSeenAtTheNextRequest)
{
    ASSERT_EQ(Get(SignedStoreRecordTarget("cheat", "Cheat", "Dravik", 900, 1))->status, 200);
    ASSERT_EQ(Get(SignedStoreRecordTarget("fair", "Fair", "Dravik", 100, 1))->status, 200);

    SqliteStorage admin(DatabaseFile(DataDir()));
    admin.SetBlocked("cheat", true);
    const auto list = Get(SignedStoreRecordTarget("fair", "Fair", "Dravik", 100, 1));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->body, R"([{"n":"Fair","p":1,"s":100,"sl":1,"l":1}])");

    admin.SetBlocked("cheat", false);
    const auto again = Get(SignedStoreRecordTarget("fair", "Fair", "Dravik", 100, 1));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body, R"([{"n":"Cheat","p":1,"s":900,"sl":0,"l":1},)"
                           R"({"n":"Fair","p":2,"s":100,"sl":1,"l":1}])");
}

} // namespace
} // namespace bv::server::test
