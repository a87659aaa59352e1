/*
 * Stores profiles, records, blocks, request numbers and published values in SQLite, and answers
 * ranking and block queries from a copy in memory. Before that copy is used, ReadMemory() or
 * WriteMemory() compares the file's data version with the one it was loaded at and reloads it if
 * another connection has committed. New records go through m_writer: ApplyRecords() puts a batch
 * into the memory and CommitRecords() writes it to the file. Request numbers are checked in memory
 * and written by a thread of their own. m_memoryMutex guards the rankings, m_dbMutex the
 * connection and m_numbersMutex the numbers; code that waits for the writer must not hold
 * m_dbMutex, which the writer needs to commit.
 */
#include "SqliteStorage.h"

#include "RequestChecks.h"
#include "SqliteCheckpointer.h"

#include <algorithm>
#include <chrono>
#include <tuple>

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

// Runs at every start: IF NOT EXISTS leaves tables that are already there untouched, so a column
// changed here does not reach an existing file. In players, registered_at may be NULL because
// WriteRequestNumbers() can create the row for a player who has not registered. The default
// seen_numbers of 1 has bit 0 set, which marks the default highest number 0 as used.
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
CREATE TABLE IF NOT EXISTS players(
    user_id TEXT PRIMARY KEY,
    registered_at INTEGER,
    highest_number INTEGER NOT NULL DEFAULT 0,
    seen_numbers INTEGER NOT NULL DEFAULT 1);
CREATE TABLE IF NOT EXISTS published(
    key TEXT PRIMARY KEY,
    value BLOB NOT NULL);
)sql";

} // namespace

SqliteStorage::SqliteStorage(const std::filesystem::path& file)
    : m_connection(file, SqliteConnection::Mode::OpenOrCreate)
{
    const bool inMemory = file == ":memory:";
    if (!inMemory)
    {
        // The log makes a commit cheap; NORMAL keeps every commit through a crash of
        // the process and can only lose the last ones when the machine loses power.
        m_connection.Execute("PRAGMA journal_mode=WAL");
        m_connection.Execute("PRAGMA synchronous=NORMAL");
    }
    // The order matters: both loads read tables that this creates, and the number thread starts
    // only when the numbers are loaded.
    CreateSchema();
    ReloadMemory();
    LoadRequestNumbers();
    if (!inMemory)
    {
        m_checkpointer = SqliteCheckpointer::Open(file, m_connection);
    }
    m_numberWriter = std::thread(
        [this]
        {
            std::unique_lock lock(m_numberWriterMutex);
            while (!m_numberWriterStop)
            {
                // No predicate is needed: a timeout, a stop and a spurious wake-up all lead to one
                // more write, and the loop condition then looks at the stop flag.
                m_numberWriterWake.wait_for(lock, std::chrono::milliseconds(100));
                // Released during the write so that StopNumberWriter() can set the flag without
                // waiting for the disk.
                lock.unlock();
                try
                {
                    WriteRequestNumbers();
                }
                catch (const StorageError&)
                {
                    // Kept as unwritten; the next round tries again.
                }
                lock.lock();
            }
        });
}

SqliteStorage::~SqliteStorage()
{
    StopNumberWriter();
}

// Ends the thread, then writes once more from the calling thread, which catches numbers accepted
// after the thread's last round. A second call finds no thread to join and only repeats the write.
void SqliteStorage::StopNumberWriter()
{
    {
        // Setting the flag under the mutex keeps the notification from falling between the
        // thread's test of it and its wait.
        const std::lock_guard lock(m_numberWriterMutex);
        m_numberWriterStop = true;
    }
    m_numberWriterWake.notify_all();
    if (m_numberWriter.joinable())
    {
        m_numberWriter.join();
    }
    try
    {
        WriteRequestNumbers();
    }
    catch (const StorageError&)
    {
        // Nothing more can be done on the way out.
    }
}

