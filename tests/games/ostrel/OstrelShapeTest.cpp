/*
 * Checks the figure table through OstrelFigureHolder's lookups alone, with no scene loaded. Each
 * entry holds one shape for anchors in even columns and one for odd columns, and both must cover
 * the same hexagons. CentreOf puts a cell on a lattice where neighbours sit at fixed offsets,
 * Outline uses it to strip the position from a placement, and IsConnected walks the result.
 */
#include "games/ostrel/OstrelFigureHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bv::test
{
namespace
{

// Cell centres on a lattice of half cells: column x, and twice the world height (odd
// columns half a cell lower).
using Centre = std::pair<int, int>;

// Doubling the height keeps the half-cell shift a whole number: (2, 4) becomes (2, 8) and (3, 4)
// becomes (3, 7). The parity test is != 0 because a negative odd column gives -1 in C++.
Centre CentreOf(int x, int y)
{
    return {x, 2 * y - (x % 2 != 0 ? 1 : 0)};
}

/// The cells a shape covers from an anchor, as centres moved so that the lowest-left one is
/// at the origin: two placements are the same figure exactly when these agree.
std::set<Centre> Outline(const Shape& shape, Vec2Int anchor)
{
    std::vector<Centre> centres;
    for (const Vec2Int p : shape.m_points)
        centres.push_back(CentreOf(anchor.x + p.x, anchor.y + p.y));
    // Pairs compare by column first, so this is the lowest centre of the leftmost column; the
    // shape needs at least one point. Centres (3, 7), (3, 9), (4, 8), (4, 10) become (0, 0), (0,
    // 2), (1, 1), (1, 3).
    const Centre low = *std::min_element(centres.begin(), centres.end());
    std::set<Centre> out;
    for (const Centre& c : centres)
        out.insert({c.first - low.first, c.second - low.second});
    return out;
}

// Flood fill from the first cell: the figure is in one piece when the fill reaches every cell. The
// set must not be empty.
bool IsConnected(const std::set<Centre>& cells)
{
    std::set<Centre> seen{*cells.begin()};
    std::vector<Centre> stack{*cells.begin()};
    while (!stack.empty())
    {
        const auto [x, y] = stack.back();
        stack.pop_back();
        const Centre around[] = {{x, y + 2},     {x, y - 2},     {x + 1, y + 1},
                                 {x + 1, y - 1}, {x - 1, y + 1}, {x - 1, y - 1}};
        for (const Centre& n : around)
            if (cells.count(n) && seen.insert(n).second)
                stack.push_back(n);
    }
    return seen.size() == cells.size();
}

std::vector<OstrelShape> AllTypes()
{
    std::vector<OstrelShape> out;
    for (int i = 0; i < kOstrelShapeCount; ++i)
        out.push_back(static_cast<OstrelShape>(i));
    return out;
}

TEST(OstrelShapeTest, EveryEntryHasOneShapePerColumnParity)
{
    for (const OstrelShape type : AllTypes())
    {
        SCOPED_TRACE(std::string(OstrelFigureHolder::Name(type)));
        const std::vector<Shape> shapes = OstrelFigureHolder::GetFigureShapes(type);
        ASSERT_EQ(shapes.size(), 2u);
        EXPECT_EQ(shapes[0].m_name, "Shape_1");
        EXPECT_EQ(shapes[1].m_name, "Shape_2");
        const size_t blocks = type == OstrelShape::Figure_Single ? 1 : 4;
        ASSERT_EQ(shapes[0].m_points.size(), blocks);
        ASSERT_EQ(shapes[1].m_points.size(), blocks);
        EXPECT_EQ(shapes[0].m_points.front(), (Vec2Int{0, 0}));
        EXPECT_EQ(shapes[1].m_points.front(), (Vec2Int{0, 0}));
        for (size_t k = 0; k < blocks; ++k)
            EXPECT_EQ(shapes[0].m_points[k].x, shapes[1].m_points[k].x) << "point " << k;
        // Read for its own parity, each shape covers the same hexagons.
        const std::set<Centre> fromEven = Outline(shapes[0], {2, 4});
        // Odd anchors at two heights, so that the agreement is not an accident of one position.
        EXPECT_EQ(Outline(shapes[1], {3, 4}), fromEven);
        EXPECT_EQ(Outline(shapes[1], {5, 1}), fromEven);
        EXPECT_TRUE(IsConnected(fromEven));
    }
}

TEST(OstrelShapeTest, SecondShapeOfTheVerticalO)
{
    const std::vector<Shape> shapes =
        OstrelFigureHolder::GetFigureShapes(OstrelShape::Figure_O_vertical);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[1].m_points, (std::vector<Vec2Int>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
}

TEST(OstrelShapeTest, NoTwoEntriesAreTheSameFigure)
{
    // Outline removes the shift but not the rotation, so turned figures count as different. The
    // first shape is enough here, as the test above ties the second to the same outline.
    std::set<std::set<Centre>> seen;
    for (const OstrelShape type : AllTypes())
    {
        const std::vector<Shape> shapes = OstrelFigureHolder::GetFigureShapes(type);
        ASSERT_FALSE(shapes.empty());
        EXPECT_TRUE(seen.insert(Outline(shapes[0], {0, 0})).second)
            << OstrelFigureHolder::Name(type);
    }
}

TEST(OstrelShapeTest, NamesFollowTheTable)
{
    const std::pair<OstrelShape, const char*> cases[] = {
        {OstrelShape::Figure_O_vertical, "Figure_O_vertical"},
        {OstrelShape::Figure_P_60, "Figure_P_60"},
        {OstrelShape::Figure_S_45_mirror, "Figure_S_45_mirror"},
        {OstrelShape::Figure_L_300, "Figure_L_300"},
        {OstrelShape::Figure_Single, "Figure_Single"},
    };
    for (const auto& [type, name] : cases)
        EXPECT_EQ(OstrelFigureHolder::Name(type), name);
    // Values just outside the enum's range on either side give empty results.
    EXPECT_EQ(OstrelFigureHolder::Name(static_cast<OstrelShape>(kOstrelShapeCount)), "");
    EXPECT_TRUE(OstrelFigureHolder::Points(static_cast<OstrelShape>(-1)).empty());
}

} // namespace
} // namespace bv::test
