/*
 * Talks to the game's web services: one group of methods builds addresses, and the operations
 * start routines that send a request, wait for it and report through a callback. Profile upload
 * and record submission first run the blacklist check, then RegisterRoutine, and only then sign
 * and send; deletion skips the check. The player's secret and the request counter live in Data and
 * are shared by the signed requests. A blocked player ends in OnBlocked, which stops every routine
 * of this object.
 */
#include "online/ServerConnector.h"

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/WebRequest.h"
#include "foundation/GameName.h"
#include "foundation/RunState.h"
#include "online/AnswerLimits.h"
#include "online/OnlineSettings.h"
#include "online/OpenSSL.h"
#include "online/SHA1Tool.h"
#include "progression/User.h"
#include "store/Data.h"

#include "engine/Crypto.h"

namespace bv
{

namespace
{

/// The player identifier as a query value. Identifiers made by the game (GUIDs) pass
/// unchanged; anything else cannot add parameters of its own.
std::string IdValue(std::string_view userId)
{
    return WebRequest::EscapeUrl(userId);
}

/// Made outside the co_await: g++ 12 destroys the captures of a lambda written inside a
/// co_await expression twice.
[[nodiscard]] auto IsDone(const std::shared_ptr<WebRequest>& request)
{
    return [request] { return request->IsDone(); };
}

} // namespace

// Addresses.

std::string ServerConnector::UpdateProfileUrl(std::string_view userId, int version)
{
    return OnlineSettings::Current().profileUrl +
           "index.php?updateprofile&userid=" + IdValue(userId) + "&v=" + std::to_string(version) +
           "&trusted=";
}

std::string ServerConnector::DeleteProfileUrl(std::string_view userId)
{
    return OnlineSettings::Current().profileUrl +
           "index.php?deleteprofile&userid=" + IdValue(userId);
}

// The user id and name are escaped, but the game name and hash go in as they stand, so callers
// must pass text that needs no escaping. A name already passed through SentUserName comes out of
// the second pass unchanged.
std::string ServerConnector::StoreRecordUrl(std::string_view userId, std::string_view userName,
                                            std::string_view gameName, std::string_view hash,
                                            int record, int level)
{
    return OnlineSettings::Current().recordsUrl +
           "index.php?storerecord=1&userid=" + IdValue(userId) +
           "&username=" + WebRequest::EscapeUrl(SentUserName(userName)) +
           "&gamename=" + std::string(gameName) + "&hash=" + std::string(hash) +
           "&record=" + std::to_string(record) + "&level=" + std::to_string(level);
}

std::string ServerConnector::RegisterUrl(std::string_view userId)
{
    return OnlineSettings::Current().profileUrl + "index.php?register&userid=" + IdValue(userId);
}

// StoreRecordRoutine uses this result for both the hash and the address, so the two agree on the
// name when the player has none.
std::string ServerConnector::SentUserName(std::string_view userName)
{
    return std::string(userName.empty() ? kUnknownUserName : userName);
}

// An empty stored text counts as having no secret, which makes RegisterRoutine ask for one.
bool ServerConnector::HasPlayerSecret()
{
    return !Data::GetString(kPlayerSecretKey).empty();
}

// Numbers and signs one request, so call it once per request and only after RegisterRoutine has
// left a secret. The address must already hold a "?", because the number is added with "&". With
// 41 stored, "index.php?deleteprofile&userid=ab" becomes "index.php?deleteprofile&userid=ab&n=42",
// and "&sig=" with the signature follows.
std::string ServerConnector::SignedUrl(const std::string& url, std::string_view method,
                                       std::string_view body)
{
    // Stored before the request goes, so that no number is ever sent twice, even when the
    // game stops before the answer.
    const int number = Data::GetInt(kRequestNumberKey) + 1;
    Data::SetInt(number, kRequestNumberKey);
    const std::string numbered = url + "&n=" + std::to_string(number);
    const size_t mark = numbered.find('?');
    // The signature covers the text after "?", including the new number but neither the host nor
    // the "sig" parameter itself. In the example above that is "deleteprofile&userid=ab&n=42".
    const std::string_view query = mark == std::string::npos
                                       ? std::string_view{}
                                       : std::string_view(numbered).substr(mark + 1);
    return numbered + "&sig=" +
           Crypto::RequestSignature(Data::GetString(kPlayerSecretKey), method, query, body);
}

std::string ServerConnector::CheckBlackListUrl(std::string_view userId)
{
    return OnlineSettings::Current().recordsUrl + "?chkblck&userid=" + IdValue(userId);
}

std::string ServerConnector::ClearProfileUrl(std::string_view userId, std::string_view hash)
{
    return OnlineSettings::Current().recordsUrl +
           "index.php?clearprofile&userid=" + IdValue(userId) + "&hash=" + std::string(hash);
}

// Three results: true when the decrypted text begins with "1", false for any other readable text,
// and no value when it cannot be decrypted. Callers decide what the last case means.
std::optional<bool> ServerConnector::ReadYesNo(std::string_view answer, std::string_view passPhrase)
{
    const std::optional<std::string> plain = OpenSSL::OpenSSLDecrypt(answer, passPhrase);
    if (!plain)
        return std::nullopt;
    return !plain->empty() && plain->front() == '1';
}

// Operations.

void ServerConnector::UpdateProfile(RequestCallback callback)
{
    StartRoutine(UpdateProfileRoutine(std::move(callback)));
}

void ServerConnector::DeleteProfileFromServer()
{
    StartRoutine(DeleteProfileRoutine());
}

void ServerConnector::StoreRecord(const Record& record, RequestCallback callback)
{
    // The routine takes the record by value, so its own copy stays valid after the caller's
    // reference is gone.
    StartRoutine(StoreRecordRoutine(record, std::move(callback)));
}

RoutineHandle ServerConnector::CheckBlackList(AnswerCallback callback)
{
    return StartRoutine(CheckBlackListRoutine(std::move(callback)));
}

RoutineHandle ServerConnector::CheckAppVersion(TextCallback callback)
{
    return StartRoutine(CheckAppVersionRoutine(std::move(callback)));
}

RoutineHandle ServerConnector::GetBalance(RequestCallback callback)
{
    return StartRoutine(GetBalanceRoutine(std::move(callback)));
}

RoutineHandle ServerConnector::ClearBlockedProfile(std::string serverSalt, std::string passPhrase,
                                                   AnswerCallback callback)
{
    return StartRoutine(ClearBlockedProfileRoutine(std::move(serverSalt), std::move(passPhrase),
                                                   std::move(callback)));
}

// Routines.

Routine ServerConnector::UpdateProfileRoutine(RequestCallback callback)
{
    // A check that fails or cannot be read simply ends and the upload goes on. A blocked profile
    // stops this routine through OnBlocked, so the lines below are not reached.
    co_await CheckBlackListRoutine({});
    std::shared_ptr<WebRequest> failed;
    // The pointer refers to a local of this waiting routine and stays null when a secret is
    // available.
    co_await RegisterRoutine(&failed);
    if (failed)
    {
        Log::Info("Update Profile Error: {}", failed->Error());
        co_return;
    }
    // Built after the check: the snapshot may carry events journalled while it ran.
    const std::string url = UpdateProfileUrl(User::ID(), User::ProfileVersion());
    const auto& snapshotOf = RunState::Current().profileUpload.snapshot;
    // The snapshot provider may be unset, and calling an empty one would fail.
    if (!snapshotOf)
    {
        Log::Info("Update Profile Error: no profile snapshot to send");
        co_return;
    }
    // One snapshot serves both the signature and the body. Asking the provider twice could give
    // two different texts, and the signature would no longer match what is sent.
    const std::string snapshot = snapshotOf();
    const std::shared_ptr<WebRequest> request =
        WebRequest::Put(SignedUrl(url, "PUT", snapshot), std::string_view(snapshot),
                        m_updateProfileHeaders.at("Content-Type"),
                        {.maxAnswerBytes = AnswerLimits::kAcknowledgement});
    co_await Wait::Until(IsDone(request));
    // On this and the earlier failures the callback is not called; it runs only after a successful
    // upload.
    if (!request->Error().empty())
    {
        Log::Info("Update Profile Error: {}", request->Error());
        co_return;
    }
    // The version rises only after success: an upload sent as version 7 leaves 8 stored, while a
    // failed one leaves 7 for the next attempt. It is raised before the callback, which therefore
    // sees the new number.
    User::SetProfileVersion(User::ProfileVersion() + 1);
    if (callback)
        callback(request);
}

Routine ServerConnector::DeleteProfileRoutine()
{
    std::shared_ptr<WebRequest> failed;
    // Deletion must be signed as well, so a player without a secret is registered first, even if
    // only to be deleted.
    co_await RegisterRoutine(&failed);
    if (failed)
    {
        Log::Info("Delete Profile Error: {}", failed->Error());
        co_return;
    }
    const std::shared_ptr<WebRequest> request =
        WebRequest::Delete(SignedUrl(DeleteProfileUrl(User::ID()), "DELETE", {}),
                           {.maxAnswerBytes = AnswerLimits::kAcknowledgement});
    co_await Wait::Until(IsDone(request));
    if (request->Error().empty())
        Log::Info("Profile has been deleted from server!");
    else
        Log::Info("Delete Profile Error: {}", request->Error());
}

Routine ServerConnector::StoreRecordRoutine(Record record, RequestCallback callback)
{
    co_await CheckBlackListRoutine({});
    std::shared_ptr<WebRequest> failed;
    co_await RegisterRoutine(&failed);
    if (failed)
    {
        // Unlike the profile upload, a failed registration is passed to the callback, so the
        // caller learns that the record was not stored.
        Log::Info("Store Record Error: {}", failed->Error());
        if (callback)
            callback(failed);
        co_return;
    }
    const std::string gameName(ToString(static_cast<GameName>(record.GameID)));
    const int value = record.RecordValue();
    // The player's values are read after the waits and kept in locals, so the hash and the address
    // carry the same id, name and level.
    const std::string userId = User::ID();
    const std::string userName = SentUserName(User::UserName());
    const int level = User::Instance().CurrentLevel().levelValue;
    const std::string hash = SHA1Tool::GetScoreHash(gameName, value, userId, level, userName,
                                                    OnlineSettings::Current().scoreSalt);
    const std::string url = StoreRecordUrl(userId, userName, gameName, hash, value, level);
    const std::shared_ptr<WebRequest> request =
        WebRequest::Get(SignedUrl(url, "GET", {}), {.maxAnswerBytes = AnswerLimits::kLeaderList});
    co_await Wait::Until(IsDone(request));
    if (!request->Error().empty())
        Log::Info("Store Record Error: {}", request->Error());
    // The callback also runs after a failed request, so it must look at the request's error before
    // using the text.
    if (callback)
        callback(request);
}

// Asks whether the current player is blocked. The callback gets an answer only when one could be
// read; on a failed or unreadable answer it is not called and the player is not treated as
// blocked.
Routine ServerConnector::CheckBlackListRoutine(AnswerCallback callback)
{
    const std::shared_ptr<WebRequest> request = WebRequest::Get(
        CheckBlackListUrl(User::ID()), {.maxAnswerBytes = AnswerLimits::kSmallAnswer});
    co_await Wait::Until(IsDone(request));
    if (!request->Error().empty())
    {
        Log::Info("Check Black List Error: {}", request->Error());
        co_return;
    }
    const std::optional<bool> blocked =
        ReadYesNo(request->Text(), OnlineSettings::Current().answerPassPhrase);
    if (!blocked)
    {
        Log::Info("Check Black List Error: the answer cannot be read");
        co_return;
    }
    // The callback goes first because OnBlocked stops the routines and leaves the scene.
    if (callback)
        callback(*blocked);
    if (*blocked)
        OnBlocked();
}

// Makes sure a player's secret is stored before a signed request. On success, or when a secret
// exists already, the caller's pointer is left untouched; otherwise it receives a request whose
// error tells the reason. The argument must not be null and must outlive the wait.
Routine ServerConnector::RegisterRoutine(std::shared_ptr<WebRequest>* failed)
{
    if (HasPlayerSecret())
        co_return;
    const std::shared_ptr<WebRequest> request =
        WebRequest::Post(RegisterUrl(User::ID()), std::string_view{}, "text/plain",
                         {.maxAnswerBytes = AnswerLimits::kSmallAnswer});
    co_await Wait::Until(IsDone(request));
    // Another request of ours may have been given the secret meanwhile.
    if (HasPlayerSecret())
        co_return;
    const std::string secret = request->Text();
    // Exactly 64 lower-case hex digits are accepted and nothing is trimmed, so an answer with a
    // trailing line break has 65 characters and is refused.
    const bool readable =
        secret.size() == 64 && secret.find_first_not_of("0123456789abcdef") == std::string::npos;
    if (request->Error().empty() && readable)
    {
        Data::SetString(secret, kPlayerSecretKey);
        co_return;
    }
    // The request itself is handed over, so the caller can log its error or pass it on to its own
    // callback.
    if (!request->Error().empty())
    {
        *failed = request;
        co_return;
    }
    // An answer that is not a secret fails like any refused request.
    *failed = std::make_shared<WebRequest>(WebMethod::Post, request->Url(), std::vector<uint8_t>{},
                                           std::string{}, WebOptions{});
    (*failed)->Complete(request->Status(), {}, "the player's secret cannot be read");
}

void ServerConnector::OnBlocked()
{
    // Stops the upload or submission waiting for this check too; the routine running now
    // ends when it next waits or returns.
    StopAllRoutines();
    // The hook may be unset, in which case no dialogs are closed.
    if (const auto& closeAll = RunState::Current().dialogs.closeAll)
        closeAll();
    // Listeners are told before the change to the bad profile scene is requested.
    BadProfileEvent.SafeInvoke();
    SceneManager::LoadScene(kBadProfileScene);
}

// Hands over the raw text of the minimum version file without reading it as a number. On an error
// the callback is not called, so the caller must not wait for it.
Routine ServerConnector::CheckAppVersionRoutine(TextCallback callback)
{
    const std::shared_ptr<WebRequest> request = WebRequest::Get(
        OnlineSettings::Current().MinVersionUrl(), {.maxAnswerBytes = AnswerLimits::kSmallAnswer});
    co_await Wait::Until(IsDone(request));
    if (!request->Error().empty())
    {
        Log::Info("Check App Version Error: {}", request->Error());
        co_return;
    }
    if (callback)
        callback(request->Text());
}

// The callback gets the finished request whether it succeeded or not; nothing is logged here, so
// the error is left for the caller to handle.
Routine ServerConnector::GetBalanceRoutine(RequestCallback callback)
{
    const std::shared_ptr<WebRequest> request =
        WebRequest::Get(OnlineSettings::Current().BalanceAddress(),
                        {.maxAnswerBytes = AnswerLimits::kConfiguration});
    co_await Wait::Until(IsDone(request));
    if (callback)
        callback(request);
}

// The salt and pass phrase are parameters, not taken from the settings in use. They are held by
// value because the pass phrase is still needed after the wait, when the caller's strings may be
// gone.
Routine ServerConnector::ClearBlockedProfileRoutine(std::string serverSalt, std::string passPhrase,
                                                    AnswerCallback callback)
{
    const std::string userId = User::ID();
    const std::shared_ptr<WebRequest> request =
        WebRequest::Get(ClearProfileUrl(userId, SHA1Tool::GetClearProfileHash(userId, serverSalt)),
                        {.maxAnswerBytes = AnswerLimits::kSmallAnswer});
    co_await Wait::Until(IsDone(request));
    // A failed request, an unreadable answer and a plain "no" all reach the callback as false;
    // only a readable "yes" gives true.
    bool cleared = false;
    if (request->Error().empty())
        cleared = ReadYesNo(request->Text(), passPhrase).value_or(false);
    else
        Log::Info("Clear Profile Error: {}", request->Error());
    if (callback)
        callback(cleared);
}

} // namespace bv
