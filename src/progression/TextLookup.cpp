/*
 * Looks up texts through the optional hooks of the run-state and fills in values, falling back to
 * the key itself when no hook is set.
 */
#include "progression/TextLookup.h"

#include "foundation/RunState.h"

#include <string_view>

namespace bv::text
{

namespace
{

std::string Filled(std::string text, const std::string& value)
{
    constexpr std::string_view kPlaceholder = "{0}";
    // The search resumes behind the inserted value, so a value that itself contains "{0}" is not
    // filled again, which would loop forever.
    for (size_t at = text.find(kPlaceholder); at != std::string::npos;
         at = text.find(kPlaceholder, at + value.size()))
        text.replace(at, kPlaceholder.size(), value);
    return text;
}

} // namespace

std::string Of(const std::string& key)
{
    const auto& translate = RunState::Current().texts.translate;
    return translate ? translate(key) : key;
}

std::string Of(const std::string& key, const std::string& value)
{
    return Filled(Of(key), value);
}

std::string PluralOf(const std::string& key, int value)
{
    const auto& translate = RunState::Current().texts.translatePlural;
    return translate ? translate(key, value) : Filled(key, std::to_string(value));
}

std::string Language()
{
    const auto& language = RunState::Current().texts.language;
    return language ? language() : std::string();
}

} // namespace bv::text
