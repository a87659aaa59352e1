#include "art/ZibbaArt.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "art/Raster.h"

#include <algorithm>
#include <cmath>

namespace bv::zibba_art
{

namespace
{

constexpr Color kGoldBase = Color::Rgb(236, 176, 34);

/// A four-pointed sparkle: 1 on its arms and core, fading to 0 outside (p relative to the
/// sparkle's centre, in pixels).
float Sparkle(float px, float py, float size)
{
    const float ax = std::abs(px) / size;
    const float ay = std::abs(py) / size;
    // Concave star: the arms thin out towards their tips.
    const float star = std::sqrt(ax) + std::sqrt(ay);
    return std::clamp((1.0f - star) * 6.0f, 0.0f, 1.0f);
}

std::shared_ptr<Sprite> WithSparkle(std::shared_ptr<Sprite> block, float lighten, const char* name)
{
    const int width = block->Width();
    const int height = block->Height();
    const float pixelsPerUnit = block->PixelsPerUnit();
    return art::PaintedSprite(
        name, width, height, pixelsPerUnit,
        [block = std::move(block), lighten]
        {
            const float w = static_cast<float>(block->Width());
            const float h = static_cast<float>(block->Height());
            // Upper left, where the light comes from.
            const Vec2 centre{w * 0.32f - w * 0.5f, h * 0.5f - h * 0.32f};
            const float size = w * 0.2f;
            art::Picture picture(*block);
            picture.Recolour(
                [&](Vec2 p, Color c)
                {
                    if (c.a <= 0.0f)
                        return c; // filtering blends it into the rim: it stays the block's colour
                    const float white =
                        std::max(lighten, Sparkle(p.x - centre.x, p.y - centre.y, size));
                    return art::Lighter(c, white);
                });
            return picture;
        });
}

/// The gold block lightened by `lighten`, made once and kept while anything holds it.
std::shared_ptr<Sprite> GoldSprite(std::weak_ptr<Sprite>& made, float lighten, const char* name)
{
    if (auto sprite = made.lock())
        return sprite;
    auto sprite = WithSparkle(art::Block(kGoldBase), lighten, name);
    made = sprite;
    return sprite;
}

} // namespace

std::shared_ptr<Sprite> GoldBlock()
{
    static std::weak_ptr<Sprite> s_made;
    return GoldSprite(s_made, 0.0f, "zibba_goldBlock");
}

std::shared_ptr<Sprite> GoldHighlight()
{
    static std::weak_ptr<Sprite> s_made;
    return GoldSprite(s_made, 0.35f, "zibba_goldHighlight");
}

} // namespace bv::zibba_art
