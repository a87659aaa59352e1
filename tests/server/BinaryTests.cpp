// The brickvale-server program itself: flags, the shipped settings, the admin command on the
// database of a running server, and a clean stop.
#include "ServerFixture.h"

#include "engine/Json.h"

#include <arpa/inet.h>
#include <csignal>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs the built server as a child process and judges it from outside, by its HTTP answers, exit
// codes, output and files. Spawn starts a process with its output in a log, Wait collects its end
// and reads that log, and Run joins the two for commands that finish by themselves. A long-running
// server is kept in m_server, so that TearDown can end it when a failed assertion leaves the test
// early. A test that has waited for the server itself must set m_server back to -1.
extern char** environ;

namespace bv::server::test
{
namespace
{

const std::filesystem::path kProgram = std::filesystem::path(BV_BINARY_DIR) / "brickvale-server";

struct Finished
{
    // Stays -1 for a process that was ended by a signal, so expecting 0 also rules out a crash.
    int exitCode = -1;
    std::string output;
};

class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(kProgram)) << "build brickvale-server first";
        // The process id keeps test programs running at the same time out of each other's folders.
        m_dir = std::filesystem::temp_directory_path() /
                ("bv-program-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
    }

    void TearDown() override
    {
        // The check matters: kill with -1 would signal every process this user may signal.
        if (m_server > 0)
        {
            kill(m_server, SIGKILL);
            // Collects the killed child, so that it is gone before its data folder is removed.
            waitpid(m_server, nullptr, 0);
        }
        std::filesystem::remove_all(m_dir);
    }

