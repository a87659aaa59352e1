#pragma once
// JSON that keeps the order of members as written (configuration and stored records read
// back in the order a person wrote them).
#include "engine/JsonFwd.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace bv
{

/// None when the text is not one complete JSON value. Never throws.
[[nodiscard]] inline std::optional<Json> ParseJson(std::string_view text)
{
    Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded())
    {
        return std::nullopt;
    }
    return value;
}

/// Compact text of a value; invalid UTF-8 in strings is replaced instead of throwing.
[[nodiscard]] inline std::string DumpJson(const Json& value, int indent = -1)
{
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

/// The member `key` of an object converted to T, or none when it is missing or of another
/// type. Never throws.
template <class T> [[nodiscard]] std::optional<T> JsonGet(const Json& object, std::string_view key)
{
    if (!object.is_object())
    {
        return std::nullopt;
    }
    const auto it = object.find(key);
    if (it == object.end())
    {
        return std::nullopt;
    }
    try
    {
        return it->template get<T>();
    }
    catch (const Json::exception&)
    {
        return std::nullopt;
    }
}

} // namespace bv
