#include "art/DravikArt.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "art/Raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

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
// Layers are painted only this close to the centre: symbols and grooves with their outlines
// and shadows all lie on the block's solid face, and the clear corners keep the block's own
// colour under them.
constexpr float kFaceReach = kSize * 0.4f;

art::Field SymbolField(Symbol symbol)
{
    const float r = kSymbolRadius;
    switch (symbol)
    {
    case Symbol::Circle:
        return [r](Vec2 p) { return p.Length() - r * 0.86f; };
    case Symbol::Triangle:
    {
        // Lowered a little so that it looks centred.
        auto corners = art::RegularPolygon(3, r * 1.15f, std::numbers::pi_v<float> / 2.0f);
        for (Vec2& c : corners)
            c.y -= r * 0.18f;
        return [corners](Vec2 p) { return art::PolygonDistance(p, corners) - 1.5f; };
    }
    case Symbol::Square:
        return [r](Vec2 p) { return art::RoundBoxDistance(p, {r * 0.74f, r * 0.74f}, 3.0f); };
    case Symbol::Diamond:
    {
        const auto corners = art::RegularPolygon(4, r * 1.08f, 0.0f);
        return [corners](Vec2 p) { return art::PolygonDistance(p, corners) - 1.0f; };
    }
    case Symbol::Cross:
        return [r](Vec2 p)
        {
            const float arm = r * 0.3f;
            return std::min(art::RoundBoxDistance(p, {r * 0.9f, arm}, 2.0f),
                            art::RoundBoxDistance(p, {arm, r * 0.9f}, 2.0f));
        };
    case Symbol::Star:
    {
        const auto corners = art::StarCorners(r * 1.12f, r * 0.48f);
        return [corners](Vec2 p) { return art::PolygonDistance(p, corners) - 1.0f; };
    }
    }
    return [](Vec2) { return 1e9f; };
}

/// Lays `colour` over the block's face where `field` is inside. Each layer settles to the
/// sprite's 8 bits before the next goes on: the blocks keep the pixels they were tuned with.
void Layer(art::Picture& picture, const art::Field& field, Color colour)
{
    picture.Paint(art::Fill(field, colour), {}, kFaceReach);
    picture.RoundToBytes();
}

/// The symbol as a white badge with a dark rim and a soft shadow below.
void DrawSymbol(art::Picture& picture, Symbol symbol, Color base)
{
    const art::Field field = SymbolField(symbol);
    Layer(
        picture,
        [&](Vec2 p) {
            return field({p.x - 1.5f, p.y + 2.5f}) - kOutline;
        },
        Color::Black().WithAlpha(0.22f));
    Layer(
        picture, [&](Vec2 p) { return field(p) - kOutline; }, art::Darker(base, 0.62f));
    Layer(picture, field, Color::Rgb(250, 250, 252));
}

std::shared_ptr<Sprite>& Cache(size_t slot)
{
    static std::array<std::shared_ptr<Sprite>, kBlockColourCount + 2> s_sprites;
    return s_sprites[slot];
}

/// A wheel of the block colours, blended at the seams, over the bevel's light.
art::Picture PaintMultiColour()
{
    art::Picture picture(*art::Block(kMultiBase));
    picture.Recolour(
        [](Vec2 p, Color c)
        {
            const float turn = (std::atan2(p.y, p.x) / std::numbers::pi_v<float> + 1.0f) * 0.5f *
                               kBlockColourCount;
            const int i = static_cast<int>(std::floor(turn));
            const float f = turn - static_cast<float>(i);
            const Color a = BlockColourAt(i).color;
            const Color b = BlockColourAt(i + 1).color;
            const Color hue = art::Mix(a, b, (f - 0.75f) * 4.0f);
            const float light = c.r / kMultiBase.r;
            return Color{hue.r * light, hue.g * light, hue.b * light, 1.0f};
        });
    picture.RoundToBytes();
    DrawSymbol(picture, Symbol::Star, Color::Rgb(60, 60, 80));
    return picture;
}

/// A carved inset: a dark groove with a lit lower edge.
art::Picture PaintSolid()
{
    art::Picture picture(*art::Block(kSolidStone));
    const float half = kSize * 0.26f;
    auto groove = [half](Vec2 p) {
        return std::abs(art::RoundBoxDistance(p, {half, half}, 6.0f)) - 2.0f;
    };
    Layer(
        picture,
        [&](Vec2 p) {
            return groove({p.x + 1.0f, p.y - 1.0f});
        },
        Color::White().WithAlpha(0.22f));
    Layer(picture, groove, art::Darker(kSolidStone, 0.5f).WithAlpha(0.85f));
    return picture;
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
        sprite = art::PaintedSprite("dravik_block_" + std::to_string(slot), art::kBlockPixels,
                                    art::kBlockPixels, art::kPixelsPerUnit,
                                    [colour]
                                    {
                                        art::Picture picture(*art::Block(colour.color));
                                        DrawSymbol(picture, colour.symbol, colour.color);
                                        return picture;
                                    });
    }
    return sprite;
}

std::shared_ptr<Sprite> MultiColourBlock()
{
    std::shared_ptr<Sprite>& sprite = Cache(kBlockColourCount);
    if (!sprite)
    {
        sprite = art::PaintedSprite("dravik_block_multi", art::kBlockPixels, art::kBlockPixels,
                                    art::kPixelsPerUnit, PaintMultiColour);
    }
    return sprite;
}

std::shared_ptr<Sprite> SolidBlock()
{
    std::shared_ptr<Sprite>& sprite = Cache(kBlockColourCount + 1);
    if (!sprite)
        sprite = art::PaintedSprite("dravik_block_solid", art::kBlockPixels, art::kBlockPixels,
                                    art::kPixelsPerUnit, PaintSolid);
    return sprite;
}

} // namespace bv::dravikart
