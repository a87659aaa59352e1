// The named pictures: sizes that fit the board, shading that reads as light from the upper
// left, pictures that can be told apart.
#include "art/Catalogue.h"
#include "art/Colors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace bv
{
namespace
{

struct Pixel
{
    float r, g, b, a;
    [[nodiscard]] float Luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

Pixel At(const Sprite& sprite, int x, int y) // x from the left, y from the top
{
    const size_t i = (static_cast<size_t>(y) * sprite.Width() + x) * 4;
    const auto& p = sprite.Pixels();
    return {p[i] / 255.0f, p[i + 1] / 255.0f, p[i + 2] / 255.0f, p[i + 3] / 255.0f};
}

TEST(CatalogueTest, BoardPiecesAreOneWorldUnit)
{
    for (const auto& sprite :
         {art::Block(art::PaletteColor(0)), art::EmptyCell(), art::Ghost(art::PaletteColor(3))})
    {
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->Width(), art::kBlockPixels) << sprite->Name();
        EXPECT_EQ(sprite->Height(), art::kBlockPixels) << sprite->Name();
        EXPECT_FLOAT_EQ(sprite->WorldSize().x, 1.0f) << sprite->Name();
    }
}

TEST(CatalogueTest, SameRequestGivesTheSameSprite)
{
    EXPECT_EQ(art::Block(art::PaletteColor(2)), art::Block(art::PaletteColor(2)));
    EXPECT_NE(art::Block(art::PaletteColor(2)), art::Block(art::PaletteColor(3)));
    EXPECT_NE(art::Hexagon(art::PaletteColor(1), art::HexOrientation::Flat),
              art::Hexagon(art::PaletteColor(1), art::HexOrientation::Pointy));
}

TEST(CatalogueTest, BlockIsLitFromTheUpperLeft)
{
    const auto block = art::Block(art::PaletteColor(5));
    const int mid = art::kBlockPixels / 2;
    const int rim = 6; // inside the bevel
    EXPECT_GT(At(*block, rim, mid).Luma(), At(*block, art::kBlockPixels - 1 - rim, mid).Luma());
    EXPECT_GT(At(*block, mid, rim).Luma(), At(*block, mid, art::kBlockPixels - 1 - rim).Luma());
    // Solid inside, clear in the very corner (rounded), so neighbours show a gap.
    EXPECT_FLOAT_EQ(At(*block, mid, mid).a, 1.0f);
    EXPECT_FLOAT_EQ(At(*block, 0, 0).a, 0.0f);
}

TEST(CatalogueTest, EmptyCellIsDarkerThanEveryBlockAndGhostIsSeeThrough)
{
    const int mid = art::kBlockPixels / 2;
    const Pixel cell = At(*art::EmptyCell(), mid, mid);
    EXPECT_FLOAT_EQ(cell.a, 1.0f);
    for (Color c : art::Palette())
        EXPECT_LT(cell.Luma(), At(*art::Block(c), mid, mid).Luma());

    const auto ghost = art::Ghost(art::PaletteColor(0));
    EXPECT_LT(At(*ghost, mid, mid).a, 0.5f);
    EXPECT_GT(At(*ghost, 4, mid).a, 0.8f); // the outline
}

TEST(CatalogueTest, HexagonOrientationDecidesItsShape)
{
    struct Case
    {
        art::HexOrientation orientation;
        bool wide;
    };
    for (const Case c :
         {Case{art::HexOrientation::Flat, true}, Case{art::HexOrientation::Pointy, false}})
    {
        const auto hex = art::Hexagon(art::PaletteColor(4), c.orientation);
        ASSERT_NE(hex, nullptr);
        const int w = hex->Width();
        const int h = hex->Height();
        // One unit between the flat edges, 2 / sqrt(3) between the corners.
        EXPECT_EQ(c.wide ? h : w, art::kBlockPixels);
        EXPECT_NEAR(c.wide ? w : h, art::kBlockPixels / 0.866f, 2.0f);
        // Flat: the middle of the top edge is inside, the picture's top corner is not.
        const Pixel edgeMiddle = c.wide ? At(*hex, w / 2, 4) : At(*hex, 4, h / 2);
        const Pixel corner = c.wide ? At(*hex, 3, 3) : At(*hex, 3, 3);
        EXPECT_GT(edgeMiddle.a, 0.9f);
        EXPECT_FLOAT_EQ(corner.a, 0.0f);
        // The empty cell has the same outline.
        const auto cell = art::HexagonEmptyCell(c.orientation);
        EXPECT_EQ(cell->Width(), w);
        EXPECT_EQ(cell->Height(), h);
    }
}

TEST(CatalogueTest, InterfaceBackgroundsStretchByNineSlice)
{
    for (const auto& sprite :
         {art::Panel(), art::ButtonBackground(), art::ButtonBackground(art::kAccent)})
    {
        ASSERT_NE(sprite, nullptr);
        EXPECT_GT(sprite->border, 0);
        EXPECT_LT(sprite->border * 2, sprite->Width());
        // The corner is round: its outermost pixel is clear, the centre is solid.
        EXPECT_FLOAT_EQ(At(*sprite, 0, 0).a, 0.0f);
        EXPECT_FLOAT_EQ(At(*sprite, sprite->Width() / 2, sprite->Height() / 2).a, 1.0f);
    }
}

TEST(CatalogueTest, ShapesHaveTheAskedSizeAndCoverage)
{
    const auto disc = art::Circle(40, art::kGold);
    EXPECT_EQ(disc->Width(), 40);
    EXPECT_FLOAT_EQ(At(*disc, 20, 20).a, 1.0f);
    EXPECT_FLOAT_EQ(At(*disc, 1, 1).a, 0.0f);

    const auto rect = art::RoundedRect(120, 60, 20, art::kAccent);
    EXPECT_EQ(rect->Width(), 120);
    EXPECT_EQ(rect->Height(), 60);
    EXPECT_FLOAT_EQ(At(*rect, 60, 0).a, 1.0f); // straight edge
    EXPECT_FLOAT_EQ(At(*rect, 0, 0).a, 0.0f);  // round corner

    const auto outline = art::RoundedOutline(120, 60, 20, 4, art::kText);
    EXPECT_FLOAT_EQ(At(*outline, 60, 1).a, 1.0f);
    EXPECT_FLOAT_EQ(At(*outline, 60, 30).a, 0.0f); // hollow
}

TEST(CatalogueTest, EveryIconDrawsInsideItsSquare)
{
    std::vector<std::vector<uint8_t>> seen;
    for (int i = 0; i <= static_cast<int>(art::Icon::Info); ++i)
    {
        const auto icon = art::IconSprite(static_cast<art::Icon>(i));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->Width(), art::kIconPixels);
        float ink = 0.0f;
        for (int y = 0; y < icon->Height(); ++y)
            for (int x = 0; x < icon->Width(); ++x)
                ink += At(*icon, x, y).a;
        const float area = static_cast<float>(icon->Width() * icon->Height());
        EXPECT_GT(ink, area * 0.08f) << "icon " << i;
        EXPECT_LT(ink, area * 0.8f) << "icon " << i;
        EXPECT_FLOAT_EQ(At(*icon, 0, 0).a, 0.0f) << "icon " << i;
        for (const auto& other : seen)
            EXPECT_NE(other, icon->Pixels()) << "icon " << i << " repeats another";
        seen.push_back(icon->Pixels());
    }
}

TEST(CatalogueTest, GamePicturesDifferByGameAndLook)
{
    for (int id = 1; id <= 6; ++id)
        for (int other = id + 1; other <= 6; ++other)
            EXPECT_NE(art::GameIcon(id)->Pixels(), art::GameIcon(other)->Pixels()) << id << other;
    EXPECT_EQ(art::GameIcon(0), art::GameIcon(42)); // unknown ids share the unknown picture
    EXPECT_EQ(art::GameIcon(1)->Width(), art::kGameIconPixels);

    // The greyed look has no colour left; the normal one has.
    auto saturation = [](const Pixel& p) {
        return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
    };
    const int edge = 12; // on the card, outside the board
    const int mid = art::kGameIconPixels / 2;
    EXPECT_GT(saturation(At(*art::GameIcon(3), edge, mid)), 0.2f);
    EXPECT_LT(saturation(At(*art::GameIcon(3, art::IconLook::Unavailable), edge, mid)), 0.05f);
    const Pixel blue = At(*art::GameIcon(3, art::IconLook::Blue), edge, mid);
    EXPECT_GT(blue.b, blue.r + 0.2f);
}

} // namespace
} // namespace bv
