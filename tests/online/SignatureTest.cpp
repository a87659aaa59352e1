/*
 * Checks the signatures, the answer decryption and the pass phrase key of the online code against
 * values worked out separately. Expected hashes are built from OpensslSha1 and Lowered, then
 * compared with what SHA1Tool returns, so the order of the joined parts is pinned as well as the
 * digest. The decryption tests go the other way: OpensslEncryptAnswer makes an answer, and
 * OpenSSL::OpenSSLDecrypt has to give its text back or return an empty optional. Most tests stand
 * alone; the one for the current player needs the OnlineTest fixture because it reads the User
 * singleton.
 */
#include "OnlineFixture.h"

#include "online/OpenSSL.h"
#include "online/SHA1Tool.h"
#include "progression/User.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bv::test
{
namespace
{

// SHA-1 of the lowered text; the expected values come from the openssl command.
TEST(SHA1ToolTest, HashesTheLoweredTextLikeOpenssl)
{
    // The 200 letters need four 64-byte SHA-1 blocks once padded, and "Zoë" brings in a character
    // outside ASCII.
    for (const std::string& text : std::vector<std::string>{
             "", "abc", "Korvid1234Player-ABC-427", "UPPER lower 09", "Zoë", std::string(200, 'Q')})
    {
        SCOPED_TRACE(text);
        const std::string hash = SHA1Tool::SHA1(text);
        EXPECT_EQ(hash, OpensslSha1(Lowered(text)));
        EXPECT_EQ(hash.size(), 40u);
        // The case of the hex digits matters because hashes are joined as text and hashed again;
        // an upper-case digit would change the outer hash.
        EXPECT_EQ(hash, Lowered(hash));
    }
}

TEST(SHA1ToolTest, RecordSignatureMatchesTheIndependentComputation)
{
    struct Case
    {
        std::string game;
        int score;
        std::string userId;
        int level;
        std::string name;
        std::string salt;
    };
    const Case cases[] = {
        {"Korvid", 1234, "Player-ABC-42", 7, "Ann Lee", kScoreSalt},
        {"Murrel", 0, "0b9c1e3a-5d2f-4c6b-8e7a-1f2d3c4b5a69", 0, "Unknown", kScoreSalt},
        {"Ostrel", 987654, "device-XYZ", 31, "Zoë", "B0709E40B87991C8F456DEFF0F6CF6B036632D2E"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.game);
        // The parts are joined without separators before lowering: the first case hashes
        // "korvid1234player-abc-427ann lee".
        const std::string inner = OpensslSha1(Lowered(c.game + std::to_string(c.score) + c.userId +
                                                      std::to_string(c.level) + c.name));
        // The salt is hashed by itself and its 40 digits follow the 40 of the inner hash, so the
        // outer hash runs over 80 characters.
        const std::string expected = OpensslSha1(inner + OpensslSha1(Lowered(c.salt)));
        EXPECT_EQ(SHA1Tool::GetScoreHash(c.game, c.score, c.userId, c.level, c.name, c.salt),
                  expected);
    }
    // Any of the five parts changes the signature.
    const std::string base = SHA1Tool::GetScoreHash("Korvid", 10, "id", 1, "n", kScoreSalt);
    EXPECT_NE(base, SHA1Tool::GetScoreHash("Zibba", 10, "id", 1, "n", kScoreSalt));
    EXPECT_NE(base, SHA1Tool::GetScoreHash("Korvid", 11, "id", 1, "n", kScoreSalt));
    EXPECT_NE(base, SHA1Tool::GetScoreHash("Korvid", 10, "ie", 1, "n", kScoreSalt));
    EXPECT_NE(base, SHA1Tool::GetScoreHash("Korvid", 10, "id", 2, "n", kScoreSalt));
    EXPECT_NE(base, SHA1Tool::GetScoreHash("Korvid", 10, "id", 1, "m", kScoreSalt));
    // Here the five parts stay the same and only the salt differs.
    EXPECT_NE(base, SHA1Tool::GetScoreHash("Korvid", 10, "id", 1, "n", kServerSalt));
}

TEST(SHA1ToolTest, ClearingAndTimeSignaturesMatchTheIndependentComputation)
{
    // In these two signatures the salt's hash comes first, while the score signature puts it last.
    // Swapping the halves gives a different result.
    const std::string saltHash = OpensslSha1(kServerSalt);
    EXPECT_EQ(SHA1Tool::GetClearProfileHash(kUserId, kServerSalt),
              OpensslSha1(saltHash + OpensslSha1(Lowered(kUserId))));
    EXPECT_EQ(SHA1Tool::GetTimeHash("1766484000", kServerSalt),
              OpensslSha1(saltHash + OpensslSha1("1766484000")));
}

class CurrentPlayerSignatureTest : public OnlineTest
{
};

TEST_F(CurrentPlayerSignatureTest, UsesTheProfilesIdentifierLevelAndTheScoreSalt)
{
    // The level is read from the user instead of being written as a number, so the test holds
    // whatever level the fixture starts with. The short overload must fill in the same identifier,
    // level, name and salt as the long call below.
    const int level = User::Instance().CurrentLevel().levelValue;
    EXPECT_EQ(SHA1Tool::GetScoreHash("Dravik", 321),
              SHA1Tool::GetScoreHash("Dravik", 321, kUserId, level, "Unknown", kScoreSalt));
}

// Answers encrypted by the openssl command decrypt to their text.
TEST(OpenSSLDecryptTest, ReadsAnswersEncryptedByOpenssl)
{
    for (const std::string plain : {"1", "0", "1 and a longer text over two blocks", "0123456789"})
    {
        SCOPED_TRACE(plain);
        const std::optional<std::string> text =
            OpenSSL::OpenSSLDecrypt(OpensslEncryptAnswer(plain), kPassPhrase);
        ASSERT_TRUE(text.has_value());
        // The fill of the last block stays; the text itself comes first.
        EXPECT_EQ(text->substr(0, plain.size()), plain);
        // Decryption returns whole blocks: "1" comes back as at least 16 bytes and the
        // 35-character text as at least 48. Comparing the full result with "1" would therefore
        // fail.
        EXPECT_EQ(text->size() % 16, 0u);
    }
}

TEST(OpenSSLDecryptTest, KeepsFillBytesThatAreNoValidPadding)
{
    // A block filled with zeros after the answer, as a service without PKCS#7 would send it.
    const std::string block = std::string("1") + std::string(15, '\0');
    const std::optional<std::string> text =
        OpenSSL::OpenSSLDecrypt(OpensslEncryptAnswer(block, kPassPhrase, true), kPassPhrase);
    ASSERT_TRUE(text.has_value());
    // Comparing std::string objects covers all 16 bytes, so a result cut at the first zero would
    // not pass.
    EXPECT_EQ(*text, block);
}

TEST(OpenSSLDecryptTest, SkipsAByteOrderMark)
{
    // The literal is split because a hex escape takes every hex digit that follows; written in one
    // piece, the "1" would become part of the last escape.
    const std::optional<std::string> text =
        OpenSSL::OpenSSLDecrypt(OpensslEncryptAnswer("\xEF\xBB\xBF"
                                                     "1"),
                                kPassPhrase);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->front(), '1');
}

TEST(OpenSSLDecryptTest, RefusesAnswersThatCannotBeDecrypted)
{
    // Fifteen bytes encode to valid base64 but fall one short of an AES block, so this answer gets
    // past decoding and must be refused for its length.
    const std::string partialBlock = Crypto::Base64Encode(std::string(15, 'x'));
    // Each row breaks a different step. Ten base64 characters, for instance, are not whole groups
    // of four and hold fewer than 16 bytes, and a 33-byte pass phrase does not fit a 32-byte key.
    const struct
    {
        const char* what;
        std::string answer;
        std::string passPhrase;
    } cases[] = {
        {"empty", "", kPassPhrase},
        {"not base64", "not base64!", kPassPhrase},
        {"cut short", OpensslEncryptAnswer("1").substr(0, 10), kPassPhrase},
        {"partial block", partialBlock, kPassPhrase},
        {"pass phrase longer than a key", OpensslEncryptAnswer("1"), std::string(33, 'k')},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(OpenSSL::OpenSSLDecrypt(c.answer, c.passPhrase).has_value());
    }
}

TEST(OpenSSLDecryptTest, AesStepChecksItsArguments)
{
    // These sevens are not the encryption of any chosen text, yet the step must succeed, since it
    // does not judge the padding of what it decrypts.
    const Bytes block(16, 7);
    const Bytes key(32, 1);
    const Bytes iv(16, 0);
    EXPECT_TRUE(OpenSSL::DecryptStringFromBytesAes(block, key, iv).has_value());
    EXPECT_FALSE(OpenSSL::DecryptStringFromBytesAes({}, key, iv).has_value());
    EXPECT_FALSE(OpenSSL::DecryptStringFromBytesAes(block, {}, iv).has_value());
    EXPECT_FALSE(OpenSSL::DecryptStringFromBytesAes(block, key, {}).has_value());
}

TEST(OpenSSLDecryptTest, KeyIsThePassPhraseZeroFilled)
{
    // The pass phrase bytes are the key itself, with no hashing: "abc" gives three letters and 29
    // zeros. Exactly 32 bytes still fit, and a longer phrase is refused, not cut.
    const std::optional<Bytes> key = OpenSSL::KeyFromPassPhrase("abc");
    ASSERT_TRUE(key.has_value());
    Bytes expected = {'a', 'b', 'c'};
    expected.resize(32, 0);
    EXPECT_EQ(*key, expected);
    EXPECT_TRUE(OpenSSL::KeyFromPassPhrase(std::string(32, 'k')).has_value());
    EXPECT_FALSE(OpenSSL::KeyFromPassPhrase(std::string(33, 'k')).has_value());
}

} // namespace
} // namespace bv::test
