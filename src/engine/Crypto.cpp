/*
 * Wraps OpenSSL's C calls for hashing, HMAC, AES-256-CBC, base64 and random bytes in functions
 * that take and return C++ strings and byte vectors. The calls share no state: the hash and cipher
 * contexts are made for one call and freed by their smart pointers on each return path. The plain
 * hashes meet in Digest and the three AES calls in RunAes, while hex text, GUIDs included, comes
 * from ToHex. Base64 decoding and AES report bad input as nullopt, whereas a failed digest is an
 * empty vector.
 */
#include "engine/Crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>
#include <random>

namespace bv
{

namespace
{

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

constexpr size_t kAesKeySize = 32;
constexpr size_t kAesBlockSize = 16;

// The buffer starts at the largest digest size OpenSSL knows and is cut to the size the final call
// reports: 20 bytes for SHA-1, 32 for SHA-256. A failure gives an empty vector, which Sha1Hex then
// turns into an empty string.
Bytes Digest(const EVP_MD* md, std::string_view text)
{
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), md, nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), text.data(), text.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), out.data(), &size) != 1)
    {
        return {};
    }
    out.resize(size);
    return out;
}

// Both directions run the same steps and differ only in the flag handed to EVP_CipherInit_ex.
std::optional<Bytes> RunAes(bool encrypt, const Bytes& input, const Bytes& key, const Bytes& iv,
                            bool padding = true)
{
    // OpenSSL takes key and iv as bare pointers and reads 32 and 16 bytes from them, so a shorter
    // vector would be read past its end without this check.
    if (key.size() != kAesKeySize || iv.size() != kAesBlockSize)
    {
        return std::nullopt;
    }
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(),
                                      iv.data(), encrypt ? 1 : 0) != 1)
    {
        return std::nullopt;
    }
    if (!padding)
    {
        // With padding off, the final step neither checks nor strips fill bytes, and it fails
        // unless the input was whole blocks. The call has to follow the init, which sets the
        // context up.
        EVP_CIPHER_CTX_set_padding(context.get(), 0);
    }
    // One spare block covers the padding, which adds 1 to 16 bytes: 5 bytes of input become 16,
    // and 16 become 32.
    Bytes out(input.size() + kAesBlockSize);
    int written = 0;
    int finalWritten = 0;
    // The final call continues where the update stopped, hence the offset by written. When
    // decrypting with padding, this is also where a malformed last block is noticed and turned
    // into nullopt.
    if (EVP_CipherUpdate(context.get(), out.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out.data() + written, &finalWritten) != 1)
    {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(written + finalWritten));
    return out;
}

bool IsBase64Char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

} // namespace

std::string Crypto::Sha1Hex(std::string_view text)
{
    return ToHex(Sha1(text));
}

Bytes Crypto::Sha1(std::string_view text)
{
    return Digest(EVP_sha1(), text);
}

Bytes Crypto::Sha256(std::string_view text)
{
    return Digest(EVP_sha256(), text);
}

std::string Crypto::HmacSha256Hex(std::string_view key, std::string_view text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The one-shot call sets length to 32 for SHA-256, so the hex text has 64 characters.
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length);
    return ToHex(Bytes(digest, digest + length));
}

std::string Crypto::RequestSignature(std::string_view secret, std::string_view method,
                                     std::string_view signedQuery, std::string_view body)
{
    // The separators stay even when a part is empty: method "GET", query "a=1" and no body sign as
    // "GET\na=1\n". Both sides must build exactly these bytes, or the signatures differ.
    std::string text(method);
    text += '\n';
    text += signedQuery;
    text += '\n';
    text += body;
    return HmacSha256Hex(secret, text);
}

std::string Crypto::Base64Encode(const Bytes& bytes)
{
    // EVP_EncodeBlock writes one line without breaks, which is the form we store and send.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    // Five bytes need 4 * ((5 + 2) / 3) = 8 characters. The call also writes a closing zero, which
    // falls on the string's own terminator and is not part of the returned count.
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(std::max(written, 0)));
    return out;
}

std::string Crypto::Base64Encode(std::string_view text)
{
    return Base64Encode(ToBytes(text));
}

std::optional<Bytes> Crypto::Base64Decode(std::string_view text)
{
    // EVP_DecodeBlock accepts blanks and does not report the fill, so the text is checked here:
    // whole quads, alphabet characters, at most two '=' only at the very end.
    if (text.size() % 4 != 0)
    {
        return std::nullopt;
    }
    size_t fill = 0;
    // The count stops at two, so in "A===" the third '=' is left for the alphabet check below,
    // which rejects it.
    while (fill < 2 && fill < text.size() && text[text.size() - 1 - fill] == '=')
    {
        ++fill;
    }
    for (size_t i = 0; i + fill < text.size(); ++i)
    {
        if (!IsBase64Char(text[i]))
        {
            return std::nullopt;
        }
    }
    // Empty text is valid and decodes to no bytes, which callers can tell apart from nullopt.
    if (text.empty())
    {
        return Bytes{};
    }
    Bytes out(text.size() / 4 * 3);
    // Each quad yields three bytes, with zeros where the fill stood. "QUI=" gives 3 written and a
    // fill of 1, so 2 bytes remain, "AB".
    const int written =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    if (written < 0 || static_cast<size_t>(written) < fill)
    {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(written) - fill);
    return out;
}

std::optional<Bytes> Crypto::AesEncrypt(const Bytes& plain, const Bytes& key, const Bytes& iv)
{
    return RunAes(true, plain, key, iv);
}

std::optional<Bytes> Crypto::AesDecrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv)
{
    // Padded output has at least one block, even for empty plain text, so an empty or uneven input
    // cannot have come from AesEncrypt.
    if (cipher.empty() || cipher.size() % kAesBlockSize != 0)
    {
        return std::nullopt;
    }
    return RunAes(false, cipher, key, iv);
}

std::optional<Bytes> Crypto::AesDecryptNoPadding(const Bytes& cipher, const Bytes& key,
                                                 const Bytes& iv)
{
    if (cipher.empty() || cipher.size() % kAesBlockSize != 0)
    {
        return std::nullopt;
    }
    // Nothing is stripped, so the result is exactly as long as the input.
    return RunAes(false, cipher, key, iv, /*padding=*/false);
}

Bytes Crypto::RandomBytes(size_t count)
{
    Bytes out(count);
    if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1)
    {
        // The system generator failing is very unlikely; fall back rather than return zeros.
        std::random_device device;
        for (auto& b : out)
        {
            b = static_cast<uint8_t>(device());
        }
    }
    return out;
}

std::string Crypto::NewGuid()
{
    Bytes b = RandomBytes(16);
    // Byte 6 supplies hex digits 12 and 13, the start of the third group: 0xa7 becomes 0x47. Byte
    // 8 starts the fourth group, and 0xf3 becomes 0xb3, so that group begins with 8, 9, a or b.
    b[6] = static_cast<uint8_t>((b[6] & 0x0f) | 0x40); // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3f) | 0x80); // RFC 4122 variant
    const std::string hex = ToHex(b);
    // The 32 digits are cut at 8, 12, 16 and 20; with four dashes that makes 36 characters, the
    // shape Device.cpp checks when it reads a stored identifier.
    return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' +
           hex.substr(16, 4) + '-' + hex.substr(20, 12);
}

std::string Crypto::ToHex(const Bytes& bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes)
    {
        // The high half goes first and leading zeros are kept, so 0x0f becomes "0f" and the text
        // is twice as long as the input.
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0f];
    }
    return out;
}

} // namespace bv
