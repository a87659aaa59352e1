/*
 * Draws the game's sprites in code: blocks, empty cells, ghosts, hexagons, rounded shapes, panels
 * and buttons. Each public function builds a key from its parameters and asks Cached for it; on a
 * miss a Picture is painted pixel by pixel and turned into a Sprite. The shapes are signed
 * distance fields: the distance sets the antialiased edge through Coverage, the depth of rims and
 * bevels, and through EdgeNormal the direction of the light. Sprites stay in one shared map, so
 * equal requests return the same object.
 */
#include "scenes/Art.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace bv::art
{

namespace
{

// The order is part of the meaning: PaletteColor picks by position, so moving an entry recolours
// everything chosen by index.
constexpr std::array kPalette{
    Color::Rgb(232, 72, 85),   // red
    Color::Rgb(247, 144, 52),  // orange
    Color::Rgb(246, 208, 64),  // yellow
    Color::Rgb(92, 196, 88),   // green
    Color::Rgb(48, 196, 214),  // cyan
    Color::Rgb(66, 118, 232),  // blue
    Color::Rgb(152, 88, 222),  // purple
    Color::Rgb(236, 98, 176),  // pink
};

// Fill and rim are shared by the square and the hexagonal empty cells.
constexpr Color kCellFill = Color::Rgb(34, 39, 58);
constexpr Color kCellRim = Color::Rgb(62, 70, 100);
// Light falls from the upper left, mostly from above.
constexpr Vec2 kLight{-0.54f, 0.84f};
constexpr int kGap = 2; // transparent pixels around board pieces, so neighbours read apart

// Holds owning pointers and nothing here removes them, so a sprite stays alive after its last user
// has gone. There is no lock; calls belong on one thread.
std::map<std::string, std::shared_ptr<Sprite>> s_cache;

// --- colour arithmetic --------------------------------------------------------------

Color Mix(Color a, Color b, float t)
{
    // Clamped so that callers may pass a factor outside 0 to 1 without leaving the range between
    // the two colours.
    t = Clamp01(t);
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// White takes on the alpha of `c`, so the mix changes the brightness and leaves the transparency
// as it was. Darker does the same with black.
Color Lighter(Color c, float t)
{
    return Mix(c, Color::White().WithAlpha(c.a), t);
}

Color Darker(Color c, float t)
{
    return Mix(c, Color::Black().WithAlpha(c.a), t);
}

float SmoothStep(float edge0, float edge1, float x)
{
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// Rounds to 8 bits a channel just as ToSprite does, so colours that would look identical share a
// cache key. Opaque (232, 72, 85) becomes "e84855ff".
std::string Hex(Color c)
{
    auto byte = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.0f)); };
    return fmt::format("{:02x}{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// --- distance fields (pixels, y up, origin at the picture centre; negative inside) ---

float RoundBoxDistance(Vec2 p, Vec2 half, float radius)
{
    // Measures to a box shrunk by the radius, then takes the radius off again, which rounds the
    // corners. With half sizes 10 and radius 3, the point (10, 0) gives 3 - 3 = 0, the centre -7 -
    // 3 = -10, and the corner (10, 10) about 4.24 - 3 = 1.24, outside. The radius must not exceed
    // the smaller half size.
    const float qx = std::abs(p.x) - half.x + radius;
    const float qy = std::abs(p.y) - half.y + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

/// A hexagon with flat top and bottom edges, `apothem` from the centre to each edge.
float FlatHexDistance(Vec2 p, float apothem)
{
    // Minus the cosine of 30 degrees, its sine, and its tangent; kz * apothem is half the length
    // of an edge.
    constexpr float kx = -0.866025404f;
    constexpr float ky = 0.5f;
    constexpr float kz = 0.577350269f;
    p = {std::abs(p.x), std::abs(p.y)};
    // After the fold into one quadrant, points nearer the slanted edge are mirrored so that only
    // the top edge is left to measure. With apothem 10, the middle of the slanted edge (8.66, 5)
    // has dot product -5 and lands on (0, 10), the middle of the top edge.
    const float fold = 2.0f * std::min(kx * p.x + ky * p.y, 0.0f);
    p = {p.x - fold * kx, p.y - fold * ky};
    p = {p.x - std::clamp(p.x, -kz * apothem, kz * apothem), p.y - apothem};
    // The sign comes from the side of the top edge the folded point lies on: below it is inside.
    return std::hypot(p.x, p.y) * (p.y < 0.0f ? -1.0f : 1.0f);
}

float HexDistance(Vec2 p, float apothem, float radius, HexOrientation orientation)
{
    // Swapping the axes turns the flat hexagon into the pointy one, so one formula serves both.
    if (orientation == HexOrientation::Pointy)
        p = {p.y, p.x};
    // Shrinking by the radius and taking it off again rounds the corners while the flat edges stay
    // at `apothem`.
    return FlatHexDistance(p, apothem - radius) - radius;
}

using Field = std::function<float(Vec2)>;

/// Direction from a point inside to the nearest edge (the field's gradient).
Vec2 EdgeNormal(const Field& field, Vec2 p)
{
    // Samples half a pixel to either side, so each difference spans one pixel.
    constexpr float e = 0.5f;
    const Vec2 g{field({p.x + e, p.y}) - field({p.x - e, p.y}),
                 field({p.x, p.y + e}) - field({p.x, p.y - e})};
    const float length = g.Length();
    // At the centre of a symmetric shape the differences cancel out. The zero vector returned then
    // avoids a division by zero and counts as neither lit nor shaded.
    return length > 1e-5f ? g / length : Vec2{};
}

// Spreads the edge over one pixel: distance -0.5 gives 1, 0 gives 0.5, and 0.5 gives 0. Distances
// must therefore be in pixels.
float Coverage(float distance)
{
    return Clamp01(0.5f - distance);
}

// --- pictures ------------------------------------------------------------------------

/// Straight (not premultiplied) RGBA in floats while drawing.
class Picture
{
public:
    Picture(int width, int height)
        : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height,
                                                     Color::Clear())
    {
    }

    [[nodiscard]] int Width() const { return m_width; }
    [[nodiscard]] int Height() const { return m_height; }

    /// Calls `shade` for every pixel with its centre relative to the picture's centre (y up)
    /// and lays the colour it returns over what is there.
    void Paint(const std::function<Color(Vec2)>& shade)
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
            {
                // Half a pixel is added to reach the pixel's centre, and y is flipped because row
                // 0 is the top one. In a 4 by 4 picture the first pixel sits at (-1.5, 1.5).
                const Vec2 p{x + 0.5f - m_width * 0.5f, m_height * 0.5f - (y + 0.5f)};
                Over(m_pixels[static_cast<size_t>(y) * m_width + x], shade(p));
            }
    }

    [[nodiscard]] std::shared_ptr<Sprite> ToSprite(std::string name, float pixelsPerUnit,
                                                   int border = 0) const
    {
        std::vector<uint8_t> bytes;
        bytes.reserve(m_pixels.size() * 4);
        // Four bytes a pixel in the order red, green, blue, alpha, rows from the top down, with
        // the alpha not multiplied in.
        for (const Color& c : m_pixels)
            for (float v : {c.r, c.g, c.b, c.a})
                bytes.push_back(static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)));
        auto sprite = Sprite::FromPixels(std::move(name), m_width, m_height, std::move(bytes),
                                         pixelsPerUnit);
        // No sprite may come back from FromPixels; the empty pointer is then passed on to the
        // caller.
        if (sprite)
            sprite->border = border;
        return sprite;
    }

private:
    static void Over(Color& dst, Color src)
    {
        if (src.a <= 0.0f)
        {
            // Keep a colour under clear pixels, so filtering at the rim does not darken it.
            if (dst.a <= 0.0f)
                dst = src.WithAlpha(0.0f);
            return;
        }
        // Source-over for straight colours: the channels are weighted by alpha and divided by the
        // combined alpha, which is above 0 here because src.a is. Half-transparent white over
        // opaque black gives alpha 1 and channels of 0.5.
        const float a = src.a + dst.a * (1.0f - src.a);
        auto channel = [&](float s, float d) { return (s * src.a + d * dst.a * (1.0f - src.a)) / a; };
        dst = {channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b), a};
    }

    int m_width;
    int m_height;
    std::vector<Color> m_pixels;
};

