/*
 * Turns the text of a records answer into rows, all or nothing. ParseList checks the outer array
 * and has ReadMember fill each row over its defaults; the first unreadable row discards the rows
 * read before it. An empty array is a valid answer and gives an empty list, which differs from no
 * value.
 */
#include "online/RecordItem.h"

#include "engine/Json.h"
#include "engine/Log.h"

#include <limits>
#include <type_traits>

namespace bv
{

namespace
{

/// Reads one member into `field` when present; false when it is present with another type.
template <class T> bool ReadMember(const Json& row, const char* name, T& field)
{
    const auto it = row.find(name);
    if (it == row.end())
        return true;
    if constexpr (std::is_same_v<T, std::string>)
    {
        if (!it->is_string())
            return false;
        field = it->template get<std::string>();
    }
    else
    {
        // A number with a fraction, such as 3.5, is refused instead of being cut to 3.
        if (!it->is_number_integer())
            return false;
        const auto value = it->template get<long long>();
        // The value is read wide and checked before it is narrowed: 3000000000 does not fit an int
        // and is refused, where a bare cast would change it.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return false;
        field = static_cast<int>(value);
    }
    return true;
}

} // namespace

std::optional<std::vector<RecordItem>> RecordItem::ParseList(std::string_view answer)
{
    const std::optional<Json> json = ParseJson(answer);
    if (!json || !json->is_array())
    {
        Log::Info("Records: the answer is not a list of rows");
        return std::nullopt;
    }
    std::vector<RecordItem> rows;
    rows.reserve(json->size());
    for (const Json& element : *json)
    {
        RecordItem row;
        if (!element.is_object() || !ReadMember(element, "n", row.n) ||
            !ReadMember(element, "p", row.p) || !ReadMember(element, "s", row.s) ||
            !ReadMember(element, "sl", row.sl) || !ReadMember(element, "l", row.l))
        {
            Log::Info("Records: a row of the answer is not readable");
            return std::nullopt;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace bv
