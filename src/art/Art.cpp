/*
 * Draws the game's pictures in code. A Field gives a point's signed distance from the edge of a
 * shape, a Shade turns that into a colour with soft edges, and a Picture lays shades over one
 * another and becomes a Sprite. The public functions build a key from what they are asked for and
 * go through one shared cache, so equal requests share one sprite. RegisterResources draws the
 * sets for games and task packs up front and files them under resource names. The cache has no
 * lock, so calls belong on one thread.
 */
#include "art/Art.h"

#include "engine/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace bv::art
{

namespace
{

// The order is part of the meaning: the boards below and callers of PaletteColor pick colours by
// index, so inserting one in the middle recolours what follows.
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

// Position is the game id minus one, and the colours and boards below use the same order. A new
// game needs an entry in each of the three. The names also form part of the resource names, so
// changing one changes where its icons are found.
constexpr std::array<const char*, 6> kGameNames{"Korvid",  "Zibba",  "Dravik",
                                                "Lantoro", "Ostrel", "Murrel"};
// GameColor checks against the length of this list, while the icons check against the names, so
// the two must stay equally long.
constexpr std::array kGameColors{
    Color::Rgb(240, 138, 48), // Korvid
    Color::Rgb(78, 186, 96),  // Zibba
    Color::Rgb(146, 92, 220), // Dravik
    Color::Rgb(66, 124, 230), // Lantoro
    Color::Rgb(38, 178, 196), // Ostrel
    Color::Rgb(226, 84, 120), // Murrel
};
constexpr Color kSelectedBlue = Color::Rgb(54, 120, 220);
constexpr Color kUnknownGrey = Color::Rgb(92, 98, 118);

constexpr Color kCellFill = Color::Rgb(34, 39, 58);
constexpr Color kCellRim = Color::Rgb(62, 70, 100);
// Light falls from the upper left, mostly from above.
constexpr Vec2 kLight{-0.54f, 0.84f};
constexpr int kGap = 2; // transparent pixels around board pieces, so neighbours read apart

// Holds a shared reference to each picture, so sprites outlive their callers. A key must carry
// whatever changes the look; otherwise the first picture drawn answers for the others.
std::map<std::string, std::shared_ptr<Sprite>> s_cache;

// --- colour arithmetic --------------------------------------------------------------

Color Mix(Color a, Color b, float t)
{
    // Clamped, so a caller whose factor runs over gets one of the two colours and not one beyond
    // them. Alpha is mixed as well, which Darker and Lighter avoid by giving both sides the same
    // alpha.
    t = Clamp01(t);
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

Color Darker(Color c, float t)
{
    return Mix(c, Color::Black().WithAlpha(c.a), t);
}

// Squeezes brightness into a narrow dark range with a slight blue cast. Black becomes 0.18 and
// white 0.63 (0.655 in blue), so a greyed picture has neither deep shadows nor highlights.
Color Greyed(Color c)
{
    const float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    const float v = 0.18f + luma * 0.45f;
    return {v, v, v * 1.04f, c.a};
}

// Runs from 0 at edge0 to 1 at edge1 with a soft start and end; a quarter of the way gives about
// 0.16. The edges must differ, or the division is by zero.
float SmoothStep(float edge0, float edge1, float x)
{
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// Writes the colour as eight hex digits, red first and alpha last, for use in cache keys. Channels
// are rounded to 8 bits, so colours closer than one step share a picture: 0.5 becomes 128, written
// "80".
std::string Hex(Color c)
{
    auto byte = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.0f)); };
    return fmt::format("{:02x}{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// --- distance fields (y up, negative inside) -----------------------------------------

float Dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}

float CircleDistance(Vec2 p, Vec2 centre, float radius)
{
    return (p - centre).Length() - radius;
}

// Folds the point into one quarter of a box around the origin, then measures to a box shrunk by
// `radius` and takes the radius off again. The rounding therefore stays within `half`. With half
// 10, radius 2 and the point (13, 0), qx is 5 and qy is -8, which gives 5 - 2 = 3 pixels outside.
float RoundBoxDistance(Vec2 p, Vec2 half, float radius)
{
    const float qx = std::abs(p.x) - half.x + radius;
    const float qy = std::abs(p.y) - half.y + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float BoxAt(Vec2 p, Vec2 centre, Vec2 half, float radius)
{
    return RoundBoxDistance(p - centre, half, radius);
}

/// A capsule around the segment a-b.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b, float radius)
{
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    // h is how far along the segment the nearest point lies, from 0 at a to 1 at b. Clamping it
    // makes the round ends. The two ends must differ, or this divides by zero.
    const float h = Clamp01(Dot(pa, ba) / Dot(ba, ba));
    return (pa - ba * h).Length() - radius;
}

float RingDistance(Vec2 p, Vec2 centre, float radius, float halfThickness)
{
    // `radius` is the middle of the band, and the band is twice `halfThickness` wide: 0.8 with
    // 0.09 covers 0.71 to 0.89.
    return std::abs((p - centre).Length() - radius) - halfThickness;
}

/// Any simple polygon, corners in either order.
float PolygonDistance(Vec2 p, std::span<const Vec2> v)
{
    // Compares squared distances in the loop and takes one root at the end. The list must not be
    // empty, and neighbouring corners must differ because the edge length is a divisor below.
    float d = Dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    // j trails i by one and starts at the last corner, so the closing edge is covered too.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i)
    {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const Vec2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
        d = std::min(d, Dot(b, b));
        // The three tests agree, all true or all false, when the edge passes the point's height on
        // one particular side of it. Each such crossing flips the sign, so an odd number means
        // inside. Using >= on one end and < on the other counts a corner at exactly that height
        // once, not twice.
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            sign = -sign;
    }
    return sign * std::sqrt(d);
}

float Subtract(float from, float cut)
{
    // Inside the result means inside `from` and outside `cut`, so the larger of the first distance
    // and the negated second is taken.
    return std::max(from, -cut);
}

/// A hexagon with flat top and bottom edges, `apothem` from the centre to each edge.
float FlatHexDistance(Vec2 p, float apothem)
{
    constexpr float kx = -0.866025404f;
    constexpr float ky = 0.5f;
    constexpr float kz = 0.577350269f;
    p = {std::abs(p.x), std::abs(p.y)};
    // After the absolute values one quarter is left. This mirrors the part beyond the slanted
    // edge's axis onto the top edge, so a single edge has to be measured. For apothem 10 the point
    // (0, 12) is not moved and ends 2 pixels outside.
    const float fold = 2.0f * std::min(kx * p.x + ky * p.y, 0.0f);
    p = {p.x - fold * kx, p.y - fold * ky};
    p = {p.x - std::clamp(p.x, -kz * apothem, kz * apothem), p.y - apothem};
    return std::hypot(p.x, p.y) * (p.y < 0.0f ? -1.0f : 1.0f);
}

float HexDistance(Vec2 p, float apothem, float radius, HexOrientation orientation)
{
    // Swapping the axes turns the flat hexagon into the pointy one, which saves a second formula.
    if (orientation == HexOrientation::Pointy)
        p = {p.y, p.x};
    // Shrinks the hexagon by the radius and grows it back: the corners become round while the flat
    // edges stay at `apothem`.
    return FlatHexDistance(p, apothem - radius) - radius;
}

using Field = std::function<float(Vec2)>;
using Shade = std::function<Color(Vec2)>;

/// Direction from a point inside to the nearest edge (the field's gradient).
Vec2 EdgeNormal(const Field& field, Vec2 p)
{
    // Samples half a pixel to each side, so one call evaluates the field four times. Where the
    // slopes cancel out, as at the centre of a disc, the result is a zero vector rather than a
    // division by nearly nothing.
    constexpr float e = 0.5f;
    const Vec2 g{field({p.x + e, p.y}) - field({p.x - e, p.y}),
                 field({p.x, p.y + e}) - field({p.x, p.y - e})};
    const float length = g.Length();
    return length > 1e-5f ? g / length : Vec2{};
}

// About 1 where the nearest edge faces the light squarely, 0 where it lies along it and about -1
// on the far side. The light vector is close to length 1, so nothing is rescaled.
float Facing(const Field& field, Vec2 p)
{
    const Vec2 n = EdgeNormal(field, p);
    return n.x * kLight.x + n.y * kLight.y;
}

// Gives a soft edge one pixel wide: full at half a pixel inside, half on the edge, nothing at half
// a pixel outside. This holds only for distances in pixels, so fields in other units must be
// scaled first.
float Coverage(float distance)
{
    return Clamp01(0.5f - distance);
}

// --- pictures ------------------------------------------------------------------------

/// Straight (not premultiplied) RGBA in floats while drawing. Points are pixels relative
/// to the picture's centre, y up.
class Picture
{
public:
    // The width is widened before the multiplication, so the pixel count is worked out in size_t
    // and not in int.
    Picture(int width, int height)
        : m_width(width), m_height(height),
          m_pixels(static_cast<size_t>(width) * height, Color::Clear())
    {
    }

    /// Lays the colour `shade` gives for each pixel centre over what is there; only pixels
    /// within `reach` of `centre` when a reach is given.
    void Paint(const Shade& shade, Vec2 centre = {}, float reach = 0.0f)
    {
        // Without a reach the whole picture is visited. With one, the shade must already be clear
        // at that distance, or the square of visited pixels shows as a cut edge.
        int x0 = 0, x1 = m_width, y0 = 0, y1 = m_height;
        if (reach > 0.0f)
        {
            // Turns centre-based coordinates into pixel columns, rounded outwards and kept within
            // the picture. In a picture 96 wide, centre 0 with reach 20 gives columns 28 up to,
            // but not including, 68.
            x0 = std::max(0, static_cast<int>(std::floor(centre.x - reach + m_width * 0.5f)));
            x1 = std::min(m_width, static_cast<int>(std::ceil(centre.x + reach + m_width * 0.5f)));
            // Rows count downwards while y points up, so the centre's y is taken away here instead
            // of added.
            y0 = std::max(0, static_cast<int>(std::floor(m_height * 0.5f - centre.y - reach)));
            y1 =
                std::min(m_height, static_cast<int>(std::ceil(m_height * 0.5f - centre.y + reach)));
        }
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                // The half moves to the middle of the pixel. In a 4 x 4 picture the top left pixel
                // is (-1.5, 1.5), so an even-sized picture has its centre between pixels.
                const Vec2 p{x + 0.5f - m_width * 0.5f, m_height * 0.5f - (y + 0.5f)};
                Over(m_pixels[static_cast<size_t>(y) * m_width + x], shade(p));
            }
    }

    // Puts each pixel's own alpha back after the change, so a recolouring cannot alter the
    // outline.
    void Recolour(const std::function<Color(Color)>& change)
    {
        for (Color& c : m_pixels)
            c = change(c).WithAlpha(c.a);
    }

    [[nodiscard]] std::shared_ptr<Sprite> ToSprite(std::string name, float pixelsPerUnit,
                                                   int border = 0) const
    {
        // Four bytes per pixel in the order red, green, blue, alpha, top row first. Clamping
        // before the conversion keeps a value slightly above 1 from wrapping round to a dark byte.
        std::vector<uint8_t> bytes;
        bytes.reserve(m_pixels.size() * 4);
        for (const Color& c : m_pixels)
            for (float v : {c.r, c.g, c.b, c.a})
                bytes.push_back(static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)));
        auto sprite =
            Sprite::FromPixels(std::move(name), m_width, m_height, std::move(bytes), pixelsPerUnit);
        // A null sprite is passed on to the caller as it is. The border is the width in pixels of
        // the edge strips that a nine-slice picture does not stretch.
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
        // Colours are stored without alpha multiplied in, so each is weighted by its alpha and the
        // sum divided by the new alpha. That cannot be zero here, as a clear source has returned
        // above. Half-clear over half-clear gives alpha 0.75, with two thirds of the colour from
        // the source.
        const float a = src.a + dst.a * (1.0f - src.a);
        auto channel = [&](float s, float d)
        { return (s * src.a + d * dst.a * (1.0f - src.a)) / a; };
        dst = {channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b), a};
    }

    int m_width;
    int m_height;
    std::vector<Color> m_pixels;
};

