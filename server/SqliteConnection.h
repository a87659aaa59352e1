#pragma once
// One connection to an SQLite file and the statements prepared on it. Another connection
// holding the file is waited for (up to five seconds) instead of failing at once. Not
// thread-safe; whoever shares a connection guards it with a lock of its own.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bv::server
{

class SqliteConnection
{
public:
    enum class Mode
    {
        OpenOrCreate, ///< the file and its folder are made when missing
        OpenExisting,
    };

    /// A prepared statement kept for the life of the connection; Reset() readies it for the
    /// next use and Bind* counts parameters from 1 as SQLite does.
    class Statement
    {
    public:
        Statement(sqlite3* db, const char* sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        [[nodiscard]] const char* Sql() const { return m_sql; }

        Statement& Reset();
        Statement& Bind(std::string_view text);
        Statement& BindBlob(std::string_view bytes);
        Statement& Bind(int64_t value);

        /// True while a row is there to read.
        bool Step();
        void Run();

        [[nodiscard]] int64_t Int(int column) const;
        [[nodiscard]] std::string Text(int column) const;

    private:
        void Check(int result) const;

        sqlite3* m_db;
        const char* m_sql;
        sqlite3_stmt* m_statement = nullptr;
        int m_nextParameter = 1;
    };

    /// ":memory:" gives a private in-memory database. Throws StorageError when the file
    /// cannot be opened.
    SqliteConnection(const std::filesystem::path& file, Mode mode);
    /// The last connection to a file to close copies the rest of its log into it.
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    /// Runs one or more statements that give no rows; throws StorageError.
    void Execute(const char* sql);
    /// Undoes the open transaction, quietly: for when a failure is already on its way up.
    void RollBack();
    /// The statement for `sql`, reset and ready to bind. `sql` is a string constant: the
    /// statement is found again by its address, and stays valid as long as the connection.
    Statement& Prepared(const char* sql);

    /// Rows changed by the last statement that changed any.
    [[nodiscard]] int Changes() const;
    /// A number that changes whenever another connection has committed to the file.
    int64_t DataVersion();

    /// For what only the C interface offers (hooks, checkpoints).
    [[nodiscard]] sqlite3* Handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    std::vector<std::unique_ptr<Statement>> m_statements;
};

} // namespace bv::server
