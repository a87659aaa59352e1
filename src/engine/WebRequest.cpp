/*
 * Runs HTTP requests on libcurl's multi interface and reports their results at one fixed point.
 * The static factories build a request and pass it to the current transport, which is made on
 * first use unless SetTransport installed one. The transport hands the outcome to
 * WebRequest::Complete, which stores it and queues the request; PublishCompleted later marks
 * queued requests done and calls their onDone. WebPump runs these two halves in that order, so an
 * answer found by a pump is published by the same pump. The transport slot, the queue and the
 * polling flag are statics without a lock, so calls belong on one thread.
 */
#include "engine/WebRequest.h"

#include "engine/detail/Systems.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#ifndef BV_VERSION
#define BV_VERSION "0"
#endif

namespace bv
{

namespace
{

constexpr const char* kAborted = "Aborted";
// Given to CURLOPT_MAXREDIRS: a sixth redirect ends the transfer with a curl error.
constexpr long kMaxRedirects = 5;

std::string HttpErrorText(long status)
{
    return "HTTP " + std::to_string(status);
}

// Requests whose outcome is stored but not yet published. The shared pointers keep a request alive
// until then, even if the caller has dropped its own. Being a function-local static, the queue is
// built on first use, whatever the order of static initialisation.
std::vector<std::shared_ptr<WebRequest>>& CompletedQueue()
{
    static std::vector<std::shared_ptr<WebRequest>> s_completed;
    return s_completed;
}

// Drives its transfers through one multi handle. Each Transfer sits behind a unique_ptr because
// curl is given its address, for OnData and for the error buffer, and that address must not move
// when m_transfers grows or shrinks.
class CurlTransport final : public WebTransport
{
public:
    CurlTransport()
    {
        // curl's global set-up belongs to the process, while a transport can be dropped and made
        // again, so the flag is static and the set-up runs once.
        static std::once_flag s_globalInit;
        std::call_once(s_globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        m_multi = curl_multi_init();
    }

    ~CurlTransport() override
    {
        // No completions from here: this may run while the program's statics are going.
        // WebShutdown aborts pending requests properly before dropping the transport.
        for (auto& transfer : m_transfers)
        {
            Release(*transfer);
        }
        // Comes after the loop because the easy handles have to leave the multi handle before it
        // is cleaned up.
        curl_multi_cleanup(m_multi);
    }

    // A failure in here also goes through Complete, which only queues the request. The caller can
    // therefore set onDone after the factory returns and still have it called at the next publish.
    void Start(const std::shared_ptr<WebRequest>& request) override
    {
        auto transfer = std::make_unique<Transfer>();
        transfer->request = request;
        transfer->easy = curl_easy_init();
        if (!m_multi || !transfer->easy)
        {
            // Either handle may be the missing one; curl_easy_cleanup accepts null.
            curl_easy_cleanup(transfer->easy);
            request->Complete(0, {}, "Cannot start the request");
            return;
        }
        Configure(*transfer);
        if (curl_multi_add_handle(m_multi, transfer->easy) != CURLM_OK)
        {
            Release(*transfer);
            request->Complete(0, {}, "Cannot start the request");
            return;
        }
        m_transfers.push_back(std::move(transfer));
        // The connection is begun now rather than at the next frame's pump.
        int running = 0;
        // A transfer that ends already in this call leaves its message queued inside curl until
        // Pump reads it, which is why the transfer is stored in m_transfers first.
        curl_multi_perform(m_multi, &running);
    }

    [[nodiscard]] bool HasPending() const override { return !m_transfers.empty(); }

    void Wait(int milliseconds) override
    {
        if (!m_transfers.empty())
            curl_multi_poll(m_multi, nullptr, 0, milliseconds, nullptr);
    }

    void Pump() override
    {
        if (m_transfers.empty())
        {
            return;
        }
        int running = 0;
        curl_multi_perform(m_multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left))
        {
            if (message->msg == CURLMSG_DONE)
            {
                // Both values are read from the message before the call. Finish removes the easy
                // handle, and the message does not outlive that.
                Finish(message->easy_handle, message->data.result);
            }
        }
    }

