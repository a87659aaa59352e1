/*
 * Answers the game's web requests: Handle wraps Route, which picks a service by the end of the
 * path, and RouteIndex picks an index.php action by the parameter named in the query. Profile
 * updates, deletions and records pass through CheckSigned before their own method runs; the other
 * actions do not. Results come from Storage, and the user id is brought to its canonical case
 * before it reaches storage or a signature. Refusals worth counting go through Refuse to the
 * optional RefusalLog, while plain bad requests are only answered.
 */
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

// Leaves the content type at its plain-text default; the JSON answers build their response
// themselves.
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
    // The size test must come first: with a shorter text the subtraction would wrap around and
    // substr would throw.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The user id of a request in its canonical case, none when missing or not an id.
std::optional<std::string> UserIdOf(const QueryString& query)
{
    std::optional<std::string> id = query.Get("userid");
    if (!id || !RequestChecks::IsUserId(*id))
    {
        return std::nullopt;
    }
    // Player secrets and signatures are computed from this form, so two spellings of one id lead
    // to the same player.
    return RequestChecks::CanonicalUserId(*id);
}

// A missing parameter and one that is not a valid count both give none, so callers answer the same
// for either.
std::optional<int64_t> CountOf(const QueryString& query, std::string_view key)
{
    const std::optional<std::string> text = query.Get(key);
    return text ? RequestChecks::ParseCount(*text) : std::nullopt;
}

// The part of the target's query a signature covers (everything before "&sig="), and the
// signature; none when "sig" is not the last parameter.
std::optional<std::pair<std::string_view, std::string_view>> SplitSignature(std::string_view target)
{
    // Works on the raw target, not the parsed query, because the signature covers the text exactly
    // as sent. For "/index.php?deleteprofile&userid=ID&n=3&sig=ab" the parts are
    // "deleteprofile&userid=ID&n=3" and "ab". Both are views into the target, which must outlive
    // them.
    const size_t mark = target.find('?');
    if (mark == std::string_view::npos)
    {
        return std::nullopt;
    }
    const std::string_view query = target.substr(mark + 1);
    constexpr std::string_view kSig = "&sig=";
    const size_t at = query.rfind(kSig);
    if (at == std::string_view::npos)
    {
        return std::nullopt;
    }
    const std::string_view signature = query.substr(at + kSig.size());
    // Anything after the signature would not be covered by it, so a further parameter makes the
    // request invalid.
    if (signature.find('&') != std::string_view::npos)
    {
        return std::nullopt;
    }
    return std::pair{query.substr(0, at), signature};
}

} // namespace

GameServices::GameServices(Storage& storage, const ServerSecrets& secrets, Clock clock,
                           ServiceLimits limits, RefusalLog* refusals)
    : m_storage(storage), m_secrets(secrets), m_cipher(secrets.answerPassPhrase),
      m_clock(std::move(clock)), m_limits(limits), m_refusals(refusals),
      m_playerLimiter(limits.playerRate, limits.playerBurst)
{
    // Every player's secret is derived from this key, so the services refuse to start without it.
    if (m_secrets.playerKey.empty())
    {
        throw std::invalid_argument("the services need the key of the players' secrets");
    }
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
        // The details go to the log only; the client gets a fixed text.
        Log::Error("Request failed: {}", error.what());
        return Answer(500, "server error");
    }
}

ServiceResponse GameServices::Route(const ServiceRequest& request)
{
    const size_t mark = request.target.find('?');
    // Without a '?' mark is npos and substr takes the whole target as the path. The query needs
    // its own case below, since npos + 1 wraps to 0 and would take the whole target as the query.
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

    // Comes before the method test because index.php also takes POST, PUT and DELETE, which that
    // test would answer with 405.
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
    // Must be tested before the plain "/" ending, which also matches "/test/" and would serve the
    // normal configuration instead.
    if (EndsWith(path, "/test/"))
    {
        return Configuration(true);
    }
    if (EndsWith(path, "/"))
    {
        // The base address serves two purposes: with "chkblck" in the query it is the block check,
        // otherwise the configuration download.
        return query->Has("chkblck") ? CheckBlackList(*query) : Configuration(false);
    }
    return Answer(404, "not found");
}

