#pragma once
// Storage in PostgreSQL, with the rankings in Redis, for running several server processes
// side by side on one set of data. Every write is one committed statement (or transaction)
// before its answer goes out; the rankings follow each committed record, and a Redis found
// empty is filled again from the database, so that it never has to be kept safe itself.
//
// The server makes and updates the tables itself: each step of the schema runs once, in
// order, under a lock that keeps two processes starting together from both running it.
#include "ConnectionPool.h"
#include "PgConnection.h"
#include "RedisRankings.h"
#include "StatementBatch.h"
#include "Storage.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace bv::server
{

class PostgresStorage final : public Storage
{
public:
    /// `database` is a PostgreSQL URL (postgresql://…), `rankings` a Redis address
    /// (redis://host:port). Connects to both, makes or updates the schema and fills Redis
    /// when it is empty; throws StorageError with the reason when any of it fails.
    /// `connections` is the most connections to each that requests use at once.
    PostgresStorage(const std::string& database, const std::string& rankings,
                    size_t connections = 8, std::string rankingsPrefix = "bv:");
    ~PostgresStorage() override;

    bool SaveProfile(const StoredProfile& profile) override;
    [[nodiscard]] std::optional<StoredProfile> LoadProfile(std::string_view userId) override;
    bool DeleteProfile(std::string_view userId) override;

    int64_t SaveRecord(const RecordEntry& entry) override;
    SavedRecord SaveRecordAndLeaders(const RecordEntry& entry, LeaderPlan plan) override;
    [[nodiscard]] std::vector<LeaderRow> LoadLeaders(std::string_view gameName, int64_t firstPlace,
                                                     int64_t count) override;

    [[nodiscard]] bool IsBlocked(std::string_view userId) override;
    void SetBlocked(std::string_view userId, bool blocked) override;
    bool ClearBlockedPlayer(std::string_view userId) override;

    bool RegisterPlayer(std::string_view userId, int64_t at) override;
    bool AcceptRequestNumber(std::string_view userId, int64_t number) override;

    [[nodiscard]] std::optional<std::string> GetPublished(std::string_view key) override;
    void SetPublished(std::string_view key, std::string_view text) override;

    /// Fills Redis from the database again (done by itself when Redis is found empty).
    void RebuildRankings();

    /// Where the data is, for the log: host, port and database, never a password.
    [[nodiscard]] const std::string& Where() const { return m_where; }

private:
    /// A submission waiting for its commit.
    struct PendingRecord
    {
        RecordEntry entry;                        ///< the id canonical
        bool refuseBlocked = false;               ///< not written when the player is blocked
        std::optional<CommittedRecord> committed; ///< none when refused for a block
    };
    /// A signed request's number waiting for its statement.
    struct PendingNumber
    {
        std::string userId; ///< canonical
        int64_t number = 0;
        bool accepted = false;
    };

    void Migrate(PgConnection& connection);
    /// Commits the record with whatever other submissions are waiting, in one statement and
    /// one commit: the disk flush of a commit is what a submission costs the database most,
    /// and one flush then serves many. Returns once the record is committed; with
    /// `refuseBlocked`, nothing for a blocked player, whose block is read by the same
    /// statement that writes.
    std::optional<CommittedRecord> Commit(const RecordEntry& entry, bool refuseBlocked);
    void WriteBatch(const std::vector<PendingRecord*>& batch);
    void WriteNumbers(const std::vector<PendingNumber*>& batch);

    ConnectionPool<PgConnection> m_pool;
    std::unique_ptr<RedisRankings> m_rankings; // made once PostgreSQL answers
    std::string m_where;
    std::mutex m_rebuildMutex;

    StatementBatch<PendingRecord> m_records;
    StatementBatch<PendingNumber> m_numbers;
};

} // namespace bv::server
