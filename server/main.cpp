// brickvale-server: the game's web services, and the administrator's commands on their data.
#include "AdminCommands.h"
#include "DataFolderLock.h"
#include "GameServices.h"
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
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

std::filesystem::path DatabasePath(const std::filesystem::path& dataDir,
                                   const std::filesystem::path& database)
{
    return database.empty() ? DatabaseFile(dataDir) : database;
}

int Serve(const HostOptions& host, const ServiceLimits& limits,
          const std::filesystem::path& databaseFile, const std::filesystem::path& settingsFile)
{
    // Everything the server makes (database, log, lock, key) is for its own account only.
    ::umask(077);
    std::string problem;
    std::optional<ServerSecrets> secrets = LoadSecrets(settingsFile, problem);
    if (!secrets)
    {
        Log::Error("Settings: {}", problem);
        return 2;
    }
    const std::filesystem::path dataFolder = std::filesystem::absolute(databaseFile).parent_path();
    const std::unique_ptr<DataFolderLock> lock = DataFolderLock::Take(dataFolder, problem);
    if (!lock)
    {
        Log::Error("Cannot start: {}", problem);
        return 1;
    }
    const std::optional<std::string> playerKey = LoadPlayerKey(dataFolder, problem);
    if (!playerKey)
    {
        Log::Error("Cannot start: {}", problem);
        return 1;
    }
    secrets->playerKey = *playerKey;
    sigset_t signals;
    BlockStopSignals(signals);

    RefusalLog refusals;
    SqliteStorage storage(databaseFile);
    GameServices services(storage, *secrets, GameServices::SystemClock(), limits, &refusals);
    ServiceHost server(services, host, refusals);
    if (!server.Bind(problem))
    {
        Log::Error("Cannot listen on {}:{}: {}", host.host, host.port, problem);
        return 1;
    }
    Log::Info("Data in {}", databaseFile.string());
    server.Start();
    int received = 0;
    sigwait(&signals, &received);
    Log::Info("Stopping");
    server.Stop();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"brickvale-server: profiles, records, blocking, configuration and time for "
                 "the Brickvale game"};
    app.require_subcommand(0, 1);

    HostOptions host;
    std::filesystem::path dataDir = DefaultDataDir();
    std::filesystem::path database;
    std::filesystem::path settings = DefaultSettingsFile();
    app.add_option("--host", host.host, "address to listen on")->capture_default_str();
    app.add_option("--port", host.port, "port to listen on (0: any free one)")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--data-dir", dataDir, "folder of the database")->capture_default_str();
    app.add_option("--database", database, "the SQLite file (default: in the data folder)");
    app.add_option("--settings", settings, "settings file with the salts and the pass phrase")
        ->capture_default_str();
    app.add_option("--threads", host.threads, "requests served side by side")
        ->check(CLI::Range(1, 4096))
        ->capture_default_str();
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
    certificate->needs("--tls-key");

    CLI::App* admin = app.add_subcommand("admin", "work on the services' database");
    admin->require_subcommand(1);
    admin->add_option("--data-dir", dataDir, "folder of the database");
    admin->add_option("--database", database, "the SQLite file (default: in the data folder)");
    std::string userId;
    CLI::App* block = admin->add_subcommand("block", "block a player");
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

    CLI11_PARSE(app, argc, argv);

    try
    {
        if (!admin->parsed())
        {
            limits.maxBodyBytes = host.maxBodyBytes;
            return Serve(host, limits, DatabasePath(dataDir, database), settings);
        }
        SqliteStorage storage(DatabasePath(dataDir, database));
        AdminCommands commands(storage, std::cout, std::cerr);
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
        return commands.PrintLeaders(gameName, count);
    }
    catch (const std::exception& error)
    {
        Log::Error("{}", error.what());
        return 1;
    }
}
