#pragma once
// One connection to a PostgreSQL database and the statements prepared on it. A connection
// the server has lost (the database restarted, the network went away) says so, and
// Reconnect() tries again, so that a pool can heal without the process restarting. Not
// thread-safe; the pool hands each connection to one request at a time.
//
// Every value reaches SQL as a parameter; no text is ever pasted into a statement.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace bv::server
{

class PgConnection
{
public:
    /// A statement parameter: text, or bytes sent as they are (for BYTEA columns).
    struct Param
    {
        Param(std::string_view value) : text(value) {}
        Param(const std::string& value) : text(value) {}
        Param(const char* value) : text(value) {}
        Param(int64_t value) : text(std::to_string(value)) {}
        static Param Bytes(std::string_view value)
        {
            Param param(value);
            param.binary = true;
            return param;
        }

        std::string text;
        bool binary = false;
    };

    class Result
    {
    public:
        explicit Result(pg_result* result) : m_result(result) {}
        ~Result();
        Result(Result&& other) noexcept : m_result(other.m_result) { other.m_result = nullptr; }
        Result(const Result&) = delete;
        Result& operator=(const Result&) = delete;
        Result& operator=(Result&&) = delete;

        [[nodiscard]] int Rows() const;
        [[nodiscard]] bool IsNull(int row, int column) const;
        /// The value's bytes as the server sent them (text, or BYTEA in a binary result).
        [[nodiscard]] std::string Text(int row, int column) const;
        /// A BIGINT column, in either result format.
        [[nodiscard]] int64_t Int(int row, int column) const;

    private:
        pg_result* m_result;
    };

    /// Connects; throws StorageError with libpq's reason when it cannot. `address` is a
    /// PostgreSQL URL or key=value string; it may hold a password, so it is never logged.
    explicit PgConnection(std::string address);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    /// Runs a statement with parameters, prepared once per connection. `binaryResult` asks
    /// for BYTEA columns as raw bytes. Throws StorageError on failure.
    Result Run(std::string_view sql, const std::vector<Param>& params = {},
               bool binaryResult = false);
    /// Runs statements without parameters (schema changes, BEGIN/COMMIT).
    void Execute(const char* sql);

    [[nodiscard]] bool IsBroken() const;
    /// A new session in place of a lost one; throws StorageError when the database is still
    /// out of reach.
    void Reconnect();

    /// "host:port/database", for log lines: never the user or the password.
    [[nodiscard]] std::string Where() const;

private:
    void Connect();
    [[noreturn]] void Fail(std::string_view what, pg_result* result);

    std::string m_address;
    pg_conn* m_conn = nullptr;
    std::unordered_map<std::string, std::string> m_prepared; // statement text -> name
};

} // namespace bv::server
