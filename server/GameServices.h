#pragma once
// The game's web services, apart from the transport: one call per request, giving the
// status and the text to answer. Everything the game client asks for is served here:
//
//   PUT  .../index.php?updateprofile&userid=ID&v=N&trusted=       body: the profile snapshot
//   GET  .../index.php?deleteprofile&userid=ID
//   GET  .../index.php?storerecord=1&userid=&username=&gamename=&hash=&record=&level=
//   GET  .../?chkblck&userid=ID                                    (index.php also accepted)
//   GET  .../index.php?clearprofile&userid=ID&hash=H
//   GET  .../minappandroidversion.html
//   GET  .../            the published configuration ("test/" gives the test one)
//   GET  .../timetimetime.php                                      "T:S"
//
// Requests are routed on the last part of the path, so the three base addresses may each
// carry a folder of their own and still share one server.
#include "AnswerCipher.h"
#include "QueryString.h"
#include "ServerSettings.h"
#include "Storage.h"

#include <cstdint>
#include <functional>
#include <string>

namespace bv::server
{

struct ServiceRequest
{
    std::string method; ///< "GET", "PUT", ...
    std::string target; ///< path and query exactly as sent: "/index.php?chkblck&userid=1"
    std::string body;
};

struct ServiceResponse
{
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
};

class GameServices
{
public:
    /// Seconds since 1970, the time the services sign and stamp uploads with.
    using Clock = std::function<int64_t()>;

    static constexpr size_t kDefaultMaxBodyBytes = 1 << 20;

    GameServices(Storage& storage, const ServerSecrets& secrets, Clock clock = SystemClock(),
                 size_t maxBodyBytes = kDefaultMaxBodyBytes);

    /// Never throws: bad requests get 4xx, a failing database 500.
    [[nodiscard]] ServiceResponse Handle(const ServiceRequest& request);

    [[nodiscard]] static Clock SystemClock();

private:
    ServiceResponse Route(const ServiceRequest& request);
    ServiceResponse RouteIndex(const ServiceRequest& request, const QueryString& query);

    ServiceResponse UpdateProfile(const QueryString& query, const std::string& body);
    ServiceResponse DeleteProfile(const QueryString& query);
    ServiceResponse StoreRecord(const QueryString& query);
    ServiceResponse CheckBlackList(const QueryString& query);
    ServiceResponse ClearProfile(const QueryString& query);
    ServiceResponse MinimumVersion();
    ServiceResponse Configuration(bool test);
    ServiceResponse Time();

    Storage& m_storage;
    ServerSecrets m_secrets;
    AnswerCipher m_cipher;
    Clock m_clock;
    size_t m_maxBodyBytes;
};

} // namespace bv::server
