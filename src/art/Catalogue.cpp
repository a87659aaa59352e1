/*
 * Draws the sprites for board pieces, simple shapes, interface backgrounds, icons and game
 * pictures from distance fields, and keeps them for reuse. A public function turns its arguments
 * into a text key and a paint callback and hands both to Cached, which returns the stored sprite
 * or makes one through PaintedSprite. The key therefore has to name everything that changes the
 * pixels, or two different pictures would share one sprite. The callbacks can run long after the
 * function has returned, so they capture by value. The cache has no lock.
 */
#include "art/Catalogue.h"

#include "art/Colors.h"
#include "art/Icons.h"
#include "art/Pieces.h"
#include "art/Raster.h"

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

// Nothing here removes an entry, so a sprite stays alive even when no scene holds it any more.
std::map<std::string, std::shared_ptr<Sprite>> s_cache;

/// The picture of `key`, made once: `size` pixels, drawn by `paint` on a clear picture. Without
/// a window nothing looks at the pixels, so the painting waits until something asks for them
/// (a bot's run plays through many scenes and never does).
std::shared_ptr<Sprite> Cached(const std::string& key, Vec2Int size, int border,
                               std::function<void(Picture&)> paint)
{
    auto it = s_cache.find(key);
    if (it != s_cache.end())
        return it->second;
    // The closure owns the size and the moved callback because both must outlive this call. The
    // Picture is not created until the closure runs.
    auto sprite = PaintedSprite(key, size.x, size.y, kPixelsPerUnit,
                                [size, paint = std::move(paint)]
                                {
                                    Picture picture(size.x, size.y);
                                    paint(picture);
                                    return picture;
                                });
    // The border is set once, when the shared sprite is made. A null sprite skips this step but is
    // still stored, so the same key gives null again.
    if (sprite)
        sprite->border = border;
    s_cache.emplace(key, sprite);
    return sprite;
}

std::string Hex(Color c)
{
    auto byte = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.0f)); };
    return fmt::format("{:02x}{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// The word goes into the keys, so that flat and pointy pictures of one colour stay apart.
const char* Name(HexOrientation orientation)
{
    return orientation == HexOrientation::Flat ? "flat" : "pointy";
}

} // namespace

std::shared_ptr<Sprite> Block(Color base)
{
    const std::string key = "art/block/" + Hex(base);
    return Cached(key, {kBlockPixels, kBlockPixels}, 0,
                  [=](Picture& picture) {
                      picture.Paint(BevelShade(SquareAt({}, kBlockPixels), base, {}, kBlockPixels));
                  });
}

std::shared_ptr<Sprite> EmptyCell()
{
    const std::string key = "art/cell";
    return Cached(key, {kBlockPixels, kBlockPixels}, 0,
                  [=](Picture& picture)
                  { picture.Paint(EmptyShade(SquareAt({}, kBlockPixels), {}, kBlockPixels)); });
}

std::shared_ptr<Sprite> Ghost(Color color)
{
    const std::string key = "art/ghost/" + Hex(color);
    return Cached(key, {kBlockPixels, kBlockPixels}, 0,
                  [=](Picture& picture)
                  { picture.Paint(GhostShade(SquareAt({}, kBlockPixels), color)); });
}

// The picture is not square: a hexagon 96 pixels between its flat edges measures about 111 from
// corner to corner, and the orientation decides which way the long side lies.
std::shared_ptr<Sprite> Hexagon(Color base, HexOrientation orientation)
{
    const std::string key = fmt::format("art/hex/{}/{}", Name(orientation), Hex(base));
    return Cached(key, HexPictureSize(orientation), 0,
                  [=](Picture& picture) {
                      picture.Paint(
                          BevelShade(HexAt({}, kBlockPixels, orientation), base, {}, kBlockPixels));
                  });
}

std::shared_ptr<Sprite> HexagonEmptyCell(HexOrientation orientation)
{
    const std::string key = fmt::format("art/hexcell/{}", Name(orientation));
    return Cached(
        key, HexPictureSize(orientation), 0,
        [=](Picture& picture)
        { picture.Paint(EmptyShade(HexAt({}, kBlockPixels, orientation), {}, kBlockPixels)); });
}

std::shared_ptr<Sprite> HexagonGhost(Color color, HexOrientation orientation)
{
    const std::string key = fmt::format("art/hexghost/{}/{}", Name(orientation), Hex(color));
    return Cached(key, HexPictureSize(orientation), 0,
                  [=](Picture& picture)
                  { picture.Paint(GhostShade(HexAt({}, kBlockPixels, orientation), color)); });
}

