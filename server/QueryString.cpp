/*
 * Splits a query at "&" and each part at its first "=", decodes key and value separately, and
 * stores them in a map that Has and Get search. Splitting comes before decoding, so an escaped %26
 * or %3D ends up as data inside a key or value and never acts as a separator.
 */
#include "QueryString.h"

namespace bv::server
{

namespace
{

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::optional<std::string> QueryString::Decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '+')
        {
            out += ' ';
        }
        else if (c == '%')
        {
            // Both digits must lie inside the text: for "%4" the size is 2 and i + 2 is 2, so it
            // is refused before text[i + 2] is read.
            if (i + 2 >= text.size())
            {
                return std::nullopt;
            }
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0)
            {
                return std::nullopt;
            }
            // "%21" gives 2 * 16 + 1 = 33, the byte "!".
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
        else
        {
            out += c;
        }
    }
    return out;
}

std::optional<QueryString> QueryString::Parse(std::string_view query)
{
    QueryString result;
    size_t start = 0;
    while (start <= query.size())
    {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos)
        {
            end = query.size();
        }
        const std::string_view part = query.substr(start, end - start);
        // After the last part this becomes size + 1, which ends the loop; a trailing "&" gives one
        // more, empty part, which is skipped.
        start = end + 1;
        if (part.empty())
        {
            continue;
        }
        const size_t equals = part.find('=');
        // Without "=" the whole part is the key; "a=b=c" gives the key "a" and the value "b=c".
        const std::optional<std::string> key = Decode(part.substr(0, equals));
        const std::optional<std::string> value = equals == std::string_view::npos
                                                     ? std::optional<std::string>("")
                                                     : Decode(part.substr(equals + 1));
        if (!key || !value || key->empty())
        {
            return std::nullopt;
        }
        // Keys are compared after decoding, so "a=1&%61=2" is refused as a key given twice.
        if (!result.m_values.emplace(*key, *value).second)
        {
            return std::nullopt;
        }
    }
    return result;
}

bool QueryString::Has(std::string_view key) const
{
    return m_values.find(key) != m_values.end();
}

std::optional<std::string> QueryString::Get(std::string_view key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
    {
        return std::nullopt;
    }
    return it->second;
}

} // namespace bv::server
