/*
 * Runs a private PostgreSQL cluster and a Redis for the tests, both on loopback ports the kernel
 * picked and with their files in one temporary folder. The constructor goes step by step: find the
 * programs, make the folder, create the cluster, start PostgreSQL, then Redis. PostgreSQL is
 * driven through shell commands and pg_ctl, while Redis is a direct child process tracked by its
 * pid. Tests share the one instance, so a test that needs empty stores has to call Reset() first.
 */
#include "LocalDatabases.h"

#include "PgConnection.h"
#include "RedisConnection.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves it to the program to declare this; posix_spawnp gets it so that Redis inherits the
// environment.
extern char** environ;

namespace bv::server::test
{

namespace
{

// Takes the folder whose path sorts last as text, so 16 wins over 15. With the error_code overload
// a missing directory gives an empty loop, and the result is an empty string.
std::string FindPostgresBin()
{
    std::string best;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored))
    {
        const std::filesystem::path bin = entry.path() / "bin";
        if (std::filesystem::exists(bin / "initdb") && bin.string() > best)
        {
            best = bin.string();
        }
    }
    return best;
}

std::string CurrentUserName()
{
    const passwd* account = getpwuid(geteuid());
    return account != nullptr ? account->pw_name : "postgres";
}

} // namespace

// Binding to port 0 makes the kernel choose, and getsockname reads the choice back. The socket is
// closed before the return, so nothing reserves the port: use it soon.
int FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        throw std::runtime_error("no free port");
    }
    const int port = ntohs(address.sin_port);
    close(fd);
    return port;
}

bool LocalDatabases::IsChosen()
{
    const char* choice = std::getenv("BV_SERVER_STORAGE");
    return choice != nullptr && std::string(choice) == "postgresql";
}

// The static is destroyed at normal exit, which stops both servers. If the constructor throws, the
// next call tries again.
LocalDatabases& LocalDatabases::Get()
{
    static LocalDatabases s_instance;
    return s_instance;
}

LocalDatabases::LocalDatabases()
{
    m_binDir = FindPostgresBin();
    if (m_binDir.empty())
    {
        throw std::runtime_error("PostgreSQL is not installed (scripts/setup.sh installs it)");
    }
    // mkdtemp writes the final name into this array, so it cannot be a string literal.
    char pattern[] = "/tmp/bv-databases-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
    {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_dir = pattern;
    // mkdtemp gives the folder to root with access for its owner only; without the chown the
    // postgres account could not create the cluster in it.
    if (geteuid() == 0)
    {
        m_owner = "postgres";
        const passwd* account = getpwnam("postgres");
        if (account == nullptr || chown(m_dir.c_str(), account->pw_uid, account->pw_gid) != 0)
        {
            throw std::runtime_error("the postgres account is missing");
        }
    }
    const std::string owner = m_owner.empty() ? CurrentUserName() : m_owner;
    if (!RunAsOwner(m_binDir + "/initdb -D " + m_dir + "/pg -U " + owner +
                    " -A trust -E UTF8 --no-locale --no-sync > " + m_dir + "/initdb.log 2>&1"))
    {
        // No destructor runs after a constructor throws, so the folder and this log are still
        // there to read.
        throw std::runtime_error("initdb failed; see " + m_dir + "/initdb.log");
    }
    // The port has to be set before StartPostgres(), which puts it on the command line.
    m_postgresPort = FreePort();
    m_postgresUrl =
        "postgresql://" + owner + "@127.0.0.1:" + std::to_string(m_postgresPort) + "/postgres";
    StartPostgres();
    m_redisPort = FreePort();
    StartRedis();
}

LocalDatabases::~LocalDatabases()
{
    // Both servers write into the folder, so they stop before it is removed.
    StopRedis();
    StopPostgres();
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

bool LocalDatabases::RunAsOwner(const std::string& command) const
{
    // Under root the command is wrapped in single quotes and must not contain any itself;
    // StartPostgres() uses double quotes for its options for that reason.
    const std::string line =
        m_owner.empty() ? command : "runuser -u " + m_owner + " -- sh -c '" + command + "'";
    return std::system(line.c_str()) == 0;
}

std::string LocalDatabases::RedisUrl() const
{
    return "redis://127.0.0.1:" + std::to_string(m_redisPort);
}

void LocalDatabases::StartPostgres()
{
    // Durability against a power cut is not what these tests are about; without fsync a
    // cluster starts and commits many times faster.
    const std::string options =
        "-p " + std::to_string(m_postgresPort) + " -k " + m_dir +
        " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200";
    if (!RunAsOwner(m_binDir + "/pg_ctl -D " + m_dir + "/pg -w -t 60 -l " + m_dir +
                    "/postgres.log -o \"" + options + "\" start > /dev/null"))
    {
        throw std::runtime_error("PostgreSQL did not start; see " + m_dir + "/postgres.log");
    }
    // Set only after pg_ctl has reported a successful start; until then StopPostgres() does
    // nothing.
    m_postgresRunning = true;
}

void LocalDatabases::StopPostgres()
{
    if (!m_postgresRunning)
    {
        return;
    }
    // pg_ctl signals the postmaster of this cluster only (its pid file), and waits for it.
    RunAsOwner(m_binDir + "/pg_ctl -D " + m_dir + "/pg -w -m fast stop > /dev/null");
    m_postgresRunning = false;
}

void LocalDatabases::StartRedis()
{
    const std::string port = std::to_string(m_redisPort);
    std::vector<std::string> arguments = {"redis-server",
                                          "--port",
                                          port,
                                          "--bind",
                                          "127.0.0.1",
                                          "--save",
                                          "",
                                          "--appendonly",
                                          "no",
                                          "--dir",
                                          m_dir,
                                          "--logfile",
                                          m_dir + "/redis.log"};
    // posix_spawnp wants pointers to writable characters and a null at the end. They point into
    // `arguments`, which must stay unchanged until the call.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
    {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    if (posix_spawnp(&m_redis, "redis-server", nullptr, nullptr, argv.data(), environ) != 0)
    {
        throw std::runtime_error("cannot start redis-server (scripts/setup.sh installs it)");
    }
    // A spawned process is not yet listening, so a PING is tried up to 500 times with 10 ms
    // between tries, about five seconds of waiting.
    for (int attempt = 0; attempt < 500; ++attempt)
    {
        try
        {
            RedisConnection connection(RedisUrl());
            connection.Command({"PING"});
            return;
        }
        catch (const std::exception&)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    throw std::runtime_error("Redis did not answer; see " + m_dir + "/redis.log");
}

void LocalDatabases::StopRedis()
{
    // The guard matters: kill() with -1 would signal every process the user may signal. Waiting
    // for the exit reaps the child and frees the port for a restart.
    if (m_redis > 0)
    {
        kill(m_redis, SIGTERM);
        waitpid(m_redis, nullptr, 0);
        m_redis = -1;
    }
}

void LocalDatabases::RestartRedisEmpty()
{
    StopRedis();
    StartRedis();
}

void LocalDatabases::Reset()
{
    PgConnection connection(m_postgresUrl);
    // to_regclass gives NULL for a table that does not exist, so a reset before the schema is
    // created does nothing. The `records` table vouches for the other four.
    connection.Execute("DO $$ BEGIN "
                       "IF to_regclass('records') IS NOT NULL THEN "
                       "TRUNCATE profiles, records, blocked, players, published; "
                       "END IF; END $$");
    RedisConnection redis(RedisUrl());
    redis.Command({"FLUSHALL"});
}

} // namespace bv::server::test
