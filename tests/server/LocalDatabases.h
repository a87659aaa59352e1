#pragma once
// A PostgreSQL cluster and a Redis of the test run's own, in a temporary folder on free
// ports, made on first use and ended when the test binary exits: one cluster per binary, so
// that the tests stay quick. PostgreSQL refuses to run as root, so under root the cluster
// belongs to the postgres account and its programs run through runuser.
//
// BV_SERVER_STORAGE=postgresql makes the protocol fixture (ServerTest) use them.
#include <string>
#include <sys/types.h>

namespace bv::server::test
{

class LocalDatabases
{
public:
    /// The one instance, started on first use; a failure to start fails the calling test.
    static LocalDatabases& Get();

    /// Whether the protocol tests run on PostgreSQL and Redis in this run.
    static bool IsChosen();

    [[nodiscard]] const std::string& PostgresUrl() const { return m_postgresUrl; }
    [[nodiscard]] std::string RedisUrl() const;
    [[nodiscard]] int PostgresPort() const { return m_postgresPort; }

    /// Empties every table and the whole Redis, for a test that starts from nothing.
    void Reset();

    /// Ends Redis and starts a new, empty one on the same port.
    void RestartRedisEmpty();
    /// Stops PostgreSQL (fast: sessions end at once) and starts it again.
    void StopPostgres();
    void StartPostgres();

    ~LocalDatabases();

private:
    LocalDatabases();
    void StartRedis();
    void StopRedis();
    /// Runs a PostgreSQL program as the cluster's owner; false when it fails.
    bool RunAsOwner(const std::string& command) const;

    std::string m_dir;
    std::string m_binDir;
    std::string m_owner; // the account that owns the cluster; empty: the current one
    int m_postgresPort = 0;
    int m_redisPort = 0;
    pid_t m_redis = -1;
    bool m_postgresRunning = false;
    std::string m_postgresUrl;
};

/// A TCP port nobody listens on at the moment of asking.
int FreePort();

} // namespace bv::server::test
