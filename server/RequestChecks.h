#pragma once
// What a request's values must look like before anything is stored. Shared by the services
// and the admin command so that both refuse the same things.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bv::server
{

class RequestChecks
{
public:
    static constexpr size_t kMaxUserIdBytes = 128;
    static constexpr size_t kMaxUserNameBytes = 256;
    static constexpr size_t kMaxVersionTextBytes = 32;
    static constexpr std::array<std::string_view, 6> kGameNames = {"Korvid",  "Zibba",  "Dravik",
                                                                   "Lantoro", "Ostrel", "Murrel"};

    /// 1 to 128 printable ASCII characters, no blanks (device ids and GUID texts).
    [[nodiscard]] static bool IsUserId(std::string_view text);
    /// One of the six games' names, exactly as the client spells them.
    [[nodiscard]] static bool IsGameName(std::string_view text);
    /// Strict UTF-8 (no overlong forms, no surrogates) of at most 256 bytes without control
    /// characters; anything else a player may type (quotes, any script, emoji) is kept as sent.
    [[nodiscard]] static bool IsUserName(std::string_view text);
    /// The one case the services keep ids in: ASCII letters lowered, everything else kept.
    [[nodiscard]] static std::string CanonicalUserId(std::string_view text);
    /// Whether JSON text nests arrays and objects no deeper than `maxDepth`; a scan of the
    /// bytes that runs before any parser, so that a body of a million "[" costs nothing.
    [[nodiscard]] static bool IsJsonDepthWithin(std::string_view text, int maxDepth);
    /// Plain decimal 0 to 2147483647, no sign, no leading zeros.
    [[nodiscard]] static std::optional<int64_t> ParseCount(std::string_view text);
};

} // namespace bv::server