void SqliteStorage::LoadRequestNumbers()
{
    const std::lock_guard db(m_dbMutex);
    SqliteConnection::Statement& players = m_connection.Prepared(
        "SELECT user_id, registered_at IS NOT NULL, highest_number, seen_numbers FROM players");
    const std::lock_guard numbers(m_numbersMutex);
    while (players.Step())
    {
        // SQLite has only signed 64-bit integers; the casts here and in WriteRequestNumbers()
        // carry the bit mask through unchanged, top bit included.
        m_numbers[players.Text(0)] = RequestNumbers{
            .highest = players.Int(2),
            .seen = static_cast<uint64_t>(players.Int(3)),
            .registered = players.Int(1) != 0,
        };
    }
}

// True only for the first registration of an id that has not used a request number yet. The memory
// is asked first, and the statement repeats the same test on the row in the file.
bool SqliteStorage::RegisterPlayer(std::string_view anyCaseId, int64_t at)
{
    const std::string userId = RequestChecks::CanonicalUserId(anyCaseId);
    static constexpr const char* kSql =
        "INSERT INTO players(user_id, registered_at) VALUES(?1, ?2) "
        "ON CONFLICT(user_id) DO UPDATE SET registered_at = excluded.registered_at "
        "WHERE players.registered_at IS NULL AND players.highest_number = 0";
    const std::string id(userId);
    // Held until the end, so two registrations of the same id cannot both pass the test.
    const std::lock_guard numbers(m_numbersMutex);
    if (const auto it = m_numbers.find(id);
        it != m_numbers.end() && (it->second.registered || it->second.highest > 0))
    {
        return false;
    }
    {
        const std::lock_guard db(m_dbMutex);
        m_connection.Prepared(kSql).Bind(userId).Bind(at).Run();
        // The WHERE of the upsert did not hold: the file has a row that is registered or has used
        // a number, though the memory did not know it.
        if (m_connection.Changes() == 0)
        {
            return false;
        }
    }
    // Set only after the row is written, so a throw leaves the player unregistered in memory too.
    m_numbers[id].registered = true;
    return true;
}

// Accepts each number once per player, in any order within a sliding window. Bit n of seen stands
// for the number highest - n, so bit 0 is the highest itself. Numbers kRequestWindow or more
// behind the highest are refused, as it can no longer be told whether they were used.
bool SqliteStorage::AcceptRequestNumber(std::string_view anyCaseId, int64_t number)
{
    const std::string userId = RequestChecks::CanonicalUserId(anyCaseId);
    const std::lock_guard lock(m_numbersMutex);
    auto [it, added] = m_numbers.try_emplace(std::string(userId));
    RequestNumbers& numbers = it->second;
    if (number > numbers.highest)
    {
        const int64_t shift = number - numbers.highest;
        // With highest 10 and seen binary 1, number 12 shifts by 2 and gives binary 101: 12 and 10
        // used, 11 still free. A jump of the whole window or more leaves only the new number's
        // bit, and also avoids a shift too wide for the type.
        numbers.seen = shift >= kRequestWindow ? 1 : (numbers.seen << shift) | 1;
        numbers.highest = number;
    }
    else
    {
        const int64_t behind = numbers.highest - number;
        // Continuing with highest 12 and seen 101, number 11 is 1 behind: its bit 10 is free, so
        // it is accepted and seen becomes 111. A second 11 is refused.
        const uint64_t bit = behind < kRequestWindow ? uint64_t{1} << behind : 0;
        if (bit == 0 || (numbers.seen & bit) != 0)
        {
            return false;
        }
        numbers.seen |= bit;
    }
    // Only the id is noted, so many numbers from one player between two rounds cost one row.
    m_unwrittenNumbers.insert(it->first);
    return true;
}