// Runs `make` only for a key not yet stored. The key must name everything that changes the
// picture, or one request would get the sprite of another. Since the object is shared, changing it
// changes it for every holder.
std::shared_ptr<Sprite> Cached(const std::string& key, const std::function<std::shared_ptr<Sprite>()>& make)
{
    auto it = s_cache.find(key);
    if (it != s_cache.end())
        return it->second;
    auto sprite = make();
    s_cache.emplace(key, sprite);
    return sprite;
}

/// A solid piece with a lit bevel: the look shared by square and hexagonal blocks.
/// `height` is the piece's height in pixels, for the top-down gradient.
Picture BevelledPiece(int width, int height, const Field& field, Color base)
{
    // Both are depths in pixels: the bevel gives way to the face between 8 and 10, and the dark
    // rim has faded out at 1.6.
    constexpr float kBevel = 9.0f;
    constexpr float kRim = 1.6f;
    Picture picture(width, height);
    const float halfHeight = height * 0.5f;
    picture.Paint([&](Vec2 p) {
        const float d = field(p);
        const float coverage = Coverage(d);
        // The field is negative inside, so depth grows from 0 at the edge towards the middle.
        const float depth = -d;
        const float down = Clamp01((halfHeight - p.y) / height); // 0 top, 1 bottom

        // Face: a soft top-down gradient and a faint shine towards the upper left.
        Color face = Mix(Lighter(base, 0.14f), Darker(base, 0.12f), down);
        // The spot sits left of and above the centre and fades to nothing at 45 percent of the
        // height. It is squared below for a softer falloff.
        const float shine = 1.0f - Clamp01(Vec2::Distance(p, {-width * 0.18f, height * 0.2f}) /
                                           (height * 0.45f));
        face = Lighter(face, 0.16f * shine * shine);

        // Bevel: lit by how much the nearest edge faces the light.
        const Vec2 n = EdgeNormal(field, p);
        // The dot product of two roughly unit vectors, so from about -1 to 1: upper left edges
        // come out positive and are lightened, lower right ones negative and darkened.
        const float facing = n.x * kLight.x + n.y * kLight.y;
        const Color bevel = facing >= 0.0f ? Lighter(base, 0.5f * facing)
                                           : Darker(base, 0.42f * -facing);
        Color c = Mix(bevel, face, SmoothStep(kBevel - 1.0f, kBevel + 1.0f, depth));

        // A dark rim keeps blocks of near colours apart.
        c = Mix(Darker(base, 0.55f), c, SmoothStep(0.0f, kRim, depth));
        // Multiplied by the base's own alpha, so a translucent colour gives a translucent piece.
        return c.WithAlpha(base.a * coverage);
    });
    return picture;
}

