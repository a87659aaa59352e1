/*
 * Builds piece outlines and colourings as closures, so the work per pixel waits until a picture
 * calls them. An outline function returns a Field of signed distances; a shade function keeps a
 * copy of such a Field and turns depth, position and edge direction into a colour. Where a shade
 * also takes a centre and size, they must match the outline's, or gradients and bevel no longer
 * fit the shape.
 */
#include "art/Pieces.h"

#include "art/Colors.h"

#include <algorithm>
#include <cmath>

namespace bv::art
{

namespace
{

constexpr Color kCellFill = Color::Rgb(34, 39, 58);
constexpr Color kCellRim = Color::Rgb(62, 70, 100);
// Light falls from the upper left, mostly from above.
constexpr Vec2 kLight{-0.54f, 0.84f};
constexpr int kGap = 2; // transparent pixels around board pieces, so neighbours read apart

// Runs from about -1 to 1, since kLight is close to unit length, and is 0 where EdgeNormal finds
// no direction.
float Facing(const Field& field, Vec2 p)
{
    const Vec2 n = EdgeNormal(field, p);
    return n.x * kLight.x + n.y * kLight.y;
}

float HexDistance(Vec2 p, float apothem, float radius, HexOrientation orientation)
{
    // Swapping the axes mirrors the point across the diagonal, which turns the flat top and bottom
    // into flat sides.
    if (orientation == HexOrientation::Pointy)
        p = {p.y, p.x};
    // Shrinking the hexagon and then growing it by the same radius rounds the corners but leaves
    // the flat edges at apothem.
    return FlatHexDistance(p, apothem - radius) - radius;
}

} // namespace

Shade BevelShade(Field field, Color base, Vec2 centre, float size)
{
    const float k = size / kBlockPixels;
    const float bevel = 9.0f * k;
    const float rim = 1.6f * std::max(k, 0.6f);
    return [=](Vec2 p)
    {
        const float d = field(p);
        // Coverage is already 0 here, so this saves EdgeNormal's field calls and still hands on
        // the base colour for clear rim pixels.
        if (d > 1.0f)
            return base.WithAlpha(0.0f);
        const Vec2 local = p - centre;
        const float depth = -d;
        const float down = Clamp01(0.5f - local.y / size); // 0 top, 1 bottom

        // Face: a soft top-down gradient and a faint shine towards the upper left.
        Color face = Mix(Lighter(base, 0.14f), Darker(base, 0.12f), down);
        const float shine =
            1.0f - Clamp01(Vec2::Distance(local, {-size * 0.18f, size * 0.2f}) / (size * 0.45f));
        face = Lighter(face, 0.16f * shine * shine);

        // Bevel: lit by how much the nearest edge faces the light.
        const float facing = Facing(field, p);
        // A straight top edge has facing 0.84 and is lightened by 0.42; the bottom edge has -0.84
        // and is darkened by about 0.35.
        const Color lit =
            facing >= 0.0f ? Lighter(base, 0.5f * facing) : Darker(base, 0.42f * -facing);
        Color c = Mix(lit, face, SmoothStep(bevel - 1.0f, bevel + 1.0f, depth));

        // A dark rim keeps blocks of near colours apart.
        c = Mix(Darker(base, 0.55f), c, SmoothStep(0.0f, rim, depth));
        return c.WithAlpha(base.a * Coverage(d));
    };
}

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
        // The clamp drops edges that face away from the light, so only those towards it cast a
        // shadow inwards.
        const float shadow = (1.0f - SmoothStep(0.0f, 7.0f * k, depth)) * Clamp01(Facing(field, p));
        fill = Darker(fill, 0.35f * shadow);
        const Color c = Mix(kCellRim, fill, SmoothStep(1.0f * k, 2.5f * k, depth));
        return c.WithAlpha(Coverage(d));
    };
}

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

Field SquareAt(Vec2 centre, float size)
{
    const float half = size * 0.5f - kGap * size / kBlockPixels;
    const float radius = 11.0f * size / kBlockPixels;
    return [=](Vec2 p) { return RoundBoxDistance(p - centre, {half, half}, radius); };
}

Field HexAt(Vec2 centre, float size, HexOrientation orientation)
{
    const float apothem = size * 0.5f - kGap * size / kBlockPixels;
    const float radius = 6.0f * size / kBlockPixels;
    return [=](Vec2 p) { return HexDistance(p - centre, apothem, radius, orientation); };
}

Vec2Int HexPictureSize(HexOrientation orientation)
{
    const int across = kBlockPixels;
    // Corner to corner is the flat width over cos 30°. Rounding up the half and doubling keeps the
    // count even: 64 would give 73.9, then 74.
    const int corners = static_cast<int>(std::ceil(kBlockPixels / 0.866025404f / 2.0f)) * 2;
    return orientation == HexOrientation::Flat ? Vec2Int{corners, across}
                                               : Vec2Int{across, corners};
}

} // namespace bv::art
