// The database under the services: what a submission leaves in the file, with many players
// at once, after a restart, and with a second process writing beside the server; and the
// writer that commits records in batches: which rows share a commit, and what a submission
// is told when its commit fails.
#include "ServerFixture.h"

#include "RecordWriter.h"
#include "Signatures.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace bv::server::test
{
namespace
{

using StorageTest = ServerTest;

// Tests the storage from two sides. The first three tests submit records over HTTP or straight
// through the store, then open a second or a fresh SqliteStorage on the same file to see or change
// what it holds. The rest take RecordWriter alone, with HeldTarget in place of the database. There
// the first submission is parked inside its commit, the others pile up behind it, and the release
// lets them go on, so which rows share a batch is known beforehand. Results are compared only
// after the submitting threads have been joined.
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
            // All requests are signed before a thread starts, so the clients only read this list.
            // Player 0 sends the scores 100, 100, 102, 100, 104 and so on up to 124.
            targets[p].push_back(AsClient(
                "GET",
                StoreRecordTarget(id, "P", "Korvid", score, r,
                                  Signatures::Record("Korvid", score, id, r, "P", kScoreSalt))));
        }
    }
    std::vector<std::thread> clients;
    // Shared by all client threads, so the additions have to be atomic.
    std::atomic<int> failures = 0;
    for (int p = 0; p < kPlayers; ++p)
    {
        clients.emplace_back(
            [&, p]
            {
                httplib::Client client("127.0.0.1", m_host->Port());
                client.set_url_encode(false);
                // One player's requests follow each other on one thread, so round 24 really is
                // that player's last, which the level check below relies on. Only different
                // players overlap.
                for (const std::string& target : targets[p])
                {
                    const auto result = client.Get(target.c_str());
                    // A request that got no answer has no status to read, so the result itself is
                    // tested first.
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
    // 200 submissions must leave 8 rows, one for each player. The loop below indexes by that
    // number, so a wrong size has to stop the test here.
    ASSERT_EQ(rows.size(), static_cast<size_t>(kPlayers));
    for (int i = 0; i < kPlayers; ++i)
    {
        // Scores grow with the player number, so the list runs backwards: place 1 is p7 with 824,
        // place 8 is p0 with 124.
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
        // The order of the list matters: "early" reaches 70 before "later" does.
        Store().SaveRecord(RecordEntry{
            .gameName = "Lantoro", .userId = id, .userName = id, .score = score, .level = 1});
    }
    // "late" was stored first of all but reaches 70 last, so it must rank behind both others. A
    // tie goes by when the score was reached, not by when the player first appeared.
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

    // The host and the services are taken down before the storage is replaced, so neither is alive
    // during the swap.
    m_host.reset();
    m_services.reset();
    m_storage = std::make_unique<SqliteStorage>(DatabaseFile(DataDir()));
    EXPECT_EQ(names(m_storage->LoadLeaders("Lantoro", 1, 10)), before);
    EXPECT_TRUE(m_storage->IsBlocked("low"));
    // Four unblocked rows, one with 90 and three with 70, stand ahead of the new one.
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
    // The fair player sends the same record again just to get the list. The block was set through
    // the other connection, so the blocked row must be gone and place 1 must pass to the next
    // player.
    const auto list = Get(SignedStoreRecordTarget("fair", "Fair", "Dravik", 100, 1));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->body, R"([{"n":"Fair","p":1,"s":100,"sl":1,"l":1}])");

    // The 900 comes back without being sent again: a block hides the row and does not delete it.
    admin.SetBlocked("cheat", false);
    const auto again = Get(SignedStoreRecordTarget("fair", "Fair", "Dravik", 100, 1));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body, R"([{"n":"Cheat","p":1,"s":900,"sl":0,"l":1},)"
                           R"({"n":"Fair","p":2,"s":100,"sl":1,"l":1}])");
}

// Stands in for the storage: ranks each row at its own score, keeps the players each step
// was given (the dropped ones left out) and can hold a commit until let go, so that rows
// queue up behind it.
class HeldTarget final : public RecordWriter::Target
{
public:
    using Batches = std::vector<std::vector<std::string>>;

    void ApplyRecords(std::span<RecordWriter::PendingRecord> rows) override
    {
        for (RecordWriter::PendingRecord& row : rows)
        {
            // With the score as the place, an answer shows whose row it belongs to: the row with
            // score 20 must be answered with 20.
            row.place = row.dropped ? 0 : row.entry.score;
        }
        const std::lock_guard lock(m_mutex);
        m_applied.push_back(Players(rows));
    }

    bool CommitRecords(std::span<const RecordWriter::PendingRecord> rows) override
    {
        std::unique_lock lock(m_mutex);
        m_inCommit = true;
        // Wakes WaitInCommit. Both kinds of waiter share one condition variable, hence notify_all
        // throughout.
        m_changed.notify_all();
        // The wait gives up the mutex, so Release can set the flag meanwhile. With no hold in
        // force it returns at once.
        m_changed.wait(lock, [&] { return !m_holding; });
        m_inCommit = false;
        // Read after the hold ends, so what counts is the setting at release. A failed batch stays
        // in the applied list but never enters the committed one.
        if (m_failing)
        {
            return false;
        }
        m_committed.push_back(Players(rows));
        return true;
    }

    void Hold() { Set(m_holding, true); }
    void Release() { Set(m_holding, false); }
    void SetFailing(bool failing) { Set(m_failing, failing); }
    // Call Hold first: without it a commit could begin and end before this wait looks at the flag,
    // and the wait would miss it.
    void WaitInCommit()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_inCommit; });
    }

    [[nodiscard]] bool HasCommitted(const std::string& userId)
    {
        const std::lock_guard lock(m_mutex);
        return std::ranges::any_of(m_committed, [&](const auto& batch)
                                   { return std::ranges::count(batch, userId) > 0; });
    }
    [[nodiscard]] Batches Applied()
    {
        const std::lock_guard lock(m_mutex);
        return m_applied;
    }
    [[nodiscard]] Batches Committed()
    {
        const std::lock_guard lock(m_mutex);
        return m_committed;
    }

