/*
 * Checks web requests from start to callback, with the real transport against a local HTTP server
 * and with MemoryWebTransport, whose answers come from a handler in the test. Get and Put return a
 * request that is still pending; detail::WebPump moves it on, completes it and calls onDone.
 * WebShutdown aborts what is still pending. The server's handlers run on other threads, so what
 * they record is guarded by a mutex or is atomic. The transport is a global setting, which is why
 * the fixtures set or reset it.
 */
#include "engine/WebRequest.h"
#include "engine/detail/Systems.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace bv
{
namespace
{

// Pumps until the request is done; bounded so that a broken transport fails instead of hanging.
bool PumpUntilDone(const std::shared_ptr<WebRequest>& request)
{
    // 20000 rounds with a sleep of 1 ms make a limit of 20 seconds or somewhat more. The second
    // check skips the sleep when the pump has just finished the request.
    for (int i = 0; i < 20000 && !request->IsDone(); ++i)
    {
        detail::WebPump();
        if (!request->IsDone())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return request->IsDone();
}

// Gives a loopback port that was free a moment ago. Port 0 lets the system choose, getsockname
// reads the choice back, and ntohs turns it from network byte order into a plain number.
int UnusedLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof(address);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd); // bound but never listening: connections to it are refused
    return ntohs(address.sin_port);
}

// ---- the real transport against a loopback server --------------------------------------------

class WebRequestServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Null selects the real transport, so this does not depend on what an earlier test had
        // set.
        WebRequest::SetTransport(nullptr);
        detail::WebInit();
        m_server.Get("/hello", [](const httplib::Request&, httplib::Response& res)
                     { res.set_content("Hello, Brickvale", "text/plain"); });
        m_server.Get("/missing",
                     [](const httplib::Request&, httplib::Response& res)
                     {
                         res.status = 404;
                         res.set_content("no such thing", "text/plain");
                     });
        m_server.Put("/upload",
                     [this](const httplib::Request& req, httplib::Response& res)
                     {
                         {
                             std::lock_guard lock(m_mutex);
                             m_receivedBody = req.body;
                             m_receivedType = req.get_header_value("Content-Type");
                             m_receivedQuery = req.get_param_value("userid");
                         }
                         res.set_content("stored " + std::to_string(req.body.size()), "text/plain");
                     });
        // Answers only when the test lets it, so a timeout can be shown without a long sleep.
        m_server.Get("/stall",
                     [this](const httplib::Request&, httplib::Response& res)
                     {
                         // The wait gives up the mutex, so TearDown can take it and set
                         // m_released. The 20 seconds are only a backstop.
                         std::unique_lock lock(m_mutex);
                         m_release.wait_for(lock, std::chrono::seconds(20),
                                            [this] { return m_released; });
                         res.set_content("late", "text/plain");
                     });
        // 100 MB of "[" sent in pieces as the client takes them, counting what went out.
        m_server.Get("/huge",
                     [this](const httplib::Request&, httplib::Response& res)
                     {
                         // The library calls the provider again with a growing offset. Pieces of
                         // at most 64 KiB avoid building the whole answer in memory and let the
                         // count grow in small steps.
                         res.set_content_provider(
                             kHugeAnswerBytes, "application/json",
                             [this](size_t offset, size_t length, httplib::DataSink& sink)
                             {
                                 const std::string piece(std::min<size_t>(length, 64 * 1024), '[');
                                 m_sentBytes = offset + piece.size();
                                 return sink.write(piece.data(), piece.size());
                             });
                     });
        // Binding apart from listening makes the port known before the server thread starts. The
        // routes above are registered by then, so no request can come too early for them.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(m_port, 0);
        // listen_after_bind blocks until the server is stopped, so it gets its own thread. The
        // loop below gives it about 5 seconds to come up.
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        for (int i = 0; i < 5000 && !m_server.is_running(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(m_server.is_running());
    }

    void TearDown() override
    {
        {
            // Lets a handler still waiting in /stall finish; otherwise stopping the server could
            // take until that handler's own limit.
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_release.notify_all();
        // Pending requests end before their server does. The join comes last, so the server thread
        // is over before the members its handlers use are destroyed.
        detail::WebShutdown();
        m_server.stop();
        m_thread.join();
    }

    [[nodiscard]] std::string Url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_release;
    bool m_released = false;
    std::string m_receivedBody;
    std::string m_receivedType;
    std::string m_receivedQuery;
    // Bytes handed out by /huge so far; atomic because the test reads it without the mutex while
    // the server may still be sending.
    std::atomic<size_t> m_sentBytes = 0;
    static constexpr size_t kHugeAnswerBytes = size_t{100} << 20;
};

TEST_F(WebRequestServerTest, GetGivesTheAnswerAndCallsOnDoneOnce)
{
    auto request = WebRequest::Get(Url("/hello"));
    EXPECT_FALSE(request->IsDone());
    int calls = 0;
    // Setting the callback after Get is early enough, because the request is not completed before
    // a pump.
    request->onDone = [&calls](const WebRequest& done)
    {
        ++calls;
        EXPECT_TRUE(done.IsDone());
    };
    ASSERT_TRUE(PumpUntilDone(request));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Text(), "Hello, Brickvale");
    EXPECT_EQ(request->Bytes().size(), 16u);
    // One more pump shows that a finished request is not reported again.
    detail::WebPump();
    EXPECT_EQ(calls, 1);
}

TEST_F(WebRequestServerTest, PutSendsItsBodyAndContentType)
{
    std::string body = "{\"gold\":15}";
    // A zero byte inside must not end the body. With 11 + 1 + 14 = 26 bytes the server answers
    // "stored 26".
    body.push_back('\0');
    body += "\xff\x01 binary tail";
    // The query mixes in a key without a value and an empty value; userid must still arrive as
    // abc-1.
    auto request = WebRequest::Put(Url("/upload?updateprofile&userid=abc-1&v=3&trusted="), body,
                                   "application/octet-stream");
    ASSERT_TRUE(PumpUntilDone(request));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Text(), "stored " + std::to_string(body.size()));
    std::lock_guard lock(m_mutex);
    EXPECT_EQ(m_receivedBody, body);
    EXPECT_EQ(m_receivedType, "application/octet-stream");
    EXPECT_EQ(m_receivedQuery, "abc-1");
}

