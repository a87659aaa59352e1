#include "art/DravikArt.h"

#include "art/Catalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace bv::dravikart
{

namespace
{

constexpr std::array<BlockColour, kBlockColourCount> kColours{{
    {Color::Rgb(232, 72, 85), Symbol::Circle},    // red
    {Color::Rgb(66, 118, 232), Symbol::Triangle}, // blue
    {Color::Rgb(92, 196, 88), Symbol::Square},    // green
    {Color::Rgb(246, 208, 64), Symbol::Diamond},  // yellow
    {Color::Rgb(152, 88, 222), Symbol::Cross},    // purple
}};
constexpr Color kSolidStone = Color::Rgb(118, 124, 148);
constexpr Color kMultiBase = Color::Rgb(236, 236, 236);

constexpr int kSize = art::kBlockPixels;
// Symbols fill about half the block; the outline keeps them clear on every colour.
constexpr float kSymbolRadius = 22.0f;
constexpr float kOutline = 3.0f;

using Field = std::function<float(Vec2)>; // signed distance in pixels, negative inside

float Cover(float distance)
{
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float Length(Vec2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b)
{
    const Vec2 pa{p.x - a.x, p.y - a.y};
    const Vec2 ba{b.x - a.x, b.y - a.y};
    const float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f,
                               1.0f);
    return Length({pa.x - ba.x * h, pa.y - ba.y * h});
}

/// A simple polygon, corners in either order.
float PolygonDistance(Vec2 p, const std::vector<Vec2>& v)
{
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i)
    {
        d = std::min(d, SegmentDistance(p, v[j], v[i]));
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

std::vector<Vec2> RegularPolygon(int corners, float radius, float startAngle)
{
    std::vector<Vec2> v;
    for (int i = 0; i < corners; ++i)
    {
        const float a = startAngle + 2.0f * std::numbers::pi_v<float> * i / corners;
        v.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return v;
}

std::vector<Vec2> StarCorners(float outer, float inner)
{
    std::vector<Vec2> v;
    for (int i = 0; i < 10; ++i)
    {
        const float a = std::numbers::pi_v<float> * (0.5f + i / 5.0f);
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}

float BoxDistance(Vec2 p, Vec2 half, float radius)
{
    const float qx = std::abs(p.x) - half.x + radius;
    const float qy = std::abs(p.y) - half.y + radius;
    return Length({std::max(qx, 0.0f), std::max(qy, 0.0f)}) + std::min(std::max(qx, qy), 0.0f) -
           radius;
}

Field SymbolField(Symbol symbol)
{
    const float r = kSymbolRadius;
    switch (symbol)
    {
    case Symbol::Circle:
        return [r](Vec2 p) { return Length(p) - r * 0.86f; };
    case Symbol::Triangle:
    {
        // Lowered a little so that it looks centred.
        auto corners = RegularPolygon(3, r * 1.15f, std::numbers::pi_v<float> / 2.0f);
        for (Vec2& c : corners)
            c.y -= r * 0.18f;
        return [corners](Vec2 p) { return PolygonDistance(p, corners) - 1.5f; };
    }
    case Symbol::Square:
        return [r](Vec2 p) { return BoxDistance(p, {r * 0.74f, r * 0.74f}, 3.0f); };
    case Symbol::Diamond:
    {
        const auto corners = RegularPolygon(4, r * 1.08f, 0.0f);
        return [corners](Vec2 p) { return PolygonDistance(p, corners) - 1.0f; };
    }
    case Symbol::Cross:
        return [r](Vec2 p)
        {
            const float arm = r * 0.3f;
            return std::min(BoxDistance(p, {r * 0.9f, arm}, 2.0f),
                            BoxDistance(p, {arm, r * 0.9f}, 2.0f));
        };
    case Symbol::Star:
    {
        const auto corners = StarCorners(r * 1.12f, r * 0.48f);
        return [corners](Vec2 p) { return PolygonDistance(p, corners) - 1.0f; };
    }
    }
    return [](Vec2) { return 1e9f; };
}

/// Straight RGBA pixels of a sprite, for drawing over.
class Canvas
{
public:
    explicit Canvas(const Sprite& base)
        : m_width(base.Width()), m_height(base.Height()), m_pixels(base.Pixels())
    {
    }

    /// Calls `shade(point, colour)` for each pixel (point relative to the centre, y up);
    /// the returned colour replaces the pixel's colour, the alpha is kept.
    void Recolour(const std::function<Color(Vec2, Color)>& shade)
    {
        ForEach(
            [&](Vec2 p, Color& c)
            {
                const Color out = shade(p, c);
                c = {out.r, out.g, out.b, c.a};
            });
    }

    /// Lays `colour` over the picture where `field` is inside, anti-aliased.
    void Fill(const Field& field, Color colour)
    {
        ForEach(
            [&](Vec2 p, Color& c)
            {
                const float a = colour.a * Cover(field(p));
                if (a <= 0.0f)
                    return;
                const float outA = a + c.a * (1.0f - a);
                auto mix = [&](float s, float d) { return (s * a + d * c.a * (1.0f - a)) / outA; };
                c = {mix(colour.r, c.r), mix(colour.g, c.g), mix(colour.b, c.b), outA};
            });
    }

    [[nodiscard]] std::shared_ptr<Sprite> ToSprite(const std::string& name) const
    {
        return Sprite::FromPixels(name, m_width, m_height, m_pixels, art::kPixelsPerUnit);
    }

private:
    void ForEach(const std::function<void(Vec2, Color&)>& visit)
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
            {
                const size_t i = (static_cast<size_t>(y) * m_width + x) * 4;
                Color c{m_pixels[i] / 255.0f, m_pixels[i + 1] / 255.0f, m_pixels[i + 2] / 255.0f,
                        m_pixels[i + 3] / 255.0f};
                const Vec2 p{x + 0.5f - m_width * 0.5f, m_height * 0.5f - (y + 0.5f)};
                visit(p, c);
                const float channels[] = {c.r, c.g, c.b, c.a};
                for (int k = 0; k < 4; ++k)
                    m_pixels[i + k] = static_cast<uint8_t>(
                        std::lround(std::clamp(channels[k], 0.0f, 1.0f) * 255.0f));
            }
    }

    int m_width;
    int m_height;
    std::vector<uint8_t> m_pixels;
};

Color Darker(Color c, float t)
{
    return {c.r * (1.0f - t), c.g * (1.0f - t), c.b * (1.0f - t), c.a};
}

/// The symbol as a white badge with a dark rim and a soft shadow below.
void DrawSymbol(Canvas& canvas, Symbol symbol, Color base)
{
    const Field field = SymbolField(symbol);
    canvas.Fill([&](Vec2 p) { return field({p.x - 1.5f, p.y + 2.5f}) - kOutline; },
                Color::Black().WithAlpha(0.22f));
    canvas.Fill([&](Vec2 p) { return field(p) - kOutline; }, Darker(base, 0.62f));
    canvas.Fill(field, Color::Rgb(250, 250, 252));
}

std::shared_ptr<Sprite>& Cache(size_t slot)
{
    static std::array<std::shared_ptr<Sprite>, kBlockColourCount + 2> s_sprites;
    return s_sprites[slot];
}

} // namespace

BlockColour BlockColourAt(int index)
{
    const int n = kBlockColourCount;
    return kColours[static_cast<size_t>(((index % n) + n) % n)];
}

std::shared_ptr<Sprite> ColourBlock(int colourIndex)
{
    const int n = kBlockColourCount;
    const size_t slot = static_cast<size_t>(((colourIndex % n) + n) % n);
    std::shared_ptr<Sprite>& sprite = Cache(slot);
    if (!sprite)
    {
        const BlockColour colour = kColours[slot];
        Canvas canvas(*art::Block(colour.color));
        DrawSymbol(canvas, colour.symbol, colour.color);
        sprite = canvas.ToSprite("dravik_block_" + std::to_string(slot));
    }
    return sprite;
}

std::shared_ptr<Sprite> MultiColourBlock()
{
    std::shared_ptr<Sprite>& sprite = Cache(kBlockColourCount);
    if (!sprite)
    {
        Canvas canvas(*art::Block(kMultiBase));
        // A wheel of the block colours, blended at the seams, over the bevel's light.
        canvas.Recolour(
            [](Vec2 p, Color c)
            {
                const float turn = (std::atan2(p.y, p.x) / std::numbers::pi_v<float> + 1.0f) *
                                   0.5f * kBlockColourCount;
                const int i = static_cast<int>(std::floor(turn));
                const float f = turn - static_cast<float>(i);
                const Color a = BlockColourAt(i).color;
                const Color b = BlockColourAt(i + 1).color;
                const float t = std::clamp((f - 0.75f) * 4.0f, 0.0f, 1.0f);
                const Color hue{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t,
                                a.b + (b.b - a.b) * t, 1.0f};
                const float light = c.r / kMultiBase.r;
                return Color{hue.r * light, hue.g * light, hue.b * light, 1.0f};
            });
        DrawSymbol(canvas, Symbol::Star, Color::Rgb(60, 60, 80));
        sprite = canvas.ToSprite("dravik_block_multi");
    }
    return sprite;
}

std::shared_ptr<Sprite> SolidBlock()
{
    std::shared_ptr<Sprite>& sprite = Cache(kBlockColourCount + 1);
    if (!sprite)
    {
        Canvas canvas(*art::Block(kSolidStone));
        // A carved inset: a dark groove with a lit lower edge.
        const float half = kSize * 0.26f;
        auto groove = [half](Vec2 p)
        { return std::abs(BoxDistance(p, {half, half}, 6.0f)) - 2.0f; };
        canvas.Fill([&](Vec2 p) { return groove({p.x + 1.0f, p.y - 1.0f}); },
                    Color::White().WithAlpha(0.22f));
        canvas.Fill(groove, Darker(kSolidStone, 0.5f).WithAlpha(0.85f));
        sprite = canvas.ToSprite("dravik_block_solid");
    }
    return sprite;
}

} // namespace bv::dravikart
