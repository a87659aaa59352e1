/*
 * Tests the encoding of stored values: a value is written as text, XORed with a repeating key and
 * put into Base64, and reading takes the same steps backwards. The first group of tests works with
 * a key set by hand, so that the encoded bytes can be worked out on paper. The second group lets
 * the key come from the settings file or the environment. The key is shared by all calls, so each
 * fixture sets it up before a test and resets it afterwards.
 */
#include "store/B64X.h"
#include "engine/Crypto.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace bv
{
namespace
{

// Every key byte is '0' (0x30) except the four hyphens (0x2d), so an encoded text of zeros
// shows exactly where each key byte was applied: 0x30 ^ 0x30 = 0, 0x30 ^ 0x2d = 0x1d.
constexpr const char* kZeroKey = "00000000-0000-0000-0000-000000000000";

bool HasLineContaining(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line)
                       { return line.find(part) != std::string::npos; });
}

class B64XTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log::SetEcho(false);
        Log::Clear();
        // Tests that need a key with varied characters replace this one at their start.
        B64X::SetKey(kZeroKey);
    }
    void TearDown() override
    {
        B64X::ResetKey();
        Log::SetEcho(true);
    }
};

TEST_F(B64XTest, IntegersRoundTrip)
{
    B64X::SetKey("59945856-a9f4-44b7-8ae8-d282720de06f");
    // Covers both ends of the int range; INT_MIN is the value whose positive counterpart does not
    // fit into an int.
    for (int value : {0, 1, -1, 7, 120, 300, -4096, 1'000'000, INT_MAX, INT_MIN})
    {
        const std::string encoded = B64X::EncodeFrom(value);
        EXPECT_EQ(B64X::DecodeToInt(encoded), value) << value;
        // Plain Base64 would survive the round trip too, so this shows that the key was really
        // applied.
        EXPECT_NE(encoded, Crypto::Base64Encode(std::to_string(value))) << "not encoded: " << value;
    }
}

TEST_F(B64XTest, BooleansAndTextsRoundTrip)
{
    B64X::SetKey("59945856-a9f4-44b7-8ae8-d282720de06f");
    EXPECT_TRUE(B64X::DecodeToBool(B64X::EncodeFrom(true)));
    EXPECT_FALSE(B64X::DecodeToBool(B64X::EncodeFrom(false)));
    EXPECT_EQ(B64X::DecodeToString(B64X::EncodeFrom(true)), "True");
    EXPECT_EQ(B64X::DecodeToString(B64X::EncodeFrom(false)), "False");
    // The Cyrillic text has several bytes to a character, and the last one is 103 bytes long, so
    // the 36-byte key has to start over twice.
    for (const std::string& text :
         std::vector<std::string>{"", "a", "Привет, игрок", std::string(100, 'x') + "end"})
        EXPECT_EQ(B64X::DecodeToString(B64X::EncodeFrom(std::string_view(text))), text);
}

TEST_F(B64XTest, EncodesTheDecimalTextXoredWithTheKey)
{
    // "120" ^ "000" = 01 02 00.
    EXPECT_EQ(B64X::EncodeFrom(120), "AQIA");
    // "0" ^ "0" = 00, a 4-character text.
    EXPECT_EQ(B64X::EncodeFrom(0), "AA==");
    // The text holds a single zero byte, and 0x00 ^ 0x30 gives back the character '0'.
    EXPECT_EQ(B64X::DecodeToInt("AA=="), 0);
    // "-5" ^ "00" = 1d 05.
    EXPECT_EQ(B64X::EncodeFrom(-5), "HQU=");
}