ServiceResponse GameServices::RouteIndex(const ServiceRequest& request, const QueryString& query)
{
    struct Action
    {
        std::string_view name;
        std::string_view method;
        bool isSigned;
    };
    // Each name needs its own branch below. A new row without one would fall through to
    // CheckSigned and end up in StoreRecord.
    static constexpr std::array<Action, 6> kActions = {{
        {"register", "POST", false},
        {"updateprofile", "PUT", true},
        {"deleteprofile", "DELETE", true},
        {"storerecord", "GET", true},
        {"clearprofile", "GET", false},
        {"chkblck", "GET", false},
    }};
    const Action* action = nullptr;
    for (const Action& candidate : kActions)
    {
        // Only the presence of the name counts here, not its value. The loop runs on after a match
        // to find a second action: "register&deleteprofile" is refused rather than settled by
        // table order.
        if (query.Has(candidate.name))
        {
            if (action != nullptr)
            {
                return BadRequest("more than one action");
            }
            action = &candidate;
        }
    }
    if (action == nullptr)
    {
        return Answer(404, "unknown action");
    }
    // Every action changes or reveals something, so none is open to HEAD.
    if (request.method != action->method)
    {
        return Answer(405, "method not allowed");
    }
    // These three do without CheckSigned: a new player has no secret yet, a clearing request
    // brings its own hash, and the block check changes nothing.
    if (action->name == "register")
    {
        return Register(query);
    }
    if (action->name == "clearprofile")
    {
        return ClearProfile(query);
    }
    if (action->name == "chkblck")
    {
        return CheckBlackList(query);
    }
    // Checked ahead of CheckSigned, so a malformed request does not use up its request number.
    if (action->name == "storerecord" && query.Get("storerecord") != "1")
    {
        return BadRequest("storerecord must be 1");
    }

    ServiceResponse refused;
    // Once this succeeds the request number is spent, even if the action itself is then refused; a
    // retry needs a new number and so a new signature.
    const std::optional<std::string> userId = CheckSigned(request, query, refused);
    if (!userId)
    {
        return refused;
    }
    if (action->name == "updateprofile")
    {
        return UpdateProfile(*userId, query, request.body);
    }
    if (action->name == "deleteprofile")
    {
        return DeleteProfile(*userId);
    }
    // Only "storerecord" is left at this point.
    return StoreRecord(*userId, query);
}

ServiceResponse GameServices::Refuse(int status, std::string_view reason, std::string_view who)
{
    // The log is optional, so null just skips the counting. `who` goes to the log and is not part
    // of the answer.
    if (m_refusals != nullptr)
    {
        m_refusals->Note(reason, who);
    }
    return Answer(status, std::string(reason));
}

// Runs from the checks that need no stored state to the one that does. `refused` is filled on each
// path that returns none, and left alone on success.
std::optional<std::string> GameServices::CheckSigned(const ServiceRequest& request,
                                                     const QueryString& query,
                                                     ServiceResponse& refused)
{
    const std::optional<std::string> userId = UserIdOf(query);
    const std::optional<int64_t> number = CountOf(query, "n");
    const auto signedPart = SplitSignature(request.target);
    // Request numbers start at 1; 0 is refused like a missing one.
    if (!userId || !number || *number < 1 || !signedPart)
    {
        refused = BadRequest("userid, n and sig (last) are required");
        return std::nullopt;
    }
    // The secret is not looked up but derived again from the id and the server's key, giving the
    // same value Register handed out. Changing the key would therefore invalidate the secret of
    // every registered player.
    const std::string secret = Signatures::PlayerSecret(*userId, m_secrets.playerKey);
    // Method, query and body all enter the signature, so one made for a GET does not fit a DELETE,
    // nor does it fit an altered profile.
    const std::string expected =
        Signatures::Request(secret, request.method, signedPart->first, request.body);
    if (!Signatures::Matches(signedPart->second, expected))
    {
        // The address is added here because the id is still unproven at this point.
        refused = Refuse(403, "wrong signature", *userId + " from " + request.address);
        return std::nullopt;
    }
    // After the signature, so that nobody can spend another player's allowance.
    if (!m_playerLimiter.Allow(*userId))
    {
        refused = Refuse(429, "too many requests", *userId);
        return std::nullopt;
    }
    // Last on purpose: a request refused for its signature or its rate has not used its number, so
    // after a 429 the same request can be sent again.
    if (!m_storage.AcceptRequestNumber(*userId, *number))
    {
        refused = Refuse(409, "request number used before", *userId);
        return std::nullopt;
    }
    return userId;
}

ServiceResponse GameServices::Register(const QueryString& query)
{
    const std::optional<std::string> userId = UserIdOf(query);
    if (!userId)
    {
        return BadRequest("userid is required");
    }
    // A second registration of an id is refused with 409, so its secret is not handed out again.
    if (!m_storage.RegisterPlayer(*userId, m_clock()))
    {
        return Refuse(409, "already registered", *userId);
    }
    return Answer(200, Signatures::PlayerSecret(*userId, m_secrets.playerKey));
}

