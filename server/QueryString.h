#pragma once
// A strict reader of the query part of a request target: "a=1&flag&b=x+y%21". Keys may come
// without "=" (the client sends "updateprofile", "chkblck" and "trusted=" that way); "+"
// reads as a space and %XX as a byte. A bad escape or a key given twice makes the whole
// query unreadable, so that no request is served on a guess about what it meant.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace bv::server
{

class QueryString
{
public:
    /// None when the text is not a well-formed query.
    [[nodiscard]] static std::optional<QueryString> Parse(std::string_view query);

    [[nodiscard]] bool Has(std::string_view key) const;
    /// The decoded value, none when the key is absent ("" when present without a value).
    [[nodiscard]] std::optional<std::string> Get(std::string_view key) const;
    [[nodiscard]] size_t Size() const { return m_values.size(); }

    /// Percent-decoding with "+" as a space; none on a malformed escape.
    [[nodiscard]] static std::optional<std::string> Decode(std::string_view text);

private:
    std::map<std::string, std::string, std::less<>> m_values;
};

} // namespace bv::server
