#pragma once
// Text and cryptographic primitives over OpenSSL: SHA-1, SHA-256, HMAC, AES-256-CBC, base64,
// GUIDs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bv
{

using Bytes = std::vector<uint8_t>;

class Crypto
{
public:
    /// Lower-case hex SHA-1 of the bytes of `text`.
    [[nodiscard]] static std::string Sha1Hex(std::string_view text);
    [[nodiscard]] static Bytes Sha1(std::string_view text);
    [[nodiscard]] static Bytes Sha256(std::string_view text);
    /// Lower-case hex HMAC-SHA-256 of `text` under `key` (both taken as bytes).
    [[nodiscard]] static std::string HmacSha256Hex(std::string_view key, std::string_view text);
    /// The game services' request signature, made the same way by the game and the server:
    /// HMAC-SHA-256 under `secret` of method, line feed, the signed query, line feed, body.
    [[nodiscard]] static std::string RequestSignature(std::string_view secret,
                                                      std::string_view method,
                                                      std::string_view signedQuery,
                                                      std::string_view body);

    [[nodiscard]] static std::string Base64Encode(const Bytes& bytes);
    [[nodiscard]] static std::string Base64Encode(std::string_view text);
    /// None when the text is not valid base64.
    [[nodiscard]] static std::optional<Bytes> Base64Decode(std::string_view text);

    /// AES-256-CBC with PKCS#7 padding; key 32 bytes, iv 16 bytes. Decrypt gives none on a
    /// wrong key, iv or damaged input.
    [[nodiscard]] static std::optional<Bytes> AesEncrypt(const Bytes& plain, const Bytes& key,
                                                         const Bytes& iv);
    [[nodiscard]] static std::optional<Bytes> AesDecrypt(const Bytes& cipher, const Bytes& key,
                                                         const Bytes& iv);
    /// AES-256-CBC decryption of whole blocks that keeps the fill bytes of the last block as
    /// they are (the caller reads only what it needs); none on a wrong key or iv size, or when
    /// the input is empty or not a whole number of blocks.
    [[nodiscard]] static std::optional<Bytes>
    AesDecryptNoPadding(const Bytes& cipher, const Bytes& key, const Bytes& iv);

    [[nodiscard]] static Bytes RandomBytes(size_t count);
    /// A random GUID in its usual text form, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
    [[nodiscard]] static std::string NewGuid();

    [[nodiscard]] static std::string ToHex(const Bytes& bytes);
    [[nodiscard]] static Bytes ToBytes(std::string_view text)
    {
        return Bytes(text.begin(), text.end());
    }
    [[nodiscard]] static std::string ToString(const Bytes& bytes)
    {
        return std::string(bytes.begin(), bytes.end());
    }
};

} // namespace bv