private:
    static std::vector<std::string> Players(std::span<const RecordWriter::PendingRecord> rows)
    {
        std::vector<std::string> players;
        for (const RecordWriter::PendingRecord& row : rows)
        {
            if (!row.dropped)
            {
                players.push_back(row.entry.userId);
            }
        }
        // Threads reach the queue in no fixed order; sorting makes batches comparable.
        std::ranges::sort(players);
        return players;
    }

    void Set(bool& flag, bool value)
    {
        {
            // Changing the flag under the mutex keeps a waiter from missing it between checking
            // its condition and going to sleep.
            const std::lock_guard lock(m_mutex);
            flag = value;
        }
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    bool m_inCommit = false;
    bool m_failing = false;
    Batches m_applied;
    Batches m_committed;
};

class RecordWriterTest : public ::testing::Test
{
protected:
    static RecordEntry Entry(const std::string& userId, int64_t score)
    {
        return RecordEntry{
            .gameName = "Korvid", .userId = userId, .userName = userId, .score = score, .level = 1};
    }

    /// Submits each row on a thread of its own once the first one's commit is being held,
    /// and comes back when all of them wait in the queue behind it.
    std::vector<std::thread>
    QueueBehindHeldCommit(const std::vector<RecordEntry>& rows,
                          const std::function<void(const RecordEntry&)>& submit)
    {
        m_target.Hold();
        std::vector<std::thread> threads;
        // The thread gets its own copies of the callable and the entry, so a caller may pass
        // temporaries. Whatever the callable captured by reference must live until the join.
        threads.emplace_back(submit, rows.front());
        m_target.WaitInCommit();
        for (size_t i = 1; i < rows.size(); ++i)
        {
            threads.emplace_back(submit, rows[i]);
        }
        // Relies on a fresh writer: tickets taken earlier would end this loop before all rows are
        // queued.
        while (m_writer.LastTicket() < rows.size())
        {
            std::this_thread::yield();
        }
        // The commit is still held, so the caller must call Release before joining or the join
        // hangs.
        return threads;
    }

    HeldTarget m_target;
    WriterFirstMutex m_memory;
    // Declared last and so destroyed first, while the target and the mutex it refers to still
    // exist.
    RecordWriter m_writer{m_target, m_memory};
};

TEST_F(RecordWriterTest, RowsQueuedDuringACommitShareTheNextAndAClearedPlayersAreDropped)
{
    const std::vector<RecordEntry> rows = {Entry("first", 10), Entry("b", 20), Entry("c", 30),
                                           Entry("cleared", 40)};
    std::mutex placesMutex;
    std::map<std::string, int64_t> places;
    auto threads =
        QueueBehindHeldCommit(rows,
                              [&](const RecordEntry& entry)
                              {
                                  const int64_t place = m_writer.Submit(entry);
                                  if (place != 0)
                                  {
                                      EXPECT_TRUE(m_target.HasCommitted(entry.userId))
                                          << entry.userId
                                          << " was answered before its row was committed";
                                  }
                                  const std::lock_guard lock(placesMutex);
                                  places[entry.userId] = place;
                              });
    {
        // The first commit is still held here, so this lock can be had only if the writer does not
        // keep m_memory while committing. Otherwise the test would hang.
        const std::unique_lock memory(m_memory);
        m_writer.DropQueued("cleared");
    }
    // Must follow the drop: once released, the writer could take "cleared" into the next batch.
    m_target.Release();
    for (std::thread& thread : threads)
    {
        thread.join();
    }

    const std::map<std::string, int64_t> expected = {
        {"first", 10}, {"b", 20}, {"c", 30}, {"cleared", 0}};
    EXPECT_EQ(places, expected) << "each is told the place given to its own row";
    const HeldTarget::Batches batches = {{"first"}, {"b", "c"}};
    EXPECT_EQ(m_target.Applied(), batches);
    EXPECT_EQ(m_target.Committed(), batches);
}

TEST_F(RecordWriterTest, AFailedCommitFailsEverySubmissionInItAndTheWriterGoesOn)
{
    m_target.SetFailing(true);
    auto threads = QueueBehindHeldCommit(
        {Entry("first", 10), Entry("b", 20), Entry("c", 30)},
        [&](const RecordEntry& entry)
        {
            EXPECT_THROW(static_cast<void>(m_writer.Submit(entry)), StorageError)
                << entry.userId << " was answered though its row is not in the file";
        });
    m_target.Release();
    for (std::thread& thread : threads)
    {
        thread.join();
    }

    m_target.SetFailing(false);
    // The hold ended with Release, so this commit runs straight through, and the place is again
    // the score.
    EXPECT_EQ(m_writer.Submit(Entry("later", 50)), 50);
    // The three failed rows are absent, so they were not tried again along with the later one.
    EXPECT_EQ(m_target.Committed(), HeldTarget::Batches{{"later"}});
}

} // namespace
} // namespace bv::server::test
