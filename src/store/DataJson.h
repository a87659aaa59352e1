#pragma once
// The store's records and lists, kept as the JSON text of their fields under one key.
//
// Records map through their own JSON functions: a record type offers
//     static T FromJson(const Json&)  and  Json ToJson() const
// and may offer FromStoredJson / ToStoredJson when its stored form differs from the
// configuration's (those are preferred). Numbers, booleans, texts and std::vector of any
// mappable type map as plain JSON values and arrays.
//
// A stored text that is not valid JSON, or does not fit the record, is logged with its key
// and reads as absent (GetObject) or as a new T (GetObjectOrNew); the stored text is left as
// it was.
#include "engine/Json.h"
#include "store/Data.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace bv
{

namespace detail
{

class DataShapeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

template <class T> struct IsVector : std::false_type
{
};
template <class U, class A> struct IsVector<std::vector<U, A>> : std::true_type
{
};

template <class T> Json ToDataJson(const T& value)
{
    if constexpr (IsVector<T>::value)
    {
        Json array = Json::array();
        for (const auto& element : value)
            array.push_back(ToDataJson(element));
        return array;
    }
    else if constexpr (std::is_arithmetic_v<T> || std::is_convertible_v<T, std::string_view>)
    {
        return Json(value);
    }
    else if constexpr (requires { value.ToStoredJson(); })
    {
        return value.ToStoredJson();
    }
    else
    {
        return value.ToJson();
    }
}

template <class T> T FromDataJson(const Json& json)
{
    if constexpr (IsVector<T>::value)
    {
        if (!json.is_array())
            throw DataShapeError("a list is not a JSON array");
        T list;
        list.reserve(json.size());
        for (const Json& element : json)
            list.push_back(FromDataJson<typename T::value_type>(element));
        return list;
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        if (!json.is_boolean())
            throw DataShapeError("a value is not a boolean");
        return json.get<bool>();
    }
    else if constexpr (std::is_arithmetic_v<T>)
    {
        if (!json.is_number())
            throw DataShapeError("a value is not a number");
        return json.get<T>();
    }
    else if constexpr (std::is_same_v<T, std::string>)
    {
        if (!json.is_string())
            throw DataShapeError("a value is not a text");
        return json.get<std::string>();
    }
    else if constexpr (requires { T::FromStoredJson(json); })
    {
        return T::FromStoredJson(json);
    }
    else
    {
        return T::FromJson(json);
    }
}

} // namespace detail

template <class T> std::string Data::SerialiseObject(const T& value)
{
    return DumpJson(detail::ToDataJson(value));
}

template <class T>
std::optional<T> Data::DeserialiseObject(std::string_view text, std::string* error)
{
    std::optional<Json> json = ParseJson(text);
    if (!json)
    {
        if (error)
            *error = "not valid JSON";
        return std::nullopt;
    }
    try
    {
        return detail::FromDataJson<T>(*json);
    }
    catch (const std::exception& e)
    {
        if (error)
            *error = e.what();
        return std::nullopt;
    }
}

template <class T> void Data::SetObject(const T& value, const std::string& key)
{
    SetString(SerialiseObject(value), key);
}

template <class T> std::optional<T> Data::GetObject(const std::string& key)
{
    if (!ContainsKey(key))
        return std::nullopt;
    std::string error;
    std::optional<T> value = DeserialiseObject<T>(GetString(key), &error);
    if (!value)
        LogUnusable(key, error);
    return value;
}

template <class T> T Data::GetObjectOrNew(const std::string& key)
{
    std::optional<T> value = GetObject<T>(key);
    return value ? std::move(*value) : T{};
}

} // namespace bv