    // Each request completes with status 0 but keeps the bytes that had arrived so far.
    void AbortAll() override
    {
        auto transfers = std::move(m_transfers);
        m_transfers.clear();
        for (auto& transfer : transfers)
        {
            Release(*transfer);
            transfer->request->Complete(0, std::move(transfer->received), kAborted);
        }
    }

private:
    // State of one running transfer. It must outlive its easy handle, which holds pointers into
    // it.
    struct Transfer
    {
        std::shared_ptr<WebRequest> request;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::vector<uint8_t> received;
        bool tooLarge = false; // stopped reading at the answer limit
        // Stays empty when curl has no detail to give; Finish then falls back to
        // curl_easy_strerror.
        char errorText[CURL_ERROR_SIZE] = {};
    };

    static size_t OnData(char* data, size_t size, size_t count, void* user)
    {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // Written as a subtraction so that no sum can overflow; received never exceeds the limit,
        // so the difference cannot wrap either. With the default limit of 1048576 and 1048000
        // bytes held, a block of 576 still fits and one of 577 is refused.
        if (bytes > transfer->request->Options().maxAnswerBytes - transfer->received.size())
        {
            // Taking less than was given makes curl end the transfer: a hostile or broken
            // server cannot fill the memory or hold the frame while it is copied.
            transfer->tooLarge = true;
            transfer->received.clear();
            // clear() keeps the capacity, so this asks for the memory itself to be given back.
            transfer->received.shrink_to_fit();
            return 0;
        }
        transfer->received.insert(transfer->received.end(), data, data + bytes);
        return bytes;
    }

    // curl copies string options such as the URL, but keeps bare pointers to the write target, the
    // error buffer, the posted body and the header list. Those have to stay in place until
    // Release.
    static void Configure(Transfer& transfer)
    {
        CURL* easy = transfer.easy;
        const WebRequest& request = *transfer.request;
        curl_easy_setopt(easy, CURLOPT_URL, request.Url().c_str());
        // Only the web: an address from a downloaded answer must not reach files or other
        // protocols, not even through a redirect.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // What was asked for over TLS is never let down to plain text by a redirect.
        const bool isHttps = request.Url().rfind("https://", 0) == 0;
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, isHttps ? "https" : "http,https");
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (const char* authorities = std::getenv("BRICKVALE_CA_FILE");
            authorities != nullptr && *authorities != '\0')
        {
            curl_easy_setopt(easy, CURLOPT_CAINFO, authorities);
        }
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        // Keeps curl from using signals for its timeouts, since signal handlers are shared by the
        // whole process.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, request.Options().connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request.Options().totalTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Brickvale/" BV_VERSION);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnData);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        if (request.Method() == WebMethod::Delete)
        {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
        }
        if (request.Method() == WebMethod::Put || request.Method() == WebMethod::Post)
        {
            // The body stays alive with the request, which the transfer holds.
            const auto& body = request.RequestBody();
            // CURLOPT_POSTFIELDS alone would make this a POST. The custom verb replaces just the
            // method word, so PUT sends its body by the same path.
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST,
                             request.Method() == WebMethod::Put ? "PUT" : "POST");
            // The size is given explicitly because the body is raw bytes: measured as a C string,
            // it would end at its first zero byte.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS,
                             body.empty() ? "" : reinterpret_cast<const char*>(body.data()));
            const std::string contentType = "Content-Type: " + request.ContentType();
            transfer.headers = curl_slist_append(transfer.headers, contentType.c_str());
            // No waiting for "100 Continue": small bodies go at once.
            transfer.headers = curl_slist_append(transfer.headers, "Expect:");
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
        }
    }

    void Finish(CURL* easy, CURLcode result)
    {
        const auto it = std::find_if(m_transfers.begin(), m_transfers.end(),
                                     [easy](const auto& t) { return t->easy == easy; });
        if (it == m_transfers.end())
        {
            return;
        }
        // Ownership moves out before the erase, so the transfer stays valid for the rest of the
        // method.
        std::unique_ptr<Transfer> transfer = std::move(*it);
        m_transfers.erase(it);

        long status = 0;
        // Must be read before Release frees the handle. It stays 0 when no response arrived.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        std::string error;
        // Tested before the curl result: the refusal in OnData makes curl report a write error,
        // and that text would otherwise hide the real reason. The HTTP status counts only when the
        // transfer itself succeeded.
        if (transfer->tooLarge)
        {
            error = WebRequest::kAnswerTooLarge;
        }
        else if (result != CURLE_OK)
        {
            error =
                transfer->errorText[0] != '\0' ? transfer->errorText : curl_easy_strerror(result);
        }
        else if (status >= 400)
        {
            error = HttpErrorText(status);
        }
        Release(*transfer);
        transfer->request->Complete(status, std::move(transfer->received), std::move(error));
    }

    // Detaches the easy handle from the multi handle before freeing it, and frees the header list
    // last because the easy handle refers to it. Both fields are nulled, so a second call finds
    // nothing to free.
    void Release(Transfer& transfer)
    {
        if (transfer.easy)
        {
            curl_multi_remove_handle(m_multi, transfer.easy);
            curl_easy_cleanup(transfer.easy);
            transfer.easy = nullptr;
        }
        curl_slist_free_all(transfer.headers);
        transfer.headers = nullptr;
    }

    CURLM* m_multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> m_transfers;
};

