#pragma once
// The protocol's arithmetic done the independent way, with the openssl command line, so that
// a test never checks the game's own hashing and cipher against themselves.
#include <filesystem>
#include <string>

namespace bv::test
{

/// A fresh folder under the system's temporary folder, named from `prefix` and a random part.
[[nodiscard]] std::filesystem::path UniqueTempDir(const std::string& prefix);
/// Lower-case hex of the bytes.
[[nodiscard]] std::string ToHex(const std::string& bytes);
/// What `openssl <arguments>` prints for `input`; fails the test when openssl fails.
std::string RunOpenssl(const std::string& arguments, const std::string& input);
/// Lower-case hex SHA-1 of the text exactly as given.
std::string OpensslSha1(const std::string& text);
/// Lower-case hex HMAC-SHA-256 of `text` under `key` (a key of plain characters, no quotes).
std::string OpensslHmacSha256(const std::string& key, const std::string& text);

} // namespace bv::test
