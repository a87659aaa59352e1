#pragma once
// The rasteriser every code-drawn picture goes through: shapes are signed distance fields in
// pixels (negative inside, y up, from the picture's centre), a Shade gives the colour at a
// point, and a Picture lays shades over its pixels, anti-aliased by the distance to the edge.
#include "engine/Math.h"
#include "engine/SpriteRenderer.h"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace bv::art
{

using Field = std::function<float(Vec2)>;
using Shade = std::function<Color(Vec2)>;

/// How much of a pixel a shape covers, from the pixel centre's distance to its edge.
[[nodiscard]] float Coverage(float distance);
/// 0 up to edge0, 1 from edge1, smooth between.
[[nodiscard]] float SmoothStep(float edge0, float edge1, float x);

// Shapes.
[[nodiscard]] float CircleDistance(Vec2 p, Vec2 centre, float radius);
/// A box of half-size `half` around the origin, its corners rounded by `radius`.
[[nodiscard]] float RoundBoxDistance(Vec2 p, Vec2 half, float radius);
[[nodiscard]] float BoxAt(Vec2 p, Vec2 centre, Vec2 half, float radius);
/// A capsule around the segment a-b.
[[nodiscard]] float SegmentDistance(Vec2 p, Vec2 a, Vec2 b, float radius);
[[nodiscard]] float RingDistance(Vec2 p, Vec2 centre, float radius, float halfThickness);
/// Any simple polygon, corners in either order.
[[nodiscard]] float PolygonDistance(Vec2 p, std::span<const Vec2> corners);
/// A hexagon around the origin with flat top and bottom edges, `apothem` from the centre to
/// each edge.
[[nodiscard]] float FlatHexDistance(Vec2 p, float apothem);
/// The shape `from` with `cut` taken out of it.
[[nodiscard]] float Subtract(float from, float cut);

/// A five-pointed star, point up, its points `outer` and its inner corners `inner` from
/// `centre`.
[[nodiscard]] std::array<Vec2, 10> StarCorners(float outer, float inner, Vec2 centre = {});
/// The corners of a regular polygon around the origin, the first at `startAngle` radians.
[[nodiscard]] std::vector<Vec2> RegularPolygon(int corners, float radius, float startAngle);

/// Direction from a point inside to the nearest edge (the field's gradient).
[[nodiscard]] Vec2 EdgeNormal(const Field& field, Vec2 p);
/// `color` inside the field, anti-aliased at its edge.
[[nodiscard]] Shade Fill(const Field& field, Color color);

class Picture;

/// A sprite of `width` x `height` pixels holding the picture `make` draws (of that size):
/// drawn at once when there is a window, and without one only when something asks for the
/// pixels (Sprite::Deferred), which a run without a window never does.
[[nodiscard]] std::shared_ptr<Sprite> PaintedSprite(std::string name, int width, int height,
                                                    float pixelsPerUnit,
                                                    std::function<Picture()> make);

/// Straight (not premultiplied) RGBA in floats while drawing. Points are pixels relative to
/// the picture's centre, y up.
class Picture
{
public:
    /// All clear.
    Picture(int width, int height);
    /// The pixels of `sprite`, to draw over.
    explicit Picture(const Sprite& sprite);

    /// Lays the colour `shade` gives for each pixel centre over what is there; only pixels
    /// within `reach` of `centre` when a reach is given.
    void Paint(const Shade& shade, Vec2 centre = {}, float reach = 0.0f);
    /// Gives each pixel the colour `change` makes of it at its point; alpha is kept.
    void Recolour(const std::function<Color(Vec2, Color)>& change);
    /// Rounds every pixel to the 8 bits a sprite keeps of it, as if the picture were made
    /// into a sprite and read back.
    void RoundToBytes();

    [[nodiscard]] std::shared_ptr<Sprite> ToSprite(std::string name, float pixelsPerUnit,
                                                   int border = 0) const;
    /// The pixels as a sprite keeps them: RGBA bytes, the top row first.
    [[nodiscard]] std::vector<uint8_t> ToBytes() const;

private:
    [[nodiscard]] Vec2 PointOf(int x, int y) const;

    int m_width;
    int m_height;
    std::vector<Color> m_pixels;
};

} // namespace bv::art
