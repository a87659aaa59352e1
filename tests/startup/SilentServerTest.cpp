// Start-up against a server that takes connections and never answers: the requests go out in
// their order, start-up waits for them no longer than its budget in all, and then goes on as
// without a network to the menu.
#include "StartUpFixture.h"

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/WebRequest.h"
#include "online/OnlineSettings.h"
#include "progression/Balance.h"
#include "services/SceneLoader.h"
#include "startup/StartGame.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bv::test
{
namespace
{

/// A listening socket on the loopback address that accepts every connection, reads what is
/// sent and answers nothing, ever.
class SilentServer
{
public:
    SilentServer()
    {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(m_listener, 64);
        socklen_t size = sizeof(address);
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
    }
    ~SilentServer()
    {
        for (const Connection& c : m_connections)
            close(c.fd);
        close(m_listener);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    [[nodiscard]] std::string Url() const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + "/";
    }

    /// Takes new connections and what has come on them, without waiting.
    void Drain()
    {
        for (int fd; (fd = accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;)
            m_connections.push_back({fd, {}});
        for (Connection& c : m_connections)
        {
            char chunk[2048];
            for (ssize_t n; (n = read(c.fd, chunk, sizeof(chunk))) > 0;)
                c.received.append(chunk, static_cast<size_t>(n));
        }
    }

    /// The path of every request line received so far, in the order the connections came.
    [[nodiscard]] std::vector<std::string> Paths() const
    {
        std::vector<std::string> paths;
        for (const Connection& c : m_connections)
        {
            const size_t start = c.received.find(' ');
            const size_t end = c.received.find(' ', start + 1);
            if (start != std::string::npos && end != std::string::npos)
                paths.push_back(c.received.substr(start + 1, end - start - 1));
        }
        return paths;
    }

private:
    struct Connection
    {
        int fd;
        std::string received;
    };
    int m_listener = -1;
    int m_port = 0;
    std::vector<Connection> m_connections;
};

/// Index of the first of `paths` that contains `part`; the size when none does.
size_t IndexOf(const std::vector<std::string>& paths, const std::string& part)
{
    for (size_t i = 0; i < paths.size(); ++i)
        if (paths[i].find(part) != std::string::npos)
            return i;
    return paths.size();
}

/// Index of the first log line of `lines` that contains `part`; the size when none does.
size_t LineIndex(const std::vector<std::string>& lines, const std::string& part)
{
    return IndexOf(lines, part);
}

TEST_F(StartUpTest, ASilentServerCostsTheOnlineBudgetThenStartUpGoesOnAsOffline)
{
    SilentServer server;
    OnlineSettings settings = OnlineSettings::Current();
    settings.profileUrl = settings.recordsUrl = settings.balanceUrl = settings.termsUrl =
        server.Url();
    OnlineSettings::Set(settings);
    WebRequest::SetTransport(nullptr); // the real network client
    (void)Log::TakeRecent();

    Launch();
    int frames = 0;
    const bool reached = StepUntil(
        [&]
        {
            server.Drain();
            ++frames;
            return !SceneManager::IsLoadPending() &&
                   ActiveSceneName() == SceneLoader::kMainMenuScene;
        },
        60 * 20);
    ASSERT_TRUE(reached) << "start-up still waits after 20 seconds of frames";

    // The budget was waited out, not skipped, and nothing waited beyond it (a frame is a
    // sixtieth of a second here; a few more for the scenes to load).
    const int budgetFrames = static_cast<int>(StartGame::kOnlineBudgetSeconds * 60.0);
    EXPECT_GE(frames, budgetFrames);
    EXPECT_LE(frames, budgetFrames + 30);

    // The steps ran in their order, each given up in turn, then the offline configuration.
    const std::vector<std::string> lines = Log::Recent();
    const size_t terms = LineIndex(lines, "Terms switch: Error - no answer in time");
    const size_t version = LineIndex(lines, "no answer to the version check in time");
    const size_t block = LineIndex(lines, "no answer to the block check in time");
    const size_t balance = LineIndex(lines, "Balance download: Error - no answer in time");
    EXPECT_LT(terms, version);
    EXPECT_LT(version, block);
    EXPECT_LT(block, balance);
    EXPECT_LT(balance, lines.size());
    EXPECT_FALSE(Balance::Instance().IsFromStoredCopy());

    // Every request reached the socket, in the same order.
    for (int i = 0; i < 30; ++i)
    {
        StepFrames(1);
        server.Drain();
    }
    const std::vector<std::string> paths = server.Paths();
    const size_t termsPath = IndexOf(paths, "switchgdpr/dlg2.txt");
    const size_t versionPath = IndexOf(paths, "minappandroidversion");
    const size_t blockPath = IndexOf(paths, "chkblck");
    EXPECT_LT(termsPath, versionPath) << ::testing::PrintToString(paths);
    EXPECT_LT(versionPath, blockPath) << ::testing::PrintToString(paths);
    EXPECT_LT(blockPath, paths.size()) << ::testing::PrintToString(paths);
}

} // namespace
} // namespace bv::test
