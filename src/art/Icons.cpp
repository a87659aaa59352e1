/*
 * Draws icons and game pictures by layering colour onto a Picture. Shapes are distance functions,
 * negative inside and positive outside, so std::min joins two shapes, std::max keeps their
 * overlap, and subtracting a small constant grows and rounds one. PaintIcon fills plain icons in
 * one colour from IconDistance and sends the coin, gem and star to shaded painting of their own.
 * PaintGameIcon stacks a card, a dark well and a board or padlock, then greys the result if asked.
 * Later layers cover earlier ones, so the order of the Paint calls matters, and y points up
 * throughout.
 */
#include "art/Icons.h"

#include "art/Colors.h"
#include "art/Pieces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace bv::art
{

namespace
{

constexpr Color kSelectedBlue = Color::Rgb(54, 120, 220);

/// The white icons as shapes in units: the icon spans -1..1 on each axis.
float IconDistance(Icon icon, Vec2 q)
{
    // Cases return a distance in icon units, not pixels; IconField does the scaling. Where a part
    // must vanish, 10.0f stands for "far outside", since it lies well beyond the -1..1 span.
    switch (icon)
    {
    case Icon::Lock:
    {
        const float body = BoxAt(q, {0, -0.3f}, {0.62f, 0.45f}, 0.12f);
        // Taking the maximum with 0.2 - q.y keeps just the upper half of the ring: at q.y = 0.1
        // the term is +0.1, which is outside, while at 0.5 it is -0.3 and the ring decides.
        const float arc = std::max(RingDistance(q, {0, 0.2f}, 0.36f, 0.1f), 0.2f - q.y);
        // The legs stand at x = ±0.36, the ring's radius, so they carry on from the ends of the
        // arc down into the body.
        const float legs = std::min(SegmentDistance(q, {-0.36f, 0.2f}, {-0.36f, -0.1f}, 0.1f),
                                    SegmentDistance(q, {0.36f, 0.2f}, {0.36f, -0.1f}, 0.1f));
        const float keyhole = std::min(CircleDistance(q, {0, -0.2f}, 0.11f),
                                       BoxAt(q, {0, -0.38f}, {0.045f, 0.15f}, 0.02f));
        // The keyhole is cut from the body before the shackle is joined on, so the cut cannot
        // touch the shackle.
        return std::min(Subtract(body, keyhole), std::min(arc, legs));
    }
    case Icon::Clock:
        return std::min({RingDistance(q, {}, 0.8f, 0.09f),
                         SegmentDistance(q, {}, {0, 0.52f}, 0.075f),
                         SegmentDistance(q, {}, {0.36f, 0}, 0.075f), CircleDistance(q, {}, 0.12f)});
    case Icon::Close:
        return std::min(SegmentDistance(q, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.15f),
                        SegmentDistance(q, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.15f));
    case Icon::Check:
        return std::min(SegmentDistance(q, {-0.66f, 0.02f}, {-0.22f, -0.44f}, 0.14f),
                        SegmentDistance(q, {-0.22f, -0.44f}, {0.7f, 0.5f}, 0.14f));
    case Icon::Play:
    {
        const std::array<Vec2, 3> corners{Vec2{-0.42f, -0.64f}, Vec2{0.68f, 0},
                                          Vec2{-0.42f, 0.64f}};
        // Subtracting 0.08 rounds the corners and also pushes the edges out, so the flat left side
        // moves from -0.42 to -0.50.
        return PolygonDistance(q, corners) - 0.08f;
    }
    case Icon::Pause:
        return std::min(BoxAt(q, {-0.32f, 0}, {0.17f, 0.7f}, 0.08f),
                        BoxAt(q, {0.32f, 0}, {0.17f, 0.7f}, 0.08f));
    case Icon::Gear:
    {
        float d = CircleDistance(q, {}, 0.6f);
        for (int i = 0; i < 8; ++i)
        {
            // The point is turned back by the tooth's angle and tested against one fixed tooth on
            // the x axis. For i = 2 the angle is a quarter turn, so q = (0, 0.7) becomes (0.7, 0),
            // the tooth's centre.
            const float a = std::numbers::pi_v<float> * i / 4.0f;
            const Vec2 turned{std::cos(a) * q.x + std::sin(a) * q.y,
                              -std::sin(a) * q.x + std::cos(a) * q.y};
            d = std::min(d, BoxAt(turned, {0.7f, 0}, {0.2f, 0.14f}, 0.05f));
        }
        // The hole is cut last, from the disc and teeth together.
        return Subtract(d, CircleDistance(q, {}, 0.27f));
    }
    case Icon::Back:
        return std::min({SegmentDistance(q, {-0.6f, 0}, {0.66f, 0}, 0.13f),
                         SegmentDistance(q, {-0.62f, 0}, {-0.14f, 0.48f}, 0.13f),
                         SegmentDistance(q, {-0.62f, 0}, {-0.14f, -0.48f}, 0.13f)});
    case Icon::Plus:
        return std::min(SegmentDistance(q, {-0.64f, 0}, {0.64f, 0}, 0.15f),
                        SegmentDistance(q, {0, -0.64f}, {0, 0.64f}, 0.15f));
    case Icon::Undo:
    {
        const Vec2 centre{0.08f, -0.08f};
        const float ring = RingDistance(q, centre, 0.55f, 0.12f);
        // The arc leaves out its lower left quarter, where the arrow head sits.
        const float arc = (q.x < centre.x && q.y < centre.y) ? 10.0f : ring;
        // The head points down, and the middle of its base, x = -0.47, is centre.x - 0.55, so it
        // sits on the ring's left end where the arc stops.
        const std::array<Vec2, 3> head{Vec2{-0.84f, centre.y}, Vec2{-0.1f, centre.y},
                                       Vec2{-0.47f, -0.52f}};
        return std::min(arc, PolygonDistance(q, head) - 0.03f);
    }
    case Icon::Skip:
    {
        const std::array<Vec2, 3> first{Vec2{-0.78f, -0.58f}, Vec2{0.0f, 0}, Vec2{-0.78f, 0.58f}};
        const std::array<Vec2, 3> second{Vec2{0.0f, -0.58f}, Vec2{0.78f, 0}, Vec2{0.0f, 0.58f}};
        return std::min(PolygonDistance(q, first), PolygonDistance(q, second)) - 0.05f;
    }
    case Icon::Person:
    {
        const float head = CircleDistance(q, {0, 0.38f}, 0.32f);
        // The cut shares the head's centre but has radius 0.44 against the head's 0.32, which
        // leaves an even gap of 0.12 between head and shoulders.
        const float body = Subtract(BoxAt(q, {0, -0.58f}, {0.64f, 0.36f}, 0.32f),
                                    CircleDistance(q, {0, 0.38f}, 0.44f));
        return std::min(head, body);
    }
    case Icon::Grid:
    {
        // Starts far outside so that the first square replaces it in the minimum.
        float d = 10.0f;
        for (float x : {-0.42f, 0.42f})
            for (float y : {-0.42f, 0.42f})
                d = std::min(d, BoxAt(q, {x, y}, {0.32f, 0.32f}, 0.09f));
        return d;
    }
    case Icon::List:
    {
        float d = 10.0f;
        for (float y : {0.5f, 0.0f, -0.5f})
            d = std::min({d, CircleDistance(q, {-0.62f, y}, 0.12f),
                          SegmentDistance(q, {-0.28f, y}, {0.7f, y}, 0.1f)});
        return d;
    }
    case Icon::Home:
    {
        const std::array<Vec2, 3> roof{Vec2{-0.86f, 0.02f}, Vec2{0.0f, 0.8f}, Vec2{0.86f, 0.02f}};
        const float house = std::min(BoxAt(q, {0, -0.32f}, {0.56f, 0.46f}, 0.06f),
                                     PolygonDistance(q, roof) - 0.04f);
        // The door is taken out after walls and roof are joined; cutting it from the walls alone
        // would let an overlapping roof fill part of it again.
        return Subtract(house, BoxAt(q, {0, -0.52f}, {0.15f, 0.26f}, 0.04f));
    }
    case Icon::Sound:
    case Icon::Mute:
    {
        const std::array<Vec2, 4> cone{Vec2{-0.5f, -0.24f}, Vec2{-0.08f, -0.6f}, Vec2{-0.08f, 0.6f},
                                       Vec2{-0.5f, 0.24f}};
        const float speaker =
            std::min(BoxAt(q, {-0.6f, 0}, {0.16f, 0.24f}, 0.04f), PolygonDistance(q, cone) - 0.02f);
        // Both icons share the speaker; Mute leaves here with a cross in place of the waves.
        if (icon == Icon::Mute)
            return std::min({speaker, SegmentDistance(q, {0.22f, -0.28f}, {0.76f, 0.28f}, 0.09f),
                             SegmentDistance(q, {0.22f, 0.28f}, {0.76f, -0.28f}, 0.09f)});
        const Vec2 c{-0.1f, 0};
        // Limits the rings to a wedge opening to the right, about 48 degrees to either side of the
        // axis. At q = (0, 0.5) the test is 0.1 > 0.45, so no wave is drawn there.
        const bool inFront = (q.x - c.x) > std::abs(q.y - c.y) * 0.9f;
        const float waves =
            inFront ? std::min(RingDistance(q, c, 0.42f, 0.075f), RingDistance(q, c, 0.74f, 0.075f))
                    : 10.0f;
        return std::min(speaker, waves);
    }
    case Icon::Info:
        return std::min({RingDistance(q, {}, 0.86f, 0.08f), CircleDistance(q, {0, 0.42f}, 0.13f),
                         SegmentDistance(q, {0, -0.52f}, {0, 0.06f}, 0.12f)});
    // These three carry their own colours and are painted by PaintIcon, so here they count as
    // empty.
    case Icon::Coin:
    case Icon::Gem:
    case Icon::Star:
        break;
    }
    return 10.0f;
}

// Moves a picture point into icon units and multiplies the distance back by unit, so that edges
// are measured at the picture's scale: with unit 52, 0.1 becomes 5.2. unit must not be zero.
// Everything is captured by value, so the field may outlive this call.
Field IconField(Icon icon, Vec2 centre, float unit)
{
    return [=](Vec2 p) { return IconDistance(icon, (p - centre) / unit) * unit; };
}

// Layers run from back to front: rim disc, shaded face, star, glint. All of them stay within unit
// of the centre, the reach given to Paint.
void PaintCoin(Picture& picture, Vec2 centre, float unit)
{
    const Color rim = Darker(kGold, 0.28f);
    picture.Paint(Fill([=](Vec2 p) { return CircleDistance(p, centre, 0.92f * unit); }, rim),
                  centre, unit);
    const Field face = [=](Vec2 p) { return CircleDistance(p, centre, 0.76f * unit); };
    picture.Paint(
        [=](Vec2 p)
        {
            // Runs from 0 at the top of the unit square to 1 at the bottom; the face, of radius
            // 0.76, uses about 0.12 to 0.88 of it.
            const float down = Clamp01(0.5f - (p - centre).y / (2.0f * unit));
            const Color c = Mix(Lighter(kGold, 0.25f), Darker(kGold, 0.08f), down);
            return c.WithAlpha(Coverage(face(p)));
        },
        centre, unit);
    const auto star = StarCorners(0.42f * unit, 0.18f * unit, centre);
    picture.Paint(
        Fill([=](Vec2 p) { return PolygonDistance(p, star) - 0.03f * unit; }, Darker(kGold, 0.2f)),
        centre, unit);
    // A glint on the upper left of the rim.
    picture.Paint(Fill(
                      [=](Vec2 p)
                      {
                          // Radius 0.84 is midway between the face's 0.76 and the rim's 0.92, so
                          // the glint stays on the rim.
                          const float ring = RingDistance(p, centre, 0.84f * unit, 0.035f * unit);
                          const Vec2 d = p - centre;
                          return (d.x < 0 && d.y > 0) ? ring : 100.0f;
                      },
                      Lighter(kGold, 0.6f).WithAlpha(0.8f)),
                  centre, unit);
}

void PaintGem(Picture& picture, Vec2 centre, float unit)
{
    auto at = [&](float x, float y) { return Vec2{centre.x + x * unit, centre.y + y * unit}; };
    const std::array<Vec2, 5> outline{at(-0.86f, 0.28f), at(-0.46f, 0.74f), at(0.46f, 0.74f),
                                      at(0.86f, 0.28f), at(0.0f, -0.86f)};
    const float girdle = centre.y + 0.28f * unit;
    const Vec2 tip = at(0.0f, -0.86f);
    const Vec2 leftInner = at(-0.36f, 0.28f);
    const Vec2 rightInner = at(0.36f, 0.28f);
    // Cross product: positive when p lies to the left of the line from a to b, negative to the
    // right.
    auto side = [](Vec2 a, Vec2 b, Vec2 p)
    { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    picture.Paint(
        [=](Vec2 p)
        {
            const float d = PolygonDistance(p, outline);
            Color c = kGem;
            // The girdle is tested first because the two facet lines run on above it and would
            // otherwise split the table. Below it, (-0.5, 0) in icon units gives about +0.26
            // against the left line and takes the lighter tone; the middle facet keeps kGem.
            if (p.y > girdle)
                c = Lighter(kGem, 0.35f); // the table catches the light
            else if (side(tip, leftInner, p) > 0.0f)
                c = Lighter(kGem, 0.12f);
            else if (side(tip, rightInner, p) < 0.0f)
                c = Darker(kGem, 0.3f);
            return c.WithAlpha(Coverage(d));
        },
        centre, unit);
    // Facet edges.
    const Color line = Color::White().WithAlpha(0.55f);
    for (const auto& [a, b] : {std::pair{at(-0.86f, 0.28f), at(0.86f, 0.28f)},
                               std::pair{leftInner, tip}, std::pair{rightInner, tip}})
        picture.Paint(Fill(
                          [=](Vec2 p) {
                              // The maximum with the outline clips the line's thickness and ends
                              // to the gem's silhouette.
                              return std::max(SegmentDistance(p, a, b, 0.02f * unit),
                                              PolygonDistance(p, outline));
                          },
                          line),
                      centre, unit);
}

// --- game pictures -------------------------------------------------------------------

// How each game looks on its picture: a 4 x 4 board, top row first; letters are block
// colours, '.' an empty cell.
struct GameBoard
{
    // Rows need four characters, because the painter reads columns 0 to 3 without checking. The
    // colours are indices for PaletteColor.
    const char* rows[4];
    int colourA;
    int colourB;
};
// Ordered by game id, starting at 1, so entry 0 belongs to game 1. PaintGameIcon takes its range
// of known ids from this array's size.
constexpr std::array<GameBoard, 6> kGameBoards{{
    {{"....", ".AA.", ".A..", "BBBB"}, 5, 2}, // Korvid: drag a figure, fill the row
    {{".AA.", "AA..", ".A..", "...."}, 2, 5}, // Zibba: trace a pentomino
    {{"....", "B...", "B..B", "AAAB"}, 0, 4}, // Dravik: three in a line
    {{"..A.", "..A.", "BBAB", "..A."}, 3, 1}, // Lantoro: rows and columns
    {{"", "", "", ""}, 1, 6},                 // Ostrel: hexagons, drawn apart
    {{"A...", "AA..", ".AA.", "...."}, 4, 0}, // Murrel: another pentomino
}};

// gameIndex counts from zero and is not checked here; the caller must keep it within kGameBoards.
void PaintGameBoard(Picture& picture, int gameIndex)
{
    const GameBoard& board = kGameBoards[static_cast<size_t>(gameIndex)];
    const Color a = PaletteColor(board.colourA);
    const Color b = PaletteColor(board.colourB);
    // This entry uses just its two colours; its rows are not read.
    if (gameIndex == 4)
    {
        // A flower of seven flat hexagons, some filled.
        const float size = 58.0f;
        // 0.866 is half the square root of three. A side neighbour sits at (50.2, 29), which is 58
        // from the centre, the same as the neighbours above and below.
        const float dx = size * 0.866f;
        const Vec2 cells[7] = {{0, 0},
                               {0, size},
                               {0, -size},
                               {dx, size * 0.5f},
                               {dx, -size * 0.5f},
                               {-dx, size * 0.5f},
                               {-dx, -size * 0.5f}};
        // Matches cells by position: 0 is empty, 1 takes colour a, 2 takes colour b.
        const int filled[7] = {1, 0, 2, 1, 0, 2, 1};
        for (int i = 0; i < 7; ++i)
        {
            const Field hex = HexAt(cells[i], size, HexOrientation::Flat);
            const float reach = size;
            if (filled[i] == 0)
                picture.Paint(EmptyShade(hex, cells[i], size), cells[i], reach);
            else
                picture.Paint(BevelShade(hex, filled[i] == 1 ? a : b, cells[i], size), cells[i],
                              reach);
        }
        return;
    }
    const float size = 46.0f;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            // Centres the board on the origin with row 0 on top: row 0, column 0 lands at (-69,
            // 69). The board spans -92 to 92, inside the well's 100.
            const Vec2 at{(column - 1.5f) * size, (1.5f - row) * size};
            const Field square = SquareAt(at, size);
            const char mark = board.rows[row][column];
            if (mark == '.')
                picture.Paint(EmptyShade(square, at, size), at, size);
            else
                picture.Paint(BevelShade(square, mark == 'A' ? a : b, at, size), at, size);
        }
}

} // namespace

// color applies to the plain icons; Coin, Gem and Star ignore it.
void PaintIcon(Picture& picture, Icon icon, Vec2 centre, float unit, Color color)
{
    switch (icon)
    {
    case Icon::Coin:
        PaintCoin(picture, centre, unit);
        return;
    case Icon::Gem:
        PaintGem(picture, centre, unit);
        return;
    case Icon::Star:
    {
        const auto corners =
            StarCorners(0.92f * unit, 0.42f * unit, {centre.x, centre.y - 0.04f * unit});
        const Field star = [=](Vec2 p) { return PolygonDistance(p, corners) - 0.04f * unit; };
        picture.Paint(BevelShade(star, kGold, centre, 1.3f * unit), centre, unit);
        return;
    }
    default:
        picture.Paint(Fill(IconField(icon, centre, unit), color), centre, unit);
        return;
    }
}

// The card is centred on the origin, and half is a divisor, so it must be above zero.
void PaintCard(Picture& picture, float half, float radius, Color base)
{
    const Field card = [=](Vec2 p) { return RoundBoxDistance(p, {half, half}, radius); };
    picture.Paint(
        [=](Vec2 p)
        {
            const float d = card(p);
            const float down = Clamp01(0.5f - p.y / (2.0f * half));
            Color c = Mix(Lighter(base, 0.18f), Darker(base, 0.22f), down);
            // Leaves a light band along the edge: up to 2 inside it the colour is the light one,
            // from 4 inwards it is the gradient, with a smooth blend between.
            c = Mix(Lighter(base, 0.45f), c, SmoothStep(2.0f, 4.0f, -d));
            return c.WithAlpha(Coverage(d));
        });
}

void PaintGameIcon(Picture& picture, int gameId, IconLook look)
{
    // Ids 1 to 6 have a board; any other id, such as 0 or 7, gets empty cells under a padlock.
    const bool known = gameId >= 1 && gameId <= static_cast<int>(kGameBoards.size());
    const float half = kGameIconPixels * 0.5f - 4.0f;
    Color back = GameColor(gameId);
    // The blue look changes the card alone; the board keeps its colours.
    if (look == IconLook::Blue)
        back = kSelectedBlue;
    PaintCard(picture, half, 44.0f, back);
    // A dark well for the board.
    picture.Paint(Fill(
        [](Vec2 p) {
            return RoundBoxDistance(p, {100.0f, 100.0f}, 22.0f);
        },
        kBoardBackground.WithAlpha(0.85f)));
    if (known)
    {
        PaintGameBoard(picture, gameId - 1);
    }
    else
    {
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
            {
                const Vec2 at{(column - 1.5f) * 46.0f, (1.5f - row) * 46.0f};
                picture.Paint(EmptyShade(SquareAt(at, 46.0f), at, 46.0f), at, 46.0f);
            }
        // Painted after the cells so that the padlock lies on top of them.
        PaintIcon(picture, Icon::Lock, {}, 52.0f, Color::White().WithAlpha(0.9f));
    }
    // Has to come last: recolouring works on what is already painted, so a layer added afterwards
    // would keep its colour.
    if (look == IconLook::Unavailable)
        picture.Recolour([](Vec2, Color c) { return Greyed(c); });
}

} // namespace bv::art
