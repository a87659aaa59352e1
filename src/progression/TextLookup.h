#pragma once
// The texts of the model's records in the player's language, through the run-state's text
// lookup (the model sits below the localization). Without a lookup a key reads as itself.
#include <string>

namespace bv::text
{

/// The text of `key`.
[[nodiscard]] std::string Of(const std::string& key);
/// The text of `key` with `value` in its placeholder "{0}".
[[nodiscard]] std::string Of(const std::string& key, const std::string& value);
/// The plural form of `key` that fits `value`, with `value` in its placeholder.
[[nodiscard]] std::string PluralOf(const std::string& key, int value);
/// The current language's name; empty without a lookup.
[[nodiscard]] std::string Language();

} // namespace bv::text
