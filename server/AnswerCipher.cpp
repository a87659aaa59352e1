/*
 * Turns short texts into base64 of their AES encryption, with the key and both yes/no answers
 * prepared at construction.
 */
#include "AnswerCipher.h"

#include "engine/Crypto.h"

namespace bv::server
{

namespace
{

constexpr size_t kKeySize = 32;
constexpr size_t kIvSize = 16;

} // namespace

AnswerCipher::AnswerCipher(std::string_view passPhrase) : m_key(passPhrase.substr(0, kKeySize))
{
    // Must precede the Encrypt calls, which read m_key: a 5-byte phrase gains 27 zero bytes.
    m_key.resize(kKeySize, '\0');
    m_yes = Encrypt("1");
    m_no = Encrypt("0");
}

std::string AnswerCipher::Encrypt(std::string_view plain) const
{
    const Bytes iv(kIvSize, 0);
    const std::optional<Bytes> cipher =
        Crypto::AesEncrypt(Crypto::ToBytes(plain), Crypto::ToBytes(m_key), iv);
    // A failed encryption yields an empty string.
    return cipher ? Crypto::Base64Encode(*cipher) : std::string{};
}

} // namespace bv::server