TEST_F(WebRequestServerTest, AnErrorStatusGivesHttpErrorTextAndKeepsTheBody)
{
    auto request = WebRequest::Get(Url("/missing"));
    ASSERT_TRUE(PumpUntilDone(request));
    // An answer did arrive, so its status and body stay readable beside the error.
    EXPECT_EQ(request->Error(), "HTTP 404");
    EXPECT_EQ(request->Status(), 404);
    EXPECT_EQ(request->Text(), "no such thing");
}

TEST_F(WebRequestServerTest, ARefusedConnectionGivesCurlsErrorText)
{
    auto request =
        WebRequest::Get("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/");
    ASSERT_TRUE(PumpUntilDone(request));
    // Leaving out the first letter accepts both "Connect" and "connect". The status below is 0
    // because no answer came.
    EXPECT_NE(request->Error().find("onnect"), std::string::npos) << request->Error();
    EXPECT_EQ(request->Status(), 0);
}

TEST_F(WebRequestServerTest, AStalledServerRunsIntoTheTotalTimeout)
{
    // Connecting to the running server works, so it is the total limit of 300 ms that ends the
    // request, long before the handler gives up waiting.
    auto request =
        WebRequest::Get(Url("/stall"), {.connectTimeoutMs = 2000, .totalTimeoutMs = 300});
    ASSERT_TRUE(PumpUntilDone(request));
    EXPECT_NE(request->Error().find("timed out"), std::string::npos) << request->Error();
    EXPECT_TRUE(request->Text().empty());
}

