/*
 * Turns a value into text, combines its bytes with the key and writes the result as base64;
 * decoding runs the same steps in reverse. The integer and boolean forms go through the text
 * forms, which apply the shared key bytes, while Encrypt and Decrypt take a key from the caller
 * and leave the shared one alone. The key text is loaded on first use and its bytes are derived
 * from it on first use, so a change of key has to deal with both caches.
 */
#include "store/B64X.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bv
{

namespace
{

/// Stands in when the build has no usable key, so that values can still be written and read
/// back within the run; a setting added later makes those values unreadable.
constexpr const char* kNilGuid = "00000000-0000-0000-0000-000000000000";

// The result is a view into the caller's characters and must not outlive them. Text made only of
// blanks comes back empty.
std::string_view Trim(std::string_view text)
{
    // The cast is needed because std::isspace is undefined for negative values, which bytes above
    // 127 become where char is signed.
    const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<int> ParseInt(std::string_view text)
{
    text = Trim(text);
    // std::from_chars accepts a minus sign but no plus, so a leading plus is dropped first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both checks are needed: "12a" parses as 12 but stops before the end, and 3000000000 does not
    // fit a 32-bit int. Either way the result is none.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string_view text)
{
    text = Trim(text);
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true")
        return true;
    if (lower == "false")
        return false;
    return std::nullopt;
}

std::optional<std::string> ReadKeySetting()
{
    // A variable that is set wins even when it is empty: the file is then not read, and LoadKey
    // treats the empty text as a missing key.
    if (const char* fromEnvironment = std::getenv(B64X::kEnvironmentName))
        return std::string(fromEnvironment);
    const std::filesystem::path file = Resources::Root() / "settings.json";
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    const std::optional<Json> settings = ParseJson(text.str());
    if (!settings)
        return std::nullopt;
    return JsonGet<std::string>(*settings, B64X::kSettingName);
}

std::string LoadKey()
{
    std::optional<std::string> key = ReadKeySetting();
    if (!key || key->empty())
    {
        // The key itself is never written to the log.
        Log::Error("B64X: the build setting {} is missing; stored values use a stand-in key",
                   B64X::kSettingName);
        return kNilGuid;
    }
    // A key in another form only causes a warning; it is still used as it stands.
    if (!B64X::IsGuidText(*key))
        Log::Warning("B64X: the build setting {} is not in the form of a GUID", B64X::kSettingName);
    return *key;
}

} // namespace

// The reference points into the cache: its text changes with SetKey, and it must not be used after
// ResetKey.
const std::string& B64X::Key()
{
    if (!s_stringKey)
        s_stringKey = LoadKey();
    return *s_stringKey;
}

void B64X::SetKey(std::string key)
{
    s_stringKey = std::move(key);
    // Without this KeyBytes would go on returning the bytes of the previous key.
    s_bytesKey.reset();
}

void B64X::ResetKey()
{
    s_stringKey.reset();
    s_bytesKey.reset();
}

const Bytes& B64X::KeyBytes()
{
    if (!s_bytesKey)
        s_bytesKey = Crypto::ToBytes(Key());
    return *s_bytesKey;
}

bool B64X::IsGuidText(std::string_view text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        // The hyphens follow the groups of 8, 4, 4 and 4 digits: 8, then 8+1+4 = 13, 18 and 23,
        // which leaves 12 digits up to 36.
        if (i == 8 || i == 13 || i == 18 || i == 23)
        {
            if (c != '-')
                return false;
        }
        else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
        {
            return false;
        }
    }
    return true;
}

// Running it twice with the same key restores the bytes: 0x41 with key byte 0x61 gives 0x20, and
// 0x20 with 0x61 gives 0x41 again. With a key of 3 bytes, byte 4 meets key byte 1.
void B64X::Encode(Bytes& bytes, const Bytes& key)
{
    // This also keeps the modulo below from dividing by zero.
    if (key.empty())
        return;
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] ^= key[i % key.size()];
}

std::string B64X::EncodeFrom(std::string_view text)
{
    Bytes bytes = Crypto::ToBytes(text);
    Encode(bytes, KeyBytes());
    return Crypto::Base64Encode(bytes);
}

std::string B64X::EncodeFrom(int value)
{
    // The temporary string lives until the whole expression ends, so the view stays valid during
    // the call.
    return EncodeFrom(std::string_view(std::to_string(value)));
}

std::string B64X::EncodeFrom(bool value)
{
    return EncodeFrom(std::string_view(value ? "True" : "False"));
}

// None means bad base64 only; decoding with a different key gives different text, not a failure.
std::optional<std::string> B64X::TryDecodeToString(std::string_view encoded)
{
    std::optional<Bytes> bytes = Crypto::Base64Decode(encoded);
    if (!bytes)
        return std::nullopt;
    Encode(*bytes, KeyBytes());
    return Crypto::ToString(*bytes);
}

std::string B64X::DecodeToString(std::string_view encoded)
{
    std::optional<std::string> text = TryDecodeToString(encoded);
    if (!text)
    {
        Log::Warning("B64X: an encoded value is not valid base64; it reads as empty");
        return {};
    }
    return *text;
}

int B64X::DecodeToInt(std::string_view encoded)
{
    // A number too large for int also ends as 0, because ParseInt returns none for it.
    return ParseInt(DecodeToString(encoded)).value_or(0);
}

bool B64X::DecodeToBool(std::string_view encoded)
{
    // ParseBool ignores letter case, which lets the stored "True" and "False" read back.
    return ParseBool(DecodeToString(encoded)).value_or(false);
}

std::string B64X::Encrypt(std::string_view text, std::string_view key)
{
    Bytes bytes = Crypto::ToBytes(text);
    Encode(bytes, Crypto::ToBytes(key));
    return Crypto::Base64Encode(bytes);
}

std::optional<std::string> B64X::Decrypt(std::string_view encoded, std::string_view key)
{
    std::optional<Bytes> bytes = Crypto::Base64Decode(encoded);
    if (!bytes)
        return std::nullopt;
    Encode(*bytes, Crypto::ToBytes(key));
    return Crypto::ToString(*bytes);
}

} // namespace bv
