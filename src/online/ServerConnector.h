#pragma once
// The one client of the game's web services: profile upload and deletion, record submission
// with the leader list, the block check and the clearing of a blocked profile, the minimum
// application version and the configuration download. Every request runs as a routine on
// this run-wide component and reports through its callback on the main loop; nothing is
// retried here.
//
// The upload and the record submission run the block check first and wait for it. When the
// check says the player is blocked, every routine of this component stops (so the upload or
// submission that waited never goes out), open dialogs are closed, BadProfileEvent is raised
// and the scene "BadProfile" is loaded.
//
// The three writes (upload, deletion, record) prove that they come from this player: the
// first of them asks the services for the player's secret (POST "register", once per player;
// the secret is kept in the store), and each carries "&n=" a number that grows by one per
// signed request and "&sig=" the HMAC-SHA-256 under the secret of the method, the query
// before "&sig=" and the body, one line feed between each. Without a secret nothing is sent.
#include "engine/Routine.h"
#include "foundation/Event.h"
#include "foundation/SingletonComponent.h"
#include "progression/Record.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bv
{

class WebRequest;

class ServerConnector : public SingletonComponent<ServerConnector>
{
public:
    /// Gets the finished request: its error text is empty on success, its text the answer.
    using RequestCallback = Record::SubmitCallback;
    /// Gets the decrypted yes/no.
    using AnswerCallback = std::function<void(bool yes)>;
    /// Gets the answer's text.
    using TextCallback = std::function<void(const std::string& text)>;

    /// Block check, then PUT of the profile snapshot. On success the stored profile version
    /// is raised by one and the callback gets the request; on failure nothing happens.
    void UpdateProfile(RequestCallback callback);
    /// Asks the profile service to forget this player (a signed DELETE); the outcome is only
    /// logged.
    void DeleteProfileFromServer();
    /// Block check, then the record as stored at that moment; the callback gets the request,
    /// success or not (its text is the leader list, see RecordItem).
    void StoreRecord(const Record& record, RequestCallback callback);

    // The four requests below give the handle of their routine, so that a caller can wait
    // for it to end whether or not its callback runs.

    /// Whether the player is blocked; the callback (may be empty) is not called when the
    /// answer is missing or unreadable, and the player then counts as not blocked.
    RoutineHandle CheckBlackList(AnswerCallback callback = {});
    /// The minimum application version text; the callback runs only on success.
    RoutineHandle CheckAppVersion(TextCallback callback);
    /// The configuration file; the callback gets the request, success or not.
    RoutineHandle GetBalance(RequestCallback callback);
    /// Asks to clear the blocked profile, signed with `serverSalt`, the answer read with
    /// `passPhrase`; the callback gets true only for a readable answer starting with "1".
    RoutineHandle ClearBlockedProfile(std::string serverSalt, std::string passPhrase,
                                      AnswerCallback callback);

    // The requests' addresses, from the settings in use.
    [[nodiscard]] static std::string UpdateProfileUrl(std::string_view userId, int version);
    [[nodiscard]] static std::string DeleteProfileUrl(std::string_view userId);
    /// `userName` as sent: the caller has put "Unknown" in for an empty name (the record
    /// signature covers the name as sent).
    [[nodiscard]] static std::string StoreRecordUrl(std::string_view userId,
                                                    std::string_view userName,
                                                    std::string_view gameName,
                                                    std::string_view hash, int record, int level);
    [[nodiscard]] static std::string RegisterUrl(std::string_view userId);
    /// The name a record is sent under: the player's, or "Unknown" when it is empty.
    [[nodiscard]] static std::string SentUserName(std::string_view userName);

    /// `url` with the next request number and the signature of the request added; takes
    /// the number from the store.
    [[nodiscard]] static std::string SignedUrl(const std::string& url, std::string_view method,
                                               std::string_view body);
    [[nodiscard]] static bool HasPlayerSecret();
    [[nodiscard]] static std::string CheckBlackListUrl(std::string_view userId);
    [[nodiscard]] static std::string ClearProfileUrl(std::string_view userId,
                                                     std::string_view hash);

    /// Whether an encrypted answer reads as yes (first character "1"); none when it cannot be
    /// decrypted.
    [[nodiscard]] static std::optional<bool> ReadYesNo(std::string_view answer,
                                                       std::string_view passPhrase);

    [[nodiscard]] const std::map<std::string, std::string>& UpdateProfileHeaders() const
    {
        return m_updateProfileHeaders;
    }

    /// Raised when the block check finds the player blocked, before "BadProfile" loads.
    static inline Event<> BadProfileEvent;

    static constexpr const char* kBadProfileScene = "BadProfile";
    /// Store keys: the secret the services gave this player, the last request number used.
    static constexpr const char* kPlayerSecretKey = "PlayerSecret";
    static constexpr const char* kRequestNumberKey = "RequestNumber";
    static constexpr const char* kUnknownUserName = "Unknown";

private:
    Routine UpdateProfileRoutine(RequestCallback callback);
    Routine StoreRecordRoutine(Record record, RequestCallback callback);
    Routine CheckBlackListRoutine(AnswerCallback callback);
    /// Asks for the player's secret when the store has none; `failed` gets the request
    /// when that did not work.
    Routine RegisterRoutine(std::shared_ptr<WebRequest>* failed);
    Routine DeleteProfileRoutine();
    Routine CheckAppVersionRoutine(TextCallback callback);
    Routine GetBalanceRoutine(RequestCallback callback);
    Routine ClearBlockedProfileRoutine(std::string serverSalt, std::string passPhrase,
                                       AnswerCallback callback);
    void OnBlocked();

    std::map<std::string, std::string> m_updateProfileHeaders{
        {"Content-Type", "application/octet-stream"}};
};

} // namespace bv
