#pragma once
// Reading and writing configuration records as JSON objects whose member names are the
// record's field names. A member that is missing leaves the field at its default; a member
// of the wrong kind is an error (RecordError) so that a broken download is refused whole.
#include "engine/Json.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace bv
{

class RecordError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace record
{

/// A record that lists its members once, in stored order, in a static Fields(self, visit).
template <class R>
concept FieldRecord = requires(R& value)
{
    R::Fields(value, [](std::string_view, auto&) {});
};

template <class R> [[nodiscard]] R FromFields(const Json& json);
template <class R> [[nodiscard]] Json ToFields(const R& value);

/// Whether a JSON number is one that T holds exactly: integers in range (a float member only
/// when it is a whole number in range), finite numbers for floating types. A value that does
/// not fit is refused instead of wrapping round (gold read as -2147483648).
template <class T> [[nodiscard]] bool FitsIn(const Json& value)
{
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if (!value.is_number())
        return false;
    if constexpr (std::is_floating_point_v<T>)
    {
        const double number = value.get<double>();
        return std::isfinite(number) &&
               std::fabs(number) <= static_cast<double>(std::numeric_limits<T>::max());
    }
    else
    {
        using Limits = std::numeric_limits<T>;
        if (value.is_number_unsigned())
            return value.get<uint64_t>() <= static_cast<uint64_t>(Limits::max());
        if (value.is_number_integer())
        {
            const int64_t number = value.get<int64_t>();
            if constexpr (std::is_signed_v<T>)
                return number >= static_cast<int64_t>(Limits::min()) &&
                       number <= static_cast<int64_t>(Limits::max());
            else
                return number >= 0 &&
                       static_cast<uint64_t>(number) <= static_cast<uint64_t>(Limits::max());
        }
        const double number = value.get<double>();
        // 2^(bits) for unsigned, 2^(bits-1) for signed: exact as doubles, unlike max().
        const double end = std::is_signed_v<T> ? -static_cast<double>(Limits::min())
                                               : 2.0 * (static_cast<double>(Limits::max() / 2) + 1);
        const double start = std::is_signed_v<T> ? static_cast<double>(Limits::min()) : 0.0;
        return std::isfinite(number) && number == std::trunc(number) && number >= start &&
               number < end;
    }
}

template <class T> struct IsNumberList : std::false_type
{
};
template <class E>
struct IsNumberList<std::vector<E>>
    : std::bool_constant<std::is_arithmetic_v<E> && !std::is_same_v<E, bool>>
{
};

template <class T> void Read(const Json& object, std::string_view key, T& field)
{
    if (!object.is_object())
    {
        throw RecordError("a record is not a JSON object");
    }
    const auto it = object.find(key);
    if (it == object.end())
    {
        return;
    }
    try
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            if (!it->is_boolean())
            {
                throw RecordError("");
            }
        }
        else if constexpr (std::is_arithmetic_v<T>)
        {
            if (!FitsIn<T>(*it))
            {
                throw RecordError("");
            }
        }
        else if constexpr (IsNumberList<T>::value)
        {
            if (!it->is_array())
            {
                throw RecordError("");
            }
            for (const Json& element : *it)
            {
                if (!FitsIn<typename T::value_type>(element))
                {
                    throw RecordError("");
                }
            }
        }
        it->get_to(field);
    }
    catch (const std::exception&)
    {
        throw RecordError(std::string("member \"") + std::string(key) +
                          "\" has the wrong kind or a number it cannot hold");
    }
}

/// A list that may be absent: a missing member or null stays absent, [] is an empty list.
template <class T>
void Read(const Json& object, std::string_view key, std::optional<std::vector<T>>& field)
{
    if (!object.is_object())
    {
        throw RecordError("a record is not a JSON object");
    }
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
    {
        return;
    }
    std::vector<T> list;
    Read(object, key, list);
    field = std::move(list);
}

/// A record inside a record: a missing member leaves it at its defaults.
template <FieldRecord R> void Read(const Json& object, std::string_view key, R& field)
{
    if (!object.is_object())
    {
        throw RecordError("a record is not a JSON object");
    }
    const auto it = object.find(key);
    if (it != object.end())
    {
        field = FromFields<R>(*it);
    }
}

template <class T> void Write(Json& object, std::string_view key, const T& field)
{
    object[std::string(key)] = field;
}

template <class T>
void Write(Json& object, std::string_view key, const std::optional<std::vector<T>>& field)
{
    if (field)
    {
        object[std::string(key)] = *field;
    }
    else
    {
        object[std::string(key)] = nullptr;
    }
}

template <FieldRecord R> void Write(Json& object, std::string_view key, const R& field)
{
    object[std::string(key)] = ToFields(field);
}

/// Reads every field a record lists in its Fields(self, visit).
template <class R> R FromFields(const Json& json)
{
    R value;
    R::Fields(value, [&](std::string_view key, auto& field) { Read(json, key, field); });
    return value;
}

/// Writes every field a record lists in its Fields(self, visit), in that order.
template <class R> Json ToFields(const R& value)
{
    Json json = Json::object();
    R::Fields(value, [&](std::string_view key, const auto& field) { Write(json, key, field); });
    return json;
}

} // namespace record
} // namespace bv
