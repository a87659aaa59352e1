// brickvale-server: the game's web services, and the administrator's commands on their data.
#include "AdminCommands.h"
#include "DataFolderLock.h"
#include "GameServices.h"
#include "PostgresStorage.h"
#include "RedisConnection.h"
#include "ServerSettings.h"
#include "ServiceHost.h"
#include "SqliteStorage.h"

#include "engine/Log.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>
#include <pthread.h>
#include <sys/stat.h>

namespace
{

using namespace bv;
using namespace bv::server;

// Waits for Ctrl-C or a termination request. The signals are blocked on every thread
// (set before any thread starts), so they arrive here and nowhere else.
void BlockStopSignals(sigset_t& signals)
{
    // This only fills the caller's set and blocks it; the wait itself is the sigwait in Serve,
    // which must be handed the same set.
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // A thread inherits the mask of the one that creates it, so one started before this call could
    // still take SIGINT and end the process without server.Stop(). A blocked signal stays pending
    // until sigwait collects it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

// --database wins outright, folder included: with --data-dir /a --database /b/x.db the result is
// /b/x.db, and Serve then keeps the lock and the player key in /b, not /a.
std::filesystem::path DatabasePath(const std::filesystem::path& dataDir,
                                   const std::filesystem::path& database)
{
    return database.empty() ? DatabaseFile(dataDir) : database;
}

/// Where the data lives: the SQLite file by default, or a PostgreSQL database with the
/// rankings in Redis, for several processes on one set of data.
struct StorageChoice
{
    // Filled in for PostgreSQL too, since Serve derives the data folder, and so the player key's
    // place, from it.
    std::filesystem::path databaseFile;
    std::string postgresql; ///< a PostgreSQL URL, or empty for SQLite
    std::string rankings;   ///< the Redis address, with PostgreSQL only
    /// Connections to each that the requests share. More sessions than the database's
    /// commits can keep busy only queue on its log: with several processes the total is
    /// what counts.
    size_t connections = 16;

    [[nodiscard]] bool IsShared() const { return !postgresql.empty(); }
};

// Looks at the scheme alone, in lower case; the rest of the URL is left to the connection.
bool IsPostgresqlAddress(std::string_view address)
{
    return address.starts_with("postgresql://") || address.starts_with("postgres://");
}

/// The storage chosen, opened; throws StorageError with the reason when it cannot be.
std::unique_ptr<Storage> OpenStorage(const StorageChoice& choice, size_t connections)
{
    // SQLite needs neither `connections` nor the rankings address; both are ignored on this
    // branch.
    if (!choice.IsShared())
    {
        return std::make_unique<SqliteStorage>(choice.databaseFile);
    }
    // Checked here rather than by the flag parser, so that a wrong address ends the start
    // like an unreachable one: one line saying why, exit code 1.
    if (!IsPostgresqlAddress(choice.postgresql))
    {
        throw StorageError("--storage is not a PostgreSQL URL (postgresql://...)");
    }
    std::string host;
    int port = 0;
    // Parsed just to reject a malformed address early: host and port are dropped, and
    // PostgresStorage gets the text itself.
    if (!RedisConnection::ParseAddress(choice.rankings, host, port))
    {
        throw StorageError("--rankings is not a Redis address (redis://host:port)");
    }
    auto storage =
        std::make_unique<PostgresStorage>(choice.postgresql, choice.rankings, connections);
    Log::Info("Data in PostgreSQL at {}, rankings in Redis", storage->Where());
    return storage;
}

// Returns the process's exit code: 2 when the settings cannot be loaded, 1 for the other failed
// starts, 0 after a requested stop. The locals are destroyed in reverse order, so the server goes
// first, then the services and the storage, and the folder's lock is released after the database
// has closed.
int Serve(const HostOptions& host, const ServiceLimits& limits, const StorageChoice& choice,
          const std::filesystem::path& settingsFile)
{
    const std::filesystem::path& databaseFile = choice.databaseFile;
    // Everything the server makes (database, log, lock, key) is for its own account only.
    ::umask(077);
    std::string problem;
    std::optional<ServerSecrets> secrets = LoadSecrets(settingsFile, problem);
    if (!secrets)
    {
        Log::Error("Settings: {}", problem);
        return 2;
    }
    // Made absolute first, because a bare file name has an empty parent: "x.db" started from /srv
    // gives /srv.
    const std::filesystem::path dataFolder = std::filesystem::absolute(databaseFile).parent_path();
    // The lock keeps a second process off the SQLite file; processes sharing PostgreSQL share
    // the data folder for its player key alone, which they must all sign with.
    std::unique_ptr<DataFolderLock> lock;
    if (!choice.IsShared())
    {
        lock = DataFolderLock::Take(dataFolder, problem);
    }
    else
    {
        // Under the umask set above a new folder comes out as 0700 (0777 without 077); one that
        // exists already keeps its mode.
        std::filesystem::create_directories(dataFolder);
    }
    // With shared storage the lock stays null on purpose, so a null lock alone does not mean
    // failure.
    if (!lock && !choice.IsShared())
    {
        Log::Error("Cannot start: {}", problem);
        return 1;
    }
    // Comes after the lock, so that with SQLite a second process has already given up before it
    // reaches the key.
    const std::optional<std::string> playerKey = LoadPlayerKey(dataFolder, problem);
    if (!playerKey)
    {
        Log::Error("Cannot start: {}", problem);
        return 1;
    }
    secrets->playerKey = *playerKey;
    sigset_t signals;
    // Has to come before OpenStorage: SqliteStorage runs threads of its own, such as the one
    // writing request numbers, and they must inherit the blocked signals.
    BlockStopSignals(signals);

    // The services hold a pointer to this and the server is given a reference, so it is declared
    // before both and outlives them.
    RefusalLog refusals;
    std::unique_ptr<Storage> storage;
    try
    {
        // The smaller of the two limits: 8 threads with 16 connections allowed open 8, while 64
        // threads open 16 and share them.
        storage =
            OpenStorage(choice, std::min(static_cast<size_t>(host.threads), choice.connections));
    }
    catch (const StorageError& error)
    {
        // Other exceptions pass through to the handler in main, which also ends with exit code 1.
        Log::Error("Cannot start: {}", error.what());
        return 1;
    }
    GameServices services(*storage, *secrets, GameServices::SystemClock(), limits, &refusals);
    ServiceHost server(services, host, refusals);
    // Bound before anything is served, so an address that cannot be had ends the start with a
    // message and exit code 1.
    if (!server.Bind(problem))
    {
        Log::Error("Cannot listen on {}:{}: {}", host.host, host.port, problem);
        return 1;
    }
    if (!choice.IsShared())
    {
        Log::Info("Data in {}", databaseFile.string());
    }
    server.Start();
    int received = 0;
    // This thread sleeps here while others serve. A Ctrl-C pressed during start-up, after the
    // signals were blocked, is still pending and ends the wait at once. Which signal came does not
    // matter, as both stop the server alike.
    sigwait(&signals, &received);
    Log::Info("Stopping");
    // Requests must have ended before the locals go: the storage's destructor then writes the last
    // request numbers to the SQLite file.
    server.Stop();
    return 0;
}

} // namespace

// Without a subcommand this runs the server; with "admin" it opens the storage, carries out one
// command and ends. The options write straight into the variables below, so what these hold before
// the parse are the defaults.
int main(int argc, char** argv)
{
    CLI::App app{"brickvale-server: profiles, records, blocking, configuration and time for "
                 "the Brickvale game"};
    app.require_subcommand(0, 1);

    HostOptions host;
    std::filesystem::path dataDir = DefaultDataDir();
    std::filesystem::path database;
    std::filesystem::path settings = DefaultSettingsFile();
    // capture_default_str copies the variable's value at this moment into the help text, so a
    // default changed further down would not show there.
    app.add_option("--host", host.host, "address to listen on")->capture_default_str();
    app.add_option("--port", host.port, "port to listen on (0: any free one)")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--data-dir", dataDir, "folder of the database")->capture_default_str();
    // Left empty to mean "in the data folder"; DatabasePath settles it after the parse, when
    // --data-dir is known.
    app.add_option("--database", database, "the SQLite file (default: in the data folder)");
    StorageChoice choice;
    auto* storageOption =
        app.add_option("--storage", choice.postgresql,
                       "keep the data in PostgreSQL (postgresql://...) instead of the SQLite "
                       "file, for several server processes; the password from PGPASSWORD or "
                       "~/.pgpass")
            ->envname("BRICKVALE_STORAGE");
    auto* rankingsOption = app.add_option("--rankings", choice.rankings,
                                          "with --storage: the Redis holding the rankings "
                                          "(redis://host:port)")
                               ->envname("BRICKVALE_RANKINGS");
    app.add_option("--storage-connections", choice.connections,
                   "with --storage: connections to PostgreSQL and to Redis, each")
        ->check(CLI::Range(size_t{1}, size_t{1000}))
        ->capture_default_str()
        ->needs(storageOption);
    // Needed in both directions, so the two come together or not at all. A value from the
    // environment counts as given: BRICKVALE_STORAGE alone, without a rankings address, is
    // refused.
    rankingsOption->needs(storageOption);
    storageOption->needs(rankingsOption);
    app.add_option("--settings", settings, "settings file with the salts and the pass phrase")
        ->capture_default_str();
    app.add_option("--threads", host.threads, "requests served side by side")
        ->check(CLI::Range(1, 4096))
        ->capture_default_str();
    // Range takes both ends as one type, hence size_t{1} rather than a plain 1. The upper end, 1
    // << 30, is 1 GiB.
    app.add_option("--max-body-bytes", host.maxBodyBytes, "largest profile upload accepted")
        ->check(CLI::Range(size_t{1}, size_t{1} << 30))
        ->capture_default_str();
    ServiceLimits limits;
    app.add_option("--max-player-bytes", limits.maxPlayerBytes,
                   "what one player may keep on the server")
        ->check(CLI::Range(size_t{1024}, size_t{1} << 30))
        ->capture_default_str();
    app.add_option("--request-deadline-ms", host.requestDeadlineMs,
                   "time for one whole request, header and body")
        ->check(CLI::Range(int64_t{100}, int64_t{600'000}))
        ->capture_default_str();
    app.add_option("--max-header-bytes", host.maxHeaderBytes, "request line and headers together")
        ->check(CLI::Range(size_t{1024}, size_t{1} << 20))
        ->capture_default_str();
    app.add_option("--max-header-lines", host.maxHeaderLines)
        ->check(CLI::Range(size_t{4}, size_t{10'000}))
        ->capture_default_str();
    app.add_option("--max-connections-per-address", host.maxConnectionsPerAddress)
        ->check(CLI::Range(size_t{1}, size_t{1'000'000}))
        ->capture_default_str();
    // Linux silently lowers a listen backlog above net.core.somaxconn to that value, so a large
    // figure here may need the system setting raised too.
    app.add_option("--backlog", host.backlog, "connections the kernel queues for us")
        ->check(CLI::Range(511, 65535))
        ->capture_default_str();
    app.add_option("--address-rate", host.addressRate, "requests a second per address (0: any)")
        ->check(CLI::Range(0.0, 1e9))
        ->capture_default_str();
    app.add_option("--address-burst", host.addressBurst)
        ->check(CLI::Range(1.0, 1e9))
        ->capture_default_str();
    app.add_option("--player-rate", limits.playerRate,
                   "signed requests a second per player (0: any)")
        ->check(CLI::Range(0.0, 1e9))
        ->capture_default_str();
    app.add_option("--player-burst", limits.playerBurst)
        ->check(CLI::Range(1.0, 1e9))
        ->capture_default_str();
    auto* certificate =
        app.add_option("--tls-certificate", host.tlsCertificate, "serve HTTPS: certificate chain")
            ->check(CLI::ExistingFile);
    app.add_option("--tls-key", host.tlsKey, "serve HTTPS: private key")
        ->check(CLI::ExistingFile)
        ->needs(certificate);
    // Looks the key option up by name, so it must follow the line that adds it. With the needs
    // above, certificate and key are accepted only as a pair.
    certificate->needs("--tls-key");

    CLI::App* admin = app.add_subcommand("admin", "work on the services' database");
    // Exactly one command per run; the chain of checks at the end of main relies on it.
    admin->require_subcommand(1);
    // Declared again so that these flags may also follow the word "admin"; they fill the same
    // variables as the server's own.
    admin->add_option("--data-dir", dataDir, "folder of the database");
    admin->add_option("--database", database, "the SQLite file (default: in the data folder)");
    auto* adminStorage = admin->add_option("--storage", choice.postgresql, "the PostgreSQL URL")
                             ->envname("BRICKVALE_STORAGE");
    auto* adminRankings =
        admin->add_option("--rankings", choice.rankings, "the Redis address (redis://host:port)")
            ->envname("BRICKVALE_RANKINGS");
    adminStorage->needs(adminRankings);
    adminRankings->needs(adminStorage);
    std::string userId;
    CLI::App* block = admin->add_subcommand("block", "block a player");
    // Shares userId with unblock, which works because one run never parses both.
    block->add_option("ID", userId, "the player's user id")->required();
    CLI::App* unblock = admin->add_subcommand("unblock", "lift a player's block");
    unblock->add_option("ID", userId, "the player's user id")->required();
    std::filesystem::path configuration;
    bool testConfiguration = false;
    CLI::App* publish = admin->add_subcommand("publish-config", "publish a configuration file");
    publish->add_option("FILE", configuration, "the configuration JSON")->required();
    publish->add_flag("--test", testConfiguration, "publish it for debug builds (test/)");
    std::string version;
    CLI::App* minVersion =
        admin->add_subcommand("set-min-version", "set the minimum application version");
    minVersion->add_option("TEXT", version, "for example 1.4")->required();
    std::string gameName;
    int64_t count = 20;
    CLI::App* leaders = admin->add_subcommand("leaders", "print a game's leader list");
    leaders->add_option("GAME", gameName, "Korvid, Zibba, Dravik, Lantoro, Ostrel or Murrel")
        ->required();
    leaders->add_option("--count", count, "rows to print")
        ->check(CLI::Range(int64_t{1}, int64_t{1000000}))
        ->capture_default_str();

    // Returns from main on a bad flag, and with code 0 on --help; the code below can count on
    // complete, checked values.
    CLI11_PARSE(app, argc, argv);

    try
    {
        if (!admin->parsed())
        {
            // One flag, two users: the host and the services each have their own limit. Without
            // this copy --max-body-bytes 5000 would change the host's and leave the services at
            // their default.
            limits.maxBodyBytes = host.maxBodyBytes;
            choice.databaseFile = DatabasePath(dataDir, database);
            return Serve(host, limits, choice, settings);
        }
        choice.databaseFile = DatabasePath(dataDir, database);
        // Commands run one at a time on this thread, so one connection is enough. No folder lock
        // is taken, which lets them work beside a running server; with SQLite it notices the
        // commit at its next call.
        const std::unique_ptr<Storage> storage = OpenStorage(choice, 1);
        AdminCommands commands(*storage, std::cout, std::cerr);
        if (block->parsed())
        {
            return commands.Block(userId);
        }
        if (unblock->parsed())
        {
            return commands.Unblock(userId);
        }
        if (publish->parsed())
        {
            return commands.PublishConfiguration(configuration, testConfiguration);
        }
        if (minVersion->parsed())
        {
            return commands.SetMinimumVersion(version);
        }
        // The one command left, as the parser insists on one. A new command needs its own check
        // above, or it would end up printing a leader list.
        return commands.PrintLeaders(gameName, count);
    }
    catch (const std::exception& error)
    {
        // Catches failures of both paths, such as a StorageError from an admin command or a data
        // folder that cannot be created in Serve.
        Log::Error("{}", error.what());
        return 1;
    }
}