// Copies the changed numbers under m_numbersMutex and lets go of it before the disk work, so
// AcceptRequestNumber() does not wait for a commit.
void SqliteStorage::WriteRequestNumbers()
{
    // registered_at is left out of the update, so writing numbers never undoes a registration.
    static constexpr const char* kSql =
        "INSERT INTO players(user_id, highest_number, seen_numbers) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(user_id) DO UPDATE SET highest_number = excluded.highest_number, "
        "seen_numbers = excluded.seen_numbers";
    std::vector<std::tuple<std::string, int64_t, int64_t>> rows;
    {
        const std::lock_guard lock(m_numbersMutex);
        if (m_unwrittenNumbers.empty())
        {
            return;
        }
        rows.reserve(m_unwrittenNumbers.size());
        for (const std::string& id : m_unwrittenNumbers)
        {
            const RequestNumbers& numbers = m_numbers.at(id);
            rows.emplace_back(id, numbers.highest, static_cast<int64_t>(numbers.seen));
        }
        // A number accepted from here on puts its id back in the set and is written in the next
        // round.
        m_unwrittenNumbers.clear();
    }
    const std::lock_guard db(m_dbMutex);
    try
    {
        m_connection.Execute("BEGIN IMMEDIATE");
        for (const auto& [id, highest, seen] : rows)
        {
            m_connection.Prepared(kSql).Bind(id).Bind(highest).Bind(seen).Run();
        }
        m_connection.Execute("COMMIT");
        ReadDataVersion();
    }
    catch (...)
    {
        m_connection.RollBack();
        const std::lock_guard lock(m_numbersMutex);
        for (const auto& row : rows)
        {
            // Ids go back, not the copied values: the next round reads whatever the numbers are by
            // then.
            m_unwrittenNumbers.insert(std::get<0>(row));
        }
        throw;
    }
}

void SqliteStorage::CreateSchema()
{
    m_connection.Execute(kSchema);
}

// Callers hold m_dbMutex. The result is also kept in m_observedVersion, which CurrentDataVersion()
// reads when it does not take the connection.
int64_t SqliteStorage::ReadDataVersion()
{
    const int64_t version = m_connection.DataVersion();
    m_observedVersion = version;
    return version;
}

int64_t SqliteStorage::CurrentDataVersion()
{
    // While the writer has rows to commit, its look at the version after its last batch
    // serves: waiting for the connection here would hold every request behind every commit,
    // and taking it whenever it is free would keep the writer from it.
    if (m_writer.HasUnwritten())
    {
        return m_observedVersion;
    }
    // Someone else using the connection is no reason to wait: the last version seen is returned,
    // and a foreign commit is then noticed by a later call.
    if (std::unique_lock db(m_dbMutex, std::try_to_lock); db.owns_lock())
    {
        return ReadDataVersion();
    }
    return m_observedVersion;
}

bool SqliteStorage::IsMemoryCurrent(int64_t dataVersion) const
{
    // m_reload covers what the version cannot show: a failed commit of our own, after which memory
    // and file differ.
    return dataVersion == m_dataVersion && !m_reload;
}

// Returns with the shared lock held on a copy that passed the check. A shared lock cannot be
// turned into an exclusive one, so a stale copy means letting go, reloading under the exclusive
// lock and starting over.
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
        // Asked again because another thread may have reloaded while this one waited for the
        // exclusive lock.
        if (!IsMemoryCurrent(CurrentDataVersion()))
        {
            ReloadMemory();
        }
    }
}

// Needs no loop, unlike ReadMemory(): the exclusive lock is held from the check to the return.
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
    m_writer.WaitAppliedWritten();
    // Taken only after the wait above, because the writer needs this mutex to commit the rows
    // waited for.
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
    // Ends up as the highest reached in the file, so new records continue above it: with 3, 7 and
    // 5 stored, the next one gets 8. An empty table leaves 0 and the next gets 1.
    m_lastReached = 0;
    SqliteConnection::Statement& blocked = m_connection.Prepared("SELECT user_id FROM blocked");
    while (blocked.Step())
    {
        m_rankings.SetBlocked(blocked.Text(0), true);
    }
    SqliteConnection::Statement& records = m_connection.Prepared(
        "SELECT game, user_id, user_name, score, level, reached FROM records");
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