Picture EmptyPiece(int width, int height, const Field& field)
{
    Picture picture(width, height);
    const float halfHeight = height * 0.5f;
    picture.Paint([&](Vec2 p) {
        const float d = field(p);
        const float depth = -d;
        const float down = Clamp01((halfHeight - p.y) / height);
        // Sunk into the board: darker under the top edge, lighter towards the bottom.
        Color fill = Mix(Darker(kCellFill, 0.18f), Lighter(kCellFill, 0.04f), down);
        const Vec2 n = EdgeNormal(field, p);
        const float facing = n.x * kLight.x + n.y * kLight.y;
        // The reverse of the bevel: the edges that face the light cast the shadow, which makes the
        // cell read as a hollow. It fades out over 7 pixels.
        const float shadow = (1.0f - SmoothStep(0.0f, 7.0f, depth)) * Clamp01(facing);
        fill = Darker(fill, 0.35f * shadow);
        // Pure rim colour for the first pixel, blended into the fill by a depth of 2.5.
        const Color c = Mix(kCellRim, fill, SmoothStep(1.0f, 2.5f, depth));
        return c.WithAlpha(Coverage(d));
    });
    return picture;
}

Picture GhostPiece(int width, int height, const Field& field, Color color)
{
    Picture picture(width, height);
    picture.Paint([&](Vec2 p) {
        const float d = field(p);
        const float depth = -d;
        // Full for the first 3 pixels and gone at 4.5, leaving an outline around a faint fill.
        const float rim = 1.0f - SmoothStep(3.0f, 4.5f, depth);
        const Color fill = color.WithAlpha(0.26f * color.a);
        const Color edge = Lighter(color, 0.25f).WithAlpha(0.9f * color.a);
        const Color c = Mix(fill, edge, rim);
        // Mix has blended the alpha too, from 0.26 inside to 0.9 at the rim, each already scaled
        // by the colour's alpha, so only the coverage is applied here.
        return c.WithAlpha(c.a * Coverage(d));
    });
    return picture;
}

