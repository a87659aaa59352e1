#pragma once
// Storage in one SQLite file (write-ahead log, so that the admin command can work on the
// file while the server runs). Every value reaches SQL as a bound parameter.
#include "Storage.h"

#include <filesystem>
#include <memory>
#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

namespace bv::server
{

class SqliteStorage final : public Storage
{
public:
    /// Opens or creates the database file (its folder too). ":memory:" gives a private
    /// in-memory database. Throws StorageError when the file cannot be opened.
    explicit SqliteStorage(const std::filesystem::path& file);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    void SaveProfile(const StoredProfile& profile) override;
    [[nodiscard]] std::optional<StoredProfile> LoadProfile(std::string_view userId) override;
    bool DeleteProfile(std::string_view userId) override;

    int64_t SaveRecord(const RecordEntry& entry) override;
    [[nodiscard]] std::vector<LeaderRow> LoadLeaders(std::string_view gameName, int64_t firstPlace,
                                                     int64_t count) override;

    [[nodiscard]] bool IsBlocked(std::string_view userId) override;
    void SetBlocked(std::string_view userId, bool blocked) override;
    bool ClearBlockedPlayer(std::string_view userId) override;

    [[nodiscard]] std::optional<std::string> GetPublished(std::string_view key) override;
    void SetPublished(std::string_view key, std::string_view text) override;

private:
    class Statement;

    void CreateSchema();
    void Execute(const char* sql);
    Statement& Prepared(const char* sql);

    sqlite3* m_db = nullptr;
    std::mutex m_mutex; // one connection, used by one request at a time
    std::vector<std::unique_ptr<Statement>> m_statements;
    int64_t m_lastReached = 0; // order in which scores were reached, for ties
};

} // namespace bv::server