bool s_startUpPolling = false;

std::shared_ptr<WebTransport>& TransportSlot()
{
    static std::shared_ptr<WebTransport> s_transport;
    return s_transport;
}

WebTransport& CurrentTransport()
{
    auto& slot = TransportSlot();
    // The slot is empty on first use, after SetTransport was given null, and after WebShutdown
    // dropped the curl transport. Each time the next caller fills it again.
    if (!slot)
    {
        slot = std::make_shared<CurlTransport>();
    }
    return *slot;
}

// Returns the request even when it could not be started; the caller learns of that through Error
// once the request is done.
std::shared_ptr<WebRequest> StartRequest(std::shared_ptr<WebRequest> request)
{
    CurrentTransport().Start(request);
    return request;
}

} // namespace

// ---- requests ------------------------------------------------------------------------------

WebRequest::WebRequest(WebMethod method, std::string url, std::vector<uint8_t> body,
                       std::string contentType, const WebOptions& options)
    : m_method(method), m_url(std::move(url)), m_requestBody(std::move(body)),
      m_contentType(std::move(contentType)), m_options(options)
{
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, const WebOptions& options)
{
    return StartRequest(std::make_shared<WebRequest>(
        WebMethod::Get, std::move(url), std::vector<uint8_t>{}, std::string{}, options));
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::vector<uint8_t> body,
                                            std::string contentType, const WebOptions& options)
{
    return StartRequest(std::make_shared<WebRequest>(
        WebMethod::Put, std::move(url), std::move(body), std::move(contentType), options));
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::string_view body,
                                            std::string contentType, const WebOptions& options)
{
    return Put(std::move(url), std::vector<uint8_t>(body.begin(), body.end()),
               std::move(contentType), options);
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string_view body,
                                             std::string contentType, const WebOptions& options)
{
    return StartRequest(std::make_shared<WebRequest>(WebMethod::Post, std::move(url),
                                                     std::vector<uint8_t>(body.begin(), body.end()),
                                                     std::move(contentType), options));
}

std::shared_ptr<WebRequest> WebRequest::Delete(std::string url, const WebOptions& options)
{
    return StartRequest(std::make_shared<WebRequest>(
        WebMethod::Delete, std::move(url), std::vector<uint8_t>{}, std::string{}, options));
}

std::string WebRequest::EscapeUrl(std::string_view text)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        // Plain char may be signed. Without the cast a byte above 0x7F could be negative, and the
        // shift below would index before the start of kDigits.
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
            b == '-' || b == '_' || b == '.')
        {
            out += c;
        }
        else if (b == ' ')
        {
            out += '+';
        }
        else
        {
            out += '%';
            // High half first: "&" is 0x26 and gives "%26". A character of several UTF-8 bytes is
            // escaped byte by byte, so C3 A9 becomes "%C3%A9".
            out += kDigits[b >> 4];
            out += kDigits[b & 0x0f];
        }
    }
    return out;
}

