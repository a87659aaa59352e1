/*
 * Builds the list of pictures that menus find by path, pairing each path with a sprite.
 * ContentPictures runs the Add functions in turn; they append to one shared vector, looping over
 * the six games or over the pack, gold pack and feature names handed in, and add the fixed
 * pictures as well. Most sprites are painted here layer by layer on a Picture, later layers
 * covering earlier ones, and turned into a sprite under the same name as their path. These are
 * painted anew on each call, while the game icons come from the shared cache behind GameIcon.
 * Coordinates have their origin in the middle of the picture, with y pointing up.
 */
#include "art/ContentPictures.h"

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

namespace bv::art
{

namespace
{

// Entry id - 1 belongs to game id, and the names become part of the icon paths. The length also
// sets how many games the loops below go through, so it has to agree with the ids that GameIcon
// and GameColor know.
constexpr std::array<const char*, 6> kGameNames{"Korvid",  "Zibba",  "Dravik",
                                                "Lantoro", "Ostrel", "Murrel"};

// ---- Sizes ------------------------------------------------------------------------------
// Cards are drawn a little larger than their border needs, so a nine-slice keeps the corners
// round and the lit rim crisp at the sizes the menus show them.
constexpr int kCardPixels = 160;
// The card border given to ToSprite has to cover this radius, or a nine-slice would stretch the
// curve of the corners.
constexpr float kCardRadius = 38.0f;
constexpr int kBadgePixels = 128;
constexpr int kStarPixels = 96;
constexpr int kShopPilePixels = 256;
constexpr int kBoxPixels = 256;
constexpr int kFeatureIconPixels = 128;
constexpr Color kWood = Color::Rgb(176, 108, 58);
constexpr Color kRibbon = Color::Rgb(255, 204, 64);
// ------------------------------------------------------------------------------------------

/// A rounded card: a gentle top-down gradient of `fill`, a lit line under the top edge and a
/// rim in `rim`, thick enough to read at a third of its size.
std::shared_ptr<Sprite> Card(const std::string& name, Color fill, Color rim, float rimWidth = 5.0f)
{
    Picture picture(kCardPixels, kCardPixels);
    const Vec2 half{kCardPixels * 0.5f, kCardPixels * 0.5f};
    const Field field = [=](Vec2 p) { return RoundBoxDistance(p, half, kCardRadius); };
    picture.Paint(
        [=](Vec2 p)
        {
            const float d = field(p);
            const float depth = -d;
            // 0 at the top edge and 1 at the bottom edge, which drives the gradient from the
            // lighter to the darker fill.
            const float down = Clamp01((half.y - p.y) / kCardPixels);
            Color c = Mix(Lighter(fill, 0.08f), Darker(fill, 0.14f), down);
            const Vec2 n = EdgeNormal(field, p);
            // Only edges facing up catch the light, since the y of the normal is clamped at 0. The
            // line lies just inside the rim and moves with it: for a rim of 5 it is full down to
            // 6.5 pixels and gone at 9.
            const float top =
                Clamp01(n.y) * (1.0f - SmoothStep(rimWidth + 1.5f, rimWidth + 4.0f, depth));
            c = Lighter(c, 0.16f * top);
            // Mixed last so that the light line does not tint the rim. With a rim of 5, the colour
            // is pure rim down to 4 pixels deep and pure card from 5.5 pixels on.
            c = Mix(rim, c, SmoothStep(rimWidth - 1.0f, rimWidth + 0.5f, depth));
            return c.WithAlpha(Coverage(d));
        });
    return picture.ToSprite(name, kPixelsPerUnit, kCardBorder);
}

/// A round bevelled button in `base` with a white icon; `premium` adds a gold star on its
/// shoulder, so that a "Super" pack's buttons are told from its plain namesake's.
std::shared_ptr<Sprite> Badge(const std::string& name, Color base, Icon icon, float iconScale,
                              bool premium = false)
{
    Picture picture(kBadgePixels, kBadgePixels);
    // 64 - 3 = 61. The shadow circle is centred 3 pixels low, so its lowest point is at -64,
    // exactly the edge of the picture; a larger radius would be cut off there.
    const float radius = kBadgePixels * 0.5f - 3.0f;
    // A soft shadow under the disc lifts it off any card.
    picture.Paint(Fill(
        [=](Vec2 p) {
            return CircleDistance(p, {0.0f, -3.0f}, radius);
        },
        Color::Black().WithAlpha(0.35f)));
    // Smaller than the shadow and set higher, so this disc spans y = -57 to 61. The shadow then
    // shows 7 pixels below it and not at all above it.
    const Field disc = [=](Vec2 p) { return CircleDistance(p, {0.0f, 2.0f}, radius - 2.0f); };
    picture.Paint(BevelShade(disc, base, {0.0f, 2.0f}, kBadgePixels * 0.9f));
    PaintIcon(picture, icon, {0.0f, 2.0f}, radius * iconScale, Color::White());
    if (premium)
    {
        // The star sits up and to the right at about (41.5, 41.5). Its dark plate has a radius of
        // about 22 and so ends near 63.5, just inside the picture's half width of 64.
        const Vec2 at{radius * 0.68f, radius * 0.68f};
        picture.Paint(Fill([=](Vec2 p) { return CircleDistance(p, at, radius * 0.36f); },
                           Darker(base, 0.45f)));
        PaintIcon(picture, Icon::Star, at, radius * 0.3f, kGold);
    }
    return picture.ToSprite(name, kPixelsPerUnit);
}

std::shared_ptr<Sprite> Star(const std::string& name, Color base, bool filled)
{
    Picture picture(kStarPixels, kStarPixels);
    const float outer = kStarPixels * 0.48f;
    const auto corners = StarCorners(outer, outer * 0.45f, {0.0f, -2.0f});
    // Subtracting 2 grows the star by two pixels and rounds its tips. The corners are copied into
    // the field, so it does not depend on the local variable.
    const Field star = [=](Vec2 p) { return PolygonDistance(p, corners) - 2.0f; };
    if (filled)
    {
        picture.Paint(BevelShade(star, base, {}, kStarPixels * 1.2f));
    }
    else
    {
        // An empty slot: the star sunk into the card, in a dark shade of the game's colour.
        const Color well = Mix(kBoardBackground, base, 0.28f);
        picture.Paint(
            [=](Vec2 p)
            {
                const float d = star(p);
                const float depth = -d;
                // Darkest at the edge and reaching the plain well colour 8 pixels in, the reverse
                // of a raised bevel, which is what makes the slot look sunk.
                Color c = Mix(Darker(well, 0.25f), well, SmoothStep(0.0f, 8.0f, depth));
                // A thin line in a brighter mix of the game's colour marks the edge, so the empty
                // slot can still be made out on a dark card.
                c = Mix(Mix(well, base, 0.55f), c, SmoothStep(1.0f, 3.0f, depth));
                return c.WithAlpha(Coverage(d));
            });
    }
    return picture.ToSprite(name, kPixelsPerUnit);
}

/// The medal of a leader list's first places: a bevelled disc on two ribbon tails, its
/// middle left plain for the place number the row writes over it. `ribbon` false gives the
/// quiet disc of every other place.
std::shared_ptr<Sprite> Medal(const std::string& name, Color base, bool ribbon)
{
    Picture picture(kBadgePixels, kBadgePixels);
    const float radius = kBadgePixels * 0.36f;
    const Vec2 centre{0.0f, 10.0f};
    // The tails go first because the disc has to cover their upper ends. They start at y = 4, and
    // the disc, centred at y = 10 with a radius of about 46, hides that edge. The factor side
    // mirrors one set of corners to the left and right.
    if (ribbon)
        for (const float side : {-1.0f, 1.0f})
        {
            const std::vector<Vec2> tail{{side * 8.0f, 4.0f},
                                         {side * 36.0f, 4.0f},
                                         {side * 46.0f, -58.0f},
                                         {side * 30.0f, -50.0f},
                                         {side * 20.0f, -62.0f}};
            picture.Paint(
                Fill([=](Vec2 p) { return PolygonDistance(p, tail); }, Darker(kAccent, 0.1f)));
        }
    picture.Paint(Fill(
        [=](Vec2 p) {
            return CircleDistance(p, centre + Vec2{0.0f, -3.0f}, radius);
        },
        Color::Black().WithAlpha(0.35f)));
    const Field disc = [=](Vec2 p) { return CircleDistance(p, centre, radius); };
    picture.Paint(BevelShade(disc, base, centre, kBadgePixels * 0.8f));
    // A flat circle at 72 percent of the radius covers the middle of the bevel, so a number
    // written there has an even ground. The quiet disc goes without it.
    if (ribbon)
        picture.Paint(Fill([=](Vec2 p) { return CircleDistance(p, centre, radius * 0.72f); },
                           Darker(base, 0.12f)));
    return picture.ToSprite(name, kPixelsPerUnit);
}

/// Coins heaped in rows, more for a bigger pack.
std::shared_ptr<Sprite> CoinPile(const std::string& name, int size)
{
    Picture picture(kShopPilePixels, kShopPilePixels);
    // Size 1 gives 2 rows, size 2 gives 3, and size 3 or more gives 4, which makes piles of 3, 6
    // and 10 coins.
    const int rows = std::clamp(size + 1, 2, 4);
    // Coins shrink as rows are added so that the pile still fits: 46, 39 and 32 pixels for 2, 3
    // and 4 rows. At four rows the lowest one is 3 * 48 + 64 = 208 pixels wide in a picture of
    // 256.
    const float unit = 60.0f - rows * 7.0f;
    // Less than the two units a coin measures across, so neighbours overlap and the pile looks
    // heaped.
    const float step = unit * 1.5f;
    // The pile stands in the middle of the picture, its shadow under it.
    const float height = (rows - 1) * unit * 1.25f + 2.0f * unit;
    // The centre line of the lowest row, not its lower edge. For 2 rows the height is 57.5 + 92 =
    // 149.5, so this is -74.75 + 46 - 8 = -36.75.
    const float bottom = -height * 0.5f + unit - 8.0f;
    // A shadow the pile stands on.
    picture.Paint(Fill(
        [=](Vec2 p)
        {
            // Dividing x by 2.4 and y by 0.5 turns a circle into a wide, flat ellipse. Multiplying
            // the result by 0.5 brings the distance back to pixels in the vertical direction; at
            // the left and right ends it grows more slowly, so the shadow fades more softly there.
            const Vec2 q{p.x / 2.4f, (p.y - (bottom - unit * 0.55f)) / 0.5f};
            return (q.Length() - unit * 1.1f) * 0.5f;
        },
        Color::Black().WithAlpha(0.3f)));
    // Rows are painted from the bottom up, so each higher row overlaps the one beneath it.
    for (int row = 0; row < rows; ++row)
    {
        const int count = rows - row;
        for (int i = 0; i < count; ++i)
        {
            // Centres the row on x = 0. Three coins stand at -1, 0 and 1 steps and the two above
            // them at -0.5 and 0.5, over the gaps.
            const float x = (i - (count - 1) * 0.5f) * step;
            const float y = bottom + row * unit * 1.25f;
            PaintIcon(picture, Icon::Coin, {x, y}, unit, kGold);
        }
    }
    return picture.ToSprite(name, kPixelsPerUnit);
}

// ---- Task boxes ---------------------------------------------------------------------------

/// A wooden chest with a gold band; open shows the lid thrown back and light inside.
void PaintChest(Picture& picture, Color wood, bool open)
{
    // The body spans y = -102 to 22. The lids, the mouth and the band below are placed by these
    // two edges, so moving or resizing the body means moving them too.
    const Vec2 bodyCentre{0.0f, -40.0f};
    const Vec2 bodyHalf{92.0f, 62.0f};
    picture.Paint(Fill(
        [=](Vec2 p)
        {
            // The same squashed circle as under the coins, here centred at y = -104, about 106
            // pixels to each side and about 20 up and down.
            const Vec2 q{p.x / 1.9f, (p.y + 104.0f) / 0.35f};
            return (q.Length() - 56.0f) * 0.35f;
        },
        Color::Black().WithAlpha(0.3f)));
    if (open)
    {
        // Light rising out of the chest.
        picture.Paint(
            [=](Vec2 p)
            {
                const float fromMouth = Vec2::Distance(p, {0.0f, 20.0f});
                // Squaring the glow makes it fall off quickly: alpha is 0.8 at the mouth, 0.2 at
                // 60 pixels and 0 from 120 pixels on. There is no outline, so the light fades
                // straight into the clear picture.
                const float glow = Clamp01(1.0f - fromMouth / 120.0f);
                return Lighter(kRibbon, 0.5f).WithAlpha(0.8f * glow * glow);
            });
        // The lid thrown back behind the chest: its inside shows, narrowing away from us.
        const std::array<Vec2, 4> lidCorners{Vec2{-96.0f, 22.0f}, Vec2{96.0f, 22.0f},
                                             Vec2{82.0f, 92.0f}, Vec2{-82.0f, 92.0f}};
        // This lid has to be painted before the body, whose upper edge then covers its lower one
        // and puts it behind the chest.
        const Field lid = [=](Vec2 p) { return PolygonDistance(p, lidCorners) - 6.0f; };
        picture.Paint(BevelShade(lid, Darker(wood, 0.3f), {0.0f, 57.0f}, 130.0f));
        const std::array<Vec2, 4> bandCorners{Vec2{-15.0f, 22.0f}, Vec2{15.0f, 22.0f},
                                              Vec2{13.0f, 92.0f}, Vec2{-13.0f, 92.0f}};
        picture.Paint(
            Fill([=](Vec2 p) { return PolygonDistance(p, bandCorners); }, Darker(kRibbon, 0.2f)));
    }
    const Field body = [=](Vec2 p) { return BoxAt(p, bodyCentre, bodyHalf, 16.0f); };
    picture.Paint(BevelShade(body, wood, bodyCentre, 190.0f));
    // Planks.
    for (const float y : {-18.0f, -62.0f})
        picture.Paint(Fill(
            [=](Vec2 p) {
                // The larger of two distances keeps only what lies in both shapes. Here that is
                // the groove and the body shrunk by 8 pixels, so a groove cannot run out into the
                // bevel.
                return std::max(BoxAt(p, {0.0f, y}, {84.0f, 1.6f}, 1.0f), body(p) + 8.0f);
            },
            Darker(wood, 0.35f)));
    if (open)
    {
        // The mouth of the chest, lit from inside.
        picture.Paint(Fill(
            [=](Vec2 p) {
                return BoxAt(p, {0.0f, 20.0f}, {86.0f, 8.0f}, 6.0f);
            },
            Lighter(kRibbon, 0.3f)));
    }
    else
    {
        // Closed, the lid spans y = 2 to 70. It overlaps the upper 20 pixels of the body and juts
        // out 8 pixels on each side.
        const Field lid = [](Vec2 p) { return BoxAt(p, {0.0f, 36.0f}, {100.0f, 34.0f}, 18.0f); };
        picture.Paint(BevelShade(lid, Lighter(wood, 0.06f), {0.0f, 36.0f}, 150.0f));
    }
    // The gold band and the lock plate.
    const float bandTop = open ? 22.0f : 68.0f;
    const Field band = [=](Vec2 p) {
        // Centre and half height are worked out from the two ends, -102 and bandTop. Closed, that
        // gives a centre of -17 and a half height of 85.
        return BoxAt(p, {0.0f, (bandTop - 102.0f) * 0.5f}, {15.0f, (bandTop + 102.0f) * 0.5f},
                     3.0f);
    };
    picture.Paint(BevelShade(band, kRibbon, {0.0f, -20.0f}, 70.0f));
    if (!open)
    {
        // Centred on y = 2, where the lid meets the body, so the plate lies over the seam. Painted
        // after the band, which would otherwise cover it.
        const Field plate = [](Vec2 p) { return BoxAt(p, {0.0f, 2.0f}, {24.0f, 24.0f}, 6.0f); };
        picture.Paint(BevelShade(plate, Lighter(kRibbon, 0.1f), {0.0f, 2.0f}, 60.0f));
        picture.Paint(Fill(
            [](Vec2 p)
            {
                // The smaller of two distances joins the shapes: a round hole with a slot below
                // it.
                return std::min(CircleDistance(p, {0.0f, 7.0f}, 6.0f),
                                BoxAt(p, {0.0f, -4.0f}, {2.6f, 8.0f}, 1.0f));
            },
            Darker(kRibbon, 0.6f)));
    }
}

std::shared_ptr<Sprite> Chest(const std::string& name, Color wood, bool open)
{
    Picture picture(kBoxPixels, kBoxPixels);
    PaintChest(picture, wood, open);
    return picture.ToSprite(name, kPixelsPerUnit);
}

std::shared_ptr<Sprite> UnboughtChest(const std::string& name)
{
    Picture picture(kBoxPixels, kBoxPixels);
    PaintChest(picture, kWood, false);
    // The chest is greyed before the plus is added, so the plus keeps its full green.
    picture.Recolour([](Vec2, Color c) { return Greyed(c); });
    // A green plus: it is for sale.
    const Vec2 at{70.0f, 70.0f};
    const Field disc = [=](Vec2 p) { return CircleDistance(p, at, 40.0f); };
    picture.Paint(BevelShade(disc, kPositive, at, 100.0f));
    PaintIcon(picture, Icon::Plus, at, 26.0f, Color::White());
    return picture.ToSprite(name, kPixelsPerUnit);
}

std::shared_ptr<Sprite> NoConnection(const std::string& name)
{
    Picture picture(kBadgePixels, kBadgePixels);
    const Vec2 base{0.0f, -38.0f};
    const Color on = kTextDim;
    // Three rings around a common point near the bottom. The largest rises to y = -38 + 84 = 46,
    // which leaves room for its thickness under the picture's edge at 64.
    for (const float radius : {28.0f, 56.0f, 84.0f})
        picture.Paint(Fill(
            [=](Vec2 p)
            {
                const Vec2 d = p - base;
                const float ring = RingDistance(p, base, radius, 7.0f);
                // Only the quarter-circle fanning upwards.
                return (d.y > std::abs(d.x)) ? ring : 100.0f;
            },
            on));
    picture.Paint(Fill([=](Vec2 p) { return CircleDistance(p, base, 9.0f); }, on));
    // The stroke through it: no network.
    picture.Paint(Fill(
        [](Vec2 p) {
            return SegmentDistance(p, {-46.0f, 46.0f}, {46.0f, -46.0f}, 11.0f);
        },
        kBackground));
    picture.Paint(Fill(
        [](Vec2 p) {
            return SegmentDistance(p, {-44.0f, 44.0f}, {44.0f, -44.0f}, 6.0f);
        },
        kNegative));
    return picture.ToSprite(name, kPixelsPerUnit);
}

// ---- Features -----------------------------------------------------------------------------

/// A small bevelled block of the feature pictures, `size` pixels.
void PaintBlock(Picture& picture, Vec2 at, float size, Color color)
{
    picture.Paint(BevelShade(SquareAt(at, size), color, at, size), at, size);
}

void PaintArrowRight(Picture& picture, Vec2 from, Vec2 to, float thickness, Color color)
{
    // The head's base lies 2.2 thicknesses to the left of the tip, so the head points right
    // wherever the shaft comes from. With a tip at (42, 22) and thickness 8, the shaft ends at
    // (24.4, 22) and the barbs reach (24.4, 38) and (24.4, 6).
    const Vec2 back{to.x - thickness * 2.2f, to.y};
    picture.Paint(Fill(
        [=](Vec2 p)
        {
            return std::min(
                {SegmentDistance(p, from, back, thickness * 0.5f),
                 SegmentDistance(p, to, {back.x, to.y + thickness * 2.0f}, thickness * 0.5f),
                 SegmentDistance(p, to, {back.x, to.y - thickness * 2.0f}, thickness * 0.5f)});
        },
        color));
}

struct FeatureLook
{
    Color disc;
    // Called on a picture that already holds the disc, so it adds the symbol alone. It is kept for
    // later calls and must not refer to locals of FeatureLooks.
    std::function<void(Picture&)> paint;
};

/// The symbol of each feature, on a disc of its colour; the symbol spans about -40..40.
std::map<std::string, FeatureLook> FeatureLooks()
{
    const Color white = Color::White();
    return {
        {"nextFigure",
         {PaletteColor(5),
          [=](Picture& p)
          {
              PaintBlock(p, {-30.0f, 14.0f}, 26.0f, PaletteColor(2));
              PaintBlock(p, {-30.0f, -12.0f}, 26.0f, PaletteColor(2));
              PaintBlock(p, {-4.0f, -12.0f}, 26.0f, PaletteColor(2));
              PaintArrowRight(p, {10.0f, 22.0f}, {42.0f, 22.0f}, 8.0f, white);
          }}},
        {"holdZone",
         {PaletteColor(4),
          [=](Picture& p)
          {
              p.Paint(Fill(
                  [](Vec2 q) {
                      // Unlike a rim drawn inwards, this one straddles the edge of the box, 3.5
                      // pixels to each side, so its outer edge is 39.5 from the middle.
                      return std::abs(RoundBoxDistance(q, {36.0f, 36.0f}, 10.0f)) - 3.5f;
                  },
                  white));
              PaintBlock(p, {-11.0f, 11.0f}, 22.0f, PaletteColor(0));
              PaintBlock(p, {11.0f, 11.0f}, 22.0f, PaletteColor(0));
              PaintBlock(p, {-11.0f, -11.0f}, 22.0f, PaletteColor(0));
          }}},
        {"combo",
         {PaletteColor(1),
          [=](Picture& p)
          {
              // The corners must follow the outline in order, because PolygonDistance joins each
              // one to the next.
              const std::array<Vec2, 6> bolt{Vec2{8.0f, 46.0f},  Vec2{-26.0f, -4.0f},
                                             Vec2{-2.0f, -4.0f}, Vec2{-10.0f, -46.0f},
                                             Vec2{26.0f, 8.0f},  Vec2{2.0f, 8.0f}};
              const Field f = [=](Vec2 q) { return PolygonDistance(q, bolt) - 1.5f; };
              p.Paint(BevelShade(f, kRibbon, {}, 90.0f));
          }}},
        {"rowsDropBonus",
         {PaletteColor(3),
          [=](Picture& p)
          {
              // Columns 18 pixels apart put the block centres at x = -27, -9, 9 and 27. Row 0 is
              // the lowest and has its own colour, to stand for the full row.
              for (int row = 0; row < 3; ++row)
                  for (int column = 0; column < 4; ++column)
                      PaintBlock(p, {-27.0f + column * 18.0f, -26.0f + row * 18.0f}, 18.0f,
                                 row == 0 ? PaletteColor(2) : PaletteColor(4));
              PaintIcon(p, Icon::Plus, {30.0f, 30.0f}, 16.0f, white);
          }}},
        {"singleBlock",
         {PaletteColor(7), [=](Picture& p) { PaintBlock(p, {}, 52.0f, PaletteColor(4)); }}},
        {"skipFigure",
         {PaletteColor(6), [=](Picture& p) { PaintIcon(p, Icon::Skip, {}, 36.0f, white); }}},
        {"rollBack",
         {PaletteColor(5), [=](Picture& p) { PaintIcon(p, Icon::Undo, {}, 38.0f, white); }}},
        {"goldFigure",
         {Darker(kGold, 0.45f),
          [=](Picture& p)
          {
              PaintBlock(p, {-2.0f, -4.0f}, 50.0f, kGold);
              const auto sparkle = StarCorners(16.0f, 5.0f, {24.0f, 24.0f});
              p.Paint(Fill([=](Vec2 q) { return PolygonDistance(q, sparkle); }, white));
          }}},
        {"multiColor",
         {PaletteColor(6),
          [=](Picture& p)
          {
              PaintBlock(p, {-14.0f, 14.0f}, 28.0f, PaletteColor(0));
              PaintBlock(p, {14.0f, 14.0f}, 28.0f, PaletteColor(2));
              PaintBlock(p, {-14.0f, -14.0f}, 28.0f, PaletteColor(3));
              PaintBlock(p, {14.0f, -14.0f}, 28.0f, PaletteColor(5));
          }}},
        {"matchBonus",
         {PaletteColor(0),
          [=](Picture& p)
          {
              for (int i = 0; i < 3; ++i)
                  PaintBlock(p, {-26.0f + i * 26.0f, -10.0f}, 26.0f, PaletteColor(6));
              const auto star = StarCorners(15.0f, 6.5f, {0.0f, 24.0f});
              p.Paint(BevelShade([=](Vec2 q) { return PolygonDistance(q, star); }, kGold,
                                 {0.0f, 24.0f}, 34.0f));
          }}},
    };
}

std::shared_ptr<Sprite> FeatureDisc(const std::string& name, Color disc,
                                    const std::function<void(Picture&)>& paint)
{
    Picture picture(kFeatureIconPixels, kFeatureIconPixels);
    const float radius = kFeatureIconPixels * 0.5f - 3.0f;
    const Field field = [=](Vec2 p) { return CircleDistance(p, {}, radius); };
    picture.Paint(BevelShade(field, disc, {}, kFeatureIconPixels * 0.95f));
    // A darker well inside the rim so the symbol stands out of any disc colour.
    picture.Paint(Fill([=](Vec2 p) { return CircleDistance(p, {}, radius - 9.0f); },
                       Darker(disc, 0.35f).WithAlpha(0.55f)));
    paint(picture);
    return picture.ToSprite(name, kPixelsPerUnit);
}

std::shared_ptr<Sprite> FeatureIcon(const std::string& name, const std::string& key)
{
    // Built on the first call and kept, so later icons only look up their key.
    static const std::map<std::string, FeatureLook> kLooks = FeatureLooks();
    if (const auto it = kLooks.find(key); it != kLooks.end())
        return FeatureDisc(name, it->second.disc, it->second.paint);
    // A feature added to the configuration before its picture: its key's colour and a star.
    const Color disc = PaletteColor(static_cast<int>(std::hash<std::string>{}(key) % 8));
    return FeatureDisc(name, disc, [](Picture& p) { PaintIcon(p, Icon::Star, {}, 40.0f, kGold); });
}

void AddGameIcons(std::vector<ContentPicture>& out)
{
    for (int id = 1; id <= static_cast<int>(kGameNames.size()); ++id)
    {
        // These paths use the game's name, whereas cards, stars and shop pictures use its number.
        const std::string base = fmt::format("gameIcons/gameIcon_{}", kGameNames[id - 1]);
        out.push_back({base, GameIcon(id, IconLook::Normal)});
        out.push_back({base + "_blue", GameIcon(id, IconLook::Blue)});
        out.push_back({base + "_unavailable", GameIcon(id, IconLook::Unavailable)});
    }
    out.push_back({"gameIcons/gameIcon_unknown", GameIcon(0)});
}

void AddGameCards(std::vector<ContentPicture>& out)
{
    for (int id = 1; id <= static_cast<int>(kGameNames.size()); ++id)
    {
        const Color color = GameColor(id);
        const std::string task = fmt::format("tasks/task_back_{}", id);
        out.push_back({task, Card(task, Mix(kPanelColor, color, 0.22f), color)});
        const std::string close = fmt::format("tasks/btn_close_{}", id);
        out.push_back({close, Badge(close, Darker(color, 0.06f), Icon::Close, 0.5f)});
        const std::string star = fmt::format("tasks/star_unactive_{}", id);
        out.push_back({star, Star(star, color, false)});
        const std::string shop = fmt::format("shop/shop_bg_{}", id);
        out.push_back(
            {shop, Card(shop, Mix(kPanelColor, color, 0.55f), Lighter(color, 0.35f), 4.0f)});
    }
    // One filled star serves all games, as its gold does not depend on the game; the empty ones
    // are tinted and so made per game.
    out.push_back({"tasks/star_active", Star("tasks/star_active", kGold, true)});
}

void AddRecordPlaces(std::vector<ContentPicture>& out)
{
    out.push_back({"records/place_1", Medal("records/place_1", kGold, true)});
    out.push_back({"records/place_2", Medal("records/place_2", Color::Rgb(196, 204, 220), true)});
    out.push_back({"records/place_3", Medal("records/place_3", Color::Rgb(214, 136, 76), true)});
    out.push_back({"records/place_normal", Medal("records/place_normal", kPanelBorder, false)});
}

void AddPacks(std::vector<ContentPicture>& out, const std::vector<std::string>& packNames)
{
    for (const std::string& pack : packNames)
    {
        const Color color = PackColor(pack);
        // This test is case-sensitive, unlike the word search in PackColor. "SuperGold" and "Gold"
        // get the same base colour, so the stronger tint, lighter and thicker rim and badge star
        // are what separate them.
        const bool premium = pack.starts_with("Super");
        const std::string back = "tasks/timerTask_back_" + pack;
        out.push_back({back, Card(back, Mix(kPanelColor, color, premium ? 0.42f : 0.3f),
                                  premium ? Lighter(color, 0.3f) : color, premium ? 7.0f : 5.0f)});
        const std::string skip = "tasks/btn_skip_" + pack;
        out.push_back({skip, Badge(skip, Darker(color, 0.1f), Icon::Skip, 0.52f, premium)});
        const std::string clock = "tasks/clockIcon_" + pack;
        out.push_back({clock, Badge(clock, Darker(color, 0.1f), Icon::Clock, 0.62f, premium)});
    }
    // From here on the pictures do not depend on the packs and are added even when the list of
    // names is empty.
    out.push_back({"taskBox", Chest("taskBox", kWood, false)});
    out.push_back({"boxes/box_closed", Chest("boxes/box_closed", kWood, false)});
    out.push_back({"boxes/box_open", Chest("boxes/box_open", kWood, true)});
    out.push_back({"boxes/box_unbought", UnboughtChest("boxes/box_unbought")});
    out.push_back({"boxes/box_back_ready",
                   Card("boxes/box_back_ready", Mix(kPanelColor, kPositive, 0.3f), kGold)});
    out.push_back(
        {"boxes/box_back_closed", Card("boxes/box_back_closed", kPanelColor, kPanelBorder, 3.0f)});
    out.push_back({"boxes/icon_noConnection", NoConnection("boxes/icon_noConnection")});
}

void AddShop(std::vector<ContentPicture>& out, const std::vector<std::string>& goldPackKeys)
{
    for (size_t i = 0; i < goldPackKeys.size(); ++i)
    {
        const std::string path = "shop/shop_gold_" + goldPackKeys[i];
        // The place in the list decides the size of the pile, so the keys should come smallest
        // pack first. The third and later entries all get the largest pile.
        out.push_back({path, CoinPile(path, static_cast<int>(i) + 1)});
    }
}

void AddFeatures(std::vector<ContentPicture>& out, const std::vector<std::string>& featureKeys)
{
    for (const std::string& key : featureKeys)
    {
        const std::string path = "features/feature_icon_" + key;
        out.push_back({path, FeatureIcon(path, key)});
    }
    // The fixed entries are added even if no feature is named: a lock on grey, a star on the
    // accent colour and the two boards.
    out.push_back(
        {"features/feature_icon_unknown",
         FeatureDisc("features/feature_icon_unknown", Color::Rgb(92, 98, 118),
                     [](Picture& p) { PaintIcon(p, Icon::Lock, {}, 40.0f, Color::White()); })});
    out.push_back({"features/feature_icon_default",
                   FeatureDisc("features/feature_icon_default", kAccent,
                               [](Picture& p) { PaintIcon(p, Icon::Star, {}, 40.0f, kGold); })});
    out.push_back({"features/feature_board",
                   Card("features/feature_board", Lighter(kPanelColor, 0.06f), kAccent)});
    out.push_back({"features/feature_board_disabled",
                   Card("features/feature_board_disabled", Darker(kPanelColor, 0.25f),
                        Greyed(kPanelBorder), 3.0f)});
}

} // namespace

std::vector<ContentPicture> ContentPictures(const ContentNames& names)
{
    std::vector<ContentPicture> out;
    AddGameIcons(out);
    AddGameCards(out);
    AddPacks(out, names.packNames);
    AddShop(out, names.goldPackKeys);
    AddFeatures(out, names.featureKeys);
    AddRecordPlaces(out);
    out.push_back({"icons/brickvale", AppIcon()});
    return out;
}

std::shared_ptr<Sprite> AppIcon(int pixels)
{
    Picture picture(pixels, pixels);
    // Lengths below are written for a picture of 256 pixels and scaled by this; at 128 pixels it
    // is 0.5 and a cell is 25 pixels wide.
    const float k = pixels / 256.0f;
    PaintCard(picture, pixels * 0.5f - 6.0f * k, 52.0f * k, kPanelColor);
    picture.Paint(Fill(
        [=](Vec2 p) {
            return RoundBoxDistance(p, {104.0f * k, 104.0f * k}, 30.0f * k);
        },
        kBoardBackground));
    // A falling T over a nearly full row: what all six games are about.
    const float size = 50.0f * k;
    struct Cell
    {
        int column;
        int row;
        int game;
    };
    // Column, row and the game whose colour is used; row 0 is the lowest. Rows 0 and 1 lack only
    // column 2. The four cells of game 5 form the T, with its stem at column 2, row 2, right above
    // that gap.
    constexpr Cell kCells[] = {{0, 0, 1}, {1, 0, 2}, {3, 0, 3}, {0, 1, 4}, {1, 1, 6},
                               {3, 1, 2}, {1, 3, 5}, {2, 3, 5}, {3, 3, 5}, {2, 2, 5}};
    // All 16 empty cells go first and the filled ones are painted over them. Four cells of 50 span
    // -100 to 100, which leaves 4 pixels of the dark board around them at full size.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            const Vec2 at{(column - 1.5f) * size, (row - 1.5f) * size};
            picture.Paint(EmptyShade(SquareAt(at, size), at, size), at, size);
        }
    for (const Cell& cell : kCells)
    {
        const Vec2 at{(cell.column - 1.5f) * size, (cell.row - 1.5f) * size};
        picture.Paint(BevelShade(SquareAt(at, size), GameColor(cell.game), at, size), at, size);
    }
    // The name does not include the size, so icons of different sizes carry the same one.
    return picture.ToSprite("icons/brickvale", kPixelsPerUnit);
}

} // namespace bv::art
