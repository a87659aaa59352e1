/*
 * Builds the signature texts and compares them. The salted signatures pass every part through
 * Sha1, which makes them independent of ASCII letter case, while PlayerSecret yields the key that
 * Request signs with.
 */
#include "Signatures.h"

#include "engine/Crypto.h"

namespace bv::server
{

namespace
{

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 names stay as they are.
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string Signatures::Sha1(std::string_view text)
{
    std::string lowered(text);
    for (char& c : lowered)
    {
        c = LowerAscii(c);
    }
    return Crypto::Sha1Hex(lowered);
}

std::string Signatures::Record(std::string_view gameName, long long record, std::string_view userId,
                               long long level, std::string_view userName,
                               std::string_view scoreSalt)
{
    // Order matters and nothing separates the parts: "G", 12, "u", 3 and "Ann" join to "G12u3Ann",
    // which is hashed as "g12u3ann".
    std::string joined(gameName);
    joined += std::to_string(record);
    joined += userId;
    joined += std::to_string(level);
    joined += userName;
    return Sha1(Sha1(joined) + Sha1(scoreSalt));
}

std::string Signatures::PlayerSecret(std::string_view userId, std::string_view playerKey)
{
    // The prefix is part of the derivation; changing it would change every player's secret.
    return Crypto::HmacSha256Hex(playerKey, "brickvale player secret\n" + std::string(userId));
}

std::string Signatures::Request(std::string_view playerSecret, std::string_view method,
                                std::string_view signedQuery, std::string_view body)
{
    return Crypto::RequestSignature(playerSecret, method, signedQuery, body);
}

std::string Signatures::Clearing(std::string_view userId, std::string_view serverSalt)
{
    return Sha1(Sha1(serverSalt) + Sha1(userId));
}

std::string Signatures::Time(std::string_view timeText, std::string_view serverSalt)
{
    return Sha1(Sha1(serverSalt) + Sha1(timeText));
}

bool Signatures::Matches(std::string_view received, std::string_view expected)
{
    if (received.size() != expected.size())
    {
        return false;
    }
    unsigned difference = 0;
    for (size_t i = 0; i < received.size(); ++i)
    {
        // Differing bits pile up in `difference`, so one mismatch keeps it above zero. Only
        // `received` is lowered; `expected` must already be lower-case.
        difference |= static_cast<unsigned char>(LowerAscii(received[i])) ^
                      static_cast<unsigned char>(expected[i]);
    }
    return difference == 0;
}

} // namespace bv::server
