/*
 * Opens an SQLite file, compiles SQL into reusable statements and turns SQLite error codes into
 * StorageError. A caller gets a Statement from Prepared(), chains Bind calls onto it, then calls
 * Step() or Run() and reads columns while a row is there. The connection owns its statements and
 * finalizes them before it closes. A statement left standing on a row keeps its read open, so
 * callers that stop early call Reset().
 */
#include "SqliteConnection.h"

#include "Storage.h"

#include <sqlite3.h>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace bv::server
{

namespace
{

// Up to five seconds for another connection to let go of the file. SQLite's own waits
// grow to 100 ms apiece, far longer than the checkpoint's hold on the writer.
int WaitWhileBusy(void*, int attempts)
{
    // 50,000 waits of 100 microseconds add up to 5 seconds.
    constexpr int kAttempts = 50'000;
    if (attempts >= kAttempts)
    {
        // Zero ends the waiting: the call that met the lock then fails with SQLITE_BUSY.
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    return 1;
}

} // namespace

SqliteConnection::Statement::Statement(sqlite3* db, const char* sql) : m_db(db), m_sql(sql)
{
    // The persistent flag tells SQLite that the statement will be kept and used many times.
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr) !=
        SQLITE_OK)
    {
        throw StorageError(std::string("prepare failed: ") + sqlite3_errmsg(db));
    }
}

SqliteConnection::Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

SqliteConnection::Statement& SqliteConnection::Statement::Reset()
{
    // The result is ignored because it only repeats the error of the last step, which Step() has
    // already thrown. The reset must come first: SQLite refuses to bind to a statement that is
    // still running.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    m_nextParameter = 1;
    return *this;
}

SqliteConnection::Statement& SqliteConnection::Statement::Bind(std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive this call.
    Check(sqlite3_bind_text(m_statement, m_nextParameter++, text.data(),
                            static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
}

SqliteConnection::Statement& SqliteConnection::Statement::BindBlob(std::string_view bytes)
{
    Check(sqlite3_bind_blob(m_statement, m_nextParameter++, bytes.data(),
                            static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    return *this;
}

SqliteConnection::Statement& SqliteConnection::Statement::Bind(int64_t value)
{
    Check(sqlite3_bind_int64(m_statement, m_nextParameter++, value));
    return *this;
}

bool SqliteConnection::Statement::Step()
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
    // Everything but a row or the end lands here, including a lock that outlasted WaitWhileBusy
    // and a broken constraint.
    throw StorageError(std::string("query failed: ") + sqlite3_errmsg(m_db));
}

void SqliteConnection::Statement::Run()
{
    // Stepping to the end lets the statement finish and give up its locks; rows it yields are
    // skipped.
    while (Step())
    {
    }
}

int64_t SqliteConnection::Statement::Int(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::string SqliteConnection::Statement::Text(int column) const
{
    // Reading as a blob keeps zero bytes inside the value. NULL and a zero-length value both give
    // a null pointer, hence the empty string below.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return data != nullptr ? std::string(data, static_cast<size_t>(size)) : std::string{};
}

void SqliteConnection::Statement::Check(int result) const
{
    if (result != SQLITE_OK)
    {
        throw StorageError(std::string("bind failed: ") + sqlite3_errmsg(m_db));
    }
}

SqliteConnection::SqliteConnection(const std::filesystem::path& file, Mode mode)
{
    // NOMUTEX drops SQLite's own lock around the connection, so callers must serialize their use
    // of it.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == Mode::OpenOrCreate)
    {
        flags |= SQLITE_OPEN_CREATE;
        if (file != ":memory:" && file.has_parent_path())
        {
            // A failure here is not reported, since the open below then fails and gives the
            // reason.
            std::error_code ignored;
            std::filesystem::create_directories(file.parent_path(), ignored);
        }
        if (file != ":memory:")
        {
            // Profiles and ids are for this account alone. SQLite gives the log and the
            // shared-memory file the database's own mode, so setting it here covers them.
            const int made = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            // The mode given to open() counts only for a file it creates; fchmod also sets it on
            // one that was there before.
            if (made >= 0)
            {
                ::fchmod(made, 0600);
                ::close(made);
            }
        }
    }
    if (sqlite3_open_v2(file.string().c_str(), &m_db, flags, nullptr) != SQLITE_OK)
    {
        // A failed open usually still leaves a handle, which holds the message and must be closed.
        // The text is copied before that, and the destructor does not run after a throw from here.
        const std::string reason = m_db != nullptr ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw StorageError("cannot open " + file.string() + ": " + reason);
    }
    sqlite3_busy_handler(m_db, &WaitWhileBusy, nullptr);
}

SqliteConnection::~SqliteConnection()
{
    // sqlite3_close refuses to close while statements are unfinalized, so they go first.
    m_statements.clear();
    sqlite3_close(m_db);
}

void SqliteConnection::Execute(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK)
    {
        // The message belongs to SQLite's allocator: it is copied, then freed, before the throw.
        const std::string reason = message != nullptr ? message : "unknown error";
        sqlite3_free(message);
        throw StorageError("database set-up failed: " + reason);
    }
}

void SqliteConnection::RollBack()
{
    // SQLite may already have rolled back by itself after some errors; the complaint about that is
    // ignored.
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

SqliteConnection::Statement& SqliteConnection::Prepared(const char* sql)
{
    // Each call site passes its own constant, so the list stays as short as the number of
    // queries.
    for (const auto& statement : m_statements)
    {
        if (statement->Sql() == sql)
        {
            return statement->Reset();
        }
    }
    // Each statement has its own allocation, so references handed out earlier survive the growth
    // of the vector.
    m_statements.push_back(std::make_unique<Statement>(m_db, sql));
    return *m_statements.back();
}

int SqliteConnection::Changes() const
{
    return sqlite3_changes(m_db);
}

int64_t SqliteConnection::DataVersion()
{
    Statement& query = Prepared("PRAGMA data_version");
    const int64_t version = query.Step() ? query.Int(0) : 0;
    // Ends the read at once instead of leaving the statement on its row until the next call.
    query.Reset();
    return version;
}

} // namespace bv::server