// Runs `make` on the first request for a key and during this call, so callers may capture their
// locals by reference. A null result is stored too, and drawing is then not tried again for that
// key.
std::shared_ptr<Sprite> Cached(const std::string& key,
                               const std::function<std::shared_ptr<Sprite>()>& make)
{
    auto it = s_cache.find(key);
    if (it != s_cache.end())
        return it->second;
    auto sprite = make();
    s_cache.emplace(key, sprite);
    return sprite;
}

// Copies the field and the colour into the result, so the shade may outlive the variables it was
// made from. The colour's own alpha is kept as a factor of the edge.
Shade Fill(const Field& field, Color color)
{
    return [=](Vec2 p) { return color.WithAlpha(color.a * Coverage(field(p))); };
}

/// A solid piece with a lit bevel, `size` pixels tall around `centre`: the look shared by
/// square and hexagonal blocks, and the stars.
Shade BevelShade(Field field, Color base, Vec2 centre, float size)
{
    // Sizes are given for a full block and scaled by k. The rim stops shrinking at 0.6, which is
    // 0.96 pixels, because a thinner one would vanish on the small boards of the game icons.
    const float k = size / kBlockPixels;
    const float bevel = 9.0f * k;
    const float rim = 1.6f * std::max(k, 0.6f);
    return [=](Vec2 p)
    {
        const float d = field(p);
        // Nothing is visible this far out, so the costly gradient is skipped. Returning the base
        // colour with no alpha, not plain clear, gives the picture a matching colour to keep
        // beyond the rim.
        if (d > 1.0f)
            return base.WithAlpha(0.0f);
        const Vec2 local = p - centre;
        const float depth = -d;
        const float down = Clamp01(0.5f - local.y / size); // 0 top, 1 bottom

        // Face: a soft top-down gradient and a faint shine towards the upper left.
        Color face = Mix(Lighter(base, 0.14f), Darker(base, 0.12f), down);
        // A round highlight, centred up and to the left, that reaches nothing at 0.45 of the size.
        // Squaring it below makes it fall off faster.
        const float shine =
            1.0f - Clamp01(Vec2::Distance(local, {-size * 0.18f, size * 0.2f}) / (size * 0.45f));
        face = Lighter(face, 0.16f * shine * shine);

        // Bevel: lit by how much the nearest edge faces the light.
        const float facing = Facing(field, p);
        // An edge that faces the light squarely goes halfway to white, and the opposite edge 0.42
        // of the way to black. This slope gives the raised look.
        const Color lit =
            facing >= 0.0f ? Lighter(base, 0.5f * facing) : Darker(base, 0.42f * -facing);
        // Chooses between the lit edge and the flat face by depth. On a full block the change runs
        // from 8 to 10 pixels in; the two-pixel blend hides the step.
        Color c = Mix(lit, face, SmoothStep(bevel - 1.0f, bevel + 1.0f, depth));

        // A dark rim keeps blocks of near colours apart.
        c = Mix(Darker(base, 0.55f), c, SmoothStep(0.0f, rim, depth));
        return c.WithAlpha(base.a * Coverage(d));
    };
}

