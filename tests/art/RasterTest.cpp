// The rasteriser as the per-game pictures use it: drawing over a finished sprite.
#include "art/Raster.h"

#include <gtest/gtest.h>

#include <vector>

namespace bv
{
namespace
{

constexpr float kPixelsPerUnit = 96.0f;

// 2 x 2, top row first: opaque red, half-clear green; a clear pixel with blue under it,
// opaque grey.
std::shared_ptr<Sprite> Fixture()
{
    return Sprite::FromPixels("fixture", 2, 2,
                              {200, 10, 20, 255, 5, 180, 30, 128, 0, 0, 240, 0, 90, 91, 92, 255},
                              kPixelsPerUnit);
}

std::vector<uint8_t> BytesOf(const art::Picture& picture)
{
    return picture.ToSprite("picture", kPixelsPerUnit)->Pixels();
}

TEST(RasterTest, APictureReadFromASpriteKeepsItsBytesAndItsTopRowUp)
{
    const auto sprite = Fixture();
    EXPECT_EQ(BytesOf(art::Picture(*sprite)), sprite->Pixels());

    // Whitening one quarter of the picture (points from the centre, y up) changes one pixel.
    struct Case
    {
        Vec2 quarter;
        size_t pixel;
    };
    for (const Case c : {Case{{-1, 1}, 0}, Case{{1, 1}, 1}, Case{{-1, -1}, 2}, Case{{1, -1}, 3}})
    {
        art::Picture picture(*sprite);
        picture.Recolour(
            [&](Vec2 p, Color colour)
            { return p.x * c.quarter.x > 0 && p.y * c.quarter.y > 0 ? Color::White() : colour; });
        const std::vector<uint8_t> bytes = BytesOf(picture);
        for (size_t i = 0; i < 4; ++i)
        {
            const bool white =
                bytes[i * 4] == 255 && bytes[i * 4 + 1] == 255 && bytes[i * 4 + 2] == 255;
            EXPECT_EQ(white, i == c.pixel) << "quarter " << c.pixel << ", pixel " << i;
            EXPECT_EQ(bytes[i * 4 + 3], sprite->Pixels()[i * 4 + 3]) << "alpha of pixel " << i;
        }
    }
}

TEST(RasterTest, RoundingBetweenLayersMatchesPaintingOverTheSprite)
{
    // Layers whose alpha runs across the picture, so that many pixels end up between two
    // bytes before the last layer goes on.
    auto layer = [](Color colour, float slope) {
        return [=](Vec2 p) { return colour.WithAlpha(Clamp01(0.5f + slope * p.x - 0.011f * p.y)); };
    };
    art::Picture rounded(8, 8);
    rounded.Paint(layer(Color::Rgb(10, 120, 250), 0.047f));
    rounded.Paint(layer(Color::Rgb(230, 60, 20), -0.031f));
    art::Picture overSprite(*rounded.ToSprite("first", kPixelsPerUnit));
    rounded.RoundToBytes();

    const art::Shade second = layer(Color::Rgb(250, 250, 252), 0.063f);
    rounded.Paint(second);
    overSprite.Paint(second);
    EXPECT_EQ(BytesOf(rounded), BytesOf(overSprite));
}

} // namespace
} // namespace bv
