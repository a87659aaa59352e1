#pragma once
// Storage in one SQLite file (write-ahead log, so that the admin command can work on the
// file while the server runs). Every value reaches SQL as a bound parameter.
//
// The rankings and the blocked list are also held in memory, so that a place and the rows
// around it cost a tree look-up instead of a count over the table. A change another process
// commits to the file (the admin command) is noticed at the next call and the memory is
// read again.
//
// Records are written by one writer thread that commits whatever has queued up in one
// transaction (a commit costs the same for one row or a hundred); SaveRecord returns only
// once its row is committed, so an answered submission is on disk.
#include "Rankings.h"
#include "Storage.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

namespace bv::server
{

class SqliteStorage final : public Storage
{
public:
    /// Opens or creates the database file (its folder too). ":memory:" gives a private
    /// in-memory database. Throws StorageError when the file cannot be opened.
    explicit SqliteStorage(const std::filesystem::path& file);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    void SaveProfile(const StoredProfile& profile) override;
    [[nodiscard]] std::optional<StoredProfile> LoadProfile(std::string_view userId) override;
    bool DeleteProfile(std::string_view userId) override;

    int64_t SaveRecord(const RecordEntry& entry) override;
    [[nodiscard]] std::vector<LeaderRow> LoadLeaders(std::string_view gameName, int64_t firstPlace,
                                                     int64_t count) override;

    [[nodiscard]] bool IsBlocked(std::string_view userId) override;
    void SetBlocked(std::string_view userId, bool blocked) override;
    bool ClearBlockedPlayer(std::string_view userId) override;

    [[nodiscard]] std::optional<std::string> GetPublished(std::string_view key) override;
    void SetPublished(std::string_view key, std::string_view text) override;

private:
    class Statement;

    struct PendingRecord
    {
        RecordEntry entry;
        int64_t reached = 0;
    };

    void CreateSchema();
    void Execute(const char* sql);
    Statement& Prepared(const char* sql);

    /// Reloads the memory when another connection has committed since the last look, or
    /// when a write of ours failed. Called with m_memoryMutex held.
    void FollowOtherWriters();
    void LoadRankings();

    /// Queues a record row for the writer; gives its ticket.
    uint64_t QueueRecord(PendingRecord record);
    /// Waits until the ticket's row is committed; throws StorageError when it failed.
    void WaitCommitted(uint64_t ticket);
    /// Waits until every queued row is committed (or failed).
    void WaitQueueEmpty();
    void RunWriter();
    void CommitRecords(const std::vector<PendingRecord>& batch);
    /// The file's data version; needs m_dbMutex.
    int64_t ReadDataVersion();

    // Lock order: m_memoryMutex before m_dbMutex or m_queueMutex. The writer thread never
    // takes m_memoryMutex, so a request may wait for the writer while holding it.
    std::mutex m_memoryMutex; // m_rankings, m_lastReached, m_dataVersion
    std::mutex m_dbMutex;     // the connection and its statements
    sqlite3* m_db = nullptr;
    std::vector<std::unique_ptr<Statement>> m_statements;

    Rankings m_rankings;
    int64_t m_lastReached = 0; // order in which scores were reached, for ties
    int64_t m_dataVersion = -1;
    std::atomic<bool> m_reload = false; // set by the writer when a batch failed
    // The file's data version as the writer last saw it, for when it holds the connection.
    std::atomic<int64_t> m_observedVersion = -1;

    std::mutex m_queueMutex;
    std::condition_variable m_queueFilled; // wakes the writer
    std::condition_variable m_batchDone;   // wakes the requests waiting for their rows
    std::vector<PendingRecord> m_queue;
    uint64_t m_queuedTickets = 0;
    uint64_t m_doneTickets = 0;
    std::deque<std::pair<uint64_t, uint64_t>> m_failed; // ticket ranges of failed batches
    bool m_stopping = false;
    std::thread m_writer;
};

} // namespace bv::server
