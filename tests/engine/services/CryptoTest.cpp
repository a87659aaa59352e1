/*
 * Checks the Crypto functions in two ways: against fixed vectors for digests, Base64 and one AES
 * block, and by properties such as round trips, sizes and refusals where the output is random or
 * the input has no listed result. Decoding and both AES directions return optionals, so refusal of
 * bad input is tested as a missing value. The tests share no state and need no engine fixture.
 */
#include "engine/Crypto.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace bv
{
namespace
{

// Reads two digits per byte. An odd last digit is dropped, so "2b7" gives the single byte 0x2b,
// and a pair that does not start as a number makes std::stoi throw.
Bytes FromHex(std::string_view hex)
{
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
    {
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

TEST(CryptoTest, DigestsMatchKnownVectors)
{
    struct Case
    {
        std::string_view text;
        std::string_view sha1;
        std::string_view sha256;
    };
    // The longest text has 56 bytes. With the padding byte and the 8-byte length that makes 65,
    // one more than a 64-byte block, so the digest has to run over a second block.
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Crypto::Sha1Hex(c.text), c.sha1) << c.text;
        EXPECT_EQ(Crypto::Sha1(c.text), FromHex(c.sha1)) << c.text;
        EXPECT_EQ(Crypto::ToHex(Crypto::Sha256(c.text)), c.sha256) << c.text;
    }
}

TEST(CryptoTest, Base64RoundTripsTheStandardVectors)
{
    struct Case
    {
        std::string_view plain;
        std::string_view encoded;
    };
    // The lengths go through all three endings: one byte left over gives two padding signs, two
    // give one, and a full group of three gives none.
    const Case cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(Crypto::Base64Encode(c.plain), c.encoded);
        const auto decoded = Crypto::Base64Decode(c.encoded);
        ASSERT_TRUE(decoded.has_value()) << c.encoded;
        EXPECT_EQ(Crypto::ToString(*decoded), c.plain);
    }
}

TEST(CryptoTest, Base64HasNoLineBreaksAndKeepsEveryByte)
{
    Bytes all;
    for (int i = 0; i < 256; ++i)
    {
        all.push_back(static_cast<uint8_t>(i));
    }
    for (int repeat = 0; repeat < 3; ++repeat)
    {
        all.insert(all.end(), all.begin(), all.begin() + 256);
    }
    const std::string encoded = Crypto::Base64Encode(all);
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
    // Each started group of three bytes becomes four characters: 4 bytes make two groups and so 8
    // characters.
    EXPECT_EQ(encoded.size(), 4 * ((all.size() + 2) / 3));
    // An empty optional is unequal to any bytes, so a refused decode fails here too.
    EXPECT_EQ(Crypto::Base64Decode(encoded), all);
}

TEST(CryptoTest, Base64RejectsMalformedText)
{
    // In order: two lengths that are not a multiple of four, too much padding, a character outside
    // the alphabet, padding in the middle, a space, and padding at the front.
    for (std::string_view bad : {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zg==Zg==", "Zm 9v", "=Zm9"})
    {
        EXPECT_FALSE(Crypto::Base64Decode(bad).has_value()) << bad;
    }
}

TEST(CryptoTest, AesMatchesTheNistCbcVectorAndPads)
{
    const Bytes key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
    const auto cipher = Crypto::AesEncrypt(plain, key, iv);
    ASSERT_TRUE(cipher.has_value());
    // One block of text plus one whole block of padding.
    ASSERT_EQ(cipher->size(), 32u);
    // The vector describes the text block without padding, so only the first 16 bytes are
    // compared.
    EXPECT_EQ(Crypto::ToHex(Bytes(cipher->begin(), cipher->begin() + 16)),
              "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
    EXPECT_EQ(Crypto::AesDecrypt(*cipher, key, iv), plain);
}

TEST(CryptoTest, AesRoundTripsEveryLengthAroundABlock)
{
    const Bytes key = Crypto::RandomBytes(32);
    const Bytes iv = Crypto::RandomBytes(16);
    for (size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 100u})
    {
        const Bytes plain(length, static_cast<uint8_t>('a' + length % 26));
        const auto cipher = Crypto::AesEncrypt(plain, key, iv);
        ASSERT_TRUE(cipher.has_value());
        // Padding adds 1 to 16 bytes and is present even on a full block: 15 bytes give 16, 16
        // give 32, and 0 give 16.
        EXPECT_EQ(cipher->size(), (length / 16 + 1) * 16);
        EXPECT_EQ(Crypto::AesDecrypt(*cipher, key, iv), plain) << length;
    }
}

TEST(CryptoTest, AesRefusesBadKeysAndDamagedInput)
{
    const Bytes key(32, 7);
    // Key, iv and text are fixed, so the outcomes below are the same on each run.
    const Bytes iv(16, 9);
    const Bytes plain = Crypto::ToBytes("a secret profile snapshot");
    const Bytes cipher = *Crypto::AesEncrypt(plain, key, iv);

    EXPECT_FALSE(Crypto::AesEncrypt(plain, Bytes(31, 7), iv).has_value());
    EXPECT_FALSE(Crypto::AesEncrypt(plain, key, Bytes(8, 9)).has_value());
    EXPECT_FALSE(Crypto::AesDecrypt(cipher, Bytes(32, 8), iv).has_value());
    // The 25 bytes of text encrypt to 32; cut to 31, they are no longer whole blocks.
    EXPECT_FALSE(Crypto::AesDecrypt(Bytes(cipher.begin(), cipher.end() - 1), key, iv).has_value());
    // Even an empty text encrypts to one block, so an empty input cannot be a result of
    // encryption.
    EXPECT_FALSE(Crypto::AesDecrypt({}, key, iv).has_value());
    Bytes damaged = cipher;
    damaged.back() ^= 0x5a;
    // Damage in the last block may spoil the padding or just the text. The comparison accepts both
    // a refusal and different bytes.
    EXPECT_NE(Crypto::AesDecrypt(damaged, key, iv), plain);
}

TEST(CryptoTest, GuidsHaveTheVersionFourFormAndDiffer)
{
    // The fixed 4 is the version digit, and the digit from 8 to b carries the variant bits.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
    {
        const std::string guid = Crypto::NewGuid();
        ASSERT_TRUE(std::regex_match(guid, form)) << guid;
        seen.insert(guid);
    }
    // The set drops duplicates, so a full count means that no two were equal.
    EXPECT_EQ(seen.size(), 200u);
}

TEST(CryptoTest, RandomBytesHaveTheAskedLengthAndVary)
{
    EXPECT_TRUE(Crypto::RandomBytes(0).empty());
    const Bytes a = Crypto::RandomBytes(32);
    const Bytes b = Crypto::RandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two equal draws of 32 random bytes are too unlikely to upset the test by chance.
    EXPECT_NE(a, b);
}

} // namespace
} // namespace bv