TEST_F(WebRequestServerTest, AnAnswerPastItsLimitStopsBeingReadAndFails)
{
    // The limit is 1 MiB of a 100 MiB answer. The check on m_sentBytes allows up to 25 MiB, since
    // it counts what the server handed out and not what the client read.
    auto request = WebRequest::Get(Url("/huge"), {.maxAnswerBytes = 1 << 20});
    ASSERT_TRUE(PumpUntilDone(request));
    EXPECT_EQ(request->Error(), WebRequest::kAnswerTooLarge);
    EXPECT_TRUE(request->Bytes().empty());
    // The transfer ended near the limit: the socket's buffers, not the whole answer.
    EXPECT_LT(m_sentBytes.load(), kHugeAnswerBytes / 4);

    // The limit is inclusive: an answer of 16 bytes passes a limit of 16.
    auto small = WebRequest::Get(Url("/hello"), {.maxAnswerBytes = 16});
    ASSERT_TRUE(PumpUntilDone(small));
    EXPECT_EQ(small->Error(), "");
    EXPECT_EQ(small->Text(), "Hello, Brickvale");
}

TEST_F(WebRequestServerTest, OnlyWebAddressesAreFetched)
{
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"})
    {
        // Get still returns a request for a scheme it does not support; the refusal shows as an
        // error on that request.
        auto request = WebRequest::Get(url);
        ASSERT_TRUE(PumpUntilDone(request)) << url;
        EXPECT_FALSE(request->Error().empty()) << url;
        EXPECT_TRUE(request->Text().empty()) << url;
    }
}

TEST_F(WebRequestServerTest, ShutdownAbortsPendingRequests)
{
    auto request = WebRequest::Get(Url("/stall"));
    std::string seen;
    request->onDone = [&seen](const WebRequest& done) { seen = done.Error(); };
    // Some pumps give the transfer a chance to start. The server holds its answer back, so the
    // request has to stay pending.
    for (int i = 0; i < 20; ++i)
    {
        detail::WebPump();
    }
    EXPECT_FALSE(request->IsDone());
    // Shutdown completes the request itself, callback included, with no further pump. TearDown
    // then calls it a second time.
    detail::WebShutdown();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "Aborted");
    EXPECT_EQ(seen, "Aborted");
}

// ---- the in-memory transport -----------------------------------------------------------------

class WebRequestMemoryTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // What is pending is aborted while the memory transport is still set; only then does the
        // real one come back for later tests.
        detail::WebShutdown();
        WebRequest::SetTransport(nullptr);
    }
};

TEST_F(WebRequestMemoryTest, AnswersComeAtThePumpAndRequestsAreRecorded)
{
    auto transport = std::make_shared<MemoryWebTransport>(
        [](const WebRequest& r) -> std::optional<MemoryWebTransport::Answer>
        {
            if (r.Url().ends_with("/time"))
            {
                return MemoryWebTransport::Answer::Ok("1700000000");
            }
            return MemoryWebTransport::Answer::WithStatus(500, "oops");
        });
    WebRequest::SetTransport(transport);

    auto time = WebRequest::Get("http://server/time");
    auto upload = WebRequest::Put("http://server/profile", "snapshot", "application/json");
    EXPECT_FALSE(time->IsDone());
    detail::WebPump();
    ASSERT_TRUE(time->IsDone());
    EXPECT_EQ(time->Error(), "");
    EXPECT_EQ(time->Text(), "1700000000");
    ASSERT_TRUE(upload->IsDone());
    EXPECT_EQ(upload->Error(), "HTTP 500");
    EXPECT_EQ(upload->Status(), 500);

    ASSERT_EQ(transport->Received().size(), 2u);
    // Requests are recorded in the order they were started, so index 1 is the upload.
    EXPECT_EQ(transport->Received()[1]->Method(), WebMethod::Put);
    EXPECT_EQ(std::string(transport->Received()[1]->RequestBody().begin(),
                          transport->Received()[1]->RequestBody().end()),
              "snapshot");
    EXPECT_EQ(transport->Received()[1]->ContentType(), "application/json");
}

