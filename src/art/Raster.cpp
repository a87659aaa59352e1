/*
 * Turns distance formulas into pixels: shape functions give signed distances, Coverage makes edge
 * alpha of them, and Picture::Paint calls a Shade at pixel centres and blends the result in with
 * Over. The order of Paint calls matters, since each lays its colours on top of what is there.
 * Colours stay floats until ToByte clamps and rounds them. PaintedSprite wraps a drawing function
 * so that it runs at once or is handed to the sprite for later.
 */
#include "art/Raster.h"

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bv::art
{

namespace
{

float Dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}

uint8_t ToByte(float v)
{
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

float FromByte(uint8_t v)
{
    return v / 255.0f;
}

void Over(Color& dst, Color src)
{
    if (src.a <= 0.0f)
    {
        // Keep a colour under clear pixels, so filtering at the rim does not darken it.
        if (dst.a <= 0.0f)
            dst = src.WithAlpha(0.0f);
        return;
    }
    // Straight alpha has to be divided by the combined alpha: half-opaque over half-opaque gives
    // 0.75, and the new colour weighs 0.5 / 0.75, two thirds. The early return keeps two clear
    // colours from dividing by 0.
    const float a = src.a + dst.a * (1.0f - src.a);
    auto channel = [&](float s, float d) { return (s * src.a + d * dst.a * (1.0f - src.a)) / a; };
    dst = {channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b), a};
}

} // namespace

float Coverage(float distance)
{
    // The ramp is one pixel wide: -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
    return Clamp01(0.5f - distance);
}

