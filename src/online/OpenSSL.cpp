/*
 * Turns an encrypted answer into text in three steps: the pass phrase becomes a key, the answer is
 * decoded from base64, and the bytes are decrypted. A step that fails ends the chain with no value
 * instead of an exception or a partial text.
 */
#include "online/OpenSSL.h"

namespace bv
{

std::optional<Bytes> OpenSSL::KeyFromPassPhrase(std::string_view passPhrase)
{
    // A longer phrase is refused here because the resize below would silently cut it to 32 bytes.
    if (passPhrase.size() > kKeySize)
        return std::nullopt;
    Bytes key = Crypto::ToBytes(passPhrase);
    key.resize(kKeySize, 0);
    return key;
}

std::optional<std::string> OpenSSL::OpenSSLDecrypt(std::string_view answer,
                                                   std::string_view passPhrase)
{
    const std::optional<Bytes> key = KeyFromPassPhrase(passPhrase);
    if (!key)
        return std::nullopt;
    const std::optional<Bytes> cipher = Crypto::Base64Decode(answer);
    if (!cipher)
        return std::nullopt;
    return DecryptStringFromBytesAes(*cipher, *key, Bytes(kIvSize, 0));
}

std::optional<std::string> OpenSSL::DecryptStringFromBytesAes(const Bytes& cipher, const Bytes& key,
                                                              const Bytes& iv)
{
    if (cipher.empty() || key.size() != kKeySize || iv.size() != kIvSize)
        return std::nullopt;
    const std::optional<Bytes> plain = Crypto::AesDecryptNoPadding(cipher, key, iv);
    if (!plain)
        return std::nullopt;
    std::string text = Crypto::ToString(*plain);
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // ServerConnector::ReadYesNo looks at the first character, which would be a byte of the mark
    // if it stayed.
    if (text.starts_with(kByteOrderMark))
        text.erase(0, kByteOrderMark.size());
    return text;
}

} // namespace bv