Field SquareField()
{
    // The gap is taken off each side, so two pictures set edge to edge leave 4 clear pixels
    // between the pieces. The value is captured by copy because the field outlives this function.
    const float half = kBlockPixels * 0.5f - kGap;
    return [half](Vec2 p) { return RoundBoxDistance(p, {half, half}, 11.0f); };
}

/// Picture size of a hexagon that is kBlockPixels between flat edges.
Vec2Int HexPictureSize(HexOrientation orientation)
{
    const int across = kBlockPixels;
    // The corner-to-corner size is the flat-to-flat size divided by the cosine of 30 degrees.
    // Rounding up the half and doubling it gives an even number that cuts no corner off: 100
    // across would give 57.7, then 58, then 116.
    const int corners = static_cast<int>(std::ceil(kBlockPixels / 0.866025404f / 2.0f)) * 2;
    return orientation == HexOrientation::Flat ? Vec2Int{corners, across}
                                               : Vec2Int{across, corners};
}

Field HexField(HexOrientation orientation)
{
    const float apothem = kBlockPixels * 0.5f - kGap;
    return [=](Vec2 p) { return HexDistance(p, apothem, 6.0f, orientation); };
}

// Goes into the cache keys, so the two names must differ.
const char* Name(HexOrientation orientation)
{
    return orientation == HexOrientation::Flat ? "flat" : "pointy";
}

} // namespace

std::span<const Color> Palette()
{
    return kPalette;
}

Color PaletteColor(int index)
{
    const int count = static_cast<int>(kPalette.size());
    // Wraps in both directions, since % keeps the sign of a negative index: with 8 colours, 9
    // gives 1 and -1 gives 7.
    return kPalette[static_cast<size_t>(((index % count) + count) % count)];
}

std::shared_ptr<Sprite> Block(Color base)
{
    const std::string key = "art/block/" + Hex(base);
    // The lambda borrows `key` and `base` by reference, which holds because Cached runs it before
    // returning and does not keep it. The functions below rely on the same.
    return Cached(key, [&] {
        return BevelledPiece(kBlockPixels, kBlockPixels, SquareField(), base)
            .ToSprite(key, kPixelsPerUnit);
    });
}

std::shared_ptr<Sprite> EmptyCell()
{
    // Nothing varies, so a fixed key is enough and there is a single sprite.
    const std::string key = "art/cell";
    return Cached(key, [&] {
        return EmptyPiece(kBlockPixels, kBlockPixels, SquareField()).ToSprite(key, kPixelsPerUnit);
    });
}

