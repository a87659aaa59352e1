#pragma once
// Storage in one SQLite file (write-ahead log, so that the admin command can work on the
// file while the server runs). Every value reaches SQL as a bound parameter.
//
// The rankings and the blocked list are also held in memory, so that a place and the rows
// around it cost a tree look-up instead of a count over the table. A change another process
// commits to the file (the admin command) is noticed at the next call and the memory is
// read again.
//
// Records are written by one writer thread that takes whatever has queued up, puts it into
// the memory under one lock and commits it in one transaction (a commit costs the same for
// one row or a hundred); SaveRecord returns only once its row is committed, so an answered
// submission is on disk. A submission that changes nothing (not a new best, the same name
// and level) writes nothing.
//
// Requests only read the memory, side by side; the writer, an import from the file and the
// administrator's changes take it for themselves.
#include "Rankings.h"
#include "Storage.h"
#include "WriterFirstMutex.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <shared_mutex>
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
        int64_t reached = 0;  ///< given by the writer
        int64_t place = 0;    ///< the player's place once the row is in; given by the writer
        bool dropped = false; ///< the player's data was cleared while the row waited
    };

    /// The rows one commit writes. Its requests wait on it alone, so that a commit wakes
    /// only the requests whose rows it wrote.
    struct Batch
    {
        std::vector<PendingRecord> rows;
        bool done = false;   // with m_queueMutex
        bool failed = false; // with m_queueMutex
        std::condition_variable committed;
    };

    void CreateSchema();
    void Execute(const char* sql);
    Statement& Prepared(const char* sql);

    /// The memory, locked for reading or for changing, once it agrees with the file: when
    /// another connection has committed since the last look, or a write of ours failed, it
    /// is read back from the file first.
    [[nodiscard]] std::shared_lock<WriterFirstMutex> ReadMemory();
    [[nodiscard]] std::unique_lock<WriterFirstMutex> WriteMemory();
    /// The file's data version as far as it can be seen without waiting for the writer.
    int64_t CurrentDataVersion();
    [[nodiscard]] bool IsMemoryCurrent(int64_t dataVersion) const;
    /// Reads the memory back from the file once the rows in it are on disk; needs
    /// m_memoryMutex held exclusively.
    void ReloadMemory();
    void LoadRankings();

    /// Queues a record row for the writer and gives the batch it goes in with its index.
    std::pair<std::shared_ptr<Batch>, size_t> QueueRecord(const RecordEntry& entry);
    /// Waits until the batch is committed and gives the row's place; throws StorageError
    /// when the commit failed.
    int64_t WaitCommitted(const std::shared_ptr<Batch>& batch, size_t index);
    /// Waits until the rows up to the ticket are committed (or failed).
    void WaitWritten(uint64_t ticket);
    /// Waits until every row the writer has put into the memory is committed (or failed).
    void WaitMemoryWritten();
    void RunWriter();
    /// Puts the batch's rows into the memory, each with its reached order and place.
    void ApplyBatch(Batch& batch, uint64_t lastTicket);
    void CommitRecords(const std::vector<PendingRecord>& batch);
    /// Called by SQLite after each commit with the pages in the log; wakes the checkpointer.
    static int OnCommitted(void* self, sqlite3* db, const char* name, int logPages);
    void RunCheckpointer(sqlite3* db);
    /// Drops the player's rows that wait for the writer; needs m_memoryMutex held
    /// exclusively, so that the writer is not putting them in meanwhile.
    void DropQueuedRows(const std::string& userId);
    /// The file's data version; needs m_dbMutex.
    int64_t ReadDataVersion();

    // Lock order: m_memoryMutex before m_dbMutex or m_queueMutex. The writer thread holds
    // m_memoryMutex only while it puts a batch into the memory, never while it waits for
    // anything else, so others may wait for a commit while holding it.
    WriterFirstMutex m_memoryMutex; // m_rankings, m_lastReached, m_dataVersion
    std::mutex m_dbMutex;           // the connection and its statements
    sqlite3* m_db = nullptr;
    std::vector<std::unique_ptr<Statement>> m_statements;

    Rankings m_rankings;
    int64_t m_lastReached = 0;               // order in which scores were reached, for ties
    std::atomic<int64_t> m_dataVersion = -1; // changed only with m_memoryMutex held exclusively
    std::atomic<bool> m_reload = false;      // set by the writer when a batch failed
    // The file's data version as the writer last saw it, for when it holds the connection.
    std::atomic<int64_t> m_observedVersion = -1;

    std::mutex m_queueMutex;
    std::condition_variable m_queueFilled; // wakes the writer
    std::condition_variable m_batchDone;   // wakes WaitWritten and WaitMemoryWritten
    // The rows queued since the writer last took them.
    std::shared_ptr<Batch> m_queue = std::make_shared<Batch>();
    // The batch the writer took and has not yet put into the memory. Set with m_queueMutex,
    // cleared with m_memoryMutex; its rows' dropped flags change with both held.
    std::shared_ptr<Batch> m_applying;
    // Rows are numbered as they queue. The counts change with m_queueMutex held (the applied
    // one with m_memoryMutex held exclusively) and are read without it to skip waiting when
    // nothing is due.
    std::atomic<uint64_t> m_queuedTickets = 0;
    std::atomic<uint64_t> m_appliedTickets = 0; // in the memory
    std::atomic<uint64_t> m_doneTickets = 0;    // committed, or failed
    bool m_stopping = false;
    std::thread m_writer;

    // Copying the log into the file (a checkpoint) waits for the disk, so it runs on a
    // connection and thread of its own instead of in the writer's commits.
    sqlite3* m_checkpointDb = nullptr;
    std::mutex m_checkpointMutex;
    std::condition_variable m_checkpointWanted;
    int m_logPages = 0; // with m_checkpointMutex
    bool m_checkpointStopping = false;
    std::thread m_checkpointer;
};

} // namespace bv::server