// False means a newer version is stored and was kept. With version 5 in the file, an upload of 4
// changes nothing, while 5 or 6 replaces it.
bool SqliteStorage::SaveProfile(const StoredProfile& profile)
{
    const std::string userId = RequestChecks::CanonicalUserId(profile.userId);
    // The version test is in the statement, so that of two uploads side by side the older
    // cannot land last.
    static constexpr const char* kSql =
        "INSERT INTO profiles(user_id, version, body, received_at) VALUES(?1, ?2, ?3, ?4) "
        "ON CONFLICT(user_id) DO UPDATE SET version = excluded.version, body = excluded.body, "
        "received_at = excluded.received_at WHERE excluded.version >= profiles.version";
    const std::lock_guard lock(m_dbMutex);
    m_connection.Prepared(kSql)
        .Bind(userId)
        .Bind(profile.version)
        .BindBlob(profile.body)
        .Bind(profile.receivedAt)
        .Run();
    return m_connection.Changes() > 0;
}

std::optional<StoredProfile> SqliteStorage::LoadProfile(std::string_view anyCaseId)
{
    const std::string userId = RequestChecks::CanonicalUserId(anyCaseId);
    static constexpr const char* kSql =
        "SELECT version, body, received_at FROM profiles WHERE user_id = ?1";
    const std::lock_guard lock(m_dbMutex);
    SqliteConnection::Statement& query = m_connection.Prepared(kSql).Bind(userId);
    if (!query.Step())
    {
        return std::nullopt;
    }
    // The columns are copied out before the reset below, after which they can no longer be read.
    StoredProfile profile{
        .userId = std::string(userId),
        .version = query.Int(0),
        .body = query.Text(1),
        .receivedAt = query.Int(2),
    };
    // The statement still stands on its row; without the reset its read would stay open and keep a
    // checkpoint from restarting the log.
    query.Reset();
    return profile;
}

bool SqliteStorage::DeleteProfile(std::string_view anyCaseId)
{
    const std::string userId = RequestChecks::CanonicalUserId(anyCaseId);
    static constexpr const char* kSql = "DELETE FROM profiles WHERE user_id = ?1";
    const std::lock_guard lock(m_dbMutex);
    m_connection.Prepared(kSql).Bind(userId).Run();
    return m_connection.Changes() > 0;
}

// Returns the player's place. A record that would change nothing is answered from the memory; any
// other goes to the writer.
int64_t SqliteStorage::SaveRecord(const RecordEntry& entry)
{
    if (entry.userId != RequestChecks::CanonicalUserId(entry.userId))
    {
        RecordEntry canonical = entry;
        canonical.userId = RequestChecks::CanonicalUserId(entry.userId);
        // The copy with the canonical id takes the same path from the top, so everything below can
        // use entry.userId as it is.
        return SaveRecord(canonical);
    }
    bool unchanged = false;
    int64_t place = 0;
    uint64_t queued = 0;
    {
        const auto memory = ReadMemory();
        // A lower or equal score alone is not enough to skip the write: a new name or level is
        // still stored. With 500 in memory, 400 under the same name and level is skipped, but 400
        // under a new name is submitted.
        if (const RankedRecord* old = m_rankings.Find(entry.gameName, entry.userId);
            old != nullptr && old->score >= entry.score && old->userName == entry.userName &&
            old->level == entry.level)
        {
            unchanged = true;
            place = m_rankings.PlaceOf(entry.gameName, entry.userId);
            // Read while the memory is still locked, so it belongs to the same state as the place.
            queued = m_writer.LastTicket();
        }
    }
    if (unchanged)
    {
        // The row may still be on its way to the file for another request; this answer
        // waits for it as that one does (with the memory let go: the writer needs it).
        m_writer.WaitWritten(queued);
        return place;
    }
    return m_writer.Submit(entry);
}

