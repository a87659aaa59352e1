// brickvale-server: the game's web services, and the administrator's commands on their data.
#include "AdminCommands.h"
#include "GameServices.h"
#include "ServerSettings.h"
#include "ServiceHost.h"
#include "SqliteStorage.h"

#include "engine/Log.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>
#include <pthread.h>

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

int Serve(const HostOptions& host, const std::filesystem::path& databaseFile,
          const std::filesystem::path& settingsFile)
{
    std::string problem;
    const std::optional<ServerSecrets> secrets = LoadSecrets(settingsFile, problem);
    if (!secrets)
    {
        Log::Error("Settings: {}", problem);
        return 2;
    }
    sigset_t signals;
    BlockStopSignals(signals);

    SqliteStorage storage(databaseFile);
    GameServices services(storage, *secrets, GameServices::SystemClock(), host.maxBodyBytes);
    ServiceHost server(services, host);
    if (!server.Bind())
    {
        Log::Error("Cannot listen on {}:{}", host.host, host.port);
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
            return Serve(host, DatabasePath(dataDir, database), settings);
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