std::shared_ptr<Sprite> RoundedRect(int width, int height, int radius, Color color)
{
    // Sizes are raised to 1 before the key is built, so a width of 0 or less shares the sprite of
    // width 1.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // A corner cannot be rounder than half the shorter side: radius 80 on a 100 by 40 picture is
    // drawn as 20. The key keeps the radius as asked, so 20 and 80 give two sprites that look
    // alike.
    const float r = std::clamp(static_cast<float>(radius), 0.0f, std::min(width, height) * 0.5f);
    const std::string key = fmt::format("art/rrect/{}x{}/{}/{}", width, height, radius, Hex(color));
    return Cached(key, {width, height}, 0,
                  [=](Picture& picture)
                  {
                      const Vec2 half{width * 0.5f, height * 0.5f};
                      picture.Paint(
                          Fill([=](Vec2 p) { return RoundBoxDistance(p, half, r); }, color));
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
    return Cached(key, {width, height}, 0,
                  [=](Picture& picture)
                  {
                      const Vec2 half{width * 0.5f, height * 0.5f};
                      // Shifting the distance by half the thickness and taking its absolute value
                      // leaves a band just inside the edge. With t = 4 the result is -2 at
                      // distance -2, 0 at distances 0 and -4, and 6 at distance -10, so the middle
                      // stays clear.
                      picture.Paint(Fill(
                          [=](Vec2 p)
                          { return std::abs(RoundBoxDistance(p, half, r) + t * 0.5f) - t * 0.5f; },
                          color));
                  });
}

std::shared_ptr<Sprite> Circle(int diameter, Color color)
{
    diameter = std::max(diameter, 1);
    const std::string key = fmt::format("art/circle/{}/{}", diameter, Hex(color));
    return Cached(key, {diameter, diameter}, 0,
                  [=](Picture& picture)
                  {
                      const float radius = diameter * 0.5f;
                      picture.Paint(Fill([=](Vec2 p) { return p.Length() - radius; }, color));
                  });
}

std::shared_ptr<Sprite> Panel()
{
    constexpr int kSize = 96;
    constexpr float kRadius = 30.0f;
    // Wider than the 30 pixel radius, so the curved corners lie wholly in the parts a nine-slice
    // does not stretch. 96 - 2 * 40 leaves 16 pixels in the middle to stretch.
    constexpr int kBorder = 40;
    const std::string key = "art/panel";
    return Cached(
        key, {kSize, kSize}, kBorder,
        [=](Picture& picture)
        {
            const Vec2 half{kSize * 0.5f, kSize * 0.5f};
            const Field field = [=](Vec2 p) { return RoundBoxDistance(p, half, kRadius); };
            picture.Paint(
                [=](Vec2 p)
                {
                    const float d = field(p);
                    const float depth = -d;
                    // y points up, so this runs from 0 at the top edge (p.y = 48) to 1 at the
                    // bottom edge (p.y = -48).
                    const float down = Clamp01((half.y - p.y) / kSize);
                    Color fill = Mix(Lighter(kPanelColor, 0.06f), Darker(kPanelColor, 0.06f), down);
                    // A thin light line under the top edge, as if lit from above.
                    const Vec2 n = EdgeNormal(field, p);
                    const float top = Clamp01(n.y) * (1.0f - SmoothStep(2.5f, 5.0f, depth));
                    fill = Lighter(fill, 0.12f * top);
                    // The rim is mixed in after the light line, so the line cannot brighten it:
                    // pure rim colour down to 1.5 pixels deep, pure fill from 3 pixels on.
                    const Color c = Mix(kPanelBorder, fill, SmoothStep(1.5f, 3.0f, depth));
                    return c.WithAlpha(Coverage(d));
                });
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
        key, {kSize, kSize}, kBorder,
        [=](Picture& picture)
        {
            const Vec2 half{kSize * 0.5f, kSize * 0.5f};
            // The face is 7 pixels shorter than the button and moved up by half of that. It spans
            // y = -41 to 48 inside -48 to 48, so both tops meet and the dark shape shows only as
            // the lip below.
            const Vec2 faceHalf{half.x, half.y - kLip * 0.5f};
            const Vec2 faceCentre{0.0f, kLip * 0.5f};
            const Field whole = [=](Vec2 p) { return RoundBoxDistance(p, half, kRadius); };
            const Field face = [=](Vec2 p)
            { return RoundBoxDistance(p - faceCentre, faceHalf, kRadius); };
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
                    return c.WithAlpha(base.a * Coverage(d));
                });
        });
}

std::shared_ptr<Sprite> IconSprite(Icon icon)
{
    const std::string key = fmt::format("art/icon/{}", static_cast<int>(icon));
    return Cached(key, {kIconPixels, kIconPixels}, 0,
                  [=](Picture& picture)
                  { PaintIcon(picture, icon, {}, kIconUnit - 1.0f, Color::White()); });
}

std::shared_ptr<Sprite> GameIcon(int gameId, IconLook look)
{
    const bool known = gameId >= 1 && gameId <= 6;
    // Unknown ids are folded into 0 before the key is built, so they share one sprite for each
    // look.
    if (!known)
        gameId = 0;
    const std::string key = fmt::format("art/game/{}/{}", gameId, static_cast<int>(look));
    return Cached(key, {kGameIconPixels, kGameIconPixels}, 0,
                  [=](Picture& picture) { PaintGameIcon(picture, gameId, look); });
}

} // namespace bv::art