std::shared_ptr<Sprite> Ghost(Color color)
{
    const std::string key = "art/ghost/" + Hex(color);
    return Cached(key, [&] {
        return GhostPiece(kBlockPixels, kBlockPixels, SquareField(), color)
            .ToSprite(key, kPixelsPerUnit);
    });
}

std::shared_ptr<Sprite> Hexagon(Color base, HexOrientation orientation)
{
    // The orientation belongs in the key because the same colour gives two pictures with different
    // shapes and sizes.
    const std::string key = fmt::format("art/hex/{}/{}", Name(orientation), Hex(base));
    return Cached(key, [&] {
        const Vec2Int size = HexPictureSize(orientation);
        return BevelledPiece(size.x, size.y, HexField(orientation), base)
            .ToSprite(key, kPixelsPerUnit);
    });
}

std::shared_ptr<Sprite> HexagonEmptyCell(HexOrientation orientation)
{
    const std::string key = fmt::format("art/hexcell/{}", Name(orientation));
    return Cached(key, [&] {
        const Vec2Int size = HexPictureSize(orientation);
        return EmptyPiece(size.x, size.y, HexField(orientation)).ToSprite(key, kPixelsPerUnit);
    });
}

std::shared_ptr<Sprite> HexagonGhost(Color color, HexOrientation orientation)
{
    const std::string key = fmt::format("art/hexghost/{}/{}", Name(orientation), Hex(color));
    return Cached(key, [&] {
        const Vec2Int size = HexPictureSize(orientation);
        return GhostPiece(size.x, size.y, HexField(orientation), color)
            .ToSprite(key, kPixelsPerUnit);
    });
}

std::shared_ptr<Sprite> RoundedRect(int width, int height, int radius, Color color)
{
    // Sizes of zero or less are raised to 1 before the key is built, so they share the sprite of
    // size 1.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Held to half the shorter side, as RoundBoxDistance requires: 40 by 20 with radius 50 uses
    // 10, which gives fully round ends.
    const float r = std::clamp(static_cast<float>(radius), 0.0f, std::min(width, height) * 0.5f);
    const std::string key = fmt::format("art/rrect/{}x{}/{}/{}", width, height, radius, Hex(color));
    return Cached(key, [&] {
        Picture picture(width, height);
        // No gap here: the shape fills the picture. The outermost pixel centres lie half a pixel
        // inside the straight sides, where Coverage is 1, so those sides stay fully opaque.
        const Vec2 half{width * 0.5f, height * 0.5f};
        picture.Paint([&](Vec2 p) {
            return color.WithAlpha(color.a * Coverage(RoundBoxDistance(p, half, r)));
        });
        return picture.ToSprite(key, kPixelsPerUnit);
    });
}

std::shared_ptr<Sprite> RoundedOutline(int width, int height, int radius, int thickness,
                                       Color color)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    const float r = std::clamp(static_cast<float>(radius), 0.0f, std::min(width, height) * 0.5f);
    const float t = std::max(1.0f, static_cast<float>(thickness));
    const std::string key =
        fmt::format("art/routline/{}x{}/{}/{}/{}", width, height, radius, thickness, Hex(color));
    return Cached(key, [&] {
        Picture picture(width, height);
        const Vec2 half{width * 0.5f, height * 0.5f};
        picture.Paint([&](Vec2 p) {
            // Turns the filled shape into a band lying wholly inside its edge, so nothing is cut
            // off by the picture. With thickness 4, distances 0 and -4 both give 0, the band's two
            // edges, and -2 gives -2, its middle.
            const float d = std::abs(RoundBoxDistance(p, half, r) + t * 0.5f) - t * 0.5f;
            return color.WithAlpha(color.a * Coverage(d));
        });
        return picture.ToSprite(key, kPixelsPerUnit);
    });
}

std::shared_ptr<Sprite> Circle(int diameter, Color color)
{
    diameter = std::max(diameter, 1);
    const std::string key = fmt::format("art/circle/{}/{}", diameter, Hex(color));
    return Cached(key, [&] {
        Picture picture(diameter, diameter);
        const float radius = diameter * 0.5f;
        picture.Paint([&](Vec2 p) { return color.WithAlpha(color.a * Coverage(p.Length() - radius)); });
        return picture.ToSprite(key, kPixelsPerUnit);
    });
}

