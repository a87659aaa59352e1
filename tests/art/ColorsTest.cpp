// The game's colours: block colours told apart, pack colours read from the pack's name.
#include "art/Colors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bv
{
namespace
{

TEST(ColorsTest, PaletteColoursAreDistinctAndWrap)
{
    const auto palette = art::Palette();
    ASSERT_GE(palette.size(), 7u);
    for (size_t i = 0; i < palette.size(); ++i)
        for (size_t j = i + 1; j < palette.size(); ++j)
        {
            // Straight-line distance in RGB with alpha left out. A gap of 0.1 in each of the three
            // channels comes to about 0.17 and fails, while 0.21 in a single channel passes.
            const float d = std::sqrt(std::pow(palette[i].r - palette[j].r, 2.0f) +
                                      std::pow(palette[i].g - palette[j].g, 2.0f) +
                                      std::pow(palette[i].b - palette[j].b, 2.0f));
            EXPECT_GT(d, 0.2f) << i << " and " << j;
        }
    const int n = static_cast<int>(palette.size());
    // Indices wrap in both directions. With 7 colours, 8 gives entry 1 and -1 gives entry 6; a
    // bare C++ % would leave -1 negative.
    EXPECT_EQ(art::PaletteColor(n + 1), palette[1]);
    EXPECT_EQ(art::PaletteColor(-1), palette[n - 1]);
}

TEST(ColorsTest, PackColourComesFromTheWordsOfItsName)
{
    struct Case
    {
        const char* pack;
        const char* sameAs;
    };
    // Each pair must share a colour though the strings differ: by a prefix, a suffix or, in the
    // last row, letter case as well.
    const Case cases[] = {
        {"SuperGold", "Gold"},
        {"WoodenPack", "Wooden"},
        {"SuperPlatinum", "Platinum"},
        {"LevelPackEasy", "easy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(art::PackColor(c.pack), art::PackColor(c.sameAs)) << c.pack;
    EXPECT_NE(art::PackColor("GiantPack"), art::PackColor("Gold"));
    EXPECT_NE(art::PackColor("Silver"), art::PackColor("Diamond"));
    // Only repeatability is asked here; no particular colour is pinned for this name.
    EXPECT_EQ(art::PackColor("SomethingNew"), art::PackColor("SomethingNew"));
}

} // namespace
} // namespace bv
