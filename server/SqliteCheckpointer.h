#pragma once
// Copying the log into the file (a checkpoint) waits for the disk, so it runs on a connection
// and thread of its own instead of in the commits of the connection that writes.
#include "SqliteConnection.h"

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace bv::server
{

class SqliteCheckpointer
{
public:
    /// Takes over the checkpoints of `writer`'s commits to the file (which keeps a log).
    /// None when a second connection to the file cannot be opened: the commits then keep
    /// checkpointing themselves.
    [[nodiscard]] static std::unique_ptr<SqliteCheckpointer> Open(const std::filesystem::path& file,
                                                                  SqliteConnection& writer);
    /// Gives the checkpoints back to `writer`'s commits; `writer` must still be open.
    ~SqliteCheckpointer();
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

private:
    SqliteCheckpointer(const std::filesystem::path& file, SqliteConnection& writer);

    /// Called by SQLite after each of the writer's commits with the pages in the log.
    static int OnCommitted(void* self, sqlite3* db, const char* name, int logPages);
    void Run();

    SqliteConnection& m_writer;
    SqliteConnection m_connection; // used by the thread alone
    std::mutex m_mutex;
    std::condition_variable m_wanted;
    int m_logPages = 0; // with m_mutex
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace bv::server
