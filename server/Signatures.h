#pragma once
// The signatures the game client puts on its requests and expects on the time answer. Every
// hash is the lower-case hex SHA-1 of its input lowered first (the client lowers too), so
// the comparison is between lower-case texts.
#include <string>
#include <string_view>

namespace bv::server
{

class Signatures
{
public:
    /// Lower-case hex SHA-1 of `text` after ASCII lower-casing.
    [[nodiscard]] static std::string Sha1(std::string_view text);

    /// SHA1(SHA1(game + record + userId + level + userName) + SHA1(scoreSalt)).
    [[nodiscard]] static std::string Record(std::string_view gameName, long long record,
                                            std::string_view userId, long long level,
                                            std::string_view userName, std::string_view scoreSalt);

    /// The secret a player is given at first contact: HMAC-SHA-256 of the canonical user id
    /// under the server's own key, so that no secret is kept anywhere on the server.
    [[nodiscard]] static std::string PlayerSecret(std::string_view userId,
                                                  std::string_view playerKey);

    /// The proof on a profile write or a record: HMAC-SHA-256 under the player's secret of
    /// method, query (everything before "&sig=") and body, joined by line feeds.
    [[nodiscard]] static std::string Request(std::string_view playerSecret, std::string_view method,
                                             std::string_view signedQuery, std::string_view body);

    /// SHA1(SHA1(serverSalt) + SHA1(userId)).
    [[nodiscard]] static std::string Clearing(std::string_view userId, std::string_view serverSalt);

    /// SHA1(SHA1(serverSalt) + SHA1(timeText)).
    [[nodiscard]] static std::string Time(std::string_view timeText, std::string_view serverSalt);

    /// Compares a received signature with the expected one without an early exit, so the
    /// answer time tells nothing about how many leading characters were right. Letter case
    /// of the received hex is ignored.
    [[nodiscard]] static bool Matches(std::string_view received, std::string_view expected);
};

} // namespace bv::server