TEST_F(WebRequestMemoryTest, AHeldAnswerKeepsTheRequestPendingUntilShutdownAborts)
{
    // Captured by reference, so the test can change the outcome between pumps. While the handler
    // returns no answer the request stays pending, and a later pump asks again.
    bool answer = false;
    WebRequest::SetTransport(std::make_shared<MemoryWebTransport>(
        [&answer](const WebRequest&) -> std::optional<MemoryWebTransport::Answer>
        {
            if (!answer)
            {
                return std::nullopt;
            }
            return MemoryWebTransport::Answer::Ok("now");
        }));
    auto held = WebRequest::Get("http://server/a");
    detail::WebPump();
    detail::WebPump();
    EXPECT_FALSE(held->IsDone());
    answer = true;
    detail::WebPump();
    EXPECT_EQ(held->Text(), "now");

    answer = false;
    auto aborted = WebRequest::Get("http://server/b");
    int calls = 0;
    aborted->onDone = [&calls](const WebRequest&) { ++calls; };
    detail::WebPump();
    detail::WebShutdown();
    EXPECT_TRUE(aborted->IsDone());
    EXPECT_EQ(aborted->Error(), "Aborted");
    EXPECT_EQ(calls, 1);
}

TEST_F(WebRequestMemoryTest, AnAnswerPastItsLimitFailsWithoutItsBody)
{
    WebRequest::SetTransport(std::make_shared<MemoryWebTransport>(
        [](const WebRequest& r) -> std::optional<MemoryWebTransport::Answer>
        {
            return MemoryWebTransport::Answer::Ok(
                std::string(r.Url().ends_with("big") ? 101 : 100, '['));
        }));
    // The same inclusive limit as with the real transport: 101 bytes fail and lose their body, 100
    // bytes pass whole.
    auto big = WebRequest::Get("http://server/big", {.maxAnswerBytes = 100});
    auto fits = WebRequest::Get("http://server/fits", {.maxAnswerBytes = 100});
    detail::WebPump();
    ASSERT_TRUE(big->IsDone());
    EXPECT_EQ(big->Error(), WebRequest::kAnswerTooLarge);
    EXPECT_TRUE(big->Bytes().empty());
    EXPECT_EQ(fits->Error(), "");
    EXPECT_EQ(fits->Bytes().size(), 100u);
}

TEST_F(WebRequestMemoryTest, ACallbackMayStartTheNextRequest)
{
    WebRequest::SetTransport(std::make_shared<MemoryWebTransport>(
        [](const WebRequest& r) -> std::optional<MemoryWebTransport::Answer>
        { return MemoryWebTransport::Answer::Ok(r.Url()); }));
    std::shared_ptr<WebRequest> second;
    auto first = WebRequest::Get("http://server/1");
    // The callback runs inside WebPump, so a new request is added while the pump is at work. It
    // must not be answered in that same pump but in the next one.
    first->onDone = [&second](const WebRequest&) { second = WebRequest::Get("http://server/2"); };
    detail::WebPump();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->IsDone());
    detail::WebPump();
    EXPECT_EQ(second->Text(), "http://server/2");
}

TEST(WebRequestEscapeTest, EscapesQueryValues)
{
    struct Case
    {
        std::string_view text;
        std::string_view escaped;
    };
    // Letters, digits, "_", "." and "-" stay as they are. A space becomes "+", so a real plus has
    // to become %2B. Other text is escaped byte by byte in UTF-8: five Cyrillic letters of two
    // bytes each give ten escapes.
    const Case cases[] = {
        {"Player_1.a-b", "Player_1.a-b"},
        {"John Smith", "John+Smith"},
        {"a&b=c?d#e+f%", "a%26b%3Dc%3Fd%23e%2Bf%25"},
        {"Игрок", "%D0%98%D0%B3%D1%80%D0%BE%D0%BA"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(WebRequest::EscapeUrl(c.text), c.escaped) << c.text;
    }
}

} // namespace
} // namespace bv
