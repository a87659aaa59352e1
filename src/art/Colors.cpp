/*
 * Holds the fixed colours of blocks, games and packs and the arithmetic that shades them. The
 * lookups turn an index, an id or a name into a colour and answer any input, by wrapping, with a
 * grey or through a hash. Lighter and Darker go through Mix, which clamps the amount for them.
 */
#include "art/Colors.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <string>

namespace bv::art
{

namespace
{

constexpr std::array kPalette{
    Color::Rgb(232, 72, 85),  // red
    Color::Rgb(247, 144, 52), // orange
    Color::Rgb(246, 208, 64), // yellow
    Color::Rgb(92, 196, 88),  // green
    Color::Rgb(48, 196, 214), // cyan
    Color::Rgb(66, 118, 232), // blue
    Color::Rgb(152, 88, 222), // purple
    Color::Rgb(236, 98, 176), // pink
};

// In order of game id, starting at 1. GameColor takes its upper limit from the length.
constexpr std::array kGameColors{
    Color::Rgb(240, 138, 48), // Korvid
    Color::Rgb(78, 186, 96),  // Zibba
    Color::Rgb(146, 92, 220), // Dravik
    Color::Rgb(66, 124, 230), // Lantoro
    Color::Rgb(38, 178, 196), // Ostrel
    Color::Rgb(226, 84, 120), // Murrel
};
constexpr Color kUnknownGrey = Color::Rgb(92, 98, 118);

// Ignores case by lowering copies of both texts. The unsigned char parameter matters, as tolower
// is undefined for most negative values.
bool Contains(std::string_view text, std::string_view part)
{
    auto lower = [](std::string_view s)
    {
        std::string out(s);
        std::transform(out.begin(), out.end(), out.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return out;
    };
    return lower(text).find(lower(part)) != std::string::npos;
}

} // namespace

std::span<const Color> Palette()
{
    return kPalette;
}

Color PaletteColor(int index)
{
    const int count = static_cast<int>(kPalette.size());
    // A C++ remainder keeps the sign of index, hence the second step: -1 gives -1 + 8 = 7, the
    // last colour.
    return kPalette[static_cast<size_t>(((index % count) + count) % count)];
}

Color GameColor(int gameId)
{
    if (gameId < 1 || gameId > static_cast<int>(kGameColors.size()))
        return kUnknownGrey;
    return kGameColors[static_cast<size_t>(gameId - 1)];
}

Color PackColor(std::string_view packName)
{
    // Checked in this order: "SuperGold" is gold, "GiantPack" is not "Gold".
    struct Kind
    {
        const char* word;
        Color color;
    };
    static constexpr Kind kKinds[] = {
        {"wood", Color::Rgb(168, 112, 64)},      {"silver", Color::Rgb(164, 176, 196)},
        {"platinum", Color::Rgb(200, 214, 232)}, {"diamond", Color::Rgb(96, 214, 240)},
        {"gold", Color::Rgb(236, 182, 40)},      {"giant", Color::Rgb(150, 90, 214)},
        {"video", Color::Rgb(226, 76, 96)},      {"easy", Color::Rgb(92, 196, 88)},
        {"medium", Color::Rgb(66, 140, 232)},    {"hard", Color::Rgb(240, 138, 48)},
        {"expert", Color::Rgb(226, 72, 86)},     {"master", Color::Rgb(152, 88, 222)},
    };
    // The first word found wins, so a name holding both "gold" and "hard" gets the gold colour.
    for (const Kind& kind : kKinds)
        if (Contains(packName, kind.word))
            return kind.color;
    // The remainder is taken before the cast so that the hash fits an int.
    return PaletteColor(static_cast<int>(std::hash<std::string_view>{}(packName) % 997));
}

Color Mix(Color a, Color b, float t)
{
    t = Clamp01(t);
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

Color Lighter(Color c, float amount)
{
    // The white takes over the alpha of c, so mixing leaves alpha unchanged.
    return Mix(c, Color::White().WithAlpha(c.a), amount);
}

Color Darker(Color c, float amount)
{
    return Mix(c, Color::Black().WithAlpha(c.a), amount);
}

Color Greyed(Color c)
{
    const float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    // Squeezes brightness into 0.18 to 0.63: black is lifted and white is dimmed.
    const float v = 0.18f + luma * 0.45f;
    return {v, v, v * 1.04f, c.a};
}

} // namespace bv::art
