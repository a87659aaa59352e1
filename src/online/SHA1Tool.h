#pragma once
// The signatures of the requests to the game's web services and of the server's time answer.
// Every hash is the lower-case hex SHA-1 of the UTF-8 text lowered first, so each step of a
// signature works on lower-case text and the services can recompute it the same way.
#include <string>
#include <string_view>

namespace bv
{

class SHA1Tool
{
public:
    SHA1Tool() = delete;

    /// 40 lower-case hex digits: SHA-1 of the text after lowering its letters A to Z.
    [[nodiscard]] static std::string SHA1(std::string_view text);

    /// The record signature for the current player (identifier, level and the name as sent
    /// from the profile) and the score salt in use.
    [[nodiscard]] static std::string GetScoreHash(std::string_view gameName, int score);
    /// SHA1(SHA1(game name + score + user id + level + user name) + SHA1(score salt)), numbers
    /// in decimal; the name is the one the record is sent under.
    [[nodiscard]] static std::string GetScoreHash(std::string_view gameName, int score,
                                                  std::string_view userId, int level,
                                                  std::string_view userName,
                                                  std::string_view scoreSalt);

    /// The blocked-profile clearing signature: SHA1(SHA1(server salt) + SHA1(user id)).
    [[nodiscard]] static std::string GetClearProfileHash(std::string_view userId,
                                                         std::string_view serverSalt);
    /// The signature the time service puts after "T:": SHA1(SHA1(server salt) + SHA1(T)).
    [[nodiscard]] static std::string GetTimeHash(std::string_view timeText,
                                                 std::string_view serverSalt);
};

} // namespace bv