std::shared_ptr<Sprite> Panel()
{
    constexpr int kSize = 96;
    constexpr float kRadius = 30.0f;
    // Larger than the corner radius of 30, so the rounded corners lie entirely within the border;
    // 96 - 2 * 40 = 16 pixels remain in the middle.
    constexpr int kBorder = 40;
    const std::string key = "art/panel";
    return Cached(key, [&] {
        Picture picture(kSize, kSize);
        const Vec2 half{kSize * 0.5f, kSize * 0.5f};
        const Field field = [&](Vec2 p) { return RoundBoxDistance(p, half, kRadius); };
        picture.Paint([&](Vec2 p) {
            const float d = field(p);
            const float depth = -d;
            const float down = Clamp01((half.y - p.y) / kSize);
            Color fill = Mix(Lighter(kPanelColor, 0.06f), Darker(kPanelColor, 0.06f), down);
            // A thin light line under the top edge, as if lit from above.
            const Vec2 n = EdgeNormal(field, p);
            // Only edges facing up have a positive n.y, so sides and bottom get no line. It holds
            // until depth 2.5 and ends at 5, deep enough to show beyond the border colour, which
            // ends at 3.
            const float top = Clamp01(n.y) * (1.0f - SmoothStep(2.5f, 5.0f, depth));
            fill = Lighter(fill, 0.12f * top);
            const Color c = Mix(kPanelBorder, fill, SmoothStep(1.5f, 3.0f, depth));
            return c.WithAlpha(Coverage(d));
        });
        return picture.ToSprite(key, kPixelsPerUnit, kBorder);
    });
}

std::shared_ptr<Sprite> ButtonBackground(Color base)
{
    constexpr int kSize = 96;
    constexpr float kRadius = 30.0f;
    constexpr float kLip = 7.0f; // the darker edge under the face
    constexpr int kBorder = 40;
    const std::string key = "art/button/" + Hex(base);
    return Cached(key, [&] {
        Picture picture(kSize, kSize);
        const Vec2 half{kSize * 0.5f, kSize * 0.5f};
        // The face is 7 pixels shorter than the whole and moved up by 3.5: its top lies at 3.5 +
        // 44.5 = 48, level with the whole, and its bottom at -41, which leaves the 7-pixel lip
        // showing below.
        const Vec2 faceHalf{half.x, half.y - kLip * 0.5f};
        const Vec2 faceCentre{0.0f, kLip * 0.5f};
        const Field whole = [&](Vec2 p) { return RoundBoxDistance(p, half, kRadius); };
        const Field face = [&](Vec2 p) { return RoundBoxDistance(p - faceCentre, faceHalf, kRadius); };
        // The dark whole shape goes down first and the face is laid over it; in the other order
        // the lip colour would cover the face.
        picture.Paint([&](Vec2 p) { return Darker(base, 0.38f).WithAlpha(base.a * Coverage(whole(p))); });
        picture.Paint([&](Vec2 p) {
            const float d = face(p);
            const float depth = -d;
            const float down = Clamp01((half.y - p.y) / kSize);
            // Kept below full brightness so that the lit top line shows through a tint.
            Color c = Mix(Darker(base, 0.04f), Darker(base, 0.16f), down);
            const Vec2 n = EdgeNormal(face, p);
            // Measured from the face's own edge, so the light line follows the top of the face and
            // not that of the lip.
            const float top = Clamp01(n.y) * (1.0f - SmoothStep(2.0f, 4.0f, depth));
            c = Lighter(c, 0.35f * top);
            return c.WithAlpha(base.a * Coverage(d));
        });
        return picture.ToSprite(key, kPixelsPerUnit, kBorder);
    });
}

} // namespace bv::art
