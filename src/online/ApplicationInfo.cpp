/*
 * Reads version texts as numbers, compares them and stores the current one in Data. Both sides of
 * the comparison go through ParseVersion and so through ReadNumber, which strips signs and
 * symbols, copies the rest into a plain form and lets from_chars convert it. SaveVersion writes
 * the rounded text of FormatVersion, which SavedAppVersion later reads back.
 */
#include "online/ApplicationInfo.h"

#include "engine/Device.h"
#include "store/Data.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace bv
{

namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

/// Takes a sign or the currency symbol off the front; false when there is neither.
bool TakeAffix(std::string_view& text, bool front, bool& negative, bool& signSeen,
               bool& currencySeen)
{
    if (text.empty())
        return false;
    const char c = front ? text.front() : text.back();
    // A sign and a currency symbol are each taken once over both ends. In "--5" the second "-"
    // stays in the text, and ReadNumber then refuses it.
    if ((c == '+' || c == '-') && !signSeen)
    {
        signSeen = true;
        negative = c == '-';
    }
    else if (c == '$' && !currencySeen)
    {
        currencySeen = true;
    }
    else
    {
        return false;
    }
    if (front)
        text.remove_prefix(1);
    else
        text.remove_suffix(1);
    // Blanks may stand between the number and its sign or symbol.
    text = Trim(text);
    return true;
}

std::optional<double> ReadNumber(std::string_view text)
{
    text = Trim(text);
    bool negative = false;
    bool signSeen = false;
    bool currencySeen = false;
    // Parentheses count as the sign, so "(5)" reads as -5 while "(-5)" keeps its inner "-" and
    // does not read.
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')')
    {
        text = Trim(text.substr(1, text.size() - 2));
        negative = true;
        signSeen = true;
    }
    while (TakeAffix(text, true, negative, signSeen, currencySeen))
    {
    }
    while (TakeAffix(text, false, negative, signSeen, currencySeen))
    {
    }

    // What is left: digits with thousands commas, a point, digits, an exponent.
    std::string plain;
    size_t i = 0;
    bool digits = false;
    // Commas are dropped wherever they stand before the point, without checking groups of three:
    // "1,234" gives 1234 and "1,2" gives 12.
    for (; i < text.size() && (IsDigit(text[i]) || text[i] == ','); ++i)
    {
        if (text[i] != ',')
        {
            plain += text[i];
            digits = true;
        }
    }
    if (i < text.size() && text[i] == '.')
    {
        plain += '.';
        for (++i; i < text.size() && IsDigit(text[i]); ++i)
        {
            plain += text[i];
            digits = true;
        }
    }
    // A lone "." or an empty text ends here; "5." and ".5" each have a digit and go on.
    if (!digits)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        std::string exponent = "e";
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            exponent += text[i++];
        const size_t first = i;
        for (; i < text.size() && IsDigit(text[i]); ++i)
            exponent += text[i];
        // An "e" must be followed by at least one digit, so "1e" and "1e+" do not read.
        if (i == first)
            return std::nullopt;
        plain += exponent;
    }
    // Leftover characters refuse the whole text. "1.2.3" stops at its second point, so
    // ParseVersion gives 0 for it, not 1.2.
    if (i != text.size())
        return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size())
        return std::nullopt;
    // The sign is applied last because the plain text was built without one.
    return negative ? -value : value;
}

} // namespace

float ApplicationInfo::ParseVersion(std::string_view text)
{
    return static_cast<float>(ReadNumber(text).value_or(0.0));
}

std::string ApplicationInfo::FormatVersion(float version)
{
    const double tenths = std::round(static_cast<double>(version) * 10.0);
    // A small negative version such as -0.04 rounds to minus zero, which would otherwise be
    // printed as "-0.0".
    if (tenths == 0.0)
        return "0.0";
    return fmt::format("{:.1f}", tenths / 10.0);
}

float ApplicationInfo::CurrAppVersion()
{
    return ParseVersion(Device::AppVersion());
}

float ApplicationInfo::SavedAppVersion()
{
    return ParseVersion(Data::GetString(s_key));
}

bool ApplicationInfo::IsNewVersion()
{
    return IsNewVersion(Device::AppVersion());
}

bool ApplicationInfo::IsNewVersion(std::string_view currentVersionText)
{
    // The missing key is tested on its own because it would read as 0, and a current version that
    // also reads as 0 would then not count as new.
    if (!Data::ContainsKey(s_key))
        return true;
    return SavedAppVersion() < ParseVersion(currentVersionText);
}

void ApplicationInfo::SaveVersion()
{
    SaveVersion(Device::AppVersion());
}

void ApplicationInfo::SaveVersion(std::string_view currentVersionText)
{
    Data::SetString(FormatVersion(ParseVersion(currentVersionText)), s_key);
}

} // namespace bv
