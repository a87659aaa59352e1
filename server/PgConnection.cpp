/*
 * Wraps one libpq session: Connect opens it, Run and Execute send statements over it, and Result
 * owns the rows that come back. Run prepares each distinct SQL text on first use and remembers its
 * name in m_prepared, which is valid only for the current session and is emptied whenever that
 * session is replaced or found lost. Failed statements go through Fail, which frees the libpq
 * result and throws StorageError. Reconnecting is left to the caller.
 */
#include "PgConnection.h"

#include "Storage.h"

#include <libpq-fe.h>

#include <endian.h>

#include <cstring>

namespace bv::server
{

PgConnection::Result::~Result()
{
    // The pointer is null after a move, so only the last holder frees the rows.
    if (m_result != nullptr)
    {
        PQclear(m_result);
    }
}

int PgConnection::Result::Rows() const
{
    return PQntuples(m_result);
}

bool PgConnection::Result::IsNull(int row, int column) const
{
    return PQgetisnull(m_result, row, column) != 0;
}

std::string PgConnection::Result::Text(int row, int column) const
{
    // The explicit length keeps zero bytes inside a binary value, where a plain C string would
    // stop at the first one.
    return std::string(PQgetvalue(m_result, row, column),
                       static_cast<size_t>(PQgetlength(m_result, row, column)));
}

// NULL reads as 0, so a caller that must tell the two apart asks IsNull first.
int64_t PgConnection::Result::Int(int row, int column) const
{
    if (PQgetisnull(m_result, row, column) != 0)
    {
        return 0;
    }
    if (PQfformat(m_result, column) == 1)
    {
        // A binary BIGINT is 8 bytes in network order. A 4-byte INTEGER column ends in the
        // exception here, so queries read in binary must select or cast to bigint.
        if (PQgetlength(m_result, row, column) != 8)
        {
            throw StorageError("the database sent a number of an unexpected size");
        }
        uint64_t bigEndian = 0;
        std::memcpy(&bigEndian, PQgetvalue(m_result, row, column), 8);
        return static_cast<int64_t>(be64toh(bigEndian));
    }
    return std::stoll(PQgetvalue(m_result, row, column));
}

PgConnection::PgConnection(std::string address) : m_address(std::move(address))
{
    Connect();
}

PgConnection::~PgConnection()
{
    if (m_conn != nullptr)
    {
        PQfinish(m_conn);
    }
}

void PgConnection::Connect()
{
    if (m_conn != nullptr)
    {
        PQfinish(m_conn);
        // Cleared before anything below can throw, so that neither the destructor nor a later
        // Connect finishes the same session twice.
        m_conn = nullptr;
    }
    // Statement names belong to the old session; after this, numbering starts again at "s1".
    m_prepared.clear();
    // libpq quotes the part it cannot read, which may be the password: an address that
    // does not parse gets a reason of our own.
    char* parseError = nullptr;
    PQconninfoOption* options = PQconninfoParse(m_address.c_str(), &parseError);
    if (options == nullptr)
    {
        PQfreemem(parseError);
        throw StorageError(
            "the PostgreSQL address cannot be read (postgresql://user@host:port/db)");
    }
    std::string password;
    for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option)
    {
        if (std::string_view(option->keyword) == "password" && option->val != nullptr)
        {
            password = option->val;
        }
    }
    PQconninfoFree(options);
    // A database that is down must not hold a request (or the start) for long; an address
    // that sets its own timeout keeps it.
    const char* keys[] = {"connect_timeout", "dbname", nullptr};
    const char* values[] = {"5", m_address.c_str(), nullptr};
    // The final 1 makes libpq expand the address given as dbname into its separate settings. These
    // come after connect_timeout in the list and so override the 5 seconds.
    m_conn = PQconnectdbParams(keys, values, 1);
    // Null means only that memory ran out. A failed connection is still an object, kept in m_conn
    // after the throw below, so IsBroken reports it and the next Connect frees it.
    if (m_conn == nullptr)
    {
        throw StorageError("PostgreSQL: out of memory");
    }
    if (PQstatus(m_conn) != CONNECTION_OK)
    {
        // libpq's message names the host and the reason, never the password.
        std::string reason = PQerrorMessage(m_conn);
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
        {
            reason.pop_back();
        }
        // The server's own refusal may echo what it was sent; the password never goes on.
        for (size_t at = password.empty() ? std::string::npos : reason.find(password);
             at != std::string::npos; at = reason.find(password, at))
        {
            reason.replace(at, password.size(), "***");
        }
        throw StorageError("cannot connect to PostgreSQL: " + reason);
    }
    // By default libpq prints server notices to stderr; the empty processor drops them.
    PQsetNoticeProcessor(
        m_conn, [](void*, const char*) {}, nullptr);
}

