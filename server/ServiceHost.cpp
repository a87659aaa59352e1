/*
 * Accepts connections, reads HTTP requests from them and sends back what GameServices answers,
 * using two sets of threads. The io threads run all socket work, with one strand per connection,
 * while a separate worker pool runs the handlers, which may block. An accepted socket becomes a
 * Session that loops through header, body, handler and answer until an error, a refusal or the
 * request limit ends it. Sessions share the limits, counters and refusal log in Impl. Bind has to
 * succeed before Start or Run, and a host that was stopped cannot serve again, because its io
 * context is never restarted.
 */
#include "ServiceHost.h"

#include "engine/Log.h"

#include <utility> // before Asio: its coroutine header uses std::exchange without it

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <type_traits>
#include <unordered_map>

namespace bv::server
{

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace
{

using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

// Selects the handshake and shutdown code at compile time, since a plain stream has neither
// operation.
template <class Stream> constexpr bool kIsTls = std::is_same_v<Stream, TlsStream>;

// Number of accept chains that Start launches. Each chain renews itself after a connection, so the
// number waiting stays about the same.
constexpr int kAcceptsAtOnce = 16;

size_t IoThreads(const HostOptions& options)
{
    if (options.ioThreads > 0)
    {
        return options.ioThreads;
    }
    // The network threads only move bytes; more of them than this only crowd the cores.
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // 12 cores give 6 threads, 2 cores give 1, raised to 2, and 32 cores give 16, cut to 8. An
    // unknown core count is reported as 0, becomes 1 above and ends up as 2 threads.
    return std::clamp<size_t>(cores / 2, 2, 8);
}

constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

std::chrono::milliseconds Ms(int64_t ms)
{
    return std::chrono::milliseconds(ms);
}

// A request without the Expect field yields an empty text here, which does not match. The
// comparison ignores letter case.
bool AsksToContinue(const http::request<http::string_body>& request)
{
    const auto expect = request[http::field::expect];
    return beast::iequals(expect, "100-continue");
}

} // namespace

// State shared by the accept chains and all sessions. Sessions keep a plain reference to it, so it
// has to outlive them. Members are destroyed in reverse order, which makes the order of
// declaration below matter.
struct ServiceHost::Impl
{
    Impl(GameServices& services, const HostOptions& options, RefusalLog& refusals)
        : services(services), options(options), refusals(refusals),
          addressLimiter(options.addressRate, options.addressBurst),
          workers(std::max<size_t>(1, options.threads)), io(static_cast<int>(IoThreads(options)))
    {
        // One file given without the other still leads here, so loading the missing one fails and
        // the constructor throws instead of quietly serving plain HTTP.
        if (!options.tlsCertificate.empty() || !options.tlsKey.empty())
        {
            tls.emplace(ssl::context::tls_server);
            // With these versions switched off, TLS 1.2 is the oldest that a client can negotiate.
            tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                             ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                             ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
            boost::system::error_code error;
            tls->use_certificate_chain_file(options.tlsCertificate.string(), error);
            if (error)
            {
                throw std::runtime_error("cannot load the certificate " +
                                         options.tlsCertificate.string() + ": " + error.message());
            }
            tls->use_private_key_file(options.tlsKey.string(), ssl::context::pem, error);
            if (error)
            {
                throw std::runtime_error("cannot load the key " + options.tlsKey.string() + ": " +
                                         error.message());
            }
        }
    }

    /// Counts a connection of `address`; false when it has as many as it may.
    bool TakeConnection(const std::string& address)
    {
        const std::lock_guard lock(connectionsMutex);
        // Looking up a new address inserts it with a count of 0.
        size_t& open = connections[address];
        if (open >= options.maxConnectionsPerAddress)
        {
            // Reached when the limit itself is 0: the entry just inserted is taken out again, or
            // the map would grow with each refused address.
            if (open == 0)
            {
                connections.erase(address);
            }
            return false;
        }
        ++open;
        return true;
    }