std::vector<LeaderRow> SqliteStorage::LoadLeaders(std::string_view gameName, int64_t firstPlace,
                                                  int64_t count)
{
    const auto memory = ReadMemory();
    return m_rankings.Rows(std::string(gameName), firstPlace, count);
}

// Puts a batch into the rankings before it is in the file, in the order of the rows. It fills in
// each row's reached, which WriteRecords() later binds, and its place. It changes the rankings, so
// m_memoryMutex must be held exclusively.
void SqliteStorage::ApplyRecords(std::span<PendingRecord> rows)
{
    for (PendingRecord& row : rows)
    {
        if (row.dropped)
        {
            continue;
        }
        const RecordEntry& entry = row.entry;
        // Counts up by one per row that is not dropped, which tells later results from earlier
        // ones without a clock.
        row.reached = ++m_lastReached;
        // The rule WriteRecords' statement applies to the row, applied to the copy in memory.
        RankedRecord record{
            .userName = entry.userName,
            .score = entry.score,
            .level = entry.level,
            .reached = row.reached,
        };
        // An equal score keeps the earlier reached. With 500 reached at 3 in memory, another 500
        // numbered 8 stays at 3, while 700 is stored with 8. Name and level are taken from the new
        // entry either way.
        if (const RankedRecord* old = m_rankings.Find(entry.gameName, entry.userId);
            old != nullptr && old->score >= entry.score)
        {
            record.score = old->score;
            record.reached = old->reached;
        }
        m_rankings.Put(entry.gameName, entry.userId, record);
        // Asked after the Put, so the place counts this row and those before it in the batch, but
        // not the later ones.
        row.place = m_rankings.PlaceOf(entry.gameName, entry.userId);
    }
}

bool SqliteStorage::CommitRecords(std::span<const PendingRecord> rows)
{
    try
    {
        WriteRecords(rows);
        return true;
    }
    catch (const StorageError&)
    {
        // The memory holds rows the file does not: read it back at the next call.
        m_reload = true;
        return false;
    }
}

// Writes the batch in one transaction, so either all its rows reach the file or none.
void SqliteStorage::WriteRecords(std::span<const PendingRecord> rows)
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
    // IMMEDIATE takes the write lock at once, so waiting for another connection happens here and
    // not halfway through the rows. It stands outside the try because there is nothing to roll
    // back if it fails.
    m_connection.Execute("BEGIN IMMEDIATE");
    try
    {
        for (const PendingRecord& record : rows)
        {
            if (record.dropped)
            {
                continue;
            }
            // Binds the number given in ApplyRecords(), even where the memory kept an older one;
            // the CASE in the statement makes the same choice against the row in the file.
            m_connection.Prepared(kUpsert)
                .Bind(record.entry.gameName)
                .Bind(record.entry.userId)
                .Bind(record.entry.userName)
                .Bind(record.entry.score)
                .Bind(record.entry.level)
                .Bind(record.reached)
                .Run();
        }
        m_connection.Execute("COMMIT");
        // Refreshes m_observedVersion, which requests rely on while the writer has rows waiting.
        ReadDataVersion();
    }
    catch (...)
    {
        m_connection.RollBack();
        throw;
    }
}

bool SqliteStorage::IsBlocked(std::string_view anyCaseId)
{
    const std::string userId = RequestChecks::CanonicalUserId(anyCaseId);
    const auto memory = ReadMemory();
    return m_rankings.IsBlocked(std::string(userId));
}

