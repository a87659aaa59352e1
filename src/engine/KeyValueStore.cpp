#include "engine/KeyValueStore.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace bv
{

namespace
{

std::unique_ptr<KeyValueStore>& CurrentSlot()
{
    static std::unique_ptr<KeyValueStore> s_current = std::make_unique<MemoryKeyValueStore>();
    return s_current;
}

std::string UtcStamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

/// A statement prepared once and reset after every use.
class Statement
{
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(m_stmt); }

    bool Prepare(sqlite3* db, const char* sql)
    {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) ==
               SQLITE_OK;
    }
    sqlite3_stmt* Get() const { return m_stmt; }
    void Finalize()
    {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

/// What a clean close leaves beside the file: its size, its change time and its header, which
/// the next open compares with the file before it trusts it without the whole-file check.
std::string FileStamp(const std::filesystem::path& file)
{
    struct stat info
    {
    };
    if (stat(file.c_str(), &info) != 0)
        return {};
    std::ifstream in(file, std::ios::binary);
    char header[100] = {};
    in.read(header, sizeof(header));
    std::ostringstream out;
    out << info.st_size << ' ' << info.st_mtim.tv_sec << '.' << info.st_mtim.tv_nsec << ' '
        << info.st_ino << ' ';
    for (const char c : std::string_view(header, static_cast<size_t>(in.gcount())))
        out << static_cast<int>(static_cast<unsigned char>(c)) << ',';
    return out.str();
}

/// Binds the key as parameter 1 and resets the statement when the scope ends.
class Use
{
public:
    Use(const Statement& statement, const std::string& key) : m_stmt(statement.Get())
    {
        sqlite3_bind_text(m_stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    ~Use()
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    sqlite3_stmt* operator->() const { return m_stmt; }
    sqlite3_stmt* Get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt;
};

/// The integrity check answers in several lines; the log wants one short one.
std::string OneLine(std::string_view text)
{
    constexpr size_t kMaxLength = 160;
    std::string out;
    for (char c : text.substr(0, kMaxLength))
    {
        out += (c == '\n' || c == '\r') ? ' ' : c;
    }
    if (text.size() > kMaxLength)
    {
        out += "...";
    }
    return out;
}

enum class OpenResult
{
    Ok,
    Damaged,
    Failed,
};

bool IsDamageCode(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

} // namespace

// ---- the store of the run ------------------------------------------------------------------

KeyValueStore& KeyValueStore::Current()
{
    return *CurrentSlot();
}

void KeyValueStore::Open(const std::filesystem::path& dataDir)
{
    if (dataDir.empty())
    {
        Install(std::make_unique<MemoryKeyValueStore>());
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error)
    {
        Log::Error("Store: cannot create {}: {}; keeping values in memory", dataDir.string(),
                   error.message());
        Install(std::make_unique<MemoryKeyValueStore>());
        return;
    }
    const std::filesystem::path file = dataDir / kFileName;
    auto store = SqliteKeyValueStore::Open(file);
    if (!store)
    {
        // A store that reads but cannot be written (a read-only folder, a full disk) still
        // holds the profile: the run plays on it, and the player is told nothing is saved.
        auto memory = std::make_unique<MemoryKeyValueStore>(std::filesystem::exists(file, error));
        if (memory->IsReadOnly())
        {
            const auto rows = SqliteKeyValueStore::ReadRows(file);
            for (const auto& [key, value] : rows.value_or(decltype(rows)::value_type{}))
            {
                if (const int* number = std::get_if<int>(&value))
                    memory->SetInt(key, *number);
                else
                    memory->SetString(key, std::get<std::string>(value));
            }
            Log::Error("Store: {} cannot be written; {} values read from it, and this run's "
                       "progress will not be saved",
                       file.string(), rows ? rows->size() : 0);
        }
        else
        {
            Log::Error("Store: keeping values in memory for this run");
        }
        Install(std::move(memory));
        return;
    }
    Install(std::move(store));
}

void KeyValueStore::Close()
{
    Install(std::make_unique<MemoryKeyValueStore>());
}

void KeyValueStore::Install(std::unique_ptr<KeyValueStore> store)
{
    // The old store is closed before the new one takes its place in the slot.
    CurrentSlot().reset();
    CurrentSlot() = store ? std::move(store) : std::make_unique<MemoryKeyValueStore>();
}

// ---- in memory -----------------------------------------------------------------------------

int MemoryKeyValueStore::GetInt(const std::string& key, int defaultValue) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
    {
        return defaultValue;
    }
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryKeyValueStore::SetInt(const std::string& key, int value)
{
    m_values[key] = value;
}

std::string MemoryKeyValueStore::GetString(const std::string& key,
                                           const std::string& defaultValue) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
    {
        return defaultValue;
    }
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryKeyValueStore::SetString(const std::string& key, const std::string& value)
{
    m_values[key] = value;
}

bool MemoryKeyValueStore::HasKey(const std::string& key) const
{
    return m_values.contains(key);
}

void MemoryKeyValueStore::DeleteKey(const std::string& key)
{
    m_values.erase(key);
}

void MemoryKeyValueStore::DeleteAll()
{
    m_values.clear();
}

// ---- SQLite --------------------------------------------------------------------------------

/// Writes a small file beside the store, readable by this account only like the store itself.
static void WriteOwnerOnly(const std::filesystem::path& path, const std::string& text)
{
    const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0)
        return;
    ::fchmod(out, 0600);
    const bool written =
        ::write(out, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(out);
    if (!written)
        Log::Warning("Store: cannot write {}", path.string());
}

struct SqliteKeyValueStore::Impl
{
    std::filesystem::path file;
    sqlite3* db = nullptr;
    Statement select;
    Statement upsert;
    Statement remove;
    Statement removeAll;
    // A bot opens and commits a batch every move: parsed once here, these four cost a step
    // each instead of a parse each.
    Statement begin;
    Statement commit;
    Statement syncNormal;
    Statement syncFull;
    bool inBatch = false; // a transaction of batched sets is open

    ~Impl()
    {
        (void)EndBatch();
        for (Statement* statement :
             {&select, &upsert, &remove, &removeAll, &begin, &commit, &syncNormal, &syncFull})
            statement->Finalize();
        // With nothing left open the file is closed now (the journal folded back in), and
        // stamped as this store leaves it.
        if (db && sqlite3_close(db) == SQLITE_OK && !file.empty())
        {
            std::error_code error;
            if (!std::filesystem::exists(file.string() + "-wal", error))
                WriteOwnerOnly(CleanCloseFile(file), FileStamp(file));
        }
        else
        {
            sqlite3_close_v2(db);
        }
    }

    /// The batch's commit is in the file when it returns, which a kill of the process cannot
    /// take back; it does not wait for the device (synchronous NORMAL, which SQLite lets a
    /// connection change only between transactions), the next plain set's commit does. False
    /// when the open batch could not be committed (its sets are lost).
    [[nodiscard]] bool EndBatch()
    {
        if (!inBatch)
            return true;
        inBatch = false;
        const bool committed = Run(commit, "COMMIT");
        if (!committed)
            LogFailure("committing", "*");
        if (!Run(syncFull, "PRAGMA synchronous=FULL"))
            LogFailure("restoring synchronous writes after", "*");
        return committed;
    }

    /// Opens the batch's transaction unless it is open; false (logged) when it cannot be.
    [[nodiscard]] bool BeginBatch(const std::string& key)
    {
        if (inBatch)
            return true;
        if (!Run(syncNormal, "PRAGMA synchronous=NORMAL") || !Run(begin, "BEGIN"))
        {
            LogFailure("starting a batch for", key);
            (void)Run(syncFull, "PRAGMA synchronous=FULL");
            return false;
        }
        inBatch = true;
        return true;
    }

    /// Runs one of the batch's statements, from its parsed form when it has one (`sql` when
    /// the open could not parse it); false when it failed.
    [[nodiscard]] bool Run(const Statement& statement, const char* sql) const
    {
        sqlite3_stmt* stmt = statement.Get();
        if (!stmt)
            return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        const int code = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return code == SQLITE_DONE || code == SQLITE_ROW;
    }

    void LogFailure(const char* what, const std::string& key) const
    {
        Log::Error("Store: {} \"{}\" failed: {}", what, key, sqlite3_errmsg(db));
    }

    /// Runs one statement of the schema or settings; false with `failCode` set on error.
    bool Exec(const char* sql, int& failCode, std::string& failText)
    {
        char* message = nullptr;
        const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        if (code != SQLITE_OK)
        {
            failCode = sqlite3_extended_errcode(db);
            failText = message ? message : sqlite3_errstr(code);
        }
        sqlite3_free(message);
        return code == SQLITE_OK;
    }

    /// The integrity check must answer exactly one row "ok".
    bool QuickCheck(int& failCode, std::string& failText)
    {
        Statement check;
        if (!check.Prepare(db, "PRAGMA quick_check"))
        {
            failCode = sqlite3_extended_errcode(db);
            failText = sqlite3_errmsg(db);
            return false;
        }
        const int step = sqlite3_step(check.Get());
        if (step != SQLITE_ROW)
        {
            failCode = sqlite3_extended_errcode(db);
            failText = sqlite3_errmsg(db);
            return false;
        }
        const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
        if (!answer || std::string_view(answer) != "ok")
        {
            failCode = SQLITE_CORRUPT;
            failText = OneLine(answer ? answer : "no answer");
            return false;
        }
        return true;
    }

    OpenResult Open(std::string& failText)
    {
        ReadCleanClose();
        int failCode = SQLITE_OK;
        // The store holds the player's secret for the game's services: for this account
        // only. SQLite gives its log and shared-memory files the same mode.
        if (const int made = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); made >= 0)
        {
            ::fchmod(made, 0600);
            ::close(made);
        }
        const int code = sqlite3_open_v2(
            file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
            nullptr);
        if (code != SQLITE_OK)
        {
            failText = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
            return IsDamageCode(code) ? OpenResult::Damaged : OpenResult::Failed;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        const bool ready =
            (trusted || QuickCheck(failCode, failText)) &&
            Exec("PRAGMA journal_mode=WAL", failCode, failText) &&
            Exec("PRAGMA synchronous=FULL", failCode, failText) &&
            Exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value)", failCode,
                 failText) &&
            PrepareAll(failCode, failText);
        if (ready)
        {
            return OpenResult::Ok;
        }
        // The quick open failed on a file it trusted: the whole-file check tells damage apart.
        if (trusted && !IsDamageCode(failCode) && !QuickCheck(failCode, failText))
            return IsDamageCode(failCode) ? OpenResult::Damaged : OpenResult::Failed;
        return IsDamageCode(failCode) ? OpenResult::Damaged : OpenResult::Failed;
    }

    /// Whether the file is exactly as this store left it on a clean close. The stamp is used
    /// once: a run that is killed leaves none, and its next open checks the whole file.
    bool trusted = false;
    void ReadCleanClose()
    {
        const std::filesystem::path stampFile = CleanCloseFile(file);
        std::ifstream in(stampFile);
        std::string stamp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        std::error_code error;
        std::filesystem::remove(stampFile, error);
        trusted = !stamp.empty() && stamp == FileStamp(file) &&
                  !std::filesystem::exists(file.string() + "-wal", error);
    }

    bool PrepareAll(int& failCode, std::string& failText)
    {
        const bool ok =
            select.Prepare(db, "SELECT value FROM kv WHERE key = ?1") &&
            upsert.Prepare(db, "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                               "ON CONFLICT (key) DO UPDATE SET value = excluded.value") &&
            remove.Prepare(db, "DELETE FROM kv WHERE key = ?1") &&
            removeAll.Prepare(db, "DELETE FROM kv");
        if (!ok)
        {
            failCode = sqlite3_extended_errcode(db);
            failText = sqlite3_errmsg(db);
            return false;
        }
        // The batch's statements run as text when they cannot be parsed ahead.
        if (!begin.Prepare(db, "BEGIN"))
            begin.Finalize();
        if (!commit.Prepare(db, "COMMIT"))
            commit.Finalize();
        if (!syncNormal.Prepare(db, "PRAGMA synchronous=NORMAL"))
            syncNormal.Finalize();
        if (!syncFull.Prepare(db, "PRAGMA synchronous=FULL"))
            syncFull.Finalize();
        return true;
    }

    /// False (logged) when the change did not reach the disk.
    bool Step(sqlite3_stmt* stmt, const char* what, const std::string& key)
    {
        if (sqlite3_step(stmt) != SQLITE_DONE)
        {
            LogFailure(what, key);
            return false;
        }
        return true;
    }
};

namespace
{

/// Moves the damaged file (and its journal files) aside under one unused name.
std::filesystem::path KeepDamaged(const std::filesystem::path& file)
{
    const std::string base = file.string() + ".damaged-" + UtcStamp();
    std::string target = base;
    std::error_code error;
    for (int n = 1; std::filesystem::exists(target, error); ++n)
    {
        target = base + "-" + std::to_string(n);
    }
    std::filesystem::rename(file, target, error);
    if (error)
    {
        return {};
    }
    // A journal left beside a fresh file would be read as belonging to it.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
    {
        const std::filesystem::path side = file.string() + suffix;
        if (std::filesystem::exists(side, error))
        {
            std::filesystem::rename(side, target + suffix, error);
        }
    }
    return target;
}

using Rows = std::map<std::string, std::variant<int, std::string>>;

/// The row under the statement's cursor; false when its key or value does not read.
bool ReadRow(sqlite3_stmt* stmt, Rows& rows)
{
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (!key)
        return false;
    const std::string keyText(key, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    switch (sqlite3_column_type(stmt, 1))
    {
    case SQLITE_INTEGER:
        rows[keyText] = sqlite3_column_int(stmt, 1);
        return true;
    case SQLITE_TEXT:
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        rows[keyText] =
            std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
        return true;
    }
    default:
        return false;
    }
}

/// Every row of the table that still reads. A damaged page stops a plain scan at the first
/// row it holds, so the rows are asked for one rowid at a time: each look-up descends the
/// tree on its own, and only the rows under a damaged page are lost.
Rows ReadRowsOf(sqlite3* db)
{
    Rows rows;
    sqlite3_int64 highest = 0;
    {
        Statement top;
        if (top.Prepare(db, "SELECT max(rowid) FROM kv") && sqlite3_step(top.Get()) == SQLITE_ROW)
            highest = sqlite3_column_int64(top.Get(), 0);
    }
    // The rightmost page itself may be the damaged one: then as far as a scan gets, and a
    // bounded number of rowids past it.
    constexpr sqlite3_int64 kMaxLookUps = 1'000'000;
    Statement scan;
    if (scan.Prepare(db, "SELECT key, value, rowid FROM kv ORDER BY rowid"))
    {
        while (sqlite3_step(scan.Get()) == SQLITE_ROW)
        {
            ReadRow(scan.Get(), rows);
            highest = std::max(highest, sqlite3_column_int64(scan.Get(), 2));
        }
    }
    highest = std::min(std::max(highest, sqlite3_int64{10'000}), kMaxLookUps);
    Statement one;
    if (!one.Prepare(db, "SELECT key, value FROM kv WHERE rowid = ?1"))
        return rows;
    for (sqlite3_int64 rowid = 1; rowid <= highest; ++rowid)
    {
        sqlite3_bind_int64(one.Get(), 1, rowid);
        if (sqlite3_step(one.Get()) == SQLITE_ROW)
            ReadRow(one.Get(), rows);
        sqlite3_reset(one.Get());
    }
    return rows;
}

/// Opens `file` for reading only, without creating or changing anything beside it; an
/// immutable open when even the journal's index cannot be made (a read-only folder).
sqlite3* OpenForReading(const std::filesystem::path& file)
{
    for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"})
    {
        sqlite3* db = nullptr;
        const std::string uri = "file:" + file.string() + query;
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK)
        {
            Statement probe;
            if (probe.Prepare(db, "SELECT count(*) FROM kv") &&
                sqlite3_step(probe.Get()) == SQLITE_ROW)
                return db;
        }
        sqlite3_close_v2(db);
    }
    return nullptr;
}

uint32_t ReadWord(const unsigned char* bytes, bool bigEndian)
{
    return bigEndian ? (uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 |
                        uint32_t{bytes[2]} << 8 | uint32_t{bytes[3]})
                     : (uint32_t{bytes[3]} << 24 | uint32_t{bytes[2]} << 16 |
                        uint32_t{bytes[1]} << 8 | uint32_t{bytes[0]});
}

/// The write-ahead log's running checksum over `size` bytes (a multiple of 8).
void WalChecksum(const unsigned char* data, size_t size, bool bigEndian, uint32_t& s0, uint32_t& s1)
{
    for (size_t i = 0; i + 8 <= size; i += 8)
    {
        s0 += ReadWord(data + i, bigEndian) + s1;
        s1 += ReadWord(data + i + 4, bigEndian) + s0;
    }
}

/// SQLite reads a write-ahead log up to its first frame that fails its checksum and drops
/// that frame and all after it without a word, committed or not. Frames of the log's own
/// generation (its salts) past that point were written and are lost: that is logged, and the
/// log is copied beside the store before SQLite rewrites it.
void CheckWriteAheadLog(const std::filesystem::path& file)
{
    const std::filesystem::path wal = file.string() + "-wal";
    std::error_code error;
    if (!std::filesystem::exists(wal, error))
        return;
    std::FILE* in = std::fopen(wal.c_str(), "rb");
    if (!in)
        return;
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    for (size_t got; (got = std::fread(buffer, 1, sizeof(buffer), in)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(in);

    constexpr size_t kHeader = 32;
    constexpr size_t kFrameHeader = 24;
    if (bytes.size() < kHeader)
        return;
    const uint32_t magic = ReadWord(bytes.data(), true);
    if (magic != 0x377f0682 && magic != 0x377f0683)
    {
        Log::Warning("Store: the write-ahead log of {} is damaged (no header); what it held is "
                     "lost",
                     file.string());
        return;
    }
    const bool bigEndian = (magic & 1) != 0;
    const uint32_t pageSize = ReadWord(bytes.data() + 8, true);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return;
    uint32_t s0 = 0;
    uint32_t s1 = 0;
    WalChecksum(bytes.data(), 24, bigEndian, s0, s1);
    if (s0 != ReadWord(bytes.data() + 24, true) || s1 != ReadWord(bytes.data() + 28, true))
        return; // a log SQLite ignores whole: a new one is started, nothing was written to it
    const uint32_t salt1 = ReadWord(bytes.data() + 16, true);
    const uint32_t salt2 = ReadWord(bytes.data() + 20, true);
    const size_t frameSize = kFrameHeader + pageSize;
    size_t frame = 0;
    size_t damagedAt = 0;
    size_t lostFrames = 0;
    for (size_t at = kHeader; at + frameSize <= bytes.size(); at += frameSize, ++frame)
    {
        const unsigned char* header = bytes.data() + at;
        const bool ownSalts =
            ReadWord(header + 8, true) == salt1 && ReadWord(header + 12, true) == salt2;
        if (!ownSalts)
            break; // left from an earlier generation of the log
        if (lostFrames > 0)
        {
            ++lostFrames;
            continue;
        }
        uint32_t f0 = s0;
        uint32_t f1 = s1;
        WalChecksum(header, 8, bigEndian, f0, f1);
        WalChecksum(header + kFrameHeader, pageSize, bigEndian, f0, f1);
        if (f0 != ReadWord(header + 16, true) || f1 != ReadWord(header + 20, true))
        {
            damagedAt = frame + 1;
            lostFrames = 1;
            continue;
        }
        s0 = f0;
        s1 = f1;
    }
    if (lostFrames == 0)
        return;
    const std::filesystem::path kept = wal.string() + ".damaged-" + UtcStamp();
    std::filesystem::copy_file(wal, kept, std::filesystem::copy_options::overwrite_existing, error);
    Log::Warning("Store: the write-ahead log of {} is damaged at frame {}: {} frames written "
                 "from there on are lost{}",
                 file.string(), damagedAt, lostFrames,
                 error ? std::string() : "; a copy is kept as " + kept.filename().string());
}

} // namespace

std::optional<Rows> SqliteKeyValueStore::ReadRows(const std::filesystem::path& file)
{
    sqlite3* db = OpenForReading(file);
    if (!db)
        return std::nullopt;
    Rows rows = ReadRowsOf(db);
    sqlite3_close_v2(db);
    return rows;
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::filesystem::path& file)
{
    try
    {
        CheckWriteAheadLog(file);
        auto impl = std::make_unique<Impl>();
        impl->file = file;
        std::string failText;
        OpenResult result = impl->Open(failText);
        std::optional<std::string> damage;
        std::filesystem::path kept;
        if (result == OpenResult::Damaged)
        {
            impl.reset();
            damage = failText;
            kept = KeepDamaged(file);
            if (kept.empty())
            {
                Log::Error("Store: {} is damaged ({}) and could not be moved aside", file.string(),
                           failText);
                return nullptr;
            }
            impl = std::make_unique<Impl>();
            impl->file = file;
            result = impl->Open(failText);
        }
        if (result != OpenResult::Ok)
        {
            Log::Error("Store: cannot open {}: {}", file.string(), failText);
            return nullptr;
        }
        if (sqlite3_db_readonly(impl->db, "main") == 1)
        {
            Log::Error("Store: {} is write-protected", file.string());
            return nullptr;
        }
        auto store = std::unique_ptr<SqliteKeyValueStore>(new SqliteKeyValueStore(std::move(impl)));
        if (damage)
        {
            // Every row that still reads goes into the fresh store: one damaged page costs
            // the rows on it, not the profile.
            const Rows rows = ReadRows(kept).value_or(Rows{});
            sqlite3_exec(store->m_impl->db, "BEGIN", nullptr, nullptr, nullptr); // one commit
            for (const auto& [key, value] : rows)
            {
                if (const int* number = std::get_if<int>(&value))
                    store->SetInt(key, *number);
                else
                    store->SetString(key, std::get<std::string>(value));
            }
            sqlite3_exec(store->m_impl->db, "COMMIT", nullptr, nullptr, nullptr);
            Log::Warning("Store: {} is damaged ({}); kept as {}, {} rows saved into a fresh store",
                         file.string(), *damage, kept.filename().string(), rows.size());
        }
        return store;
    }
    catch (const std::exception& e)
    {
        Log::Error("Store: cannot open {}: {}", file.string(), e.what());
        return nullptr;
    }
}

SqliteKeyValueStore::SqliteKeyValueStore(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() = default;

int SqliteKeyValueStore::GetInt(const std::string& key, int defaultValue) const
{
    Use use(m_impl->select, key);
    if (sqlite3_step(use.Get()) != SQLITE_ROW ||
        sqlite3_column_type(use.Get(), 0) != SQLITE_INTEGER)
    {
        return defaultValue;
    }
    return sqlite3_column_int(use.Get(), 0);
}

void SqliteKeyValueStore::SetInt(const std::string& key, int value)
{
    // The open batch first, then this set in a commit of its own that waits for the device:
    // with it, the batch's commits reach the device too.
    if (!m_impl->EndBatch())
        CountFailedWrite();
    Use use(m_impl->upsert, key);
    sqlite3_bind_int(use.Get(), 2, value);
    if (!m_impl->Step(use.Get(), "writing", key))
        CountFailedWrite();
}

void SqliteKeyValueStore::SetIntBatched(const std::string& key, int value)
{
    if (!m_impl->BeginBatch(key))
    {
        SetInt(key, value);
        return;
    }
    Use use(m_impl->upsert, key);
    sqlite3_bind_int(use.Get(), 2, value);
    if (!m_impl->Step(use.Get(), "writing", key))
        CountFailedWrite();
}

void SqliteKeyValueStore::SetStringBatched(const std::string& key, const std::string& value)
{
    if (!m_impl->BeginBatch(key))
    {
        SetString(key, value);
        return;
    }
    Use use(m_impl->upsert, key);
    sqlite3_bind_text(use.Get(), 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (!m_impl->Step(use.Get(), "writing", key))
        CountFailedWrite();
}

void SqliteKeyValueStore::DeleteKeyBatched(const std::string& key)
{
    if (!m_impl->BeginBatch(key))
    {
        DeleteKey(key);
        return;
    }
    Use use(m_impl->remove, key);
    if (!m_impl->Step(use.Get(), "deleting", key))
        CountFailedWrite();
}

void SqliteKeyValueStore::Commit()
{
    if (!m_impl->EndBatch())
        CountFailedWrite();
}

bool SqliteKeyValueStore::HasOpenBatch() const
{
    return m_impl->inBatch;
}

std::string SqliteKeyValueStore::GetString(const std::string& key,
                                           const std::string& defaultValue) const
{
    Use use(m_impl->select, key);
    if (sqlite3_step(use.Get()) != SQLITE_ROW || sqlite3_column_type(use.Get(), 0) != SQLITE_TEXT)
    {
        return defaultValue;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(use.Get(), 0));
    const int size = sqlite3_column_bytes(use.Get(), 0);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

void SqliteKeyValueStore::SetString(const std::string& key, const std::string& value)
{
    if (!m_impl->EndBatch()) // as SetInt
        CountFailedWrite();
    Use use(m_impl->upsert, key);
    sqlite3_bind_text(use.Get(), 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (!m_impl->Step(use.Get(), "writing", key))
        CountFailedWrite();
}

bool SqliteKeyValueStore::HasKey(const std::string& key) const
{
    Use use(m_impl->select, key);
    return sqlite3_step(use.Get()) == SQLITE_ROW;
}

void SqliteKeyValueStore::DeleteKey(const std::string& key)
{
    if (!m_impl->EndBatch()) // as SetInt
        CountFailedWrite();
    Use use(m_impl->remove, key);
    if (!m_impl->Step(use.Get(), "deleting", key))
        CountFailedWrite();
}

void SqliteKeyValueStore::DeleteAll()
{
    if (!m_impl->EndBatch()) // as SetInt
        CountFailedWrite();
    sqlite3_stmt* stmt = m_impl->removeAll.Get();
    if (sqlite3_step(stmt) != SQLITE_DONE)
    {
        m_impl->LogFailure("deleting", "*");
        CountFailedWrite();
    }
    sqlite3_reset(stmt);
}

void SqliteKeyValueStore::Save()
{
    if (!m_impl->EndBatch())
        CountFailedWrite();
    // Every set is already committed; folding the journal back keeps the file self-contained,
    // and the batches' commits reach the device with it.
    sqlite3_wal_checkpoint_v2(m_impl->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

const std::filesystem::path& SqliteKeyValueStore::File() const
{
    return m_impl->file;
}

std::filesystem::path SqliteKeyValueStore::CleanCloseFile(const std::filesystem::path& file)
{
    return file.string() + "-clean";
}

} // namespace bv