// The counterpart of BevelShade for holes: the shading is turned round so that the cell looks
// sunk. It takes no colour, and the cell is opaque up to its soft edge.
Shade EmptyShade(Field field, Vec2 centre, float size)
{
    const float k = size / kBlockPixels;
    return [=](Vec2 p)
    {
        const float d = field(p);
        if (d > 1.0f)
            return kCellFill.WithAlpha(0.0f);
        const float depth = -d;
        const float down = Clamp01(0.5f - (p - centre).y / size);
        // Sunk into the board: darker under the top edge, lighter towards the bottom.
        Color fill = Mix(Darker(kCellFill, 0.18f), Lighter(kCellFill, 0.04f), down);
        // Clamping leaves a shadow under the edges that face the light and none on the others. It
        // fades out 7 pixels into a full block, and less in smaller cells.
        const float shadow = (1.0f - SmoothStep(0.0f, 7.0f * k, depth)) * Clamp01(Facing(field, p));
        fill = Darker(fill, 0.35f * shadow);
        // The rim colour fills the outer pixel and gives way to the fill by 2.5 pixels, both
        // scaled with the cell.
        const Color c = Mix(kCellRim, fill, SmoothStep(1.0f * k, 2.5f * k, depth));
        return c.WithAlpha(Coverage(d));
    };
}

// Draws a faint fill at 26% with a strong outline at 90%, so the board shows through. The outline
// is solid for 3 pixels and gone by 4.5; these widths do not scale. The colour's own alpha
// multiplies both parts.
Shade GhostShade(Field field, Color color)
{
    return [=](Vec2 p)
    {
        const float d = field(p);
        const float rim = 1.0f - SmoothStep(3.0f, 4.5f, -d);
        const Color fill = color.WithAlpha(0.26f * color.a);
        const Color edge = Lighter(color, 0.25f).WithAlpha(0.9f * color.a);
        const Color c = Mix(fill, edge, rim);
        return c.WithAlpha(c.a * Coverage(d));
    };
}

// `size` is the distance from one cell to the next, not the visible width. The gap is taken off
// each side, so two neighbours are two gaps apart, and gap and corner radius shrink with the cell.
Field SquareAt(Vec2 centre, float size)
{
    const float half = size * 0.5f - kGap * size / kBlockPixels;
    const float radius = 11.0f * size / kBlockPixels;
    return [=](Vec2 p) { return RoundBoxDistance(p - centre, {half, half}, radius); };
}

// As with SquareAt, `size` includes the gap and is measured between two flat edges; from corner to
// corner the hexagon is longer.
Field HexAt(Vec2 centre, float size, HexOrientation orientation)
{
    const float apothem = size * 0.5f - kGap * size / kBlockPixels;
    const float radius = 6.0f * size / kBlockPixels;
    return [=](Vec2 p) { return HexDistance(p - centre, apothem, radius, orientation); };
}

/// Picture size of a hexagon that is kBlockPixels between flat edges.
Vec2Int HexPictureSize(HexOrientation orientation)
{
    const int across = kBlockPixels;
    // Corner to corner is the flat width divided by 0.866. Half of it is rounded up and doubled,
    // so the length is even and never cuts a corner off: 64 across would need 73.9 and gets 74.
    const int corners = static_cast<int>(std::ceil(kBlockPixels / 0.866025404f / 2.0f)) * 2;
    return orientation == HexOrientation::Flat ? Vec2Int{corners, across}
                                               : Vec2Int{across, corners};
}

// These words go into cache keys, which keeps flat and pointy pictures of one colour apart.
const char* Name(HexOrientation orientation)
{
    return orientation == HexOrientation::Flat ? "flat" : "pointy";
}

/// A five-pointed star, point up, in units of its outer radius.
std::array<Vec2, 10> StarCorners(float outer, float inner, Vec2 centre = {})
{
    std::array<Vec2, 10> corners;
    for (int i = 0; i < 10; ++i)
    {
        // Starts straight up and goes round in steps of 36 degrees, with even corners on the outer
        // radius and odd ones on the inner. The first point is therefore the top one.
        const float angle = std::numbers::pi_v<float> * (0.5f + i / 5.0f);
        const float r = i % 2 == 0 ? outer : inner;
        corners[static_cast<size_t>(i)] = {centre.x + r * std::cos(angle),
                                           centre.y + r * std::sin(angle)};
    }
    return corners;
}

// --- icons -----------------------------------------------------------------------------

