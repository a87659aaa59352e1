#pragma once
// The reversible encoding of the values a player would most like to edit by hand (gold,
// gems, experience, acceptance of the terms): the UTF-8 bytes of the value's text,
// exclusive-or with a fixed key (wrapping round to the key's first byte), then standard
// base64. An obfuscation, not a cipher.
//
// The key is a build setting ("EncodingKey" in content/settings.json, overridden by the
// environment variable BRICKVALE_ENCODING_KEY). Every value already stored on a device
// depends on it, so it must never change between versions.
#include "engine/Crypto.h"

#include <optional>
#include <string>
#include <string_view>

namespace bv
{

class B64X
{
public:
    B64X() = delete;

    /// The encoded text of an integer (plain decimal, "-" first when negative).
    [[nodiscard]] static std::string EncodeFrom(int value);
    /// The encoded text of "True" or "False".
    [[nodiscard]] static std::string EncodeFrom(bool value);
    /// The encoded text of a text.
    [[nodiscard]] static std::string EncodeFrom(std::string_view text);
    [[nodiscard]] static std::string EncodeFrom(const char* text)
    {
        return EncodeFrom(std::string_view(text));
    }

    /// The integer; 0 when the decoded text is not one (blanks around it and a sign are
    /// allowed). Text that is not base64 is logged and reads as 0.
    [[nodiscard]] static int DecodeToInt(std::string_view encoded);
    /// "true" or "false" in any letter case; false otherwise. Text that is not base64 is
    /// logged and reads as false.
    [[nodiscard]] static bool DecodeToBool(std::string_view encoded);
    /// The decoded text; empty (and logged) when the text is not base64.
    [[nodiscard]] static std::string DecodeToString(std::string_view encoded);
    /// The decoded text, or none when `encoded` is not base64 (nothing is logged).
    [[nodiscard]] static std::optional<std::string> TryDecodeToString(std::string_view encoded);

    /// The same transform with a key of the caller's.
    [[nodiscard]] static std::string Encrypt(std::string_view text, std::string_view key);
    /// The inverse of Encrypt; none when `encoded` is not base64.
    [[nodiscard]] static std::optional<std::string> Decrypt(std::string_view encoded,
                                                            std::string_view key);
    /// The exclusive-or step, in place: byte i with key byte (i modulo the key length). An
    /// empty key leaves the bytes as they are.
    static void Encode(Bytes& bytes, const Bytes& key);

    /// The key text in use (read from the settings on first use).
    [[nodiscard]] static const std::string& Key();
    /// Replaces the key for the rest of the run (tests, tools); the cached bytes follow.
    static void SetKey(std::string key);
    /// Forgets the key, so that the next use reads the settings again.
    static void ResetKey();
    /// Whether a text has the form of a GUID: 36 characters, lower-case hexadecimal digits
    /// in groups of 8, 4, 4, 4 and 12 joined by hyphens.
    [[nodiscard]] static bool IsGuidText(std::string_view text);

    static constexpr const char* kSettingName = "EncodingKey";
    static constexpr const char* kEnvironmentName = "BRICKVALE_ENCODING_KEY";

private:
    [[nodiscard]] static const Bytes& KeyBytes();

    static inline std::optional<std::string> s_stringKey;
    static inline std::optional<Bytes> s_bytesKey;
};

} // namespace bv
