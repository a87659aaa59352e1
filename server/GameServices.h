#pragma once
// The game's web services, apart from the transport: one call per request, giving the
// status and the text to answer. Everything the game client asks for is served here:
//
//   POST   .../index.php?register&userid=ID                  the player's secret, once
//   PUT    .../index.php?updateprofile&userid=ID&v=N&trusted=&n=K&sig=S   body: the snapshot
//   DELETE .../index.php?deleteprofile&userid=ID&n=K&sig=S
//   GET    .../index.php?storerecord=1&userid=&username=&gamename=&hash=&record=&level=&n=K&sig=S
//   GET    .../?chkblck&userid=ID                              (index.php also accepted)
//   GET  .../index.php?clearprofile&userid=ID&hash=H
//   GET  .../minappandroidversion.html
//   GET  .../            the published configuration ("test/" gives the test one)
//   GET  .../timetimetime.php                                      "T:S"
//
// Requests are routed on the last part of the path, so the three base addresses may each
// carry a folder of their own and still share one server.
//
// The three writes prove that they come from the player: "sig" is the HMAC of the request
// (Signatures::Request) under the secret the player was given at registration, and "n" a
// number that grows with each signed request of the player and is taken once. User ids are
// kept lower-cased, whatever case a request sends them in.
#include "AnswerCipher.h"
#include "QueryString.h"
#include "RateLimiter.h"
#include "RefusalLog.h"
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
    std::string address; ///< the peer's address, for the log only
};

struct ServiceResponse
{
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
};

struct ServiceLimits
{
    size_t maxBodyBytes = 1 << 20;
    /// What one player may keep on the server: the profile and the name.
    size_t maxPlayerBytes = 256 * 1024;
    /// Nesting of arrays and objects in an uploaded profile.
    int maxJsonDepth = 64;
    /// Signed requests a second per player, and the burst above it (0: no limit).
    double playerRate = 2;
    double playerBurst = 60;
};

class GameServices
{
public:
    /// Seconds since 1970, the time the services sign and stamp uploads with.
    using Clock = std::function<int64_t()>;

    static constexpr size_t kDefaultMaxBodyBytes = 1 << 20;

    /// `secrets.playerKey` must not be empty; refusals are counted in `refusals` when given.
    GameServices(Storage& storage, const ServerSecrets& secrets, Clock clock = SystemClock(),
                 ServiceLimits limits = {}, RefusalLog* refusals = nullptr);

    /// Never throws: bad requests get 4xx, a failing database 500.
    [[nodiscard]] ServiceResponse Handle(const ServiceRequest& request);

    [[nodiscard]] static Clock SystemClock();

private:
    ServiceResponse Route(const ServiceRequest& request);
    ServiceResponse RouteIndex(const ServiceRequest& request, const QueryString& query);

    /// Checks the proof of a write: the user id, the signature, the player's rate and the
    /// request number. Gives the canonical id, or the refusal in `refused`.
    std::optional<std::string> CheckSigned(const ServiceRequest& request, const QueryString& query,
                                           ServiceResponse& refused);
    ServiceResponse Refuse(int status, std::string_view reason, std::string_view who);

    ServiceResponse Register(const QueryString& query);
    ServiceResponse UpdateProfile(const std::string& userId, const QueryString& query,
                                  const std::string& body);
    ServiceResponse DeleteProfile(const std::string& userId);
    ServiceResponse StoreRecord(const std::string& userId, const QueryString& query);
    ServiceResponse CheckBlackList(const QueryString& query);
    ServiceResponse ClearProfile(const QueryString& query);
    ServiceResponse MinimumVersion();
    ServiceResponse Configuration(bool test);
    ServiceResponse Time();

    Storage& m_storage;
    ServerSecrets m_secrets;
    AnswerCipher m_cipher;
    Clock m_clock;
    ServiceLimits m_limits;
    RefusalLog* m_refusals;
    RateLimiter m_playerLimiter;
};

} // namespace bv::server
