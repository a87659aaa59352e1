/*
 * Judges request values from their bytes alone and keeps no state between calls. User names are
 * decoded into code points first, since their rules concern characters; the other scans work on
 * single bytes. Lowering an id does not validate it, so the two steps are separate calls.
 */
#include "RequestChecks.h"

#include <limits>

namespace bv::server
{

namespace
{

// Decodes one code point at `i`, moving `i` past it; -1 when the bytes are not UTF-8.
int32_t NextCodePoint(std::string_view text, size_t& i)
{
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    int length = 0;
    int32_t codePoint = 0;
    int32_t smallest = 0;
    if (lead < 0x80)
    {
        ++i;
        return lead;
    }
    // The lead byte gives the length and the top bits; each later byte adds six. C3 A9 starts as
    // 3, then (3 << 6) | 0x29 gives 0xE9.
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    }
    else
    {
        return -1;
    }
    // Must come before the loop, which reads the following bytes without a bounds check of its
    // own.
    if (i + static_cast<size_t>(length) > text.size())
    {
        return -1;
    }
    for (int k = 1; k < length; ++k)
    {
        const unsigned char next = byte(i + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80)
        {
            return -1;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Rejects values that a shorter form could hold: C0 AF decodes to 0x2F, below the two-byte
    // minimum of 0x80.
    if (codePoint < smallest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    {
        return -1;
    }
    // On failure `i` stays put, so a caller must stop at -1 or it would loop on the same byte.
    i += static_cast<size_t>(length);
    return codePoint;
}

bool IsControl(int32_t codePoint)
{
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

} // namespace

bool RequestChecks::IsUserId(std::string_view text)
{
    if (text.empty() || text.size() > kMaxUserIdBytes)
    {
        return false;
    }
    for (const char c : text)
    {
        // Bytes from 0x80 up fail whether char is signed (negative, so below the blank) or
        // unsigned (above '~').
        if (c <= ' ' || c > '~')
        {
            return false;
        }
    }
    return true;
}

std::string RequestChecks::CanonicalUserId(std::string_view text)
{
    std::string id(text);
    for (char& c : id)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return id;
}

// Brackets inside strings don't count, and an escaped quote doesn't end a string. Opening and
// closing kinds are not matched, so true says nothing about the JSON being valid.
bool RequestChecks::IsJsonDepthWithin(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text)
    {
        if (inString)
        {
            if (escaped)
            {
                escaped = false;
            }
            else if (c == '\\')
            {
                escaped = true;
            }
            else if (c == '"')
            {
                inString = false;
            }
            continue;
        }
        if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maxDepth)
            {
                return false;
            }
        }
        else if ((c == ']' || c == '}') && depth > 0)
        {
            // The guard on this branch keeps stray closers from driving the depth negative, which
            // would allow extra levels later.
            --depth;
        }
    }
    return true;
}

bool RequestChecks::IsGameName(std::string_view text)
{
    for (const std::string_view name : kGameNames)
    {
        if (text == name)
        {
            return true;
        }
    }
    return false;
}

bool RequestChecks::IsUserName(std::string_view text)
{
    if (text.empty() || text.size() > kMaxUserNameBytes)
    {
        return false;
    }
    size_t i = 0;
    while (i < text.size())
    {
        const int32_t codePoint = NextCodePoint(text, i);
        if (codePoint < 0 || IsControl(codePoint))
        {
            return false;
        }
    }
    return true;
}

std::optional<int64_t> RequestChecks::ParseCount(std::string_view text)
{
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    // Ten digits at most keep the sum below far within int64_t; a lone "0" passes.
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0'))
    {
        return std::nullopt;
    }
    int64_t value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
        {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    // Ten digits can still exceed the limit, as 2147483648 does.
    if (value > kMax)
    {
        return std::nullopt;
    }
    return value;
}

} // namespace bv::server