TEST_F(B64XTest, KeyWrapsAroundPastItsLength)
{
    // 80 characters take the 36-byte key through two full passes and 8 bytes of a third. Byte 44,
    // for example, falls on key position 8, a hyphen, and has to be 0x1d.
    const std::string text(80, '0');
    const std::optional<Bytes> bytes =
        Crypto::Base64Decode(B64X::EncodeFrom(std::string_view(text)));
    ASSERT_TRUE(bytes);
    // XOR neither adds nor removes bytes, so the decoded length is that of the text.
    ASSERT_EQ(bytes->size(), text.size());
    for (size_t i = 0; i < bytes->size(); ++i)
    {
        const size_t keyPosition = i % 36;
        const bool hyphen =
            keyPosition == 8 || keyPosition == 13 || keyPosition == 18 || keyPosition == 23;
        EXPECT_EQ((*bytes)[i], hyphen ? 0x1d : 0x00) << "byte " << i;
    }
}

TEST_F(B64XTest, EncodeStepWithAShortKey)
{
    Bytes bytes = {0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0x10};
    B64X::Encode(bytes, {0x01, 0x02, 0x03});
    // The zero bytes show the key itself as it repeats. The sixth byte meets the third key byte,
    // 0xff ^ 0x03 = 0xfc, and the seventh starts the key again, 0x10 ^ 0x01 = 0x11.
    EXPECT_EQ(bytes, (Bytes{0x01, 0x02, 0x03, 0x01, 0x02, 0xfc, 0x11}));
    // XOR with the same key undoes itself, so a second Encode in place brings back the first
    // bytes.
    B64X::Encode(bytes, {0x01, 0x02, 0x03});
    EXPECT_EQ(bytes, (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0x10}));
}

TEST_F(B64XTest, EncryptWithAnotherKeyIsNotReadWithTheBuildKey)
{
    const std::string encoded = B64X::Encrypt("4711", "alpha");
    EXPECT_EQ(B64X::Decrypt(encoded, "alpha"), "4711");
    EXPECT_NE(B64X::Decrypt(encoded, "omega"), "4711");
    // DecodeToInt takes no key of its own and uses the one from SetUp, which is not "alpha".
    EXPECT_NE(B64X::DecodeToInt(encoded), 4711);
    // '%' is not a Base64 character, so there are no bytes to decrypt and the result is empty.
    EXPECT_FALSE(B64X::Decrypt("%%%", "alpha"));
}

TEST_F(B64XTest, DecodedTextsThatAreNoIntegerOrBoolean)
{
    struct Case
    {
        std::string text;
        int asInt;
        bool asBool;
    };
    // An integer may have spaces around it and a sign, but must fill the rest of the text and fit
    // into an int: "12a" gives 0 and not 12, and 99999999999 gives 0 and not the largest int. Only
    // the word "true", in any case, is true; "1" is not.
    const Case cases[] = {
        {"", 0, false},    {"  42 ", 42, false},  {"+17", 17, false},        {"-0", 0, false},
        {"12a", 0, false}, {"1.5", 0, false},     {"99999999999", 0, false}, {"--3", 0, false},
        {"TRUE", 0, true}, {" false ", 0, false}, {"tRuE", 0, true},         {"yes", 0, false},
        {"1", 1, false},
    };
    for (const Case& c : cases)
    {
        // The text is encoded properly, so the defaults come from reading the text and not from a
        // failed Base64 step.
        const std::string encoded = B64X::EncodeFrom(std::string_view(c.text));
        EXPECT_EQ(B64X::DecodeToInt(encoded), c.asInt) << '"' << c.text << '"';
        EXPECT_EQ(B64X::DecodeToBool(encoded), c.asBool) << '"' << c.text << '"';
    }
    EXPECT_EQ(B64X::DecodeToInt(""), 0);
    EXPECT_FALSE(B64X::DecodeToBool(""));
    EXPECT_EQ(B64X::DecodeToString(""), "");
}

TEST_F(B64XTest, TextThatIsNotBase64ReadsAsTheDefaultWithALogLine)
{
    // "abc" is not a multiple of four long, "a=bc" has its padding inside, "****" uses foreign
    // characters, and "AQIA=" is a valid group with one character too many.
    for (const char* bad : {"abc", "a=bc", "****", "AQIA=", "plain 300"})
    {
        // Cleared for every text, so that the line found below cannot be left over from the one
        // before.
        Log::Clear();
        EXPECT_FALSE(B64X::TryDecodeToString(bad)) << bad;
        EXPECT_EQ(B64X::DecodeToInt(bad), 0) << bad;
        EXPECT_TRUE(HasLineContaining(Log::TakeRecent(), "not valid base64")) << bad;
        EXPECT_FALSE(B64X::DecodeToBool(bad)) << bad;
        EXPECT_EQ(B64X::DecodeToString(bad), "") << bad;
    }
}

