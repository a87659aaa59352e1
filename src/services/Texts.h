#pragma once
// The texts of the screens in the player's language, through the run's text lookup.
#include <string>

namespace bv
{

/// The text of a localization key; the key itself when no lookup is installed or the key is
/// unknown.
[[nodiscard]] std::string Translate(const std::string& key);
/// The same with its placeholder "{0}" filled in.
[[nodiscard]] std::string Translate(const std::string& key, const std::string& value);

/// The English stand-in table of the screens that exist before the localization tables do;
/// the key itself for keys it does not know.
[[nodiscard]] std::string EnglishText(const std::string& key);

} // namespace bv