    // Starts the program with its output going to `log`; gives its process id.
    pid_t Spawn(const std::vector<std::string>& arguments, const std::filesystem::path& log,
                char** environment = environ)
    {
        // Owns the strings that argv points into, so it must not change once the pointers are
        // taken. The first entry is the program's own name, as argv[0].
        std::vector<std::string> all = {kProgram.string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all)
        {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Comes after the open, since it copies the descriptor that now leads to the log. Both
        // streams share one file position and so do not overwrite each other.
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = 0;
        // posix_spawn returns the error number itself and does not report through errno.
        const int failed =
            posix_spawn(&pid, kProgram.c_str(), &files, nullptr, argv.data(), environment);
        posix_spawn_file_actions_destroy(&files);
        EXPECT_EQ(failed, 0);
        return failed == 0 ? pid : -1;
    }

    Finished Wait(pid_t pid, const std::filesystem::path& log)
    {
        int status = 0;
        // Waiting first means the log is complete when it is read.
        waitpid(pid, &status, 0);
        std::ifstream in(log);
        std::ostringstream text;
        text << in.rdbuf();
        return Finished{.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                        .output = text.str()};
    }

    Finished Run(const std::vector<std::string>& arguments, char** environment = environ)
    {
        // The log is emptied at each start, so a run sees just its own output. The server writes
        // to a different file and is not disturbed.
        const std::filesystem::path log = m_dir / "run.log";
        return Wait(Spawn(arguments, log, environment), log);
    }

    // The port is left at 0, which lets the system choose a free one; getsockname then tells
    // which. The probe is closed so that the server can bind the port itself.
    static int FreePort()
    {
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        bind(probe, reinterpret_cast<sockaddr*>(&address), size);
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
        close(probe);
        return ntohs(address.sin_port);
    }

    std::filesystem::path m_dir;
    pid_t m_server = -1;
};

// The expected hashes and decrypted answers are computed from the settings file itself, so
// changing a value there needs no change in the tests.
Json ShippedSettings()
{
    std::ifstream in(std::filesystem::path(BV_CONTENT_DIR) / "settings.json");
    return Json::parse(in);
}

TEST_F(ProgramTest, ServesWithTheShippedSettingsAndTheAdminWorksAlongside)
{
    const int port = FreePort();
    const std::filesystem::path log = m_dir / "server.log";
    m_server =
        Spawn({"--port", std::to_string(port), "--data-dir", (m_dir / "data").string()}, log);
    ASSERT_GT(m_server, 0);

    httplib::Client client("127.0.0.1", port);
    client.set_url_encode(false);
    // Wait until it accepts connections (or has given up).
    for (int attempt = 0; attempt < 1000 && !client.Get("/timetimetime.php"); ++attempt)
    {
        // With WNOHANG, 0 means the child is still running. Its process id would mean it has
        // ended, and waiting on would be pointless.
        ASSERT_EQ(waitpid(m_server, nullptr, WNOHANG), 0) << "the server ended early";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto time = client.Get("/timetimetime.php");
    ASSERT_TRUE(time);
    const Json settings = ShippedSettings();
    const std::string serverSalt = settings.at("ServerSalt");
    const std::string passPhrase = settings.at("AnswerPassPhrase");
    // The time is taken from the answer and the hash recomputed over it, so the test does not
    // depend on the clock.
    const std::string t = time->body.substr(0, time->body.find(':'));
    EXPECT_EQ(time->body, t + ":" + ClientSha1(ClientSha1(serverSalt) + ClientSha1(t)));

    const std::string dataDir = (m_dir / "data").string();
    // The admin command is a second process on the same data folder. The next request has to show
    // its change, so the running server must not answer from an older state.
    EXPECT_EQ(Run({"admin", "--data-dir", dataDir, "block", "dev-1"}).exitCode, 0);
    const auto blocked = client.Get("/?chkblck&userid=dev-1");
    ASSERT_TRUE(blocked);
    EXPECT_EQ(OpensslDecryptAnswer(blocked->body, passPhrase), "1");
    EXPECT_EQ(Run({"admin", "--data-dir", dataDir, "unblock", "dev-1"}).exitCode, 0);
    EXPECT_EQ(OpensslDecryptAnswer(client.Get("/?chkblck&userid=dev-1")->body, passPhrase), "0");

    EXPECT_EQ(Run({"admin", "--data-dir", dataDir, "set-min-version", "1.4"}).exitCode, 0);
    EXPECT_EQ(client.Get("/minappandroidversion.html")->body, "1.4");

    const std::string scoreSalt = settings.at("ScoreSalt");
    // The player registers first and signs the record with the secret it was given.
    const auto registered = client.Post("/index.php?register&userid=dev-2", "", "text/plain");
    ASSERT_TRUE(registered);
    ASSERT_EQ(registered->status, 200);
    const std::string record =
        StoreRecordTarget("dev-2", "Ann", "Zibba", 77, 3,
                          ClientRecordHash("Zibba", 77, "dev-2", 3, "Ann", scoreSalt));
    // The body of the registration answer is the secret that signs this request, so registering
    // has to come first.
    const auto stored = client.Get(SignTarget(record, "GET", "", registered->body, 1).c_str());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, 200);
    const Finished leaders = Run({"admin", "--data-dir", dataDir, "leaders", "Zibba"});
    EXPECT_EQ(leaders.exitCode, 0);
    // One tab-separated line, starting with the rank. Comparing the whole output also shows that
    // no other record is listed.
    EXPECT_EQ(leaders.output, "1\tAnn\t77\t3\tdev-2\n");
    EXPECT_NE(Run({"admin", "--data-dir", dataDir, "leaders", "Tetris"}).exitCode, 0);

    kill(m_server, SIGTERM);
    // An exit code of 0 needs the server to catch SIGTERM and leave normally; dying from the
    // signal would give -1.
    const Finished stopped = Wait(m_server, log);
    // The process has been collected and its id may be given to another one, so TearDown must not
    // signal it.
    m_server = -1;
    EXPECT_EQ(stopped.exitCode, 0) << stopped.output;
    EXPECT_EQ(stopped.output.find(serverSalt), std::string::npos);
    EXPECT_EQ(stopped.output.find(passPhrase), std::string::npos);
}

TEST_F(ProgramTest, ASecondServerOnThePortOrTheDataFolderIsRefusedAndFilesAreTheOwners)
{
    const int port = FreePort();
    const std::filesystem::path dataDir = m_dir / "data";
    // However open the umask it starts under, what the server makes is for its owner only.
    const mode_t umaskBefore = umask(022);
    m_server = Spawn({"--port", std::to_string(port), "--data-dir", dataDir.string()},
                     m_dir / "server.log");
    umask(umaskBefore);
    ASSERT_GT(m_server, 0);
    httplib::Client client("127.0.0.1", port);
    for (int attempt = 0; attempt < 1000 && !client.Get("/timetimetime.php"); ++attempt)
    {
        ASSERT_EQ(waitpid(m_server, nullptr, WNOHANG), 0) << "the server ended early";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(client.Post("/index.php?register&userid=dev-1", "", "text/plain")->status, 200);

    const Finished samePort =
        Run({"--port", std::to_string(port), "--data-dir", (m_dir / "other").string()});
    EXPECT_EQ(samePort.exitCode, 1);
    EXPECT_NE(samePort.output.find("the port is in use"), std::string::npos) << samePort.output;
    const Finished sameFolder =
        Run({"--port", std::to_string(FreePort()), "--data-dir", dataDir.string()});
    EXPECT_EQ(sameFolder.exitCode, 1);
    EXPECT_NE(sameFolder.output.find("is in use by another brickvale-server"), std::string::npos)
        << sameFolder.output;
    EXPECT_EQ(client.Get("/timetimetime.php")->status, 200) << "the first one serves on";

    using std::filesystem::perms;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
    {
        ++files;
        EXPECT_EQ(entry.status().permissions() & (perms::group_all | perms::others_all),
                  perms::none)
            << entry.path();
    }
    // Without this count an empty folder would pass the permission loop unnoticed.
    EXPECT_GE(files, 3) << "database, lock and key at least";
}

TEST_F(ProgramTest, RefusesToStartWithoutUsableSecretsAndDoesNotPrintThem)
{
    const std::string secret = "not-a-salt-but-secret";
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
    {
        variables.emplace_back(*variable);
    }
    variables.push_back("BRICKVALE_SERVER_SALT=" + secret);
    // Filled after the last push_back, because a growing vector may move its strings and leave
    // these pointers dangling.
    std::vector<char*> environment;
    for (std::string& variable : variables)
    {
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);

    const Finished bad = Run({"--port", "0", "--data-dir", m_dir.string()}, environment.data());
    // Unusable settings end with 2, whereas a port or folder in use ends with 1. The message has
    // to name the setting but not repeat its value.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("ServerSalt"), std::string::npos) << bad.output;
    EXPECT_EQ(bad.output.find(secret), std::string::npos) << bad.output;

    const Finished missing = Run({"--settings", (m_dir / "none.json").string()});
    EXPECT_EQ(missing.exitCode, 2) << missing.output;
}

} // namespace
} // namespace bv::server::test