void WebRequest::SetTransport(std::shared_ptr<WebTransport> transport)
{
    auto& slot = TransportSlot();
    if (slot)
    {
        // This only queues the aborted requests. Their onDone runs at the next publish, by which
        // time the new transport is in place.
        slot->AbortAll();
    }
    slot = std::move(transport);
}

void WebRequest::SetStartUpPolling(bool on)
{
    s_startUpPolling = on;
}

bool WebRequest::IsStartUpPolling()
{
    return s_startUpPolling;
}

void WebRequest::Complete(long status, std::vector<uint8_t> body, std::string error)
{
    // The first outcome wins; a later one is ignored, so a request is queued and published at most
    // once.
    if (m_completed)
    {
        return;
    }
    m_completed = true;
    m_status = status;
    // Applies the limit to transports that do not enforce it while reading, such as
    // MemoryWebTransport. A body of exactly maxAnswerBytes is kept, and the status stays as handed
    // in.
    if (body.size() > m_options.maxAnswerBytes)
    {
        body.clear();
        error = kAnswerTooLarge;
    }
    m_body = std::move(body);
    m_error = std::move(error);
    // Needs the request to be owned by a shared_ptr, as the factories arrange; otherwise
    // shared_from_this throws.
    CompletedQueue().push_back(shared_from_this());
}

void WebRequest::PublishCompleted()
{
    // Requests started or completed by the callbacks below wait for the next pump.
    std::vector<std::shared_ptr<WebRequest>> completed;
    completed.swap(CompletedQueue());
    for (const auto& request : completed)
    {
        // The whole batch is marked before the first callback runs, so a callback that looks at
        // another request of the same batch already sees it as done.
        request->m_done = true;
    }
    for (const auto& request : completed)
    {
        // Dropped after the call so that a callback holding its own request frees it.
        auto onDone = std::move(request->onDone);
        // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
        request->onDone = nullptr;
        if (onDone)
        {
            onDone(*request);
        }
    }
}

// ---- the MemoryWebTransport ----------------------------------------------------------------

void MemoryWebTransport::Start(const std::shared_ptr<WebRequest>& request)
{
    m_received.push_back(request);
    m_pending.push_back(request);
}

void MemoryWebTransport::Pump()
{
    // The list is taken out first, so a request started by the handler goes into the fresh
    // m_pending and waits for the next pump instead of growing the vector being walked.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (const auto& request : pending)
    {
        std::optional<Answer> answer = m_handler ? m_handler(*request) : std::nullopt;
        if (!answer)
        {
            m_pending.push_back(request);
            continue;
        }
        std::string error = std::move(answer->error);
        // An error text set by the handler takes precedence. Without one, a status of 404 yields
        // "HTTP 404" and the body is still passed on.
        if (error.empty() && answer->status >= 400)
        {
            error = HttpErrorText(answer->status);
        }
        request->Complete(answer->status,
                          std::vector<uint8_t>(answer->body.begin(), answer->body.end()),
                          std::move(error));
    }
}

void MemoryWebTransport::AbortAll()
{
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (const auto& request : pending)
    {
        request->Complete(0, {}, kAborted);
    }
}

// ---- engine hooks --------------------------------------------------------------------------

namespace detail
{

void WebInit()
{
    // Makes the curl transport ahead of the first request, unless a transport is already
    // installed.
    CurrentTransport();
}

void WebShutdown()
{
    s_startUpPolling = false;
    auto& slot = TransportSlot();
    if (slot)
    {
        slot->AbortAll();
    }
    // AbortAll has only queued the aborted requests; this delivers their onDone before the
    // transport is dropped.
    WebRequest::PublishCompleted();
    // The network transport is made again on demand; a transport installed by a test stays.
    if (std::dynamic_pointer_cast<CurlTransport>(slot))
    {
        slot.reset();
    }
}

bool WebIsHurried()
{
    return s_startUpPolling;
}

void WebWait(int milliseconds)
{
    // Reads the slot directly rather than through CurrentTransport, so waiting never creates a
    // transport.
    if (auto& slot = TransportSlot())
        slot->Wait(milliseconds);
}

void WebPump()
{
    CurrentTransport().Pump();
    WebRequest::PublishCompleted();
}

} // namespace detail

} // namespace bv