/// The white icons as shapes in units: the icon spans -1..1 on each axis.
float IconDistance(Icon icon, Vec2 q)
{
    // Parts are joined with min and holes cut with Subtract, in that order where a hole must go
    // through several parts. The value 10 stands for far outside: several icons start from it or
    // use it to blank out a region.
    switch (icon)
    {
    case Icon::Lock:
    {
        const float body = BoxAt(q, {0, -0.3f}, {0.62f, 0.45f}, 0.12f);
        // The max with 0.2 - y keeps the upper half of the ring. The legs continue it downwards at
        // the same x, 0.36, and end inside the body so that no gap shows.
        const float arc = std::max(RingDistance(q, {0, 0.2f}, 0.36f, 0.1f), 0.2f - q.y);
        const float legs = std::min(SegmentDistance(q, {-0.36f, 0.2f}, {-0.36f, -0.1f}, 0.1f),
                                    SegmentDistance(q, {0.36f, 0.2f}, {0.36f, -0.1f}, 0.1f));
        const float keyhole = std::min(CircleDistance(q, {0, -0.2f}, 0.11f),
                                       BoxAt(q, {0, -0.38f}, {0.045f, 0.15f}, 0.02f));
        return std::min(Subtract(body, keyhole), std::min(arc, legs));
    }
    case Icon::Clock:
        // The hands point straight up and to the right, with the upright one longer, so the clock
        // shows three.
        return std::min({RingDistance(q, {}, 0.8f, 0.09f),
                         SegmentDistance(q, {}, {0, 0.52f}, 0.075f),
                         SegmentDistance(q, {}, {0.36f, 0}, 0.075f), CircleDistance(q, {}, 0.12f)});
    case Icon::Close:
        return std::min(SegmentDistance(q, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.15f),
                        SegmentDistance(q, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.15f));
    case Icon::Check:
        return std::min(SegmentDistance(q, {-0.66f, 0.02f}, {-0.22f, -0.44f}, 0.14f),
                        SegmentDistance(q, {-0.22f, -0.44f}, {0.7f, 0.5f}, 0.14f));
    case Icon::Play:
    {
        const std::array<Vec2, 3> corners{Vec2{-0.42f, -0.64f}, Vec2{0.68f, 0},
                                          Vec2{-0.42f, 0.64f}};
        // Taking a constant off the distance grows the triangle by that much and rounds its
        // corners.
        return PolygonDistance(q, corners) - 0.08f;
    }
    case Icon::Pause:
        return std::min(BoxAt(q, {-0.32f, 0}, {0.17f, 0.7f}, 0.08f),
                        BoxAt(q, {0.32f, 0}, {0.17f, 0.7f}, 0.08f));
    case Icon::Gear:
    {
        float d = CircleDistance(q, {}, 0.6f);
        for (int i = 0; i < 8; ++i)
        {
            // Turns the point instead of the tooth: one box, from 0.5 to 0.9 along x, is measured
            // in eight positions 45 degrees apart. It starts inside the disc of 0.6, so the teeth
            // join without a seam.
            const float a = std::numbers::pi_v<float> * i / 4.0f;
            const Vec2 turned{std::cos(a) * q.x + std::sin(a) * q.y,
                              -std::sin(a) * q.x + std::cos(a) * q.y};
            d = std::min(d, BoxAt(turned, {0.7f, 0}, {0.2f, 0.14f}, 0.05f));
        }
        return Subtract(d, CircleDistance(q, {}, 0.27f));
    }
    case Icon::Back:
        return std::min({SegmentDistance(q, {-0.6f, 0}, {0.66f, 0}, 0.13f),
                         SegmentDistance(q, {-0.62f, 0}, {-0.14f, 0.48f}, 0.13f),
                         SegmentDistance(q, {-0.62f, 0}, {-0.14f, -0.48f}, 0.13f)});
    case Icon::Plus:
        return std::min(SegmentDistance(q, {-0.64f, 0}, {0.64f, 0}, 0.15f),
                        SegmentDistance(q, {0, -0.64f}, {0, 0.64f}, 0.15f));
    case Icon::Undo:
    {
        const Vec2 centre{0.08f, -0.08f};
        // The ring's leftmost middle point is x = 0.08 - 0.55 = -0.47, which is also the x of the
        // arrow's tip. Moving the centre or the radius means moving the head as well.
        const float ring = RingDistance(q, centre, 0.55f, 0.12f);
        // The arc leaves out its lower left quarter, where the arrow head sits.
        const float arc = (q.x < centre.x && q.y < centre.y) ? 10.0f : ring;
        const std::array<Vec2, 3> head{Vec2{-0.84f, centre.y}, Vec2{-0.1f, centre.y},
                                       Vec2{-0.47f, -0.52f}};
        return std::min(arc, PolygonDistance(q, head) - 0.03f);
    }
    case Icon::Skip:
    {
        const std::array<Vec2, 3> first{Vec2{-0.78f, -0.58f}, Vec2{0.0f, 0}, Vec2{-0.78f, 0.58f}};
        // The second triangle begins at x = 0, where the first one ends, so the pair reads as one
        // double arrow.
        const std::array<Vec2, 3> second{Vec2{0.0f, -0.58f}, Vec2{0.78f, 0}, Vec2{0.0f, 0.58f}};
        return std::min(PolygonDistance(q, first), PolygonDistance(q, second)) - 0.05f;
    }
    case Icon::Person:
    {
        const float head = CircleDistance(q, {0, 0.38f}, 0.32f);
        // The circle cut from the shoulders is 0.12 larger than the head, which leaves an even gap
        // between the two.
        const float body = Subtract(BoxAt(q, {0, -0.58f}, {0.64f, 0.36f}, 0.32f),
                                    CircleDistance(q, {0, 0.38f}, 0.44f));
        return std::min(head, body);
    }
    case Icon::Grid:
    {
        // The four squares are 0.42 from the middle with a half width of 0.32, so the gap between
        // them is 0.2.
        float d = 10.0f;
        for (float x : {-0.42f, 0.42f})
            for (float y : {-0.42f, 0.42f})
                d = std::min(d, BoxAt(q, {x, y}, {0.32f, 0.32f}, 0.09f));
        return d;
    }
    case Icon::List:
    {
        float d = 10.0f;
        for (float y : {0.5f, 0.0f, -0.5f})
            d = std::min({d, CircleDistance(q, {-0.62f, y}, 0.12f),
                          SegmentDistance(q, {-0.28f, y}, {0.7f, y}, 0.1f)});
        return d;
    }
    case Icon::Home:
    {
        const std::array<Vec2, 3> roof{Vec2{-0.86f, 0.02f}, Vec2{0.0f, 0.8f}, Vec2{0.86f, 0.02f}};
        const float house = std::min(BoxAt(q, {0, -0.32f}, {0.56f, 0.46f}, 0.06f),
                                     PolygonDistance(q, roof) - 0.04f);
        // The door is cut after the walls and the roof are joined, so that neither fills it again.
        return Subtract(house, BoxAt(q, {0, -0.52f}, {0.15f, 0.26f}, 0.04f));
    }
    case Icon::Sound:
    case Icon::Mute:
    {
        const std::array<Vec2, 4> cone{Vec2{-0.5f, -0.24f}, Vec2{-0.08f, -0.6f}, Vec2{-0.08f, 0.6f},
                                       Vec2{-0.5f, 0.24f}};
        const float speaker =
            std::min(BoxAt(q, {-0.6f, 0}, {0.16f, 0.24f}, 0.04f), PolygonDistance(q, cone) - 0.02f);
        // The cross takes the place of the sound waves, so the muted icon returns before they are
        // worked out.
        if (icon == Icon::Mute)
            return std::min({speaker, SegmentDistance(q, {0.22f, -0.28f}, {0.76f, 0.28f}, 0.09f),
                             SegmentDistance(q, {0.22f, 0.28f}, {0.76f, -0.28f}, 0.09f)});
        const Vec2 c{-0.1f, 0};
        // Limits the rings to a wedge on the right, about 48 degrees up and down from the middle.
        // Without it they would run on through the speaker.
        const bool inFront = (q.x - c.x) > std::abs(q.y - c.y) * 0.9f;
        const float waves =
            inFront ? std::min(RingDistance(q, c, 0.42f, 0.075f), RingDistance(q, c, 0.74f, 0.075f))
                    : 10.0f;
        return std::min(speaker, waves);
    }
    case Icon::Info:
        return std::min({RingDistance(q, {}, 0.86f, 0.08f), CircleDistance(q, {0, 0.42f}, 0.13f),
                         SegmentDistance(q, {0, -0.52f}, {0, 0.06f}, 0.12f)});
    case Icon::Coin:
    case Icon::Gem:
    case Icon::Star:
        // These three have colours of their own and are drawn by PaintIcon. Asked for here, they
        // fall through to "far outside" and give an empty picture.
        break;
    }
    return 10.0f;
}

