// What an outsider can do to the HTTP layer: hold connections with slow bytes, swell a request
// with headers, open more connections than a player needs, flood requests, start a second
// server on the port. Raw sockets, so that the bytes go out exactly as written.
#include "ServerFixture.h"

#include "DataFolderLock.h"
#include "RefusalLog.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace bv::server::test
{
namespace
{

class Socket
{
public:
    explicit Socket(int port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~Socket() { ::close(m_fd); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    [[nodiscard]] bool IsConnected() const { return m_connected; }

    /// False once the peer has closed or reset the connection.
    bool Send(std::string_view bytes)
    {
        while (!bytes.empty())
        {
            const ssize_t sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0)
            {
                return false;
            }
            bytes.remove_prefix(static_cast<size_t>(sent));
        }
        return true;
    }

    /// Waits up to `ms` for bytes; true when the peer has closed (or reset) the connection.
    /// What came before the close is added to `received`.
    bool IsClosedWithin(int ms, std::string& received)
    {
        pollfd poll{.fd = m_fd, .events = POLLIN, .revents = 0};
        while (::poll(&poll, 1, ms) > 0)
        {
            char buffer[4096];
            const ssize_t read = ::recv(m_fd, buffer, sizeof(buffer), 0);
            if (read <= 0)
            {
                return true;
            }
            received.append(buffer, static_cast<size_t>(read));
        }
        return false;
    }

private:
    int m_fd;
    bool m_connected = false;
};

class HttpLimitsTest : public ServerTest
{
protected:
    /// The default settings on the loopback address, except for what a test sets (the port
    /// included: 0 for any free one).
    static HostOptions Host(HostOptions options)
    {
        options.host = "127.0.0.1";
        return options;
    }
};

TEST_F(HttpLimitsTest, SlowSendersAreCutOffAndHoldNobodyElseUp)
{
    // Two workers and six times as many senders that trickle a byte every 50 ms: none of them
    // ever finishes its header, and each is closed once its request's second is up.
    StartServer(Host({.port = 0, .threads = 2, .requestDeadlineMs = 1000, .addressRate = 0}),
                ServiceLimits{.playerRate = 0});
    constexpr int kHolders = 12;
    constexpr int kMostDrips = 200; // ten seconds of bytes
    std::atomic<int> cutOff = 0;
    std::vector<std::thread> holders;
    for (int i = 0; i < kHolders; ++i)
    {
        holders.emplace_back(
            [&]
            {
                Socket socket(m_host->Port());
                std::string received;
                if (!socket.Send("GET /timetimetime.php HTTP/1.1\r\nHost: x\r\nX-Slow: "))
                {
                    return;
                }
                for (int drip = 0; drip < kMostDrips; ++drip)
                {
                    if (!socket.Send("a") || socket.IsClosedWithin(50, received))
                    {
                        ++cutOff;
                        return;
                    }
                }
            });
    }
    // While they trickle, a player's request is answered.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    httplib::Client player("127.0.0.1", m_host->Port());
    player.set_read_timeout(5, 0);
    const auto answer = player.Get("/timetimetime.php");
    for (std::thread& holder : holders)
    {
        holder.join();
    }
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(cutOff, kHolders) << "every slow request is closed at its deadline";
}

TEST_F(HttpLimitsTest, AHeaderFloodIsRefusedWithoutAnAnswerOfSuccess)
{
    const struct
    {
        const char* what;
        int lines;
        size_t lineBytes;
    } cases[] = {
        {"many long lines", 2000, 8000},
        {"too many short lines", 200, 10},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Socket socket(m_host->Port());
        ASSERT_TRUE(socket.IsConnected());
        std::string request = "GET /timetimetime.php HTTP/1.1\r\nHost: x\r\n";
        socket.Send(request);
        const std::string line = "X-Flood: " + std::string(c.lineBytes, 'f') + "\r\n";
        // The server may close while we are still sending: then the rest does not go.
        for (int i = 0; i < c.lines && socket.Send(line); ++i)
        {
        }
        socket.Send("\r\n");
        std::string received;
        EXPECT_TRUE(socket.IsClosedWithin(5000, received));
        EXPECT_EQ(received.find("200 OK"), std::string::npos) << received.substr(0, 200);
        if (!received.empty())
        {
            EXPECT_TRUE(received.starts_with("HTTP/1.1 431")) << received.substr(0, 200);
        }
    }
    EXPECT_EQ(Get("/timetimetime.php")->status, 200);
}

TEST_F(HttpLimitsTest, AnAddressGetsItsShareOfConnections)
{
    StartServer(Host({.port = 0, .threads = 2, .maxConnectionsPerAddress = 3, .addressRate = 0}),
                ServiceLimits{.playerRate = 0});
    // Each held connection is answered once, so that the server has surely counted it
    // before the next comes.
    std::vector<std::unique_ptr<Socket>> held;
    for (int i = 0; i < 3; ++i)
    {
        held.push_back(std::make_unique<Socket>(m_host->Port()));
        ASSERT_TRUE(held.back()->IsConnected());
        ASSERT_TRUE(held.back()->Send("GET /timetimetime.php HTTP/1.1\r\nHost: x\r\n\r\n"));
        std::string answer;
        for (int wait = 0; wait < 100 && answer.find("\r\n\r\n") == std::string::npos; ++wait)
        {
            ASSERT_FALSE(held.back()->IsClosedWithin(50, answer));
        }
        ASSERT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
    }
    Socket extra(m_host->Port());
    std::string received;
    EXPECT_TRUE(extra.IsClosedWithin(5000, received)) << "the fourth is closed at once";
    EXPECT_TRUE(received.empty());

    // One let go, and there is room again (once the server has seen it go).
    held.pop_back();
    bool answered = false;
    for (int attempt = 0; attempt < 200 && !answered; ++attempt)
    {
        httplib::Client client("127.0.0.1", m_host->Port());
        const auto result = client.Get("/timetimetime.php");
        answered = result && result->status == 200;
        if (!answered)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    EXPECT_TRUE(answered);
}

TEST_F(HttpLimitsTest, FloodsAreStoppedPerAddressAndPerPlayer)
{
    // Rates so low that nothing refills while the test runs: the bursts are what passes.
    StartServer(Host({.port = 0, .threads = 2, .addressRate = 0.001, .addressBurst = 30}),
                ServiceLimits{.playerRate = 0.001, .playerBurst = 3});
    std::vector<int> statuses;
    for (int i = 0; i < 4; ++i)
    {
        statuses.push_back(Get(SignedStoreRecordTarget("flood", "F", "Korvid", 10 + i, 1))->status);
    }
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429})) << "per player";
    EXPECT_EQ(Get(SignedStoreRecordTarget("calm", "C", "Korvid", 10, 1))->status, 200)
        << "another player is not held back by the first";

    int refused = 0;
    for (int i = 0; i < 40; ++i)
    {
        const auto result = Client().Get("/timetimetime.php");
        refused += result && result->status == 429 ? 1 : 0;
    }
    EXPECT_GE(refused, 40 - 30 + 5) << "per address, after its burst";
}

TEST_F(HttpLimitsTest, APlayerKeepsNoMoreThanTheirShare)
{
    StartServer(Host({.port = 0, .threads = 2, .addressRate = 0}),
                ServiceLimits{.maxPlayerBytes = 2048, .playerRate = 0});
    const std::string big = "{\"a\":\"" + std::string(4000, 'x') + "\"}";
    const auto result = Put("/index.php?updateprofile&userid=hog&v=1&trusted=", big);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 413);
    EXPECT_FALSE(Store().LoadProfile("hog"));
}

