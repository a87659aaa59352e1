#pragma once
// Short forms of the text lookup that the screens were written against; both read through
// Localization in the current language.
#include <string>

namespace bv
{

/// The text of a localization key (Localization::Get).
[[nodiscard]] std::string Translate(const std::string& key);
/// The same with its placeholder "{0}" filled in (Localization::GetWithFormat).
[[nodiscard]] std::string Translate(const std::string& key, const std::string& value);

} // namespace bv