constexpr float kIconUnit = kIconPixels * 0.5f; // pixels per icon unit

// Divides to work in icon units and multiplies the distance back into pixels. Without the second
// step the soft edge would be a pixel wide in units, which is half the icon.
Field IconField(Icon icon, Vec2 centre, float unit)
{
    return [=](Vec2 p) { return IconDistance(icon, (p - centre) / unit) * unit; };
}

// Paints from back to front: rim, face, star, glint. A later layer covers earlier ones, so the
// order matters. Each layer lies within `unit` of the centre, which is why that serves as the
// reach.
void PaintCoin(Picture& picture, Vec2 centre, float unit)
{
    const Color rim = Darker(kGold, 0.28f);
    picture.Paint(Fill([=](Vec2 p) { return CircleDistance(p, centre, 0.92f * unit); }, rim),
                  centre, unit);
    const Field face = [=](Vec2 p) { return CircleDistance(p, centre, 0.76f * unit); };
    picture.Paint(
        [=](Vec2 p)
        {
            const float down = Clamp01(0.5f - (p - centre).y / (2.0f * unit));
            const Color c = Mix(Lighter(kGold, 0.25f), Darker(kGold, 0.08f), down);
            return c.WithAlpha(Coverage(face(p)));
        },
        centre, unit);
    const auto star = StarCorners(0.42f * unit, 0.18f * unit, centre);
    picture.Paint(
        Fill([=](Vec2 p) { return PolygonDistance(p, star) - 0.03f * unit; }, Darker(kGold, 0.2f)),
        centre, unit);
    // A glint on the upper left of the rim.
    picture.Paint(Fill(
                      [=](Vec2 p)
                      {
                          // A thin ring at 0.84, midway between the face at 0.76 and the outer
                          // edge at 0.92. Outside the upper left quarter the large distance blanks
                          // it.
                          const float ring = RingDistance(p, centre, 0.84f * unit, 0.035f * unit);
                          const Vec2 d = p - centre;
                          return (d.x < 0 && d.y > 0) ? ring : 100.0f;
                      },
                      Lighter(kGold, 0.6f).WithAlpha(0.8f)),
                  centre, unit);
}

// Fills the outline once, choosing the tone of each pixel by facet, then draws the facet edges on
// top.
void PaintGem(Picture& picture, Vec2 centre, float unit)
{
    auto at = [&](float x, float y) { return Vec2{centre.x + x * unit, centre.y + y * unit}; };
    const std::array<Vec2, 5> outline{at(-0.86f, 0.28f), at(-0.46f, 0.74f), at(0.46f, 0.74f),
                                      at(0.86f, 0.28f), at(0.0f, -0.86f)};
    const float girdle = centre.y + 0.28f * unit;
    const Vec2 tip = at(0.0f, -0.86f);
    const Vec2 leftInner = at(-0.36f, 0.28f);
    const Vec2 rightInner = at(0.36f, 0.28f);
    // Tells which side of the line from a to b the point is on: positive to the left, negative to
    // the right. Both lines start at the tip and run upwards, so positive against the left line
    // means the left facet, and negative against the right line means the right one.
    auto side = [](Vec2 a, Vec2 b, Vec2 p)
    { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    picture.Paint(
        [=](Vec2 p)
        {
            const float d = PolygonDistance(p, outline);
            Color c = kGem;
            if (p.y > girdle)
                c = Lighter(kGem, 0.35f); // the table catches the light
            else if (side(tip, leftInner, p) > 0.0f)
                c = Lighter(kGem, 0.12f);
            else if (side(tip, rightInner, p) < 0.0f)
                c = Darker(kGem, 0.3f);
            return c.WithAlpha(Coverage(d));
        },
        centre, unit);
    // Facet edges.
    const Color line = Color::White().WithAlpha(0.55f);
    for (const auto& [a, b] : {std::pair{at(-0.86f, 0.28f), at(0.86f, 0.28f)},
                               std::pair{leftInner, tip}, std::pair{rightInner, tip}})
        picture.Paint(Fill(
                          [=](Vec2 p) {
                              // The larger of the two distances keeps the part of the line inside
                              // the gem, so the round line ends do not stick out over its edge.
                              return std::max(SegmentDistance(p, a, b, 0.02f * unit),
                                              PolygonDistance(p, outline));
                          },
                          line),
                      centre, unit);
}

// `color` applies to the plain icons. Coin, gem and star keep their own colours, so passing white
// does not bleach them.
void PaintIcon(Picture& picture, Icon icon, Vec2 centre, float unit, Color color)
{
    switch (icon)
    {
    case Icon::Coin:
        PaintCoin(picture, centre, unit);
        return;
    case Icon::Gem:
        PaintGem(picture, centre, unit);
        return;
    case Icon::Star:
    {
        // Moved down slightly, because a star with its point up reaches further above its centre
        // than below it.
        const auto corners =
            StarCorners(0.92f * unit, 0.42f * unit, {centre.x, centre.y - 0.04f * unit});
        const Field star = [=](Vec2 p) { return PolygonDistance(p, corners) - 0.04f * unit; };
        picture.Paint(BevelShade(star, kGold, centre, 1.3f * unit), centre, unit);
        return;
    }
    default:
        picture.Paint(Fill(IconField(icon, centre, unit), color), centre, unit);
        return;
    }
}

// --- game pictures -------------------------------------------------------------------

// How each game looks on its picture: a 4 x 4 board, top row first; letters are block
// colours, '.' an empty cell.
struct GameBoard
{
    const char* rows[4];
    // Palette indexes for the letters 'A' and 'B'. The painter treats a mark that is neither '.'
    // nor 'A' as 'B'.
    int colourA;
    int colourB;
};
constexpr std::array<GameBoard, 6> kGameBoards{{
    {{"....", ".AA.", ".A..", "BBBB"}, 5, 2}, // Korvid: drag a figure, fill the row
    {{".AA.", "AA..", ".A..", "...."}, 2, 5}, // Zibba: trace a pentomino
    {{"....", "B...", "B..B", "AAAB"}, 0, 4}, // Dravik: three in a line
    {{"..A.", "..A.", "BBAB", "..A."}, 3, 1}, // Lantoro: rows and columns
    {{"", "", "", ""}, 1, 6},                 // Ostrel: hexagons, drawn apart
    {{"A...", "AA..", ".AA.", "...."}, 4, 0}, // Murrel: another pentomino
}};

void PaintGameBoard(Picture& picture, int gameIndex)
{
    // The index counts from 0 and is not checked here; MakeGameIcon calls this for known games and
    // passes the id minus one.
    const GameBoard& board = kGameBoards[static_cast<size_t>(gameIndex)];
    const Color a = PaletteColor(board.colourA);
    const Color b = PaletteColor(board.colourB);
    // The fifth game is drawn from the hexagon lists below and returns before any row is read, so
    // its two colours are what counts in its table entry.
    if (gameIndex == 4)
    {
        // A flower of seven flat hexagons, some filled.
        const float size = 58.0f;
        // Columns of flat hexagons stand 0.866 of the size apart, here about 50 pixels, and side
        // neighbours are shifted by half a size, 29. Each centre is thus one size from the middle
        // cell.
        const float dx = size * 0.866f;
        const Vec2 cells[7] = {{0, 0},
                               {0, size},
                               {0, -size},
                               {dx, size * 0.5f},
                               {dx, -size * 0.5f},
                               {-dx, size * 0.5f},
                               {-dx, -size * 0.5f}};
        // In the order of the cells above: 0 is empty, 1 takes the first colour and 2 the second.
        // Changing one list means changing the other.
        const int filled[7] = {1, 0, 2, 1, 0, 2, 1};
        for (int i = 0; i < 7; ++i)
        {
            const Field hex = HexAt(cells[i], size, HexOrientation::Flat);
            const float reach = size;
            if (filled[i] == 0)
                picture.Paint(EmptyShade(hex, cells[i], size), cells[i], reach);
            else
                picture.Paint(BevelShade(hex, filled[i] == 1 ? a : b, cells[i], size), cells[i],
                              reach);
        }
        return;
    }
    const float size = 46.0f;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            // Centres the board on the picture: column 0 lies at -69 and row 0 at +69, as rows
            // count down and y points up. The board is 4 x 46 = 184 pixels wide and fits the
            // 200-pixel well with 8 to spare on each side.
            const Vec2 at{(column - 1.5f) * size, (1.5f - row) * size};
            const Field square = SquareAt(at, size);
            const char mark = board.rows[row][column];
            if (mark == '.')
                picture.Paint(EmptyShade(square, at, size), at, size);
            else
                picture.Paint(BevelShade(square, mark == 'A' ? a : b, at, size), at, size);
        }
}

