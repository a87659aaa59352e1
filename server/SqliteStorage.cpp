#include "SqliteStorage.h"

#include "RequestChecks.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <utility>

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

// SQLite's own default for a checkpoint.
constexpr int kCheckpointPages = 1000;
// 64 MiB of log at 4 KiB pages.
constexpr int kRestartPages = 16384;

// Up to five seconds for another connection to let go of the file. SQLite's own waits
// grow to 100 ms apiece, far longer than the checkpoint's hold on the writer.
int WaitWhileBusy(void*, int attempts)
{
    constexpr int kAttempts = 50'000;
    if (attempts >= kAttempts)
    {
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    return 1;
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
        sqlite3_busy_handler(m_db, &WaitWhileBusy, nullptr);
        if (!inMemory)
        {
            // The log makes a commit cheap; NORMAL keeps every commit through a crash of
            // the process and can only lose the last ones when the machine loses power.
            Execute("PRAGMA journal_mode=WAL");
            Execute("PRAGMA synchronous=NORMAL");
        }
        CreateSchema();
        ReloadMemory();
    }
    catch (...)
    {
        m_statements.clear();
        sqlite3_close(m_db);
        throw;
    }
    if (!inMemory &&
        sqlite3_open_v2(file.string().c_str(), &m_checkpointDb,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK)
    {
        sqlite3_busy_handler(m_checkpointDb, &WaitWhileBusy, nullptr);
        // A connection learns that the file keeps a log from its first read.
        sqlite3_exec(m_checkpointDb, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        // Replaces the checkpoint SQLite would run inside a commit.
        sqlite3_wal_hook(m_db, &SqliteStorage::OnCommitted, this);
        m_checkpointer = std::thread([this] { RunCheckpointer(m_checkpointDb); });
    }
    else
    {
        // Without a second connection the commits keep checkpointing themselves.
        sqlite3_close(m_checkpointDb);
        m_checkpointDb = nullptr;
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
    if (m_checkpointer.joinable())
    {
        {
            const std::lock_guard lock(m_checkpointMutex);
            m_checkpointStopping = true;
        }
        m_checkpointWanted.notify_one();
        m_checkpointer.join();
        sqlite3_close(m_checkpointDb);
    }
    m_statements.clear();
    // The last connection to close copies the rest of the log into the file.
    sqlite3_close(m_db);
}

int SqliteStorage::OnCommitted(void* self, sqlite3*, const char*, int logPages)
{
    auto* storage = static_cast<SqliteStorage*>(self);
    if (logPages >= kCheckpointPages)
    {
        {
            const std::lock_guard lock(storage->m_checkpointMutex);
            storage->m_logPages = logPages;
        }
        storage->m_checkpointWanted.notify_one();
    }
    return SQLITE_OK;
}

void SqliteStorage::RunCheckpointer(sqlite3* db)
{
    for (;;)
    {
        int logPages = 0;
        {
            std::unique_lock lock(m_checkpointMutex);
            m_checkpointWanted.wait(lock, [&] { return m_logPages > 0 || m_checkpointStopping; });
            if (m_checkpointStopping)
            {
                return;
            }
            logPages = std::exchange(m_logPages, 0);
        }
        // A passive checkpoint never holds up the writer, but under steady writing it never
        // catches up with the log's end either, so the log would only grow. Once it is this
        // long, the writer is held for the little the passive pass left over and the log
        // starts again from its beginning.
        int left = 0;
        int copied = 0;
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &left, &copied);
        if (logPages >= kRestartPages)
        {
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, &left, &copied);
        }
    }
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

int64_t SqliteStorage::CurrentDataVersion()
{
    // While the writer has rows to commit, its look at the version after its last batch
    // serves: waiting for the connection here would hold every request behind every commit,
    // and taking it whenever it is free would keep the writer from it.
    if (m_doneTickets != m_queuedTickets)
    {
        return m_observedVersion;
    }
    if (std::unique_lock db(m_dbMutex, std::try_to_lock); db.owns_lock())
    {
        return ReadDataVersion();
    }
    return m_observedVersion;
}

bool SqliteStorage::IsMemoryCurrent(int64_t dataVersion) const
{
    return dataVersion == m_dataVersion && !m_reload;
}

std::shared_lock<WriterFirstMutex> SqliteStorage::ReadMemory()
{
    for (;;)
    {
        std::shared_lock memory(m_memoryMutex);
        if (IsMemoryCurrent(CurrentDataVersion()))
        {
            return memory;
        }
        memory.unlock();
        const std::unique_lock exclusive(m_memoryMutex);
        if (!IsMemoryCurrent(CurrentDataVersion()))
        {
            ReloadMemory();
        }
    }
}

std::unique_lock<WriterFirstMutex> SqliteStorage::WriteMemory()
{
    std::unique_lock memory(m_memoryMutex);
    if (!IsMemoryCurrent(CurrentDataVersion()))
    {
        ReloadMemory();
    }
    return memory;
}

void SqliteStorage::ReloadMemory()
{
    // Rows the writer has put into the memory must reach the file before the memory is read
    // back from it. It puts in no more meanwhile: that needs m_memoryMutex. Rows still
    // queued go into the memory read back.
    WaitMemoryWritten();
    const std::lock_guard db(m_dbMutex);
    // Read before the rows: a commit in between makes the next call read them again, while
    // the other order could miss it for good.
    m_dataVersion = ReadDataVersion();
    m_reload = false;
    LoadRankings();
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
    bool unchanged = false;
    int64_t place = 0;
    uint64_t queued = 0;
    {
        const auto memory = ReadMemory();
        if (const RankedRecord* old = m_rankings.Find(entry.gameName, entry.userId);
            old != nullptr && old->score >= entry.score && old->userName == entry.userName &&
            old->level == entry.level)
        {
            unchanged = true;
            place = m_rankings.PlaceOf(entry.gameName, entry.userId);
            queued = m_queuedTickets;
        }
    }
    if (unchanged)
    {
        // The row may still be on its way to the file for another request; this answer
        // waits for it as that one does (with the memory let go: the writer needs it).
        if (m_doneTickets < queued)
        {
            WaitWritten(queued);
        }
        return place;
    }

    const auto [batch, index] = QueueRecord(entry);
    m_queueFilled.notify_one();
    return WaitCommitted(batch, index);
}

std::vector<LeaderRow> SqliteStorage::LoadLeaders(std::string_view gameName, int64_t firstPlace,
                                                  int64_t count)
{
    const auto memory = ReadMemory();
    return m_rankings.Rows(std::string(gameName), firstPlace, count);
}

std::pair<std::shared_ptr<SqliteStorage::Batch>, size_t>
SqliteStorage::QueueRecord(const RecordEntry& entry)
{
    PendingRecord row{.entry = entry};
    const std::lock_guard lock(m_queueMutex);
    m_queue->rows.push_back(std::move(row));
    ++m_queuedTickets;
    return {m_queue, m_queue->rows.size() - 1};
}

int64_t SqliteStorage::WaitCommitted(const std::shared_ptr<Batch>& batch, size_t index)
{
    std::unique_lock lock(m_queueMutex);
    batch->committed.wait(lock, [&] { return batch->done; });
    if (batch->failed)
    {
        throw StorageError("the record could not be written");
    }
    return batch->rows[index].place;
}

void SqliteStorage::WaitWritten(uint64_t ticket)
{
    std::unique_lock lock(m_queueMutex);
    m_batchDone.wait(lock, [&] { return m_doneTickets >= ticket; });
}

void SqliteStorage::WaitMemoryWritten()
{
    std::unique_lock lock(m_queueMutex);
    m_batchDone.wait(lock, [&] { return m_doneTickets == m_appliedTickets; });
}

void SqliteStorage::RunWriter()
{
    for (;;)
    {
        // Made before the lock is taken, so that requests do not wait for the allocation.
        auto next = std::make_shared<Batch>();
        std::shared_ptr<Batch> batch;
        uint64_t last = 0;
        {
            std::unique_lock lock(m_queueMutex);
            m_queueFilled.wait(lock, [&] { return !m_queue->rows.empty() || m_stopping; });
            if (m_queue->rows.empty())
            {
                return; // stopping, and everything written
            }
            batch = std::exchange(m_queue, std::move(next));
            m_applying = batch;
            last = m_queuedTickets;
        }
        ApplyBatch(*batch, last);
        bool written = true;
        try
        {
            CommitRecords(batch->rows);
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
            batch->done = true;
            batch->failed = !written;
            m_doneTickets = last;
        }
        batch->committed.notify_all();
        m_batchDone.notify_all();
    }
}

void SqliteStorage::ApplyBatch(Batch& batch, uint64_t lastTicket)
{
    const std::unique_lock memory(m_memoryMutex);
    for (PendingRecord& row : batch.rows)
    {
        if (row.dropped)
        {
            continue;
        }
        const RecordEntry& entry = row.entry;
        row.reached = ++m_lastReached;
        // The rule the writer's statement applies to the row, applied to the copy in memory.
        RankedRecord record{
            .userName = entry.userName,
            .score = entry.score,
            .level = entry.level,
            .reached = row.reached,
        };
        if (const RankedRecord* old = m_rankings.Find(entry.gameName, entry.userId);
            old != nullptr && old->score >= entry.score)
        {
            record.score = old->score;
            record.reached = old->reached;
        }
        m_rankings.Put(entry.gameName, entry.userId, record);
        row.place = m_rankings.PlaceOf(entry.gameName, entry.userId);
    }
    m_applying.reset();
    m_appliedTickets = lastTicket;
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
            if (record.dropped)
            {
                continue;
            }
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
    const auto memory = ReadMemory();
    return m_rankings.IsBlocked(std::string(userId));
}

void SqliteStorage::SetBlocked(std::string_view userId, bool blocked)
{
    static constexpr const char* kBlock =
        "INSERT INTO blocked(user_id, since) VALUES(?1, ?2) ON CONFLICT(user_id) DO NOTHING";
    static constexpr const char* kUnblock = "DELETE FROM blocked WHERE user_id = ?1";
    const auto memory = WriteMemory();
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
    const auto memory = WriteMemory();
    // The player's rows in the memory are on disk before the deletion, and those still
    // waiting for the writer are dropped after it.
    WaitMemoryWritten();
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
    DropQueuedRows(id);
    return true;
}

void SqliteStorage::DropQueuedRows(const std::string& userId)
{
    const std::lock_guard lock(m_queueMutex);
    for (Batch* batch : {m_queue.get(), m_applying.get()})
    {
        if (batch == nullptr)
        {
            continue;
        }
        for (PendingRecord& row : batch->rows)
        {
            row.dropped = row.dropped || row.entry.userId == userId;
        }
    }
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
