#pragma once
// Every game's ranking in Redis, so that several server processes answer the same places.
// PostgreSQL stays the record of truth; this is a copy that any process can rebuild from it.
//
// A game's ranking is one sorted set whose members all have the score 0, so that Redis
// orders them by their bytes alone: the member is the score turned so that a higher one
// sorts first, then the order in which it was reached, then the user id, in fixed-width hex.
// An equal score thus keeps the earlier one's standing exactly, for any 64-bit score (a
// Redis score is a double and would round large ones). Next to it, one hash per player and
// game holds the member, name, level, score and the row's revision in the database: a
// change applies only over an older revision, so two processes writing the same row in
// either order leave what the database holds.
//
// Blocked players are a set of their own; their members leave the sorted sets and come back
// when the block is lifted. A key marks the copy complete: when Redis has started empty the
// key is missing, every answer says so, and the storage rebuilds the copy.
#include "ConnectionPool.h"
#include "RedisConnection.h"
#include "Storage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace bv::server
{

/// A record as the database committed it.
struct CommittedRecord
{
    std::string gameName;
    std::string userId;
    std::string userName;
    int64_t score = 0;
    int64_t level = 0;
    int64_t reached = 0;
    int64_t revision = 0;
};

class RedisRankings
{
public:
    /// Connects once to check the address; throws StorageError when Redis cannot be reached.
    /// Keys start with `prefix`, so that several deployments can share one Redis.
    RedisRankings(const std::string& address, size_t connections, std::string prefix = "bv:");

    /// The answers carry whether the copy was complete; when not, the caller rebuilds it.
    struct Placed
    {
        int64_t place = 0; ///< 0 when not ranked (blocked)
        bool complete = true;
        /// With Apply asked for them: the first places, and those within the neighbours
        /// of the player's own (from place - neighbours, or 1).
        std::vector<LeaderRow> top;
        std::vector<LeaderRow> around;
    };
    /// Applies the record; reads back the first `topCount` places, and with `neighbours` of
    /// 0 or more those around the player's new place, in the same round trip.
    Placed Apply(const CommittedRecord& record, int64_t topCount = 0, int64_t neighbours = -1);
    /// The player's place, 0 when not ranked.
    Placed PlaceOf(std::string_view gameName, std::string_view userId);
    struct Rows
    {
        std::vector<LeaderRow> rows;
        bool complete = true;
    };
    Rows Leaders(std::string_view gameName, int64_t firstPlace, int64_t count);

    void SetBlocked(std::string_view userId, bool blocked);
    /// Forgets the player's records and block.
    void Forget(std::string_view userId);

    /// Rebuilding: records and blocks in batches (each only over an older revision, so
    /// that writes landing meanwhile stay), then the mark that the copy is complete.
    void ApplyAll(std::span<const CommittedRecord> records);
    void BlockAll(std::span<const std::string> userIds);
    void MarkComplete();

    /// The member that orders a record in its game's sorted set.
    [[nodiscard]] static std::string MemberOf(int64_t score, int64_t reached,
                                              std::string_view userId);

private:
    std::vector<std::string> ApplyCommand(const CommittedRecord& record) const;
    static bool IsComplete(const RedisValue& flag);

    std::string m_prefix;
    ConnectionPool<RedisConnection> m_pool;
};

} // namespace bv::server
