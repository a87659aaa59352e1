#pragma once
// The game's access to the device store: integers, booleans, texts, and whole records or
// lists kept as the JSON text of their fields under one key. Every write goes to the store
// at once; nothing here holds a copy.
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
#include "engine/KeyValueStore.h"

#include <concepts>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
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

class Data
{
public:
    Data() = delete;

    /// The stored integer; 0 when the key is missing.
    [[nodiscard]] static int GetInt(const std::string& key);
    static void SetInt(int value, const std::string& key);
    /// Whether the stored integer is not 0; false when the key is missing.
    [[nodiscard]] static bool GetBool(const std::string& key);
    /// Stores 1 or 0.
    static void SetBool(bool value, const std::string& key);
    /// The stored text; empty when the key is missing.
    [[nodiscard]] static std::string GetString(const std::string& key);
    static void SetString(const std::string& value, const std::string& key);
    [[nodiscard]] static bool ContainsKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    /// Removes every key of the game.
    static void DeleteAllData();
    /// Flushes the store to the device (every set is already durable).
    static void Save();

    /// The JSON text of a record or list.
    template <class T> [[nodiscard]] static std::string SerialiseObject(const T& value)
    {
        return DumpJson(detail::ToDataJson(value));
    }
    /// A new record read from a JSON text; none (with the reason in `error`) when the text is
    /// not JSON or does not fit T.
    template <class T>
    [[nodiscard]] static std::optional<T> DeserialiseObject(std::string_view text,
                                                            std::string* error = nullptr)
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
    /// Stores the record's JSON text under the key.
    template <class T> static void SetObject(const T& value, const std::string& key)
    {
        SetString(SerialiseObject(value), key);
    }
    /// The stored record; none when the key is missing or its text is unusable (logged).
    template <class T> [[nodiscard]] static std::optional<T> GetObject(const std::string& key)
    {
        if (!ContainsKey(key))
            return std::nullopt;
        std::string error;
        std::optional<T> value = DeserialiseObject<T>(GetString(key), &error);
        if (!value)
            LogUnusable(key, error);
        return value;
    }
    /// The stored record, or a new default-constructed T (an empty list for lists) when the
    /// key is missing or unusable. The new record is not stored.
    template <class T> [[nodiscard]] static T GetObjectOrNew(const std::string& key)
    {
        std::optional<T> value = GetObject<T>(key);
        return value ? std::move(*value) : T{};
    }

private:
    static void LogUnusable(const std::string& key, const std::string& reason);
};

} // namespace bv
