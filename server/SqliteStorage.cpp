#include "SqliteStorage.h"

#include "RequestChecks.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>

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

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS profiles(
    user_id TEXT PRIMARY KEY,
    version INTEGER NOT NULL,
    body BLOB NOT NULL,
    received_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS records(
    game TEXT NOT NULL,
    user_id TEXT NOT NULL,
    user_name TEXT NOT NULL,
    score INTEGER NOT NULL,
    level INTEGER NOT NULL,
    reached INTEGER NOT NULL,
    PRIMARY KEY(game, user_id)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS blocked(
    user_id TEXT PRIMARY KEY,
    since INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS published(
    key TEXT PRIMARY KEY,
    value BLOB NOT NULL);
)sql";

} // namespace

// A prepared statement kept for the life of the connection; Reset() readies it for the
// next use and Bind* counts parameters from 1 as SQLite does.
class SqliteStorage::Statement
{
public:
    Statement(sqlite3* db, const char* sql) : m_db(db), m_sql(sql)
    {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr) !=
            SQLITE_OK)
        {
            throw StorageError(std::string("prepare failed: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    [[nodiscard]] const char* Sql() const { return m_sql; }

    Statement& Reset()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        m_nextParameter = 1;
        return *this;
    }
    Statement& Bind(std::string_view text)
    {
        Check(sqlite3_bind_text(m_statement, m_nextParameter++, text.data(),
                                static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& BindBlob(std::string_view bytes)
    {
        Check(sqlite3_bind_blob(m_statement, m_nextParameter++, bytes.data(),
                                static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int64_t value)
    {
        Check(sqlite3_bind_int64(m_statement, m_nextParameter++, value));
        return *this;
    }

    /// True while a row is there to read.
    bool Step()
    {
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW)
        {
            return true;
        }
        if (result == SQLITE_DONE)
        {
            return false;
        }
        throw StorageError(std::string("query failed: ") + sqlite3_errmsg(m_db));
    }
    void Run()
    {
        while (Step())
        {
        }
    }

    [[nodiscard]] int64_t Int(int column) const
    {
        return sqlite3_column_int64(m_statement, column);
    }
    [[nodiscard]] std::string Text(int column) const
    {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
        const int size = sqlite3_column_bytes(m_statement, column);
        return data != nullptr ? std::string(data, static_cast<size_t>(size)) : std::string{};
    }

private:
    void Check(int result) const
    {
        if (result != SQLITE_OK)
        {
            throw StorageError(std::string("bind failed: ") + sqlite3_errmsg(m_db));
        }
    }

    sqlite3* m_db;
    const char* m_sql;
    sqlite3_stmt* m_statement = nullptr;
    int m_nextParameter = 1;
};

SqliteStorage::SqliteStorage(const std::filesystem::path& file)
{
    const bool inMemory = file == ":memory:";
    if (!inMemory && file.has_parent_path())
    {
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    if (sqlite3_open_v2(file.string().c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
    {
        const std::string reason = m_db != nullptr ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw StorageError("cannot open " + file.string() + ": " + reason);
    }
    try
    {
        sqlite3_busy_timeout(m_db, 5000);
        if (!inMemory)
        {
            // The log makes a commit cheap; NORMAL keeps every commit through a crash of
            // the process and can only lose the last ones when the machine loses power.
            Execute("PRAGMA journal_mode=WAL");
            Execute("PRAGMA synchronous=NORMAL");
        }
        CreateSchema();
        FollowOtherWriters();
    }
    catch (...)
    {
        m_statements.clear();
        sqlite3_close(m_db);
        throw;
    }
    m_writer = std::thread([this] { RunWriter(); });
}

SqliteStorage::~SqliteStorage()
{
    {
        const std::lock_guard lock(m_queueMutex);
        m_stopping = true;
    }
    m_queueFilled.notify_one();
    m_writer.join();
    m_statements.clear();
    sqlite3_close(m_db);
}

void SqliteStorage::Execute(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK)
    {
        const std::string reason = message != nullptr ? message : "unknown error";
        sqlite3_free(message);
        throw StorageError("database set-up failed: " + reason);
    }
}

void SqliteStorage::CreateSchema()
{
    Execute(kSchema);
}

SqliteStorage::Statement& SqliteStorage::Prepared(const char* sql)
{
    // Statements are looked up by the address of their literal: each call site passes its
    // own constant, so the list stays as short as the number of queries.
    for (const auto& statement : m_statements)
    {
        if (statement->Sql() == sql)
        {
            return statement->Reset();
        }
    }
    m_statements.push_back(std::make_unique<Statement>(m_db, sql));
    return *m_statements.back();
}

int64_t SqliteStorage::ReadDataVersion()
{
    Statement& query = Prepared("PRAGMA data_version");
    const int64_t version = query.Step() ? query.Int(0) : 0;
    query.Reset();
    m_observedVersion = version;
    return version;
}

void SqliteStorage::FollowOtherWriters()
{
    // While the writer is committing, its look at the version after its last batch serves;
    // waiting for the connection here would hold every request behind every commit.
    int64_t version = m_observedVersion;
    if (std::unique_lock db(m_dbMutex, std::try_to_lock); db.owns_lock())
    {
        version = ReadDataVersion();
    }
    if (version == m_dataVersion && !m_reload)
    {
        return;
    }
    // Rows still queued are already in memory; they must reach the file before the memory
    // is read back from it. No new ones can queue meanwhile: queueing takes m_memoryMutex.
    WaitQueueEmpty();
    const std::lock_guard db(m_dbMutex);
    LoadRankings();
    m_dataVersion = version;
    m_reload = false;
}

void SqliteStorage::LoadRankings()
{
    m_rankings.Clear();
    m_lastReached = 0;
    Statement& blocked = Prepared("SELECT user_id FROM blocked");
    while (blocked.Step())
    {
        m_rankings.SetBlocked(blocked.Text(0), true);
    }
    Statement& records =
        Prepared("SELECT game, user_id, user_name, score, level, reached FROM records");
    while (records.Step())
    {
        const RankedRecord record{
            .userName = records.Text(2),
            .score = records.Int(3),
            .level = records.Int(4),
            .reached = records.Int(5),
        };
        m_lastReached = std::max(m_lastReached, record.reached);
        m_rankings.Put(records.Text(0), records.Text(1), record);
    }
}

void SqliteStorage::SaveProfile(const StoredProfile& profile)
{
    static constexpr const char* kSql =
        "INSERT INTO profiles(user_id, version, body, received_at) VALUES(?1, ?2, ?3, ?4) "
        "ON CONFLICT(user_id) DO UPDATE SET version = excluded.version, body = excluded.body, "
        "received_at = excluded.received_at";
    const std::lock_guard lock(m_dbMutex);
    Prepared(kSql)
        .Bind(profile.userId)
        .Bind(profile.version)
        .BindBlob(profile.body)
        .Bind(profile.receivedAt)
        .Run();
}

std::optional<StoredProfile> SqliteStorage::LoadProfile(std::string_view userId)
{
    static constexpr const char* kSql =
        "SELECT version, body, received_at FROM profiles WHERE user_id = ?1";
    const std::lock_guard lock(m_dbMutex);
    Statement& query = Prepared(kSql).Bind(userId);
    if (!query.Step())
    {
        return std::nullopt;
    }
    StoredProfile profile{
        .userId = std::string(userId),
        .version = query.Int(0),
        .body = query.Text(1),
        .receivedAt = query.Int(2),
    };
    query.Reset();
    return profile;
}

bool SqliteStorage::DeleteProfile(std::string_view userId)
{
    static constexpr const char* kSql = "DELETE FROM profiles WHERE user_id = ?1";
    const std::lock_guard lock(m_dbMutex);
    Prepared(kSql).Bind(userId).Run();
    return sqlite3_changes(m_db) > 0;
}

int64_t SqliteStorage::SaveRecord(const RecordEntry& entry)
{
    uint64_t ticket = 0;
    int64_t place = 0;
    {
        const std::lock_guard lock(m_memoryMutex);
        FollowOtherWriters();
        const int64_t reached = ++m_lastReached;
        // The rule the writer's statement applies to the row, applied to the copy in memory.
        RankedRecord record{
            .userName = entry.userName,
            .score = entry.score,
            .level = entry.level,
            .reached = reached,
        };
        if (const RankedRecord* old = m_rankings.Find(entry.gameName, entry.userId);
            old != nullptr && old->score >= entry.score)
        {
            record.score = old->score;
            record.reached = old->reached;
        }
        m_rankings.Put(entry.gameName, entry.userId, record);
        place = m_rankings.PlaceOf(entry.gameName, entry.userId);
        ticket = QueueRecord(PendingRecord{.entry = entry, .reached = reached});
    }
    WaitCommitted(ticket);
    return place;
}

std::vector<LeaderRow> SqliteStorage::LoadLeaders(std::string_view gameName, int64_t firstPlace,
                                                  int64_t count)
{
    const std::lock_guard lock(m_memoryMutex);
    FollowOtherWriters();
    return m_rankings.Rows(std::string(gameName), firstPlace, count);
}

uint64_t SqliteStorage::QueueRecord(PendingRecord record)
{
    uint64_t ticket = 0;
    {
        const std::lock_guard lock(m_queueMutex);
        m_queue.push_back(std::move(record));
        ticket = ++m_queuedTickets;
    }
    m_queueFilled.notify_one();
    return ticket;
}

void SqliteStorage::WaitCommitted(uint64_t ticket)
{
    std::unique_lock lock(m_queueMutex);
    m_batchDone.wait(lock, [&] { return m_doneTickets >= ticket; });
    for (const auto& [first, last] : m_failed)
    {
        if (ticket >= first && ticket <= last)
        {
            throw StorageError("the record could not be written");
        }
    }
}

void SqliteStorage::WaitQueueEmpty()
{
    std::unique_lock lock(m_queueMutex);
    m_batchDone.wait(lock, [&] { return m_doneTickets == m_queuedTickets; });
}

void SqliteStorage::RunWriter()
{
    std::vector<PendingRecord> batch;
    for (;;)
    {
        uint64_t last = 0;
        {
            std::unique_lock lock(m_queueMutex);
            m_queueFilled.wait(lock, [&] { return !m_queue.empty() || m_stopping; });
            if (m_queue.empty())
            {
                return; // stopping, and everything written
            }
            batch.clear();
            batch.swap(m_queue);
            last = m_queuedTickets;
        }
        bool written = true;
        try
        {
            CommitRecords(batch);
        }
        catch (const StorageError&)
        {
            written = false;
        }
        if (!written)
        {
            // The memory holds rows the file does not: read it back at the next call.
            m_reload = true;
        }
        {
            const std::lock_guard lock(m_queueMutex);
            if (!written)
            {
                m_failed.emplace_back(last - batch.size() + 1, last);
                if (m_failed.size() > 64)
                {
                    m_failed.pop_front();
                }
            }
            m_doneTickets = last;
        }
        m_batchDone.notify_all();
    }
}

void SqliteStorage::CommitRecords(const std::vector<PendingRecord>& batch)
{
    // SET expressions all read the row as it was, so the order of the assignments is free.
    static constexpr const char* kUpsert =
        "INSERT INTO records(game, user_id, user_name, score, level, reached) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6) "
        "ON CONFLICT(game, user_id) DO UPDATE SET user_name = excluded.user_name, "
        "level = excluded.level, "
        "reached = CASE WHEN excluded.score > records.score THEN excluded.reached "
        "ELSE records.reached END, "
        "score = MAX(records.score, excluded.score)";

    const std::lock_guard lock(m_dbMutex);
    Execute("BEGIN IMMEDIATE");
    try
    {
        for (const PendingRecord& record : batch)
        {
            Prepared(kUpsert)
                .Bind(record.entry.gameName)
                .Bind(record.entry.userId)
                .Bind(record.entry.userName)
                .Bind(record.entry.score)
                .Bind(record.entry.level)
                .Bind(record.reached)
                .Run();
        }
        Execute("COMMIT");
        ReadDataVersion();
    }
    catch (...)
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

bool SqliteStorage::IsBlocked(std::string_view userId)
{
    const std::lock_guard lock(m_memoryMutex);
    FollowOtherWriters();
    return m_rankings.IsBlocked(std::string(userId));
}

void SqliteStorage::SetBlocked(std::string_view userId, bool blocked)
{
    static constexpr const char* kBlock =
        "INSERT INTO blocked(user_id, since) VALUES(?1, ?2) ON CONFLICT(user_id) DO NOTHING";
    static constexpr const char* kUnblock = "DELETE FROM blocked WHERE user_id = ?1";
    const std::lock_guard lock(m_memoryMutex);
    FollowOtherWriters();
    {
        const std::lock_guard db(m_dbMutex);
        if (blocked)
        {
            Prepared(kBlock).Bind(userId).Bind(NowSeconds()).Run();
        }
        else
        {
            Prepared(kUnblock).Bind(userId).Run();
        }
    }
    m_rankings.SetBlocked(std::string(userId), blocked);
}

bool SqliteStorage::ClearBlockedPlayer(std::string_view userId)
{
    static constexpr const char* kUnblock = "DELETE FROM blocked WHERE user_id = ?1";
    static constexpr const char* kProfile = "DELETE FROM profiles WHERE user_id = ?1";
    // One game at a time, so that the primary key finds the rows (no index by user).
    static constexpr const char* kRecords = "DELETE FROM records WHERE game = ?1 AND user_id = ?2";
    const std::lock_guard lock(m_memoryMutex);
    FollowOtherWriters();
    // A row of this player still queued must not land after the deletion.
    WaitQueueEmpty();
    const std::lock_guard db(m_dbMutex);
    Execute("BEGIN IMMEDIATE");
    try
    {
        Prepared(kUnblock).Bind(userId).Run();
        if (sqlite3_changes(m_db) == 0)
        {
            Execute("ROLLBACK");
            return false;
        }
        Prepared(kProfile).Bind(userId).Run();
        for (const std::string_view game : RequestChecks::kGameNames)
        {
            Prepared(kRecords).Bind(game).Bind(userId).Run();
        }
        Execute("COMMIT");
    }
    catch (...)
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    const std::string id(userId);
    m_rankings.Remove(id);
    m_rankings.SetBlocked(id, false);
    return true;
}

std::optional<std::string> SqliteStorage::GetPublished(std::string_view key)
{
    static constexpr const char* kSql = "SELECT value FROM published WHERE key = ?1";
    const std::lock_guard lock(m_dbMutex);
    Statement& query = Prepared(kSql).Bind(key);
    if (!query.Step())
    {
        return std::nullopt;
    }
    std::string value = query.Text(0);
    query.Reset();
    return value;
}

void SqliteStorage::SetPublished(std::string_view key, std::string_view text)
{
    static constexpr const char* kSql = "INSERT INTO published(key, value) VALUES(?1, ?2) "
                                        "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
    const std::lock_guard lock(m_dbMutex);
    Prepared(kSql).Bind(key).BindBlob(text).Run();
}

} // namespace bv::server
