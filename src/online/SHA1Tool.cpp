/*
 * Builds request signatures by nesting one lower-casing SHA-1 step. The parts are joined as text
 * and hashed, and the result is joined with the hash of a salt and hashed again. Both sides must
 * join the same parts in the same order, so any change here breaks the match with the services.
 */
#include "online/SHA1Tool.h"

#include "engine/Crypto.h"
#include "online/OnlineSettings.h"
#include "progression/User.h"

namespace bv
{

std::string SHA1Tool::SHA1(std::string_view text)
{
    // Only ASCII letters are lowered: every hashed text is made of identifiers, digits, game
    // names and hex, and the services lower the same way.
    std::string lowered(text);
    for (char& c : lowered)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return Crypto::Sha1Hex(lowered);
}

std::string SHA1Tool::GetScoreHash(std::string_view gameName, int score)
{
    const std::string name = User::UserName();
    return GetScoreHash(gameName, score, User::ID(), User::Instance().CurrentLevel().levelValue,
                        name.empty() ? "Unknown" : name, OnlineSettings::Current().scoreSalt);
}

std::string SHA1Tool::GetScoreHash(std::string_view gameName, int score, std::string_view userId,
                                   int level, std::string_view userName, std::string_view scoreSalt)
{
    // The parts are joined without separators: game "Blocks", score 120, user "ab", level 7 and
    // name "Jo" give "Blocks120ab7Jo", which SHA1 lowers before hashing.
    std::string joined(gameName);
    joined += std::to_string(score);
    joined += userId;
    joined += std::to_string(level);
    joined += userName;
    const std::string inner = SHA1(joined);
    // The salt's hash comes second here but first in the two signatures below; swapping the order
    // gives another signature.
    return SHA1(inner + SHA1(scoreSalt));
}

std::string SHA1Tool::GetClearProfileHash(std::string_view userId, std::string_view serverSalt)
{
    return SHA1(SHA1(serverSalt) + SHA1(userId));
}

std::string SHA1Tool::GetTimeHash(std::string_view timeText, std::string_view serverSalt)
{
    return SHA1(SHA1(serverSalt) + SHA1(timeText));
}

} // namespace bv
