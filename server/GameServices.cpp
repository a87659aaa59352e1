#include "GameServices.h"

#include "LeaderList.h"
#include "RequestChecks.h"
#include "Signatures.h"

#include "engine/Json.h"
#include "engine/Log.h"

#include <array>
#include <chrono>

namespace bv::server
{

namespace
{

constexpr const char* kJsonType = "application/json; charset=utf-8";

ServiceResponse Answer(int status, std::string body)
{
    return ServiceResponse{.status = status, .body = std::move(body)};
}

ServiceResponse BadRequest(std::string_view reason)
{
    return Answer(400, "bad request: " + std::string(reason));
}

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The user id of a request, none when missing or not an id.
std::optional<std::string> UserIdOf(const QueryString& query)
{
    std::optional<std::string> id = query.Get("userid");
    if (!id || !RequestChecks::IsUserId(*id))
    {
        return std::nullopt;
    }
    return id;
}

std::optional<int64_t> CountOf(const QueryString& query, std::string_view key)
{
    const std::optional<std::string> text = query.Get(key);
    return text ? RequestChecks::ParseCount(*text) : std::nullopt;
}

} // namespace

GameServices::GameServices(Storage& storage, const ServerSecrets& secrets, Clock clock,
                           size_t maxBodyBytes)
    : m_storage(storage), m_secrets(secrets), m_cipher(secrets.answerPassPhrase),
      m_clock(std::move(clock)), m_maxBodyBytes(maxBodyBytes)
{
}

GameServices::Clock GameServices::SystemClock()
{
    return []
    {
        return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
    };
}

ServiceResponse GameServices::Handle(const ServiceRequest& request)
{
    try
    {
        return Route(request);
    }
    catch (const std::exception& error)
    {
        Log::Error("Request failed: {}", error.what());
        return Answer(500, "server error");
    }
}

ServiceResponse GameServices::Route(const ServiceRequest& request)
{
    const size_t mark = request.target.find('?');
    const std::string_view path = std::string_view(request.target).substr(0, mark);
    const std::string_view queryText = mark == std::string::npos
                                           ? std::string_view{}
                                           : std::string_view(request.target).substr(mark + 1);
    const std::optional<QueryString> query = QueryString::Parse(queryText);
    if (!query)
    {
        return BadRequest("malformed query");
    }
    if (path.empty() || path.front() != '/')
    {
        return BadRequest("malformed path");
    }

    if (EndsWith(path, "/index.php"))
    {
        return RouteIndex(request, *query);
    }
    if (request.method != "GET" && request.method != "HEAD")
    {
        return Answer(405, "method not allowed");
    }
    if (EndsWith(path, "/timetimetime.php"))
    {
        return Time();
    }
    if (EndsWith(path, "/minappandroidversion.html"))
    {
        return MinimumVersion();
    }
    if (EndsWith(path, "/test/"))
    {
        return Configuration(true);
    }
    if (EndsWith(path, "/"))
    {
        return query->Has("chkblck") ? CheckBlackList(*query) : Configuration(false);
    }
    return Answer(404, "not found");
}

ServiceResponse GameServices::RouteIndex(const ServiceRequest& request, const QueryString& query)
{
    static constexpr std::array<std::string_view, 5> kActions = {
        "updateprofile", "deleteprofile", "storerecord", "clearprofile", "chkblck"};
    std::string_view action;
    for (const std::string_view candidate : kActions)
    {
        if (query.Has(candidate))
        {
            if (!action.empty())
            {
                return BadRequest("more than one action");
            }
            action = candidate;
        }
    }
    if (action.empty())
    {
        return Answer(404, "unknown action");
    }

    // Every action changes or reveals something, so none is open to HEAD.
    const bool isUpload = action == "updateprofile";
    const bool methodFits = request.method == (isUpload ? "PUT" : "GET");
    if (!methodFits)
    {
        return Answer(405, "method not allowed");
    }
    if (isUpload)
    {
        return UpdateProfile(query, request.body);
    }
    if (action == "deleteprofile")
    {
        return DeleteProfile(query);
    }
    if (action == "storerecord")
    {
        return StoreRecord(query);
    }
    if (action == "clearprofile")
    {
        return ClearProfile(query);
    }
    return CheckBlackList(query);
}

ServiceResponse GameServices::UpdateProfile(const QueryString& query, const std::string& body)
{
    const std::optional<std::string> userId = UserIdOf(query);
    const std::optional<int64_t> version = CountOf(query, "v");
    if (!userId || !version)
    {
        return BadRequest("userid and v are required");
    }
    if (body.empty() || body.size() > m_maxBodyBytes)
    {
        return BadRequest("the profile must be 1 byte to the size limit");
    }
    const std::optional<Json> snapshot = ParseJson(body);
    if (!snapshot || !snapshot->is_object())
    {
        return BadRequest("the profile is not a JSON object");
    }
    if (m_storage.IsBlocked(*userId))
    {
        return Answer(403, "blocked");
    }
    m_storage.SaveProfile(StoredProfile{
        .userId = *userId,
        .version = *version,
        .body = body,
        .receivedAt = m_clock(),
    });
    return Answer(200, "OK");
}

ServiceResponse GameServices::DeleteProfile(const QueryString& query)
{
    const std::optional<std::string> userId = UserIdOf(query);
    if (!userId)
    {
        return BadRequest("userid is required");
    }
    // Deleting what is not there is not an error: the player asked for the profile to be
    // gone, and it is.
    m_storage.DeleteProfile(*userId);
    return Answer(200, "OK");
}

ServiceResponse GameServices::StoreRecord(const QueryString& query)
{
    const std::optional<std::string> userId = UserIdOf(query);
    const std::optional<std::string> userName = query.Get("username");
    const std::optional<std::string> gameName = query.Get("gamename");
    const std::optional<std::string> hash = query.Get("hash");
    const std::optional<int64_t> record = CountOf(query, "record");
    const std::optional<int64_t> level = CountOf(query, "level");
    if (query.Get("storerecord") != "1")
    {
        return BadRequest("storerecord must be 1");
    }
    if (!userId || !userName || !gameName || !hash || !record || !level)
    {
        return BadRequest("userid, username, gamename, hash, record and level are required");
    }
    if (!RequestChecks::IsUserName(*userName))
    {
        return BadRequest("username is not a name");
    }
    if (!RequestChecks::IsGameName(*gameName))
    {
        return BadRequest("unknown game");
    }
    const std::string expected =
        Signatures::Record(*gameName, *record, *userId, *level, m_secrets.scoreSalt);
    if (!Signatures::Matches(*hash, expected))
    {
        Log::Warning("Record refused: wrong signature from {}", *userId);
        return Answer(403, "wrong signature");
    }
    if (m_storage.IsBlocked(*userId))
    {
        return Answer(403, "blocked");
    }

    const int64_t place = m_storage.SaveRecord(RecordEntry{
        .gameName = *gameName,
        .userId = *userId,
        .userName = *userName,
        .score = *record,
        .level = *level,
    });
    const Json list = LeaderList::Build(m_storage, *gameName, *userId, place);
    return ServiceResponse{.status = 200, .body = DumpJson(list), .contentType = kJsonType};
}

ServiceResponse GameServices::CheckBlackList(const QueryString& query)
{
    const std::optional<std::string> userId = UserIdOf(query);
    if (!userId)
    {
        return BadRequest("userid is required");
    }
    return Answer(200, m_cipher.YesNo(m_storage.IsBlocked(*userId)));
}

ServiceResponse GameServices::ClearProfile(const QueryString& query)
{
    const std::optional<std::string> userId = UserIdOf(query);
    const std::optional<std::string> hash = query.Get("hash");
    if (!userId || !hash)
    {
        return BadRequest("userid and hash are required");
    }
    if (!Signatures::Matches(*hash, Signatures::Clearing(*userId, m_secrets.serverSalt)))
    {
        Log::Warning("Profile clearing refused: wrong signature from {}", *userId);
        return Answer(403, "wrong signature");
    }
    // Only a blocked profile is cleared; anyone else is told "0" and keeps everything.
    const bool cleared = m_storage.ClearBlockedPlayer(*userId);
    if (cleared)
    {
        Log::Info("Blocked profile {} cleared", *userId);
    }
    return Answer(200, m_cipher.YesNo(cleared));
}

ServiceResponse GameServices::MinimumVersion()
{
    // Until a minimum is published every version is accepted.
    return Answer(200, m_storage.GetPublished(kMinVersionKey).value_or("0"));
}

ServiceResponse GameServices::Configuration(bool test)
{
    std::optional<std::string> text;
    if (test)
    {
        text = m_storage.GetPublished(kTestConfigurationKey);
    }
    if (!text)
    {
        text = m_storage.GetPublished(kConfigurationKey);
    }
    if (!text)
    {
        return Answer(404, "no configuration published");
    }
    return ServiceResponse{.status = 200, .body = std::move(*text), .contentType = kJsonType};
}

ServiceResponse GameServices::Time()
{
    const std::string now = std::to_string(m_clock());
    return Answer(200, now + ":" + Signatures::Time(now, m_secrets.serverSalt));
}

} // namespace bv::server