/// A rounded card in `base` with a gentle gradient and a light rim.
void PaintCard(Picture& picture, float half, float radius, Color base)
{
    const Field card = [=](Vec2 p) { return RoundBoxDistance(p, {half, half}, radius); };
    picture.Paint(
        [=](Vec2 p)
        {
            const float d = card(p);
            const float down = Clamp01(0.5f - p.y / (2.0f * half));
            Color c = Mix(Lighter(base, 0.18f), Darker(base, 0.22f), down);
            // The light rim is solid for the outer 2 pixels and fades into the gradient by 4.
            c = Mix(Lighter(base, 0.45f), c, SmoothStep(2.0f, 4.0f, -d));
            return c.WithAlpha(Coverage(d));
        });
}

// Builds the icon in layers: coloured card, dark well, then the board. An id without a game gets
// an empty board with a lock. The caller maps such ids to 0 first, so they share one picture.
std::shared_ptr<Sprite> MakeGameIcon(int gameId, IconLook look)
{
    const bool known = gameId >= 1 && gameId <= static_cast<int>(kGameNames.size());
    Picture picture(kGameIconPixels, kGameIconPixels);
    const float half = kGameIconPixels * 0.5f - 4.0f;
    Color back = known ? GameColor(gameId) : kUnknownGrey;
    // The selected look changes the card alone; the board keeps the game's colours, so it can
    // still be told apart.
    if (look == IconLook::Blue)
        back = kSelectedBlue;
    PaintCard(picture, half, 44.0f, back);
    // A dark well for the board.
    picture.Paint(Fill(
        [](Vec2 p) {
            return RoundBoxDistance(p, {100.0f, 100.0f}, 22.0f);
        },
        kBoardBackground.WithAlpha(0.85f)));
    if (known)
    {
        PaintGameBoard(picture, gameId - 1);
    }
    else
    {
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
            {
                const Vec2 at{(column - 1.5f) * 46.0f, (1.5f - row) * 46.0f};
                picture.Paint(EmptyShade(SquareAt(at, 46.0f), at, 46.0f), at, 46.0f);
            }
        PaintIcon(picture, Icon::Lock, {}, 52.0f, Color::White().WithAlpha(0.9f));
    }
    // Runs last, over the finished picture, so that card, well and blocks lose their colour
    // together.
    if (look == IconLook::Unavailable)
        picture.Recolour(Greyed);
    // The same text as the cache key in GameIcon, so that the sprite's name matches its key.
    // Change both together.
    return picture.ToSprite(fmt::format("art/game/{}/{}", gameId, static_cast<int>(look)),
                            kPixelsPerUnit);
}

/// A nine-slice card like Panel(), in a colour of its own.
std::shared_ptr<Sprite> TintedPanel(const std::string& key, Color base, float strength)
{
    // The key carries neither colour nor strength, so each pair of these needs a key of its own; a
    // second call with the same key returns the first card whatever it asks for.
    return Cached(key,
                  [&]
                  {
                      constexpr int kSize = 96;
                      Picture picture(kSize, kSize);
                      const Color fill = Mix(kPanelColor, base, strength);
                      PaintCard(picture, kSize * 0.5f, 30.0f, fill);
                      // The border of 40 is wider than the corner radius of 30, so the corners are
                      // never stretched. Of the 96 pixels the middle 16 give way.
                      return picture.ToSprite(key, kPixelsPerUnit, 40);
                  });
}

/// A round badge in `base` with a white icon.
std::shared_ptr<Sprite> Badge(const std::string& key, Color base, Icon icon)
{
    // As in TintedPanel, the caller's key must tell colour and icon apart. The disc stays 2 pixels
    // inside the picture, and the icon takes half its size.
    return Cached(key,
                  [&]
                  {
                      Picture picture(kIconPixels, kIconPixels);
                      const Field disc = [](Vec2 p) { return p.Length() - (kIconUnit - 2.0f); };
                      picture.Paint(BevelShade(disc, base, {}, kIconPixels * 0.9f));
                      PaintIcon(picture, icon, {}, kIconUnit * 0.5f, Color::White());
                      return picture.ToSprite(key, kPixelsPerUnit);
                  });
}

