#include "SqliteCheckpointer.h"

#include "Storage.h"

#include <sqlite3.h>

#include <utility>

namespace bv::server
{

namespace
{

// SQLite's own default for a checkpoint.
constexpr int kCheckpointPages = 1000;
// 64 MiB of log at 4 KiB pages.
constexpr int kRestartPages = 16384;

} // namespace

std::unique_ptr<SqliteCheckpointer> SqliteCheckpointer::Open(const std::filesystem::path& file,
                                                             SqliteConnection& writer)
{
    try
    {
        return std::unique_ptr<SqliteCheckpointer>(new SqliteCheckpointer(file, writer));
    }
    catch (const StorageError&)
    {
        return nullptr;
    }
}

SqliteCheckpointer::SqliteCheckpointer(const std::filesystem::path& file, SqliteConnection& writer)
    : m_writer(writer), m_connection(file, SqliteConnection::Mode::OpenExisting)
{
    // A connection learns that the file keeps a log from its first read.
    sqlite3_exec(m_connection.Handle(), "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    // Replaces the checkpoint SQLite would run inside a commit.
    sqlite3_wal_hook(m_writer.Handle(), &SqliteCheckpointer::OnCommitted, this);
    m_thread = std::thread([this] { Run(); });
}

SqliteCheckpointer::~SqliteCheckpointer()
{
    // The writer may commit again after this is gone; its hook must not point here.
    sqlite3_wal_autocheckpoint(m_writer.Handle(), kCheckpointPages);
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wanted.notify_one();
    m_thread.join();
}

int SqliteCheckpointer::OnCommitted(void* self, sqlite3*, const char*, int logPages)
{
    auto* checkpointer = static_cast<SqliteCheckpointer*>(self);
    if (logPages >= kCheckpointPages)
    {
        {
            const std::lock_guard lock(checkpointer->m_mutex);
            checkpointer->m_logPages = logPages;
        }
        checkpointer->m_wanted.notify_one();
    }
    return SQLITE_OK;
}

void SqliteCheckpointer::Run()
{
    sqlite3* const db = m_connection.Handle();
    for (;;)
    {
        int logPages = 0;
        {
            std::unique_lock lock(m_mutex);
            m_wanted.wait(lock, [&] { return m_logPages > 0 || m_stopping; });
            if (m_stopping)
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

} // namespace bv::server
