#pragma once
// Storage in one SQLite file (write-ahead log, so that the admin command can work on the
// file while the server runs). Every value reaches SQL as a bound parameter.
//
// The rankings and the blocked list are also held in memory, so that a place and the rows
// around it cost a tree look-up instead of a count over the table. A change another process
// commits to the file (the admin command) is noticed at the next call and the memory is
// read again.
//
// Records go through the RecordWriter, which puts batches of them into the memory and
// commits each batch in one transaction; SaveRecord returns only once its row is committed.
// A submission that changes nothing (not a new best, the same name and level) writes
// nothing.
//
// Requests only read the memory, side by side; the writer, an import from the file and the
// administrator's changes take it for themselves.
#include "Rankings.h"
#include "RecordWriter.h"
#include "SqliteConnection.h"
#include "Storage.h"
#include "WriterFirstMutex.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace bv::server
{

class SqliteCheckpointer;

class SqliteStorage final : public Storage, private RecordWriter::Target
{
public:
    /// Opens or creates the database file (its folder too). ":memory:" gives a private
    /// in-memory database. Throws StorageError when the file cannot be opened.
    explicit SqliteStorage(const std::filesystem::path& file);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    bool SaveProfile(const StoredProfile& profile) override;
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

    bool RegisterPlayer(std::string_view userId, int64_t at) override;
    bool AcceptRequestNumber(std::string_view userId, int64_t number) override;
    /// Writes the request numbers taken since the last write (a thread does it every
    /// tenth of a second, and the destructor once more).
    void WriteRequestNumbers();

private:
    /// A player's highest request number and which of the kRequestWindow below it came.
    struct RequestNumbers
    {
        int64_t highest = 0;
        uint64_t seen = 1; ///< bit k: number highest - k has come (0 counts as come)
        bool registered = false;
    };

    void LoadRequestNumbers();
    void StopNumberWriter();

    using PendingRecord = RecordWriter::PendingRecord;

    void CreateSchema();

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
    /// The file's data version; needs m_dbMutex.
    int64_t ReadDataVersion();

    // The writer's steps: the same rule applied to the copy in memory and to the file.
    void ApplyRecords(std::span<PendingRecord> rows) override;
    bool CommitRecords(std::span<const PendingRecord> rows) override;
    void WriteRecords(std::span<const PendingRecord> rows);

    // Lock order: m_memoryMutex before m_dbMutex or the writer's queue.
    WriterFirstMutex m_memoryMutex; // m_rankings, m_lastReached, m_dataVersion
    std::mutex m_dbMutex;           // m_connection and its statements
    SqliteConnection m_connection;

    Rankings m_rankings;
    int64_t m_lastReached = 0;               // order in which scores were reached, for ties
    std::atomic<int64_t> m_dataVersion = -1; // changed only with m_memoryMutex held exclusively
    std::atomic<bool> m_reload = false;      // set by the writer when a batch failed
    // The file's data version as the writer last saw it, for when it holds the connection.
    std::atomic<int64_t> m_observedVersion = -1;

    // Request numbers live in memory and reach the file a little later, in batches: a crash
    // loses at most the last tenth of a second of them.
    std::mutex m_numbersMutex;
    std::unordered_map<std::string, RequestNumbers> m_numbers;
    std::unordered_set<std::string> m_unwrittenNumbers;
    std::mutex m_numberWriterMutex;
    std::condition_variable m_numberWriterWake;
    bool m_numberWriterStop = false;
    std::thread m_numberWriter;

    // Declared after what they use, so that they stop first: the writer's last commits wake
    // the checkpointer, and the connection, closing last, copies the rest of the log.
    std::unique_ptr<SqliteCheckpointer> m_checkpointer; // none for ":memory:"
    RecordWriter m_writer{*this, m_memoryMutex};
};

} // namespace bv::server