    // Gives back what one successful TakeConnection took. An entry goes when its count reaches 0,
    // so the map holds only addresses with open connections.
    void ReleaseConnection(const std::string& address)
    {
        const std::lock_guard lock(connectionsMutex);
        if (const auto it = connections.find(address); it != connections.end() && --it->second == 0)
        {
            connections.erase(it);
        }
    }

    void Accept();
    void OnAccepted(tcp::socket socket);

    GameServices& services;
    // Refers to ServiceHost::m_options, which is declared before m_impl and therefore outlives
    // this object.
    const HostOptions& options;
    RefusalLog& refusals;
    RateLimiter addressLimiter;
    // Declared before the io context: sessions it still holds when it goes give their
    // connection back on the way.
    std::mutex connectionsMutex;
    // Open connections by address, guarded by connectionsMutex because sessions start and end on
    // different threads.
    std::unordered_map<std::string, size_t> connections;
    std::optional<ssl::context> tls;
    asio::thread_pool workers;
    asio::io_context io;
    tcp::acceptor acceptor{io};
};

namespace
{

/// One connection: reads requests one after the other, each within its deadline, and
/// answers them.
template <class Stream> class Session : public std::enable_shared_from_this<Session<Stream>>
{
public:
    Session(ServiceHost::Impl& host, Stream stream, std::string address)
        : m_host(host), m_stream(std::move(stream)), m_address(std::move(address))
    {
    }

    // The connection's place is given back here and nowhere else. Each pending operation holds a
    // shared pointer to the session, so this runs once the last handler has let go, whichever way
    // the connection ended.
    ~Session() { m_host.ReleaseConnection(m_address); }

    // Kept apart from the constructor because shared_from_this works only once a shared pointer
    // owns the session.
    void Start()
    {
        if constexpr (kIsTls<Stream>)
        {
            // A failed or late handshake starts no further operation, so the last reference goes
            // and the connection closes.
            Lowest().expires_after(Ms(m_host.options.writeDeadlineMs));
            m_stream.async_handshake(ssl::stream_base::server,
                                     [self = this->shared_from_this()](beast::error_code error)
                                     {
                                         if (!error)
                                         {
                                             self->ReadRequest();
                                         }
                                     });
        }
        else
        {
            ReadRequest();
        }
    }

private:
    // The deadlines belong to the TCP stream, which for TLS lies beneath the encryption layer.
    beast::tcp_stream& Lowest() { return beast::get_lowest_layer(m_stream); }

    // Begins one round of the loop; Answer calls it again on a kept-alive connection.
    void ReadRequest()
    {
        // A parser serves a single message, so each request gets a new one. The buffer is kept, as
        // it may already hold the start of the next request.
        m_parser.emplace();
        m_parser->header_limit(static_cast<uint32_t>(m_host.options.maxHeaderBytes));
        m_parser->body_limit(m_host.options.maxBodyBytes);
        // One deadline for the whole request, header and body: a peer that trickles bytes
        // gets this long and no more, however it paces them.
        Lowest().expires_after(Ms(m_host.options.requestDeadlineMs));
        http::async_read_header(m_stream, m_buffer, *m_parser,
                                [self = this->shared_from_this()](beast::error_code error, size_t)
                                { self->OnHeader(error); });
    }

    // Makes the checks that need only the header, so that a refused request costs no body read and
    // no worker.
    void OnHeader(beast::error_code error)
    {
        if (error)
        {
            OnReadError(error);
            return;
        }
        const auto& header = m_parser->get();
        // Counts the header fields without the request line; a field sent twice counts twice.
        const auto lines = static_cast<size_t>(std::distance(header.begin(), header.end()));
        if (lines > m_host.options.maxHeaderLines)
        {
            m_host.refusals.Note("too many header lines", m_address);
            // Refusals close the connection, because the unread body would otherwise be parsed as
            // the next request.
            Answer(431, "too many header lines", false);
            return;
        }
        if (!m_host.addressLimiter.Allow(m_address))
        {
            m_host.refusals.Note("address over its rate", m_address);
            Answer(429, "too many requests", false);
            return;
        }
        // The interim reply goes out only while a body is still expected. The body read waits
        // until that write has finished, and the deadline set in ReadRequest covers both.
        if (!m_parser->is_done() && AsksToContinue(header))
        {
            asio::async_write(m_stream, asio::buffer(kContinue.data(), kContinue.size()),
                              [self = this->shared_from_this()](beast::error_code e, size_t)
                              {
                                  if (!e)
                                  {
                                      self->ReadBody();
                                  }
                              });
            return;
        }
        ReadBody();
    }

    // Carries on with the parser that read the header. For a request without a body it is already
    // done, and OnBody follows without waiting for more bytes.
    void ReadBody()
    {
        http::async_read(m_stream, m_buffer, *m_parser,
                         [self = this->shared_from_this()](beast::error_code error, size_t)
                         { self->OnBody(error); });
    }

    // Handles failures of both the header and the body read. A branch that does not call Answer
    // starts no new operation, so the session ends and its socket closes. A timeout gets no answer
    // because the stream has already closed the socket by then.
    void OnReadError(beast::error_code error)
    {
        if (error == http::error::header_limit)
        {
            m_host.refusals.Note("header too large", m_address);
            Answer(431, "header too large", false);
        }
        else if (error == http::error::body_limit)
        {
            m_host.refusals.Note("body too large", m_address);
            Answer(413, "body too large", false);
        }
        else if (error == beast::error::timeout)
        {
            // A request that was begun and not finished in time; an idle kept-alive
            // connection that just goes quiet is closed without a word.
            if (m_buffer.size() > 0 || m_parser->got_some())
            {
                m_host.refusals.Note("request deadline passed", m_address);
            }
        }
        else if (error != http::error::end_of_stream && error != asio::error::eof &&
                 error != asio::error::connection_reset &&
                 error != asio::error::operation_aborted && error != ssl::error::stream_truncated)
        {
            // Peers that closed, reset or cut the connection were filtered out above; what remains
            // is treated as a request that could not be parsed.
            m_host.refusals.Note("malformed request", m_address);
            Answer(400, "bad request", false);
        }
    }

    // Hands a complete request to the worker pool. No read is started until the answer is written,
    // so a connection has at most one request in progress and answers keep the order of the
    // requests.
    void OnBody(beast::error_code error)
    {
        if (error)
        {
            OnReadError(error);
            return;
        }
        // Noted before the hand-over, since the request's parts are copied or moved into the
        // worker's task and the task does not go back to the parser.
        auto& request = m_parser->get();
        const bool isHead = request.method() == http::verb::head;
        // With a limit of 1000, the 1000th request compares 1000 < 1000, gets false and is the
        // last one answered. The counter moves only when the client itself wants to keep the
        // connection.
        const bool keepAlive =
            request.keep_alive() && ++m_served < m_host.options.maxRequestsPerConnection;
        // The handler may wait for the database: it runs on a worker, and the answer comes
        // back to this connection's strand.
        asio::post(m_host.workers,
                   [self = this->shared_from_this(), isHead, keepAlive,
                    serviceRequest =
                        ServiceRequest{
                            .method = std::string(request.method_string()),
                            .target = std::string(request.target()),
                            .body = std::move(request.body()),
                            .address = m_address,
                        }]() mutable
                   {
                       // Runs on a worker thread and must not touch the stream or the parser,
                       // which belong to the strand.
                       auto answer = std::make_shared<ServiceResponse>(
                           self->m_host.services.Handle(serviceRequest));
                       asio::post(self->m_stream.get_executor(),
                                  [self, answer, isHead, keepAlive] {
                                      self->Answer(answer->status, std::move(answer->body),
                                                   keepAlive, answer->contentType, isHead);
                                  });
                   });
    }

    // Sends one answer and then either reads the next request or closes. It must run on the
    // connection's strand, and no other write may be pending.
    void Answer(int status, std::string body, bool keepAlive,
                const std::string& contentType = "text/plain; charset=utf-8", bool isHead = false)
    {
        // The response is a member because async_write refers to it until the write is done.
        // Resetting it clears the fields of the previous answer.
        m_response = {};
        m_response.version(11);
        m_response.result(static_cast<unsigned>(status));
        m_response.set(http::field::content_type, contentType);
        m_response.keep_alive(keepAlive);
        if (isHead)
        {
            // An answer to HEAD states the length the body would have but sends none: for a body
            // of 120 bytes it says 120, and nothing follows the header.
            m_response.content_length(body.size());
        }
        else
        {
            m_response.body() = std::move(body);
            m_response.prepare_payload();
        }
        // Replaces the request's deadline, so time spent in the handler does not shorten the time
        // for writing.
        Lowest().expires_after(Ms(m_host.options.writeDeadlineMs));
        http::async_write(
            m_stream, m_response,
            [self = this->shared_from_this(), keepAlive](beast::error_code error, size_t)
            {
                // After a failed write the connection is of no more use; returning drops the last
                // reference and closes it.
                if (error)
                {
                    return;
                }
                if (keepAlive)
                {
                    self->ReadRequest();
                }
                else
                {
                    self->Close();
                }
            });
    }

    // Ends the connection in order after the last answer. The socket itself closes when the
    // session is destroyed.
    void Close()
    {
        if constexpr (kIsTls<Stream>)
        {
            Lowest().expires_after(Ms(1000));
            // The empty handler has one task, to keep the session alive until the shutdown
            // finishes or its second runs out.
            m_stream.async_shutdown([self = this->shared_from_this()](beast::error_code) {});
        }
        else
        {
            beast::error_code ignored;
            // Closes only the sending side, which tells the peer that the answer is complete.
            Lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
        }
    }

    ServiceHost::Impl& m_host;
    Stream m_stream;
    std::string m_address;
    // Bytes received beyond the end of one request stay here for the next, so it must not be
    // cleared between requests.
    beast::flat_buffer m_buffer;
    // Optional so that each request can build a new parser in place.
    std::optional<http::request_parser<http::string_body>> m_parser;
    http::response<http::string_body> m_response;
    size_t m_served = 0;
};

} // namespace

void ServiceHost::Impl::Accept()
{
    // Each connection gets a strand of its own, so its handlers do not run at the same time
    // although several io threads serve the context.
    acceptor.async_accept(asio::make_strand(io),
                          [this](beast::error_code error, tcp::socket socket)
                          {
                              // Ends this accept chain when the acceptor is cancelled or closed.
                              if (error == asio::error::operation_aborted || !acceptor.is_open())
                              {
                                  return;
                              }
                              if (!error)
                              {
                                  OnAccepted(std::move(socket));
                                  Accept();
                                  return;
                              }
                              // Out of descriptors, most likely: wait a little instead of
                              // spinning on the same failure.
                              auto timer = std::make_shared<asio::steady_timer>(
                                  io, std::chrono::milliseconds(20));
                              // The handler holds the timer, which would otherwise be destroyed on
                              // return and cancel the wait.
                              timer->async_wait(
                                  [this, timer](beast::error_code e)
                                  {
                                      if (!e)
                                      {
                                          Accept();
                                      }
                                  });
                          });
}

// Turns a socket into a running session. Once TakeConnection succeeds, the session takes over the
// duty of giving the place back.
void ServiceHost::Impl::OnAccepted(tcp::socket socket)
{
    beast::error_code error;
    // Fails when the peer has already gone. Nothing has been counted yet, so returning leaves
    // nothing to give back.
    const tcp::endpoint peer = socket.remote_endpoint(error);
    if (error)
    {
        return;
    }
    std::string address = peer.address().to_string();
    if (!TakeConnection(address))
    {
        refusals.Note("too many connections from one address", address);
        return; // the socket closes as it goes
    }
    // Sends small answers at once instead of holding them back to fill a packet. A failure is
    // ignored, since the connection works without it.
    socket.set_option(tcp::no_delay(true), error);
    if (tls)
    {
        std::make_shared<Session<TlsStream>>(*this, TlsStream(std::move(socket), *tls),
                                             std::move(address))
            ->Start();
    }
    else
    {
        std::make_shared<Session<PlainStream>>(*this, PlainStream(std::move(socket)),
                                               std::move(address))
            ->Start();
    }
}

// m_options has to be filled first, because Impl keeps a reference to it and reads it while being
// built.
ServiceHost::ServiceHost(GameServices& services, HostOptions options, RefusalLog& refusals)
    : m_options(std::move(options)), m_impl(std::make_unique<Impl>(services, m_options, refusals))
{
}

ServiceHost::~ServiceHost()
{
    Stop();
}

bool ServiceHost::Bind(std::string& error)
{
    beast::error_code code;
    tcp::resolver resolver(m_impl->io);
    // Only the first address found is used, even if the host name resolves to several.
    const auto found =
        resolver.resolve(m_options.host, std::to_string(m_options.port),
                         tcp::resolver::passive | tcp::resolver::numeric_service, code);
    if (code || found.empty())
    {
        error = code ? code.message() : "no such address";
        return false;
    }
    const tcp::endpoint endpoint = found.begin()->endpoint();
    tcp::acceptor& acceptor = m_impl->acceptor;
    // SO_REUSEADDR only lets a restarted server past its old connections' TIME_WAIT; it
    // never lets two servers listen on one port. SO_REUSEPORT, which would, is left off.
    const auto step = [&](auto&& action)
    {
        // After the first failure the remaining steps are skipped, so `code` still holds the
        // original reason.
        if (!code)
        {
            action();
        }
    };
    step([&] { acceptor.open(endpoint.protocol(), code); });
    step([&] { acceptor.set_option(asio::socket_base::reuse_address(true), code); });
    step([&] { acceptor.bind(endpoint, code); });
    step([&] { acceptor.listen(m_options.backlog, code); });
    if (code)
    {
        error = code == asio::error::address_in_use
                    ? "the port is in use (by another server, or by the closing connections of a "
                      "program that did not allow its reuse)"
                    : code.message();
        // Closing the acceptor lets a later Bind open it again.
        beast::error_code ignored;
        acceptor.close(ignored);
        return false;
    }
    // Asked of the socket, because with port 0 the system has only now chosen the number.
    m_port = acceptor.local_endpoint().port();
    return true;
}

// The calling thread serves no connections itself: it waits for the io threads, which return once
// the io context is stopped.
void ServiceHost::Run()
{
    Start();
    for (std::thread& thread : m_threads)
    {
        thread.join();
    }
    m_threads.clear();
}

void ServiceHost::Start()
{
    Log::Info("Serving {} on {}:{}", IsTls() ? "https" : "http", m_options.host, m_port);
    // Several accepts wait at once, so that a burst of new connections is taken by as many
    // workers side by side instead of one at a time.
    for (int i = 0; i < kAcceptsAtOnce; ++i)
    {
        m_impl->Accept();
    }
    // The threads start after the accepts are queued, because run returns at once on a context
    // without work and the threads would end.
    const size_t threads = IoThreads(m_options);
    for (size_t i = 0; i < threads; ++i)
    {
        m_threads.emplace_back([this] { m_impl->io.run(); });
    }
}

// Stops the network first, then the workers. Worker tasks not yet begun are dropped, while a
// handler already running is waited for; the answer it posts is no longer sent, as the io context
// has stopped.
void ServiceHost::Stop()
{
    m_impl->io.stop();
    m_impl->workers.stop();
    m_impl->workers.join();
    for (std::thread& thread : m_threads)
    {
        if (thread.joinable())
        {
            thread.join();
        }
    }
    // Leaves nothing to join for a second call, such as the destructor's after an explicit Stop.
    m_threads.clear();
    beast::error_code ignored;
    // Closed last, when no io thread is left that could be using the acceptor.
    m_impl->acceptor.close(ignored);
}

} // namespace bv::server
