#pragma once
// Asynchronous HTTP GET, PUT, POST and DELETE. Starting a request never blocks; transfers progress
// and complete in detail::WebPump(), which the engine runs once per frame on the main thread, so
// IsDone, the results and onDone change only there. A routine waits for one with
//     auto done = [req] { return req->IsDone(); };
//     co_await Wait::Until(done);
// (g++ 12 destroys the captures of a lambda written inside the co_await expression twice, so
// a lambda that holds a shared_ptr is made before the co_await.)
//
// Error text: empty on success; curl's own text for transport failures (refused connection,
// unresolved host, timeout, ...); "HTTP <status>" when the server answered with a status of
// 400 or more (the answer's body is still in Text and Bytes); "Aborted" when the engine shut
// down before the answer came; "Answer too large" when the answer passed the request's
// maxAnswerBytes (the rest was not read).
//
// HTTPS: the server's certificate is always checked (chain and host name), against the
// system's authorities or, when BRICKVALE_CA_FILE names a PEM file, against those in it; a
// request made to an https address follows redirects to https addresses only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bv
{

struct WebOptions
{
    /// Time allowed to reach the server, in milliseconds.
    long connectTimeoutMs = 10000;
    /// Time allowed for the whole transfer, in milliseconds; no request outlives it.
    long totalTimeoutMs = 30000;
    /// Most bytes of answer kept (after decompression). Past it the transfer stops reading
    /// and the request fails with kAnswerTooLarge and no body.
    size_t maxAnswerBytes = kDefaultMaxAnswerBytes;

    static constexpr size_t kDefaultMaxAnswerBytes = 1 << 20;
};

enum class WebMethod
{
    Get,
    Put,
    Post,
    Delete,
};

class WebTransport;

namespace detail
{
void WebPump();
void WebShutdown();
/// Start-up polling is on: the engine then runs short frames that wait on the network (when a
/// request is on its way) instead of drawing every time.
[[nodiscard]] bool WebIsHurried();
/// Waits at most `milliseconds` for network activity of the requests on their way; returns at
/// once when none is.
void WebWait(int milliseconds);
} // namespace detail

class WebRequest : public std::enable_shared_from_this<WebRequest>
{
public:
    [[nodiscard]] static std::shared_ptr<WebRequest> Get(std::string url,
                                                         const WebOptions& options = {});
    [[nodiscard]] static std::shared_ptr<WebRequest> Put(std::string url, std::vector<uint8_t> body,
                                                         std::string contentType,
                                                         const WebOptions& options = {});
    [[nodiscard]] static std::shared_ptr<WebRequest> Put(std::string url, std::string_view body,
                                                         std::string contentType,
                                                         const WebOptions& options = {});
    [[nodiscard]] static std::shared_ptr<WebRequest> Post(std::string url, std::string_view body,
                                                          std::string contentType,
                                                          const WebOptions& options = {});
    [[nodiscard]] static std::shared_ptr<WebRequest> Delete(std::string url,
                                                            const WebOptions& options = {});

    /// Error text of an answer past WebOptions::maxAnswerBytes.
    static constexpr const char* kAnswerTooLarge = "Answer too large";

    /// Escapes text for a query value: UTF-8 bytes, letters, digits and "-_." kept, a space
    /// becomes "+", every other byte "%XX".
    [[nodiscard]] static std::string EscapeUrl(std::string_view text);

    /// Replaces the transport every later request goes through; none restores the real
    /// network. Requests still pending on the old transport complete as aborted.
    static void SetTransport(std::shared_ptr<WebTransport> transport);

    /// While on, the web client is polled as often as the answers come rather than once a
    /// drawn frame: the engine runs frames that wait on the network, drawing only every
    /// sixtieth of a second. Start-up turns it on while it waits for its requests one after
    /// another, and off before anything the player touches is shown.
    static void SetStartUpPolling(bool on);
    [[nodiscard]] static bool IsStartUpPolling();

    [[nodiscard]] bool IsDone() const { return m_done; }
    /// Empty while pending and on success; see the top of this file.
    [[nodiscard]] const std::string& Error() const { return m_error; }
    /// The HTTP status of the answer; 0 while pending or when no answer came.
    [[nodiscard]] long Status() const { return m_status; }
    /// The answer's body as text (bytes as they came, usually UTF-8).
    [[nodiscard]] std::string Text() const { return std::string(m_body.begin(), m_body.end()); }
    [[nodiscard]] const std::vector<uint8_t>& Bytes() const { return m_body; }

    [[nodiscard]] WebMethod Method() const { return m_method; }
    [[nodiscard]] const std::string& Url() const { return m_url; }
    [[nodiscard]] const std::vector<uint8_t>& RequestBody() const { return m_requestBody; }
    [[nodiscard]] const std::string& ContentType() const { return m_contentType; }
    [[nodiscard]] const WebOptions& Options() const { return m_options; }

    /// Called once, from the pump, right after the request is done. Set it after starting the
    /// request; it cannot fire before the next pump.
    std::function<void(const WebRequest&)> onDone;

    /// For transports: hands in the outcome. The request turns done at the end of the pump in
    /// which this was called (or the next pump, when called outside one). A body past the
    /// request's maxAnswerBytes is dropped and the request fails with kAnswerTooLarge.
    void Complete(long status, std::vector<uint8_t> body, std::string error);

    WebRequest(WebMethod method, std::string url, std::vector<uint8_t> body,
               std::string contentType, const WebOptions& options);

private:
    friend void detail::WebPump();
    friend void detail::WebShutdown();
    /// Turns requests whose outcome came in done and calls their onDone, in arrival order.
    static void PublishCompleted();

    WebMethod m_method;
    std::string m_url;
    std::vector<uint8_t> m_requestBody;
    std::string m_contentType;
    WebOptions m_options;

    bool m_completed = false; // outcome handed in, not yet published
    bool m_done = false;
    long m_status = 0;
    std::string m_error;
    std::vector<uint8_t> m_body;
};

/// Carries requests to a server. The real one drives libcurl; tests install their own.
class WebTransport
{
public:
    virtual ~WebTransport() = default;
    /// Takes a new request; it must eventually be completed through WebRequest::Complete.
    virtual void Start(const std::shared_ptr<WebRequest>& request) = 0;
    /// Lets transfers progress; never blocks.
    virtual void Pump() = 0;
    /// Completes every pending request with the error "Aborted".
    virtual void AbortAll() = 0;
    /// Whether a request is on its way.
    [[nodiscard]] virtual bool HasPending() const = 0;
    /// Waits at most `milliseconds` for network activity (a transport without a network
    /// returns at once).
    virtual void Wait(int /*milliseconds*/) {}
};

/// An in-memory server: `handler` answers each request at the pump after it started; an
/// answer of none leaves the request pending and asks again at the next pump.
class MemoryWebTransport final : public WebTransport
{
public:
    struct Answer
    {
        long status = 200;
        std::string body;
        /// Empty: success, or "HTTP <status>" for a status of 400 or more.
        std::string error;

        [[nodiscard]] static Answer Ok(std::string body) { return {200, std::move(body), {}}; }
        [[nodiscard]] static Answer WithStatus(long status, std::string body)
        {
            return {status, std::move(body), {}};
        }
        /// A transport failure: no status, no body.
        [[nodiscard]] static Answer Failed(std::string error) { return {0, {}, std::move(error)}; }
    };
    using Handler = std::function<std::optional<Answer>(const WebRequest&)>;

    explicit MemoryWebTransport(Handler handler) : m_handler(std::move(handler)) {}

    void Start(const std::shared_ptr<WebRequest>& request) override;
    void Pump() override;
    void AbortAll() override;
    [[nodiscard]] bool HasPending() const override { return !m_pending.empty(); }

    /// Every request started on this transport, oldest first.
    [[nodiscard]] const std::vector<std::shared_ptr<WebRequest>>& Received() const
    {
        return m_received;
    }

private:
    Handler m_handler;
    std::vector<std::shared_ptr<WebRequest>> m_pending;
    std::vector<std::shared_ptr<WebRequest>> m_received;
};

} // namespace bv