ServiceResponse GameServices::UpdateProfile(const std::string& userId, const QueryString& query,
                                            const std::string& body)
{
    const std::optional<int64_t> version = CountOf(query, "v");
    if (!version)
    {
        return BadRequest("v is required");
    }
    if (body.empty() || body.size() > m_limits.maxBodyBytes)
    {
        return BadRequest("the profile must be 1 byte to the size limit");
    }
    // Room for the longest possible name is set aside, so the profile and a name together stay
    // within the limit. With the defaults a body of 300000 bytes passes the 1048576-byte test
    // above but gets 413 here, as it exceeds 262144.
    if (body.size() + RequestChecks::kMaxUserNameBytes > m_limits.maxPlayerBytes)
    {
        return Refuse(413, "over the player's storage", userId);
    }
    // Measured on the raw text before ParseJson, so that a too deeply nested profile never reaches
    // the parser.
    if (!RequestChecks::IsJsonDepthWithin(body, m_limits.maxJsonDepth))
    {
        return Refuse(400, "the profile nests too deep", userId);
    }
    // Parsed only to check that it is a JSON object; what is stored below is the body as received.
    const std::optional<Json> snapshot = ParseJson(body);
    if (!snapshot || !snapshot->is_object())
    {
        return BadRequest("the profile is not a JSON object");
    }
    if (m_storage.IsBlocked(userId))
    {
        return Answer(403, "blocked");
    }
    // The version comes from the client, the time from the server's clock. Storage gives false
    // when it already holds a newer version, and the upload is then dropped.
    const bool saved = m_storage.SaveProfile(StoredProfile{
        .userId = userId,
        .version = *version,
        .body = body,
        .receivedAt = m_clock(),
    });
    if (!saved)
    {
        return Refuse(409, "older than the stored version", userId);
    }
    return Answer(200, "OK");
}

ServiceResponse GameServices::DeleteProfile(const std::string& userId)
{
    // Deleting what is not there is not an error: the player asked for the profile to be
    // gone, and it is.
    m_storage.DeleteProfile(userId);
    return Answer(200, "OK");
}

ServiceResponse GameServices::StoreRecord(const std::string& userId, const QueryString& query)
{
    const std::optional<std::string> userName = query.Get("username");
    const std::optional<std::string> gameName = query.Get("gamename");
    const std::optional<std::string> hash = query.Get("hash");
    const std::optional<int64_t> record = CountOf(query, "record");
    const std::optional<int64_t> level = CountOf(query, "level");
    if (!userName || !gameName || !hash || !record || !level)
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
    // A second proof besides the request signature, made with the score salt over the game, score,
    // id, level and name. The id enters in canonical case, so the client must hash it that way
    // too.
    const std::string expected =
        Signatures::Record(*gameName, *record, userId, *level, *userName, m_secrets.scoreSalt);
    if (!Signatures::Matches(*hash, expected))
    {
        return Refuse(403, "wrong record signature", userId);
    }
    // Saving the record and reading the rows for the answer are one storage call. LeaderList::Plan
    // is passed in to choose the spans of the ranking, and Build turns those same spans into the
    // list, so the two must be changed together.
    const SavedRecord saved = m_storage.SaveRecordAndLeaders(
        RecordEntry{
            .gameName = *gameName,
            .userId = userId,
            .userName = *userName,
            .score = *record,
            .level = *level,
        },
        &LeaderList::Plan);
    // The block check is part of the save here, so there is no separate IsBlocked call as in
    // UpdateProfile.
    if (saved.blocked)
    {
        return Answer(403, "blocked");
    }
    const Json list = LeaderList::Build(saved.spans, userId);
    return ServiceResponse{.status = 200, .body = DumpJson(list), .contentType = kJsonType};
}

ServiceResponse GameServices::CheckBlackList(const QueryString& query)
{
    const std::optional<std::string> userId = UserIdOf(query);
    if (!userId)
    {
        return BadRequest("userid is required");
    }
    // Sent encrypted, as one of the two answers made when the cipher was constructed.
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
    // Checked against the server salt rather than the player's secret, so this action needs
    // neither "n" nor "sig".
    if (!Signatures::Matches(*hash, Signatures::Clearing(*userId, m_secrets.serverSalt)))
    {
        return Refuse(403, "wrong clearing signature", *userId);
    }
    // Only a blocked profile is cleared; anyone else is told "0" and keeps everything.
    const bool cleared = m_storage.ClearBlockedPlayer(*userId);
    if (cleared)
    {
        Log::Info("Blocked profile {} cleared", *userId);
    }
    // Not being blocked is no error: the status is 200 either way and only the encrypted answer
    // differs.
    return Answer(200, m_cipher.YesNo(cleared));
}

// Serves the text stored by AdminCommands::SetMinimumVersion.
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
    // Also reached for a test request when no test configuration is published, so debug builds
    // then get the normal one. Only when that is missing as well is the answer 404.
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
    // The clock is read once, so the time shown and the time signed are the same text. Two
    // readings could fall in different seconds and the signature would not match. At 1700000000
    // the answer is "1700000000:" followed by the signature of that number.
    const std::string now = std::to_string(m_clock());
    return Answer(200, now + ":" + Signatures::Time(now, m_secrets.serverSalt));
}

} // namespace bv::server
