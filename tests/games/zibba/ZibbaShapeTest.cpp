/*
 * Checks the shape lists of ZibbaFigureHolder without loading a scene: how many orientations a
 * shape has, that they are the right ones, in which order they come and what values outside the
 * table give. Orientations are mostly compared as normalised point sets, so that neither position
 * nor point order counts. The search order test compares the raw lists instead, because there the
 * order is the point.
 */
#include "games/common/ShapePoints.h"
#include "games/zibba/ZibbaFigureHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace bv
{
namespace
{

using Z = ZibbaShape;
using test::IsConnected;
using test::Mirrored;
using test::Normalised;
using test::PointSet;
using test::Rotated;

/// Every rotation and reflection of a point list, as normalised sets.
std::set<PointSet> AllOrientations(const std::vector<Vec2Int>& points)
{
    // A set merges orientations that look the same, so the eight turned and mirrored forms of the
    // X leave one entry.
    std::set<PointSet> out;
    for (std::vector<Vec2Int> side : {points, Mirrored(points)})
        for (int turn = 0; turn < 4; ++turn)
        {
            // Inserted before the turn, so that the unturned form is counted too.
            out.insert(Normalised(side));
            side = Rotated(side);
        }
    return out;
}

TEST(ZibbaShapes, EachPentominoListsAsManyShapesAsItHasDistinctOrientations)
{
    const struct
    {
        ZibbaShape shape;
        size_t count;
    } cases[] = {
        {Z::Figure_F, 8},           {Z::Figure_I, 2}, {Z::Figure_L, 8}, {Z::Figure_N, 8},
        {Z::Figure_P, 8},           {Z::Figure_T, 4}, {Z::Figure_U, 4}, {Z::Figure_V, 4},
        {Z::Figure_W, 4},           {Z::Figure_X, 1}, {Z::Figure_Y, 8}, {Z::Figure_Z, 4},
        {Z::Figure_SingleBlock, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(ZibbaFigureHolder::Name(c.shape)));
        const std::vector<Shape> shapes = ZibbaFigureHolder::GetFigureShapes(c.shape);
        ASSERT_EQ(shapes.size(), c.count);
        // The names count from 1 while the index counts from 0: the first shape is "Shape_1".
        for (size_t i = 0; i < shapes.size(); ++i)
            EXPECT_EQ(shapes[i].m_name, "Shape_" + std::to_string(i + 1));
    }
}

// A wrong point in the table shows here: its shape would not be an orientation of the first
// one, or two shapes of a member would coincide and another orientation would be missing.
TEST(ZibbaShapes, TheShapesOfAPentominoAreExactlyItsRotationsAndReflections)
{
    std::set<PointSet> everyShape;
    // Relies on the pentominoes being numbered from 0 and the single block coming after them.
    for (int i = 0; i < static_cast<int>(Z::Figure_SingleBlock); ++i)
    {
        const auto shape = static_cast<ZibbaShape>(i);
        SCOPED_TRACE(std::string(ZibbaFigureHolder::Name(shape)));
        const std::vector<Shape> shapes = ZibbaFigureHolder::GetFigureShapes(shape);
        std::set<PointSet> listed;
        for (const Shape& s : shapes)
        {
            ASSERT_EQ(s.m_points.size(), 5u);
            // The first point is the origin, and the other points are offsets from it.
            EXPECT_EQ(s.m_points.front(), (Vec2Int{0, 0}));
            // A repeated point would merge in the set and leave fewer than five.
            EXPECT_EQ(Normalised(s.m_points).size(), 5u);
            EXPECT_TRUE(IsConnected(s.m_points));
            listed.insert(Normalised(s.m_points));
            everyShape.insert(Normalised(s.m_points));
        }
        // Fails when two listed shapes are the same orientation, which the comparison of the sets
        // below would not notice.
        EXPECT_EQ(listed.size(), shapes.size());
        EXPECT_EQ(listed, AllOrientations(shapes.front().m_points));
    }
    // The twelve pentominoes have 63 orientations between them, none shared.
    EXPECT_EQ(everyShape.size(), 63u);
}

TEST(ZibbaShapes, SearchOrderFollowsTheTable)
{
    // The place search reports the first fitting orientation, so the order matters.
    const struct
    {
        ZibbaShape shape;
        // Counted from 0, so the 7 of the L means the entry named "Shape_8".
        int orientation;
        std::vector<Vec2Int> points;
    } cases[] = {
        {Z::Figure_L, 0, {{0, 0}, {-1, 0}, {-1, 1}, {-1, 2}, {-1, 3}}},
        {Z::Figure_L, 7, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, -1}}},
        {Z::Figure_F, 1, {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, -1}}},
        {Z::Figure_Y, 3, {{0, 0}, {1, 0}, {1, -1}, {2, 0}, {3, 0}}},
        {Z::Figure_Z, 3, {{0, 0}, {0, 1}, {-1, 1}, {-2, 1}, {-2, 2}}},
        {Z::Figure_SingleBlock, 0, {{0, 0}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(ZibbaFigureHolder::Name(c.shape)));
        const auto shapes = ZibbaFigureHolder::GetFigureShapes(c.shape);
        ASSERT_GT(shapes.size(), static_cast<size_t>(c.orientation));
        EXPECT_EQ(shapes[static_cast<size_t>(c.orientation)].m_points, c.points);
    }
}

TEST(ZibbaShapes, ValuesOutsideTheTableGiveNoShapes)
{
    // One value below the table and two above it.
    for (const int value : {-1, 13, 40})
    {
        const auto shape = static_cast<ZibbaShape>(value);
        EXPECT_TRUE(ZibbaFigureHolder::GetFigureShapes(shape).empty());
        EXPECT_TRUE(ZibbaFigureHolder::Points(shape).empty());
        EXPECT_EQ(ZibbaFigureHolder::Name(shape), "");
    }
    // The X has a single orientation, at index 0, so index 1 is already past its end.
    EXPECT_TRUE(ZibbaFigureHolder::Points(Z::Figure_X, 1).empty());
    EXPECT_EQ(ZibbaFigureHolder::Name(Z::Figure_SingleBlock), "Figure_SingleBlock");
}

} // namespace
} // namespace bv
