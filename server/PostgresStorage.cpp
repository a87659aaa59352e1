#include "PostgresStorage.h"

#include "LeaderList.h"
#include "RequestChecks.h"

#include "engine/Log.h"

#include <array>
#include <chrono>
#include <map>
#include <set>

namespace bv::server
{

namespace
{

int64_t NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Advisory lock keys: one for the schema's steps, one that keeps a rebuild of the rankings
// from interleaving with a block, an unblock or a clearing, in any process.
constexpr int64_t kSchemaLock = 0x627601;
constexpr int64_t kRankingsLock = 0x627602;

// A batch of joined statements holds no more than this many rows.
constexpr size_t kMaxBatch = 512;

// The schema, step by step; a step once shipped never changes, a change is a new step.
constexpr std::array<const char*, 1> kSchemaSteps = {
    R"sql(
CREATE TABLE profiles(
    user_id TEXT PRIMARY KEY,
    version BIGINT NOT NULL,
    body BYTEA NOT NULL,
    received_at BIGINT NOT NULL);
CREATE SEQUENCE record_order;
CREATE TABLE records(
    game TEXT NOT NULL,
    user_id TEXT NOT NULL,
    user_name TEXT NOT NULL,
    score BIGINT NOT NULL,
    level BIGINT NOT NULL,
    reached BIGINT NOT NULL,
    revision BIGINT NOT NULL,
    PRIMARY KEY(game, user_id));
CREATE INDEX records_by_user ON records(user_id);
CREATE TABLE blocked(
    user_id TEXT PRIMARY KEY,
    since BIGINT NOT NULL);
CREATE TABLE players(
    user_id TEXT PRIMARY KEY,
    registered_at BIGINT,
    highest_number BIGINT NOT NULL DEFAULT 0,
    seen_numbers BIGINT NOT NULL DEFAULT 1);
CREATE TABLE published(
    key TEXT PRIMARY KEY,
    value BYTEA NOT NULL);
)sql",
};

/// A transaction on a borrowed connection: rolled back unless committed, so that a failed
/// request never hands the next one a connection stuck inside it.
class Transaction
{
public:
    explicit Transaction(PgConnection& connection) : m_connection(connection)
    {
        m_connection.Execute("BEGIN");
    }
    ~Transaction()
    {
        if (!m_done)
        {
            try
            {
                m_connection.Execute("ROLLBACK");
            }
            catch (const StorageError&)
            {
                // A lost connection has rolled back by itself.
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit()
    {
        m_connection.Execute("COMMIT");
        m_done = true;
    }

private:
    PgConnection& m_connection;
    bool m_done = false;
};

/// A session advisory lock, let go on every way out (a lost connection lets go by itself).
class AdvisoryLock
{
public:
    AdvisoryLock(PgConnection& connection, int64_t key) : m_connection(connection), m_key(key)
    {
        m_connection.Run("SELECT pg_advisory_lock($1::bigint)", {m_key});
    }
    ~AdvisoryLock()
    {
        try
        {
            m_connection.Run("SELECT pg_advisory_unlock($1::bigint)", {m_key});
        }
        catch (const StorageError&)
        {
            // Gone with the session.
        }
    }
    AdvisoryLock(const AdvisoryLock&) = delete;
    AdvisoryLock& operator=(const AdvisoryLock&) = delete;

private:
    PgConnection& m_connection;
    int64_t m_key;
};

CommittedRecord RecordOf(const PgConnection::Result& result, int row, int first)
{
    return CommittedRecord{
        .gameName = result.Text(row, first),
        .userId = result.Text(row, first + 1),
        .userName = result.Text(row, first + 2),
        .score = result.Int(row, first + 3),
        .level = result.Int(row, first + 4),
        .reached = result.Int(row, first + 5),
        .revision = result.Int(row, first + 6),
    };
}

} // namespace

PostgresStorage::PostgresStorage(const std::string& database, const std::string& rankings,
                                 size_t connections, std::string rankingsPrefix)
    : m_pool("PostgreSQL", connections,
             [database] { return std::make_unique<PgConnection>(database); }),
      m_records(kMaxBatch), m_numbers(kMaxBatch)
{
    auto first = std::make_unique<PgConnection>(database);
    m_where = first->Where();
    Migrate(*first);
    m_pool.Add(std::move(first));
    m_rankings = std::make_unique<RedisRankings>(rankings, connections, std::move(rankingsPrefix));
    if (!m_rankings->PlaceOf(RequestChecks::kGameNames[0], "").complete)
    {
        RebuildRankings();
    }
}

PostgresStorage::~PostgresStorage() = default;

void PostgresStorage::Migrate(PgConnection& connection)
{
    Transaction transaction(connection);
    connection.Run("SELECT pg_advisory_xact_lock($1::bigint)", {kSchemaLock});
    connection.Execute("CREATE TABLE IF NOT EXISTS schema_steps(step INTEGER PRIMARY KEY)");
    const PgConnection::Result done =
        connection.Run("SELECT COALESCE(MAX(step), 0)::bigint FROM schema_steps");
    const int64_t doneSteps = done.Int(0, 0);
    if (doneSteps > static_cast<int64_t>(kSchemaSteps.size()))
    {
        throw StorageError("the database was made by a newer server (schema step " +
                           std::to_string(doneSteps) + ")");
    }
    for (size_t step = static_cast<size_t>(doneSteps); step < kSchemaSteps.size(); ++step)
    {
        connection.Execute(kSchemaSteps[step]);
        connection.Run("INSERT INTO schema_steps(step) VALUES($1::integer)",
                       {static_cast<int64_t>(step + 1)});
    }
    transaction.Commit();
}

void PostgresStorage::RebuildRankings()
{
    // One rebuild per process at a time, and the advisory lock keeps the other processes'
    // rebuilds and block changes out of the way while this one reads and copies.
    const std::lock_guard local(m_rebuildMutex);
    auto connection = m_pool.Take();
    const AdvisoryLock lock(*connection, kRankingsLock);
    if (m_rankings->PlaceOf(RequestChecks::kGameNames[0], "").complete)
    {
        return;
    }
    Log::Info("Rankings: Redis is empty; filling it from {}", m_where);
    const PgConnection::Result rows = connection->Run(
        "SELECT game, user_id, user_name, score, level, reached, revision FROM records");
    std::vector<CommittedRecord> records;
    records.reserve(static_cast<size_t>(rows.Rows()));
    for (int row = 0; row < rows.Rows(); ++row)
    {
        records.push_back(RecordOf(rows, row, 0));
    }
    const PgConnection::Result blockedRows = connection->Run("SELECT user_id FROM blocked");
    std::vector<std::string> blocked;
    for (int row = 0; row < blockedRows.Rows(); ++row)
    {
        blocked.push_back(blockedRows.Text(row, 0));
    }
    // Blocks first, so that no blocked player's record shows even for a moment.
    m_rankings->BlockAll(blocked);
    m_rankings->ApplyAll(records);
    m_rankings->MarkComplete();
    Log::Info("Rankings: {} records and {} blocked players copied", records.size(), blocked.size());
}

bool PostgresStorage::SaveProfile(const StoredProfile& profile)
{
    // The version test is in the statement, so that of two uploads side by side (through
    // two processes, even) the older cannot land last.
    static constexpr const char* kSql =
        "INSERT INTO profiles(user_id, version, body, received_at) "
        "VALUES($1, $2::bigint, $3::bytea, $4::bigint) "
        "ON CONFLICT(user_id) DO UPDATE SET version = excluded.version, body = excluded.body, "
        "received_at = excluded.received_at WHERE excluded.version >= profiles.version "
        "RETURNING 1";
    auto connection = m_pool.Take();
    return connection
               ->Run(kSql, {RequestChecks::CanonicalUserId(profile.userId), profile.version,
                            PgConnection::Param::Bytes(profile.body), profile.receivedAt})
               .Rows() > 0;
}

std::optional<StoredProfile> PostgresStorage::LoadProfile(std::string_view anyCaseId)
{
    const std::string userId = RequestChecks::CanonicalUserId(anyCaseId);
    static constexpr const char* kSql =
        "SELECT version, body, received_at FROM profiles WHERE user_id = $1";
    auto connection = m_pool.Take();
    const PgConnection::Result result = connection->Run(kSql, {userId}, true);
    if (result.Rows() == 0)
    {
        return std::nullopt;
    }
    return StoredProfile{
        .userId = userId,
        .version = result.Int(0, 0),
        .body = result.Text(0, 1),
        .receivedAt = result.Int(0, 2),
    };
}

bool PostgresStorage::DeleteProfile(std::string_view anyCaseId)
{
    auto connection = m_pool.Take();
    return connection
               ->Run("DELETE FROM profiles WHERE user_id = $1 RETURNING 1",
                     {RequestChecks::CanonicalUserId(anyCaseId)})
               .Rows() > 0;
}

namespace
{

/// A PostgreSQL array literal of texts: every element quoted, quotes and backslashes
/// escaped, so that any name arrives as it is.
std::string TextArray(const std::vector<std::string_view>& values)
{
    std::string out = "{";
    for (size_t i = 0; i < values.size(); ++i)
    {
        out += i == 0 ? "\"" : ",\"";
        for (const char c : values[i])
        {
            if (c == '"' || c == '\\')
            {
                out += '\\';
            }
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

std::string NumberArray(const std::vector<int64_t>& values)
{
    std::string out = "{";
    for (size_t i = 0; i < values.size(); ++i)
    {
        out += (i == 0 ? "" : ",") + std::to_string(values[i]);
    }
    return out + "}";
}

} // namespace

std::optional<CommittedRecord> PostgresStorage::Commit(const RecordEntry& entry, bool refuseBlocked)
{
    PendingRecord mine{.entry = entry, .refuseBlocked = refuseBlocked, .committed = {}};
    m_records.Run(
        mine,
        [](const PendingRecord& record)
        {
            return std::pair<std::string_view, std::string_view>(record.entry.gameName,
                                                                 record.entry.userId);
        },
        [this](const std::vector<PendingRecord*>& batch) { WriteBatch(batch); });
    return mine.committed;
}

void PostgresStorage::WriteBatch(const std::vector<PendingRecord*>& batch)
{
    // The better score stays with the moment it was first reached; name and level always
    // follow the submission. The row's revision grows with every write to it in the order
    // the writes commit (the row lock orders them), which is what lets the rankings take
    // the writes of several processes in any order. Rows reach the order sequence in the
    // order they came, so that of two equal scores in one batch the earlier ranks higher.
    static constexpr const char* kSql =
        "WITH input AS (SELECT * FROM unnest($1::text[], $2::text[], $3::text[], "
        "$4::bigint[], $5::bigint[], $6::boolean[]) WITH ORDINALITY AS i(game, user_id, "
        "user_name, score, level, refuse_blocked, position) WHERE NOT (refuse_blocked AND "
        "EXISTS (SELECT 1 FROM blocked WHERE blocked.user_id = i.user_id))), "
        "numbered AS (SELECT game, user_id, user_name, score, level, "
        "nextval('record_order') AS n FROM (SELECT * FROM input ORDER BY position) ordered) "
        "INSERT INTO records(game, user_id, user_name, score, level, reached, revision) "
        "SELECT game, user_id, user_name, score, level, n, n FROM numbered "
        "ON CONFLICT(game, user_id) DO UPDATE SET user_name = excluded.user_name, "
        "level = excluded.level, "
        "reached = CASE WHEN excluded.score > records.score THEN excluded.reached "
        "ELSE records.reached END, "
        "score = GREATEST(records.score, excluded.score), "
        "revision = GREATEST(records.revision + 1, excluded.revision) "
        "RETURNING game, user_id, user_name, score, level, reached, revision";
    std::vector<std::string_view> games;
    std::vector<std::string_view> users;
    std::vector<std::string_view> names;
    std::vector<int64_t> scores;
    std::vector<int64_t> levels;
    std::string refuseBlocked = "{";
    std::map<std::pair<std::string, std::string>, PendingRecord*> byRow;
    for (PendingRecord* record : batch)
    {
        games.push_back(record->entry.gameName);
        users.push_back(record->entry.userId);
        names.push_back(record->entry.userName);
        scores.push_back(record->entry.score);
        levels.push_back(record->entry.level);
        refuseBlocked += refuseBlocked.size() == 1 ? "" : ",";
        refuseBlocked += record->refuseBlocked ? "t" : "f";
        byRow[{record->entry.gameName, record->entry.userId}] = record;
    }
    auto connection = m_pool.Take();
    const PgConnection::Result result =
        connection->Run(kSql, {TextArray(games), TextArray(users), TextArray(names),
                               NumberArray(scores), NumberArray(levels), refuseBlocked + "}"});
    for (int row = 0; row < result.Rows(); ++row)
    {
        CommittedRecord committed = RecordOf(result, row, 0);
        const auto it = byRow.find({committed.gameName, committed.userId});
        if (it != byRow.end())
        {
            it->second->committed = std::move(committed);
        }
    }
    // Every row is written but those refused for a block.
    for (const PendingRecord* record : batch)
    {
        if (!record->committed && !record->refuseBlocked)
        {
            throw StorageError("PostgreSQL stored fewer records than it was sent");
        }
    }
}

int64_t PostgresStorage::SaveRecord(const RecordEntry& entry)
{
    RecordEntry canonical = entry;
    canonical.userId = RequestChecks::CanonicalUserId(entry.userId);
    const CommittedRecord committed = *Commit(canonical, false);
    const RedisRankings::Placed placed = m_rankings->Apply(committed);
    if (placed.complete)
    {
        return placed.place;
    }
    // Redis came back empty: the record is in the database, so the rebuild brings it too.
    RebuildRankings();
    return m_rankings->PlaceOf(committed.gameName, committed.userId).place;
}

SavedRecord PostgresStorage::SaveRecordAndLeaders(const RecordEntry& entry, LeaderPlan plan)
{
    RecordEntry canonical = entry;
    canonical.userId = RequestChecks::CanonicalUserId(entry.userId);
    const std::optional<CommittedRecord> written = Commit(canonical, true);
    if (!written)
    {
        return SavedRecord{.blocked = true, .place = 0, .spans = {}};
    }
    const CommittedRecord& committed = *written;
    // The rows the usual list shows come back with the record's own script, in one round
    // trip to Redis instead of three, and all from one moment of the ranking.
    const RedisRankings::Placed placed =
        m_rankings->Apply(committed, LeaderList::kTopCount, LeaderList::kNeighbours);
    SavedRecord saved;
    if (!placed.complete)
    {
        RebuildRankings();
        saved.place = m_rankings->PlaceOf(committed.gameName, committed.userId).place;
        for (const PlaceSpan& span : plan(saved.place))
        {
            saved.spans.push_back(
                LoadLeaders(entry.gameName, span.first, span.last - span.first + 1));
        }
        return saved;
    }
    saved.place = placed.place;
    const int64_t aroundFirst = std::max<int64_t>(1, placed.place - LeaderList::kNeighbours);
    const int64_t aroundLast = placed.place + LeaderList::kNeighbours;
    const auto within = [](const PlaceSpan& span, int64_t first, int64_t last)
    { return span.first >= first && span.last <= last; };
    // Places missing from the ranking read back as no rows, so a span inside what was read
    // has every row it can have.
    const bool joined = aroundFirst <= LeaderList::kTopCount + 1;
    for (const PlaceSpan& span : plan(saved.place))
    {
        if (!within(span, 1, LeaderList::kTopCount) && !within(span, aroundFirst, aroundLast) &&
            !(joined && within(span, 1, std::max(LeaderList::kTopCount, aroundLast))))
        {
            saved.spans.push_back(
                LoadLeaders(entry.gameName, span.first, span.last - span.first + 1));
            continue;
        }
        std::vector<LeaderRow> rows;
        int64_t next = span.first;
        for (const std::vector<LeaderRow>* read : {&placed.top, &placed.around})
        {
            for (const LeaderRow& row : *read)
            {
                if (row.place == next && row.place <= span.last)
                {
                    rows.push_back(row);
                    ++next;
                }
            }
        }
        saved.spans.push_back(std::move(rows));
    }
    return saved;
}

std::vector<LeaderRow> PostgresStorage::LoadLeaders(std::string_view gameName, int64_t firstPlace,
                                                    int64_t count)
{
    RedisRankings::Rows rows = m_rankings->Leaders(gameName, firstPlace, count);
    if (!rows.complete)
    {
        RebuildRankings();
        rows = m_rankings->Leaders(gameName, firstPlace, count);
    }
    return std::move(rows.rows);
}

bool PostgresStorage::IsBlocked(std::string_view anyCaseId)
{
    auto connection = m_pool.Take();
    return connection
               ->Run("SELECT 1 FROM blocked WHERE user_id = $1",
                     {RequestChecks::CanonicalUserId(anyCaseId)})
               .Rows() > 0;
}

void PostgresStorage::SetBlocked(std::string_view anyCaseId, bool blocked)
{
    const std::string userId = RequestChecks::CanonicalUserId(anyCaseId);
    auto connection = m_pool.Take();
    const AdvisoryLock lock(*connection, kRankingsLock);
    if (blocked)
    {
        connection->Run("INSERT INTO blocked(user_id, since) VALUES($1, $2::bigint) "
                        "ON CONFLICT(user_id) DO NOTHING",
                        {userId, NowSeconds()});
    }
    else
    {
        connection->Run("DELETE FROM blocked WHERE user_id = $1", {userId});
    }
    m_rankings->SetBlocked(userId, blocked);
}

bool PostgresStorage::ClearBlockedPlayer(std::string_view anyCaseId)
{
    const std::string userId = RequestChecks::CanonicalUserId(anyCaseId);
    auto connection = m_pool.Take();
    const AdvisoryLock lock(*connection, kRankingsLock);
    {
        Transaction transaction(*connection);
        if (connection->Run("DELETE FROM blocked WHERE user_id = $1 RETURNING 1", {userId})
                .Rows() == 0)
        {
            return false;
        }
        connection->Run("DELETE FROM profiles WHERE user_id = $1", {userId});
        connection->Run("DELETE FROM records WHERE user_id = $1", {userId});
        transaction.Commit();
    }
    m_rankings->Forget(userId);
    return true;
}

bool PostgresStorage::RegisterPlayer(std::string_view anyCaseId, int64_t at)
{
    static constexpr const char* kSql =
        "INSERT INTO players(user_id, registered_at) VALUES($1, $2::bigint) "
        "ON CONFLICT(user_id) DO UPDATE SET registered_at = excluded.registered_at "
        "WHERE players.registered_at IS NULL AND players.highest_number = 0 RETURNING 1";
    auto connection = m_pool.Take();
    return connection->Run(kSql, {RequestChecks::CanonicalUserId(anyCaseId), at}).Rows() > 0;
}

bool PostgresStorage::AcceptRequestNumber(std::string_view anyCaseId, int64_t number)
{
    if (number < 1)
    {
        return false;
    }
    // Every signed request takes a number: joined with the others waiting, a request costs
    // a share of one statement instead of a round trip and a transaction of its own.
    PendingNumber mine{
        .userId = RequestChecks::CanonicalUserId(anyCaseId), .number = number, .accepted = false};
    m_numbers.Run(
        mine, [](const PendingNumber& pending) { return std::string_view(pending.userId); },
        [this](const std::vector<PendingNumber*>& batch) { WriteNumbers(batch); });
    return mine.accepted;
}

void PostgresStorage::WriteNumbers(const std::vector<PendingNumber*>& batch)
{
    // The window rule in one statement, so that two processes taking numbers of the same
    // player side by side see each other's: the row lock orders them. Bit k of
    // seen_numbers is the number highest - k; a first row has 0 as come.
    //
    // The commit does not wait for the disk: as with the SQLite file, whose numbers reach it
    // a tenth of a second late, a crash of the database machine may forget the last moment
    // of numbers (never a record), and a submission costs one disk flush instead of two.
    static constexpr const char* kSql =
        "WITH relaxed AS (SELECT set_config('synchronous_commit', 'off', true)), "
        "input AS (SELECT * FROM unnest($1::text[], $2::bigint[]) AS i(user_id, number)) "
        "INSERT INTO players(user_id, highest_number, seen_numbers) "
        "SELECT user_id, number, CASE WHEN number >= 64 THEN 1 "
        "ELSE (1::bigint << number::integer) | 1 END FROM input, relaxed "
        "ON CONFLICT(user_id) DO UPDATE SET "
        "highest_number = GREATEST(players.highest_number, excluded.highest_number), "
        "seen_numbers = CASE WHEN excluded.highest_number > players.highest_number THEN "
        "  CASE WHEN excluded.highest_number - players.highest_number >= 64 THEN 1 "
        "  ELSE (players.seen_numbers << (excluded.highest_number - "
        "players.highest_number)::integer) "
        "| 1 END "
        "ELSE players.seen_numbers | "
        "(1::bigint << (players.highest_number - excluded.highest_number)::integer) END "
        "WHERE excluded.highest_number > players.highest_number "
        "OR (players.highest_number - excluded.highest_number < 64 AND (players.seen_numbers & "
        "(1::bigint << (players.highest_number - excluded.highest_number)::integer)) = 0) "
        "RETURNING user_id";
    std::vector<std::string_view> users;
    std::vector<int64_t> numbers;
    std::map<std::string_view, PendingNumber*> byUser;
    for (PendingNumber* pending : batch)
    {
        users.push_back(pending->userId);
        numbers.push_back(pending->number);
        byUser[pending->userId] = pending;
    }
    auto connection = m_pool.Take();
    const PgConnection::Result result =
        connection->Run(kSql, {TextArray(users), NumberArray(numbers)});
    for (int row = 0; row < result.Rows(); ++row)
    {
        const auto it = byUser.find(result.Text(row, 0));
        if (it != byUser.end())
        {
            it->second->accepted = true;
        }
    }
}

std::optional<std::string> PostgresStorage::GetPublished(std::string_view key)
{
    auto connection = m_pool.Take();
    const PgConnection::Result result =
        connection->Run("SELECT value FROM published WHERE key = $1", {key}, true);
    if (result.Rows() == 0)
    {
        return std::nullopt;
    }
    return result.Text(0, 0);
}

void PostgresStorage::SetPublished(std::string_view key, std::string_view text)
{
    auto connection = m_pool.Take();
    connection->Run("INSERT INTO published(key, value) VALUES($1, $2::bytea) "
                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                    {key, PgConnection::Param::Bytes(text)});
}

} // namespace bv::server