bool PgConnection::IsBroken() const
{
    // PQstatus asks nothing of the server: a lost connection shows here only after some call on it
    // has failed.
    return m_conn == nullptr || PQstatus(m_conn) != CONNECTION_OK;
}

void PgConnection::Reconnect()
{
    Connect();
}

std::string PgConnection::Where() const
{
    if (m_conn == nullptr)
    {
        return "PostgreSQL";
    }
    const char* host = PQhost(m_conn);
    const char* port = PQport(m_conn);
    const char* db = PQdb(m_conn);
    // A std::string must not be built from a null pointer, so a missing part becomes empty text.
    return std::string(host != nullptr ? host : "") + ":" + (port != nullptr ? port : "") + "/" +
           (db != nullptr ? db : "");
}

// Takes ownership of `result`, which may be null; the reason is copied out before PQclear frees
// the message it came from.
void PgConnection::Fail(std::string_view what, pg_result* result)
{
    std::string reason = result != nullptr ? PQresultErrorMessage(result) : "";
    if (reason.empty())
    {
        reason = PQerrorMessage(m_conn);
    }
    if (result != nullptr)
    {
        PQclear(result);
    }
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
    {
        reason.pop_back();
    }
    if (IsBroken())
    {
        // Statements prepared on the lost session are gone with it.
        m_prepared.clear();
        throw StorageError("PostgreSQL connection lost: " + reason);
    }
    throw StorageError(std::string(what) + ": " + reason);
}

PgConnection::Result PgConnection::Run(std::string_view sql, const std::vector<Param>& params,
                                       bool binaryResult)
{
    if (IsBroken())
    {
        throw StorageError("PostgreSQL connection lost");
    }
    const std::string key(sql);
    auto it = m_prepared.find(key);
    if (it == m_prepared.end())
    {
        // The first text becomes "s1", the second "s2". Entries are only added or cleared all
        // together, so a name is not reused within a session; a refused statement adds no entry
        // and leaves its name free.
        const std::string name = "s" + std::to_string(m_prepared.size() + 1);
        pg_result* prepared =
            PQprepare(m_conn, name.c_str(), key.c_str(), static_cast<int>(params.size()), nullptr);
        if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
        {
            Fail("PostgreSQL refused a statement", prepared);
        }
        PQclear(prepared);
        it = m_prepared.emplace(key, name).first;
    }
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    values.reserve(params.size());
    for (const Param& param : params)
    {
        // These pointers borrow from `params`, which outlives the call. libpq uses the lengths for
        // binary values only; text ends at its first zero byte.
        values.push_back(param.text.c_str());
        lengths.push_back(static_cast<int>(param.text.size()));
        formats.push_back(param.binary ? 1 : 0);
    }
    pg_result* result =
        PQexecPrepared(m_conn, it->second.c_str(), static_cast<int>(params.size()), values.data(),
                       lengths.data(), formats.data(), binaryResult ? 1 : 0);
    // A null result also reads as a fatal error, so it reaches Fail too.
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    {
        Fail("PostgreSQL statement failed", result);
    }
    return Result(result);
}

void PgConnection::Execute(const char* sql)
{
    if (IsBroken())
    {
        throw StorageError("PostgreSQL connection lost");
    }
    // Unlike a prepared statement, PQexec takes several statements separated by semicolons, as a
    // schema script needs. It stops at the first that fails and returns only the last result.
    pg_result* result = PQexec(m_conn, sql);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    {
        Fail("PostgreSQL statement failed", result);
    }
    PQclear(result);
}

} // namespace bv::server