TEST_F(B64XTest, GuidForm)
{
    EXPECT_TRUE(B64X::IsGuidText("59945856-a9f4-44b7-8ae8-d282720de06f"));
    EXPECT_TRUE(B64X::IsGuidText(kZeroKey));
    // In turn: empty, without hyphens, in capitals, one digit short, an underscore for a hyphen,
    // and a letter that is no hexadecimal digit.
    for (const char* bad :
         {"", "59945856a9f444b78ae8d282720de06f", "59945856-A9F4-44B7-8AE8-D282720DE06F",
          "59945856-a9f4-44b7-8ae8-d282720de06", "59945856-a9f4-44b7-8ae8_d282720de06f",
          "g9945856-a9f4-44b7-8ae8-d282720de06f"})
        EXPECT_FALSE(B64X::IsGuidText(bad)) << bad;
}

// The tests here depend on where the key is looked up, so the one set by the base fixture has to
// be dropped first.
class B64XSettingTest : public B64XTest
{
protected:
    void SetUp() override
    {
        B64XTest::SetUp();
        // The variable goes before the reset, so a value from the surrounding shell cannot become
        // the key.
        unsetenv(B64X::kEnvironmentName);
        B64X::ResetKey();
    }
    void TearDown() override
    {
        // The variable and the root are cleared before the base class resets the key, so nothing
        // set here is left for a later lookup.
        unsetenv(B64X::kEnvironmentName);
        Resources::SetRoot({});
        B64XTest::TearDown();
    }
};

TEST_F(B64XSettingTest, KeyComesFromTheBuildSettings)
{
    // Reads the file on its own, so the key that B64X reports is compared with a value obtained
    // without it.
    std::ifstream in(std::filesystem::path(BV_CONTENT_DIR) / "settings.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::optional<Json> settings = ParseJson(text.str());
    ASSERT_TRUE(settings);
    const std::optional<std::string> key = JsonGet<std::string>(*settings, B64X::kSettingName);
    ASSERT_TRUE(key);
    EXPECT_TRUE(B64X::IsGuidText(*key));
    EXPECT_EQ(B64X::Key(), *key);
    EXPECT_EQ(B64X::DecodeToString(B64X::EncodeFrom(300)), "300");
    EXPECT_EQ(B64X::Decrypt(B64X::EncodeFrom(300), *key), "300");
}

TEST_F(B64XSettingTest, EnvironmentOverridesTheSetting)
{
    setenv(B64X::kEnvironmentName, "11111111-2222-3333-4444-555555555555", 1);
    // The key was already reset in SetUp, and the variable has been set since; this reset makes
    // B64X look again.
    B64X::ResetKey();
    EXPECT_EQ(B64X::Key(), "11111111-2222-3333-4444-555555555555");
    EXPECT_EQ(B64X::Decrypt(B64X::EncodeFrom(9), "11111111-2222-3333-4444-555555555555"), "9");
}

TEST_F(B64XSettingTest, MissingSettingIsLoggedWithoutTheKeyAndValuesStillRoundTrip)
{
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / ("bv-b64x-" + std::to_string(getpid()));
    std::filesystem::create_directories(empty);
    Resources::SetRoot(empty);
    B64X::ResetKey();
    // Writing and reading still share one key when no setting is found, so the value comes back.
    EXPECT_EQ(B64X::DecodeToInt(B64X::EncodeFrom(55)), 55);
    EXPECT_TRUE(HasLineContaining(Log::TakeRecent(), B64X::kSettingName));
    std::filesystem::remove_all(empty);
}

} // namespace
} // namespace bv
