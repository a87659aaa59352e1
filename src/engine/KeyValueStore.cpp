#include "engine/KeyValueStore.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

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
    auto store = SqliteKeyValueStore::Open(dataDir / kFileName);
    if (!store)
    {
        Log::Error("Store: keeping values in memory for this run");
        Install(std::make_unique<MemoryKeyValueStore>());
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

struct SqliteKeyValueStore::Impl
{
    std::filesystem::path file;
    sqlite3* db = nullptr;
    Statement select;
    Statement upsert;
    Statement remove;
    Statement removeAll;
    bool inBatch = false; // a transaction of batched sets is open

    ~Impl()
    {
        if (inBatch)
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        for (Statement* statement : {&select, &upsert, &remove, &removeAll})
            statement->Finalize();
        // With nothing left open the file is closed now (the journal folded back in), and
        // stamped as this store leaves it.
        if (db && sqlite3_close(db) == SQLITE_OK && !file.empty())
        {
            std::error_code error;
            if (!std::filesystem::exists(file.string() + "-wal", error))
                std::ofstream(CleanCloseFile(file), std::ios::trunc) << FileStamp(file);
        }
        else
        {
            sqlite3_close_v2(db);
        }
    }

    /// A set outside the batch must be on disk when it returns: it commits the batch with it.
    void EndBatch()
    {
        if (!inBatch)
            return;
        inBatch = false;
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            LogFailure("committing", "*");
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
        }
        return ok;
    }

    void Step(sqlite3_stmt* stmt, const char* what, const std::string& key)
    {
        if (sqlite3_step(stmt) != SQLITE_DONE)
        {
            LogFailure(what, key);
        }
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

} // namespace

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::filesystem::path& file)
{
    try
    {
        auto impl = std::make_unique<Impl>();
        impl->file = file;
        std::string failText;
        OpenResult result = impl->Open(failText);
        if (result == OpenResult::Damaged)
        {
            impl.reset();
            const std::filesystem::path kept = KeepDamaged(file);
            if (kept.empty())
            {
                Log::Error("Store: {} is damaged ({}) and could not be moved aside", file.string(),
                           failText);
                return nullptr;
            }
            Log::Warning("Store: {} is damaged ({}); kept as {}, starting a fresh store",
                         file.string(), failText, kept.filename().string());
            impl = std::make_unique<Impl>();
            impl->file = file;
            result = impl->Open(failText);
        }
        if (result != OpenResult::Ok)
        {
            Log::Error("Store: cannot open {}: {}", file.string(), failText);
            return nullptr;
        }
        return std::unique_ptr<SqliteKeyValueStore>(new SqliteKeyValueStore(std::move(impl)));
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
    {
        Use use(m_impl->upsert, key);
        sqlite3_bind_int(use.Get(), 2, value);
        m_impl->Step(use.Get(), "writing", key);
    }
    m_impl->EndBatch();
}

void SqliteKeyValueStore::SetIntBatched(const std::string& key, int value)
{
    if (!m_impl->inBatch)
    {
        if (sqlite3_exec(m_impl->db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        {
            m_impl->LogFailure("starting a batch for", key);
            SetInt(key, value);
            return;
        }
        m_impl->inBatch = true;
    }
    Use use(m_impl->upsert, key);
    sqlite3_bind_int(use.Get(), 2, value);
    m_impl->Step(use.Get(), "writing", key);
}

void SqliteKeyValueStore::Commit()
{
    m_impl->EndBatch();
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
    {
        Use use(m_impl->upsert, key);
        sqlite3_bind_text(use.Get(), 2, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
        m_impl->Step(use.Get(), "writing", key);
    }
    m_impl->EndBatch();
}

bool SqliteKeyValueStore::HasKey(const std::string& key) const
{
    Use use(m_impl->select, key);
    return sqlite3_step(use.Get()) == SQLITE_ROW;
}

void SqliteKeyValueStore::DeleteKey(const std::string& key)
{
    {
        Use use(m_impl->remove, key);
        m_impl->Step(use.Get(), "deleting", key);
    }
    m_impl->EndBatch();
}

void SqliteKeyValueStore::DeleteAll()
{
    sqlite3_stmt* stmt = m_impl->removeAll.Get();
    if (sqlite3_step(stmt) != SQLITE_DONE)
    {
        m_impl->LogFailure("deleting", "*");
    }
    sqlite3_reset(stmt);
    m_impl->EndBatch();
}

void SqliteKeyValueStore::Save()
{
    m_impl->EndBatch();
    // Every set is already committed; folding the journal back keeps the file self-contained.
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