bool Contains(std::string_view text, std::string_view part)
{
    // Lowers both sides, so letter case does not matter. The characters pass through unsigned char
    // because tolower must not be given a negative value.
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

Color Lighter(Color c, float amount)
{
    // White takes over the colour's own alpha, so lightening a half-clear colour does not make it
    // more solid.
    return Mix(c, Color::White().WithAlpha(c.a), amount);
}

Color PaletteColor(int index)
{
    const int count = static_cast<int>(kPalette.size());
    // Wraps round in both directions. The remainder of a negative number is negative in C++, hence
    // the second step: with 8 colours, -1 becomes 7 (pink) and 8 becomes 0 (red).
    return kPalette[static_cast<size_t>(((index % count) + count) % count)];
}

std::shared_ptr<Sprite> Block(Color base)
{
    // The colour in the key includes its alpha, so a half-clear block is a picture of its own.
    const std::string key = "art/block/" + Hex(base);
    return Cached(key,
                  [&]
                  {
                      Picture picture(kBlockPixels, kBlockPixels);
                      picture.Paint(BevelShade(SquareAt({}, kBlockPixels), base, {}, kBlockPixels));
                      return picture.ToSprite(key, kPixelsPerUnit);
                  });
}

std::shared_ptr<Sprite> EmptyCell()
{
    // There is a single look, so the key is fixed and the cell is drawn once.
    const std::string key = "art/cell";
    return Cached(key,
                  [&]
                  {
                      Picture picture(kBlockPixels, kBlockPixels);
                      picture.Paint(EmptyShade(SquareAt({}, kBlockPixels), {}, kBlockPixels));
                      return picture.ToSprite(key, kPixelsPerUnit);
                  });
}

std::shared_ptr<Sprite> Ghost(Color color)
{
    const std::string key = "art/ghost/" + Hex(color);
    return Cached(key,
                  [&]
                  {
                      Picture picture(kBlockPixels, kBlockPixels);
                      picture.Paint(GhostShade(SquareAt({}, kBlockPixels), color));
                      return picture.ToSprite(key, kPixelsPerUnit);
                  });
}

std::shared_ptr<Sprite> Hexagon(Color base, HexOrientation orientation)
{
    const std::string key = fmt::format("art/hex/{}/{}", Name(orientation), Hex(base));
    return Cached(key,
                  [&]
                  {
                      // The picture is longer in the direction of the corners, so its size depends
                      // on the orientation. A square picture would cut the corners off.
                      const Vec2Int size = HexPictureSize(orientation);
                      Picture picture(size.x, size.y);
                      picture.Paint(
                          BevelShade(HexAt({}, kBlockPixels, orientation), base, {}, kBlockPixels));
                      return picture.ToSprite(key, kPixelsPerUnit);
                  });
}

std::shared_ptr<Sprite> HexagonEmptyCell(HexOrientation orientation)
{
    const std::string key = fmt::format("art/hexcell/{}", Name(orientation));
    return Cached(key,
                  [&]
                  {
                      const Vec2Int size = HexPictureSize(orientation);
                      Picture picture(size.x, size.y);
                      picture.Paint(
                          EmptyShade(HexAt({}, kBlockPixels, orientation), {}, kBlockPixels));
                      return picture.ToSprite(key, kPixelsPerUnit);
                  });
}

std::shared_ptr<Sprite> HexagonGhost(Color color, HexOrientation orientation)
{
    const std::string key = fmt::format("art/hexghost/{}/{}", Name(orientation), Hex(color));
    return Cached(key,
                  [&]
                  {
                      const Vec2Int size = HexPictureSize(orientation);
                      Picture picture(size.x, size.y);
                      picture.Paint(GhostShade(HexAt({}, kBlockPixels, orientation), color));
                      return picture.ToSprite(key, kPixelsPerUnit);
                  });
}

std::shared_ptr<Sprite> RoundedRect(int width, int height, int radius, Color color)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    // A radius beyond half the shorter side would turn the shape inside out, so it is held there:
    // 40 x 20 with radius 30 is drawn with 10. A negative radius becomes 0.
    const float r = std::clamp(static_cast<float>(radius), 0.0f, std::min(width, height) * 0.5f);
    const std::string key = fmt::format("art/rrect/{}x{}/{}/{}", width, height, radius, Hex(color));
    return Cached(key,
                  [&]
                  {
                      Picture picture(width, height);
                      // The shape reaches the very edge of the picture. The outermost pixel
                      // centres lie half a pixel inside and still get full coverage, so the sides
                      // are not blurred.
                      const Vec2 half{width * 0.5f, height * 0.5f};
                      picture.Paint(
                          Fill([=](Vec2 p) { return RoundBoxDistance(p, half, r); }, color));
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
    return Cached(key,
                  [&]
                  {
                      Picture picture(width, height);
                      const Vec2 half{width * 0.5f, height * 0.5f};
                      // Shifts the distance by half the thickness and folds it, which leaves a
                      // band from the edge inwards. With thickness 4, depths from 0 to 4 are
                      // inside, so the line never grows past the given size.
                      picture.Paint(Fill(
                          [=](Vec2 p)
                          { return std::abs(RoundBoxDistance(p, half, r) + t * 0.5f) - t * 0.5f; },
                          color));
                      return picture.ToSprite(key, kPixelsPerUnit);
                  });
}

std::shared_ptr<Sprite> Circle(int diameter, Color color)
{
    // Raised to 1 before the key is built, so that 0 and negative sizes share the one-pixel
    // picture.
    diameter = std::max(diameter, 1);
    const std::string key = fmt::format("art/circle/{}/{}", diameter, Hex(color));
    return Cached(key,
                  [&]
                  {
                      Picture picture(diameter, diameter);
                      const float radius = diameter * 0.5f;
                      picture.Paint(Fill([=](Vec2 p) { return p.Length() - radius; }, color));
                      return picture.ToSprite(key, kPixelsPerUnit);
                  });
}

std::shared_ptr<Sprite> Panel()
{
    constexpr int kSize = 96;
    constexpr float kRadius = 30.0f;
    // Wider than the corner radius, so a stretched panel keeps its round corners; the middle 16
    // pixels of 96 do the stretching.
    constexpr int kBorder = 40;
    const std::string key = "art/panel";
    return Cached(
        key,
        [&]
        {
            Picture picture(kSize, kSize);
            const Vec2 half{kSize * 0.5f, kSize * 0.5f};
            const Field field = [=](Vec2 p) { return RoundBoxDistance(p, half, kRadius); };
            picture.Paint(
                [=](Vec2 p)
                {
                    const float d = field(p);
                    const float depth = -d;
                    const float down = Clamp01((half.y - p.y) / kSize);
                    Color fill = Mix(Lighter(kPanelColor, 0.06f), Darker(kPanelColor, 0.06f), down);
                    // A thin light line under the top edge, as if lit from above.
                    const Vec2 n = EdgeNormal(field, p);
                    // Clamping n.y picks the edges that face upwards, so the sides and the bottom
                    // get no light line. It fades out between 2.5 and 5 pixels down, below the
                    // border colour, which covers the outermost pixels.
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
    return Cached(
        key,
        [&]
        {
            Picture picture(kSize, kSize);
            const Vec2 half{kSize * 0.5f, kSize * 0.5f};
            // The face is 7 pixels shorter than the button and moved up by 3.5, so the tops meet
            // at 48 and the face ends at -41, leaving the lip from there to -48.
            const Vec2 faceHalf{half.x, half.y - kLip * 0.5f};
            const Vec2 faceCentre{0.0f, kLip * 0.5f};
            const Field whole = [=](Vec2 p) { return RoundBoxDistance(p, half, kRadius); };
            const Field face = [=](Vec2 p)
            { return RoundBoxDistance(p - faceCentre, faceHalf, kRadius); };
            // The whole shape goes first in the dark lip colour, and the face then covers it but
            // for the strip at the bottom.
            picture.Paint(Fill(whole, Darker(base, 0.38f)));
            picture.Paint(
                [=](Vec2 p)
                {
                    const float d = face(p);
                    const float depth = -d;
                    const float down = Clamp01((half.y - p.y) / kSize);
                    // Kept below full brightness so that the lit top line shows through a tint.
                    Color c = Mix(Darker(base, 0.04f), Darker(base, 0.16f), down);
                    const Vec2 n = EdgeNormal(face, p);
                    const float top = Clamp01(n.y) * (1.0f - SmoothStep(2.0f, 4.0f, depth));
                    c = Lighter(c, 0.35f * top);
                    // Multiplied by the alpha of `base`, as the lip is, so a half-clear button is
                    // clear in both parts.
                    return c.WithAlpha(base.a * Coverage(d));
                });
            return picture.ToSprite(key, kPixelsPerUnit, kBorder);
        });
}

std::shared_ptr<Sprite> IconSprite(Icon icon)
{
    const std::string key = fmt::format("art/icon/{}", static_cast<int>(icon));
    return Cached(key,
                  [&]
                  {
                      Picture picture(kIconPixels, kIconPixels);
                      // One pixel less than half the picture, which leaves room for the soft edge
                      // at the border.
                      PaintIcon(picture, icon, {}, kIconUnit - 1.0f, Color::White());
                      return picture.ToSprite(key, kPixelsPerUnit);
                  });
}

Color GameColor(int gameId)
{
    // Ids count from 1. Others, 0 included, get the grey of the unknown game instead of reading
    // outside the list.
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
    // The first word found anywhere in the name wins, in upper or lower case, so a more telling
    // word must stand before a more general one.
    static constexpr Kind kKinds[] = {
        {"wood", Color::Rgb(168, 112, 64)},      {"silver", Color::Rgb(164, 176, 196)},
        {"platinum", Color::Rgb(200, 214, 232)}, {"diamond", Color::Rgb(96, 214, 240)},
        {"gold", Color::Rgb(236, 182, 40)},      {"giant", Color::Rgb(150, 90, 214)},
        {"video", Color::Rgb(226, 76, 96)},      {"easy", Color::Rgb(92, 196, 88)},
        {"medium", Color::Rgb(66, 140, 232)},    {"hard", Color::Rgb(240, 138, 48)},
        {"expert", Color::Rgb(226, 72, 86)},     {"master", Color::Rgb(152, 88, 222)},
    };
    for (const Kind& kind : kKinds)
        if (Contains(packName, kind.word))
            return kind.color;
    // A name without a known word gets a palette colour from its hash, so it keeps that colour
    // throughout the run. The remainder makes the value small enough for an int. The hash is up to
    // the standard library, so another platform may give another colour.
    return PaletteColor(static_cast<int>(std::hash<std::string_view>{}(packName) % 997));
}

std::shared_ptr<Sprite> GameIcon(int gameId, IconLook look)
{
    const bool known = gameId >= 1 && gameId <= static_cast<int>(kGameNames.size());
    // Sends ids without a game to 0 before the key is built, so they share one cached picture.
    if (!known)
        gameId = 0;
    const std::string key = fmt::format("art/game/{}/{}", gameId, static_cast<int>(look));
    return Cached(key, [&] { return MakeGameIcon(gameId, look); });
}

// Draws at once instead of on demand, so the resource names below work as soon as this returns.
// The names are the contract with the code that loads them, and pack names go into them unchanged,
// upper and lower case included.
void RegisterResources(std::span<const std::string> packNames)
{
    for (int id = 1; id <= static_cast<int>(kGameNames.size()); ++id)
    {
        const std::string name = kGameNames[static_cast<size_t>(id - 1)];
        const Color color = GameColor(id);
        Resources::RegisterSprite("gameIcons/gameIcon_" + name, GameIcon(id));
        Resources::RegisterSprite("gameIcons/gameIcon_" + name + "_blue",
                                  GameIcon(id, IconLook::Blue));
        Resources::RegisterSprite("gameIcons/gameIcon_" + name + "_unavailable",
                                  GameIcon(id, IconLook::Unavailable));
        // The task and shop cards share a colour but differ in strength, so each has its own cache
        // key.
        Resources::RegisterSprite(fmt::format("tasks/task_back_{}", id),
                                  TintedPanel(fmt::format("art/taskback/{}", id), color, 0.35f));
        Resources::RegisterSprite(fmt::format("tasks/btn_close_{}", id),
                                  Badge(fmt::format("art/close/{}", id), color, Icon::Close));
        Resources::RegisterSprite(fmt::format("shop/shop_bg_{}", id),
                                  TintedPanel(fmt::format("art/shopback/{}", id), color, 0.6f));
    }
    // Id 0 belongs to no game, so this registers the empty board with the lock.
    Resources::RegisterSprite("gameIcons/gameIcon_unknown", GameIcon(0));
    for (const std::string& pack : packNames)
    {
        // One colour is worked out per pack and shared by its card and both badges, so the three
        // always match.
        const Color color = PackColor(pack);
        Resources::RegisterSprite("tasks/timerTask_back_" + pack,
                                  TintedPanel("art/packback/" + pack, color, 0.45f));
        Resources::RegisterSprite("tasks/btn_skip_" + pack,
                                  Badge("art/skip/" + pack, color, Icon::Skip));
        Resources::RegisterSprite("tasks/clockIcon_" + pack,
                                  Badge("art/clock/" + pack, color, Icon::Clock));
    }
}

} // namespace bv::art
