#pragma once
// Decryption of the services' encrypted yes/no answers: base64 of AES-256-CBC, the key made
// from the answer pass phrase, a zero iv. The fill bytes of the last block are kept, since
// only the first character of the plain text is ever read.
#include "engine/Crypto.h"

#include <optional>
#include <string>
#include <string_view>

namespace bv
{

class OpenSSL
{
public:
    OpenSSL() = delete;

    /// The plain text of a base64 answer; none when the answer is not base64, is empty, is
    /// not a whole number of blocks, or the pass phrase is longer than a key.
    [[nodiscard]] static std::optional<std::string> OpenSSLDecrypt(std::string_view answer,
                                                                   std::string_view passPhrase);
    /// The AES step: 32 key bytes, 16 iv bytes; the text with a leading byte-order mark
    /// skipped. None on an empty cipher text, a key or iv of another size, or partial blocks.
    [[nodiscard]] static std::optional<std::string>
    DecryptStringFromBytesAes(const Bytes& cipher, const Bytes& key, const Bytes& iv);

    /// The key made from a pass phrase: its UTF-8 bytes extended with zero bytes to 32; none
    /// when it is longer.
    [[nodiscard]] static std::optional<Bytes> KeyFromPassPhrase(std::string_view passPhrase);

    static constexpr size_t kKeySize = 32;
    static constexpr size_t kIvSize = 16;
};

} // namespace bv
