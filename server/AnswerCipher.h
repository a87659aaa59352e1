#pragma once
// The encrypted yes/no answers of the block check and the clearing request: AES-256-CBC with
// the pass phrase (zero-extended to 32 bytes) as the key and a zero iv, PKCS#7 fill, base64.
// The client only reads the first character of the plain text.
#include <string>
#include <string_view>

namespace bv::server
{

class AnswerCipher
{
public:
    explicit AnswerCipher(std::string_view passPhrase);

    /// Base64 of the encrypted text.
    [[nodiscard]] std::string Encrypt(std::string_view plain) const;

    [[nodiscard]] std::string YesNo(bool yes) const { return yes ? m_yes : m_no; }

private:
    std::string m_key; // 32 bytes
    // The two answers never change for a key, so they are made once.
    std::string m_yes;
    std::string m_no;
};

} // namespace bv::server