TEST_F(HttpLimitsTest, ASecondServerCannotTakeThePort)
{
    RefusalLog refusals;
    ServiceHost second(*m_services, Host({.port = m_host->Port()}), refusals);
    std::string error;
    EXPECT_FALSE(second.Bind(error));
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    EXPECT_EQ(Get("/timetimetime.php")->status, 200);
}

TEST(DataFolderLockTest, OneServerAFolder)
{
    const std::filesystem::path folder = bv::test::UniqueTempDir("bv-lock-test-");
    std::string error;
    std::unique_ptr<DataFolderLock> first = DataFolderLock::Take(folder, error);
    ASSERT_TRUE(first) << error;
    EXPECT_FALSE(DataFolderLock::Take(folder, error));
    EXPECT_NE(error.find("in use by another brickvale-server (process " +
                         std::to_string(::getpid()) + ")"),
              std::string::npos)
        << error;
    first.reset();
    EXPECT_TRUE(DataFolderLock::Take(folder, error)) << "free again once the holder is gone";
    std::filesystem::remove_all(folder);
}

TEST(RefusalLogTest, WritesOneLinePerIntervalWithTheCounts)
{
    std::vector<std::string> lines;
    RefusalLog log(std::chrono::hours(1), [&](const std::string& line) { lines.push_back(line); });
    for (int i = 0; i < 1000; ++i)
    {
        log.Note("wrong signature", "dev-" + std::to_string(i));
    }
    log.Note("too many requests", "dev-x");
    EXPECT_TRUE(lines.empty()) << "nothing before the interval is over";
    log.Flush();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Refused 1001 requests"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("wrong signature 1000 (first: dev-0)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("too many requests 1"), std::string::npos) << lines[0];
    log.Flush();
    EXPECT_EQ(lines.size(), 1u) << "a quiet interval writes nothing";
}

} // namespace
} // namespace bv::server::test
