#include "art/ZibbaArt.h"

#include "art/Catalogue.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

std::shared_ptr<Sprite> WithSparkle(const Sprite& block, float lighten, const char* name)
{
    const int w = block.Width();
    const int h = block.Height();
    std::vector<uint8_t> pixels = block.Pixels();
    const float cx = w * 0.32f;
    const float cy = h * 0.32f; // upper left, where the light comes from
    const float size = w * 0.2f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint8_t* p = &pixels[static_cast<size_t>((y * w + x) * 4)];
            if (p[3] == 0)
                continue;
            const float white = std::max(lighten, Sparkle(x + 0.5f - cx, y + 0.5f - cy, size));
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(std::lround(p[c] + (255.0f - p[c]) * white));
        }
    return Sprite::FromPixels(name, w, h, std::move(pixels), block.PixelsPerUnit());
}

} // namespace

std::shared_ptr<Sprite> GoldBlock()
{
    static std::weak_ptr<Sprite> s_made;
    if (auto sprite = s_made.lock())
        return sprite;
    auto sprite = WithSparkle(*art::Block(kGoldBase), 0.0f, "zibba_goldBlock");
    s_made = sprite;
    return sprite;
}

std::shared_ptr<Sprite> GoldHighlight()
{
    static std::weak_ptr<Sprite> s_made;
    if (auto sprite = s_made.lock())
        return sprite;
    auto sprite = WithSparkle(*art::Block(kGoldBase), 0.35f, "zibba_goldHighlight");
    s_made = sprite;
    return sprite;
}

} // namespace bv::zibba_art