float SmoothStep(float edge0, float edge1, float x)
{
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

float CircleDistance(Vec2 p, Vec2 centre, float radius)
{
    return (p - centre).Length() - radius;
}

float RoundBoxDistance(Vec2 p, Vec2 half, float radius)
{
    // Measured from the corner of the box shrunk by radius. With half 10 and radius 3, the point
    // (12, 0) gives qx 5 and qy -7, so the result is 5 - 3 = 2.
    const float qx = std::abs(p.x) - half.x + radius;
    const float qy = std::abs(p.y) - half.y + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float BoxAt(Vec2 p, Vec2 centre, Vec2 half, float radius)
{
    return RoundBoxDistance(p - centre, half, radius);
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b, float radius)
{
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    // Clamping to the segment's ends gives the round caps. The ends must differ, as their squared
    // distance is the divisor.
    const float h = Clamp01(Dot(pa, ba) / Dot(ba, ba));
    return (pa - ba * h).Length() - radius;
}

float RingDistance(Vec2 p, Vec2 centre, float radius, float halfThickness)
{
    return std::abs((p - centre).Length() - radius) - halfThickness;
}

float PolygonDistance(Vec2 p, std::span<const Vec2> v)
{
    // Distances stay squared until the final root. The span needs at least one corner, and
    // neighbouring corners must differ.
    float d = Dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i)
    {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const Vec2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
        d = std::min(d, Dot(b, b));
        // Even-odd test: an edge crossing p's height on one side of p flips the sign. Pairing >=
        // with < counts a corner shared by two edges once.
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            sign = -sign;
    }
    return sign * std::sqrt(d);
}

float FlatHexDistance(Vec2 p, float apothem)
{
    constexpr float kx = -0.866025404f;
    constexpr float ky = 0.5f;
    constexpr float kz = 0.577350269f;
    p = {std::abs(p.x), std::abs(p.y)};
    // Mirrors points beyond the 60° line into the top edge's sector, so one edge is enough to
    // measure. With apothem 10, (20, 0) lands on (-10, 17.32), 8.45 from that edge's end, just as
    // far as from the right-hand corner.
    const float fold = 2.0f * std::min(kx * p.x + ky * p.y, 0.0f);
    p = {p.x - fold * kx, p.y - fold * ky};
    p = {p.x - std::clamp(p.x, -kz * apothem, kz * apothem), p.y - apothem};
    return std::hypot(p.x, p.y) * (p.y < 0.0f ? -1.0f : 1.0f);
}

float Subtract(float from, float cut)
{
    return std::max(from, -cut);
}

std::array<Vec2, 10> StarCorners(float outer, float inner, Vec2 centre)
{
    std::array<Vec2, 10> corners;
    for (int i = 0; i < 10; ++i)
    {
        const float angle = std::numbers::pi_v<float> * (0.5f + i / 5.0f);
        const float r = i % 2 == 0 ? outer : inner;
        corners[static_cast<size_t>(i)] = {centre.x + r * std::cos(angle),
                                           centre.y + r * std::sin(angle)};
    }
    return corners;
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

Vec2 EdgeNormal(const Field& field, Vec2 p)
{
    constexpr float e = 0.5f;
    const Vec2 g{field({p.x + e, p.y}) - field({p.x - e, p.y}),
                 field({p.x, p.y + e}) - field({p.x, p.y - e})};
    const float length = g.Length();
    // In the middle of a symmetric shape the differences cancel, and a zero vector avoids dividing
    // by almost nothing.
    return length > 1e-5f ? g / length : Vec2{};
}

Shade Fill(const Field& field, Color color)
{
    return [=](Vec2 p) { return color.WithAlpha(color.a * Coverage(field(p))); };
}

Picture::Picture(int width, int height)
    : m_width(width), m_height(height),
      m_pixels(static_cast<size_t>(width) * height, Color::Clear())
{
}

Picture::Picture(const Sprite& sprite)
    : m_width(sprite.Width()), m_height(sprite.Height()),
      m_pixels(static_cast<size_t>(m_width) * m_height)
{
    const std::vector<uint8_t>& bytes = sprite.Pixels();
    for (size_t i = 0; i < m_pixels.size(); ++i)
        m_pixels[i] = {FromByte(bytes[i * 4]), FromByte(bytes[i * 4 + 1]),
                       FromByte(bytes[i * 4 + 2]), FromByte(bytes[i * 4 + 3])};
}

Vec2 Picture::PointOf(int x, int y) const
{
    // In a picture 4 pixels wide, x from 0 to 3 gives -1.5 to 1.5. The y term is flipped because
    // row 0 is the top.
    return {x + 0.5f - m_width * 0.5f, m_height * 0.5f - (y + 0.5f)};
}

void Picture::Paint(const Shade& shade, Vec2 centre, float reach)
{
    int x0 = 0, x1 = m_width, y0 = 0, y1 = m_height;
    if (reach > 0.0f)
    {
        x0 = std::max(0, static_cast<int>(std::floor(centre.x - reach + m_width * 0.5f)));
        x1 = std::min(m_width, static_cast<int>(std::ceil(centre.x + reach + m_width * 0.5f)));
        // Rows run downwards, so the first row comes from centre.y + reach: at height 100, a
        // centre.y of 10 and reach 5 give rows 35 to 44.
        y0 = std::max(0, static_cast<int>(std::floor(m_height * 0.5f - centre.y - reach)));
        y1 = std::min(m_height, static_cast<int>(std::ceil(m_height * 0.5f - centre.y + reach)));
    }
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            Over(m_pixels[static_cast<size_t>(y) * m_width + x], shade(PointOf(x, y)));
}

void Picture::Recolour(const std::function<Color(Vec2, Color)>& change)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
        {
            Color& c = m_pixels[static_cast<size_t>(y) * m_width + x];
            // Clear pixels are passed to change as well, so it can alter the colour kept under
            // them.
            c = change(PointOf(x, y), c).WithAlpha(c.a);
        }
}

void Picture::RoundToBytes()
{
    for (Color& c : m_pixels)
        c = {FromByte(ToByte(c.r)), FromByte(ToByte(c.g)), FromByte(ToByte(c.b)),
             FromByte(ToByte(c.a))};
}

std::vector<uint8_t> Picture::ToBytes() const
{
    std::vector<uint8_t> bytes;
    bytes.reserve(m_pixels.size() * 4);
    for (const Color& c : m_pixels)
        for (float v : {c.r, c.g, c.b, c.a})
            bytes.push_back(ToByte(v));
    return bytes;
}

std::shared_ptr<Sprite> Picture::ToSprite(std::string name, float pixelsPerUnit, int border) const
{
    auto sprite = Sprite::FromPixels(std::move(name), m_width, m_height, ToBytes(), pixelsPerUnit);
    if (sprite)
        sprite->border = border;
    return sprite;
}

std::shared_ptr<Sprite> PaintedSprite(std::string name, int width, int height, float pixelsPerUnit,
                                      std::function<Picture()> make)
{
    // The bytes carry no dimensions, so make must draw exactly width by height pixels.
    auto bytes = [make = std::move(make)] { return make().ToBytes(); };
    if (Engine::IsHeadless())
        return Sprite::Deferred(std::move(name), width, height, std::move(bytes), pixelsPerUnit);
    return Sprite::FromPixels(std::move(name), width, height, bytes(), pixelsPerUnit);
}

} // namespace bv::art