// Holds the memory exclusively across both changes, so no reader sees the file and the rankings
// disagree.
void SqliteStorage::SetBlocked(std::string_view anyCaseId, bool blocked)
{
    const std::string userId = RequestChecks::CanonicalUserId(anyCaseId);
    // Blocking someone who is already blocked keeps the time of the first block.
    static constexpr const char* kBlock =
        "INSERT INTO blocked(user_id, since) VALUES(?1, ?2) ON CONFLICT(user_id) DO NOTHING";
    static constexpr const char* kUnblock = "DELETE FROM blocked WHERE user_id = ?1";
    const auto memory = WriteMemory();
    {
        const std::lock_guard db(m_dbMutex);
        if (blocked)
        {
            m_connection.Prepared(kBlock).Bind(userId).Bind(NowSeconds()).Run();
        }
        else
        {
            m_connection.Prepared(kUnblock).Bind(userId).Run();
        }
    }
    // Comes after the file, so a throw leaves the memory as it was. The data version does not move
    // for commits of its own connection, so this causes no reload.
    m_rankings.SetBlocked(std::string(userId), blocked);
}

// Lifts a block and deletes the player's profile and records with it. False means the player was
// not blocked and nothing was changed. The players row stays, so request numbers already used are
// still refused.
bool SqliteStorage::ClearBlockedPlayer(std::string_view anyCaseId)
{
    const std::string userId = RequestChecks::CanonicalUserId(anyCaseId);
    static constexpr const char* kUnblock = "DELETE FROM blocked WHERE user_id = ?1";
    static constexpr const char* kProfile = "DELETE FROM profiles WHERE user_id = ?1";
    // One game at a time, so that the primary key finds the rows (no index by user).
    static constexpr const char* kRecords = "DELETE FROM records WHERE game = ?1 AND user_id = ?2";
    const auto memory = WriteMemory();
    // The player's rows in the memory are on disk before the deletion, and those still
    // waiting for the writer are dropped after it.
    m_writer.WaitAppliedWritten();
    // Not taken earlier: the writer needs it to finish the rows waited for above.
    const std::lock_guard db(m_dbMutex);
    m_connection.Execute("BEGIN IMMEDIATE");
    try
    {
        m_connection.Prepared(kUnblock).Bind(userId).Run();
        // The deletion doubles as the test for a block, inside the same transaction as the rest.
        if (m_connection.Changes() == 0)
        {
            m_connection.Execute("ROLLBACK");
            return false;
        }
        m_connection.Prepared(kProfile).Bind(userId).Run();
        // Only games listed in kGameNames are visited, so a new game must be added there for its
        // records to be deleted.
        for (const std::string_view game : RequestChecks::kGameNames)
        {
            m_connection.Prepared(kRecords).Bind(game).Bind(userId).Run();
        }
        m_connection.Execute("COMMIT");
    }
    catch (...)
    {
        m_connection.RollBack();
        throw;
    }
    const std::string id(userId);
    // The memory follows only once the commit has succeeded. The exclusive lock is still held, so
    // no queued row can be applied between the removal and DropQueued().
    m_rankings.Remove(id);
    m_rankings.SetBlocked(id, false);
    m_writer.DropQueued(id);
    return true;
}

std::optional<std::string> SqliteStorage::GetPublished(std::string_view key)
{
    static constexpr const char* kSql = "SELECT value FROM published WHERE key = ?1";
    const std::lock_guard lock(m_dbMutex);
    SqliteConnection::Statement& query = m_connection.Prepared(kSql).Bind(key);
    if (!query.Step())
    {
        return std::nullopt;
    }
    std::string value = query.Text(0);
    // Ends the read, as in LoadProfile(); the value has been copied by then.
    query.Reset();
    return value;
}

void SqliteStorage::SetPublished(std::string_view key, std::string_view text)
{
    // Replaces any earlier value under the key. Published values are not part of the memory copy,
    // so m_dbMutex is the only lock needed.
    static constexpr const char* kSql = "INSERT INTO published(key, value) VALUES(?1, ?2) "
                                        "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
    const std::lock_guard lock(m_dbMutex);
    m_connection.Prepared(kSql).Bind(key).BindBlob(text).Run();
}

} // namespace bv::server
