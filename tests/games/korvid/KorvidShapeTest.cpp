/*
 * Checks the point templates of the Korvid figures as plain data, with no scene loaded. Templates
 * are compared as normalised point sets, so neither the order of the points nor the figure's
 * offset matters, except where a test checks the anchor or the exact list. DistinctRotations is
 * the common tool: it tells whether two templates are the same figure turned.
 */
#include "games/common/ShapePoints.h"
#include "games/korvid/KorvidFigureHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace bv
{
namespace
{

using test::IsConnected;
using test::Mirrored;
using test::Normalised;
using test::PointSet;
using test::Rotated;

std::vector<Vec2Int> PointsOf(KorvidShape type)
{
    const auto span = KorvidFigureHolder::Points(type);
    return {span.begin(), span.end()};
}

std::set<PointSet> DistinctRotations(std::vector<Vec2Int> points)
{
    // The set drops turns that look alike, so its size is the number of distinct orientations: one
    // for the square, two for the bar, four for the T.
    std::set<PointSet> out;
    for (int i = 0; i < 4; ++i)
    {
        out.insert(Normalised(points));
        points = Rotated(points);
    }
    return out;
}

TEST(KorvidShapes, EveryTetrominoStartsAtTheAnchorWithFourDistinctConnectedPoints)
{
    // Relies on the enum listing the tetrominoes from 0 up, with Figure_SingleBlock directly after
    // the last of them.
    for (int i = 0; i < static_cast<int>(KorvidShape::Figure_SingleBlock); ++i)
    {
        const auto type = static_cast<KorvidShape>(i);
        const std::vector<Vec2Int> points = PointsOf(type);
        SCOPED_TRACE(std::string(KorvidFigureHolder::Name(type)));
        ASSERT_EQ(points.size(), 4u);
        EXPECT_EQ(points.front(), (Vec2Int{0, 0}));
        // The set merges equal points, so a template that repeats a point would pass the size
        // check above but fail here.
        EXPECT_EQ(Normalised(points).size(), 4u);
        EXPECT_TRUE(IsConnected(points));
    }
}

struct Family
{
    const char* letter;
    std::vector<KorvidShape> members;
};

// Each letter's templates are exactly its distinct quarter turns, no two alike.
TEST(KorvidShapes, OrientationsOfALetterAreItsDistinctRotations)
{
    using K = KorvidShape;
    const std::vector<Family> families = {
        {"I", {K::Figure_I_0, K::Figure_I_90}},
        {"J", {K::Figure_J_0, K::Figure_J_90, K::Figure_J_180, K::Figure_J_270}},
        {"L", {K::Figure_L_0, K::Figure_L_90, K::Figure_L_180, K::Figure_L_270}},
        {"T", {K::Figure_T_0, K::Figure_T_90, K::Figure_T_180, K::Figure_T_270}},
        {"S", {K::Figure_S_0, K::Figure_S_90}},
        {"Z", {K::Figure_Z_0, K::Figure_Z_90}},
        {"O", {K::Figure_O_0}},
    };
    std::set<PointSet> all;
    for (const Family& family : families)
    {
        SCOPED_TRACE(family.letter);
        std::set<PointSet> listed;
        for (const KorvidShape type : family.members)
        {
            listed.insert(Normalised(PointsOf(type)));
            all.insert(Normalised(PointsOf(type)));
        }
        // A smaller set would mean that two members of the letter share one shape.
        EXPECT_EQ(listed.size(), family.members.size());
        EXPECT_EQ(listed, DistinctRotations(PointsOf(family.members.front())));
    }
    // 2 + 4 + 4 + 4 + 2 + 2 + 1 = 19: no shape appears under two letters.
    EXPECT_EQ(all.size(), 19u);
}

TEST(KorvidShapes, JAndLAreMirrorImagesAndSoAreSAndZ)
{
    using K = KorvidShape;
    EXPECT_TRUE(DistinctRotations(Mirrored(PointsOf(K::Figure_J_0)))
                    .contains(Normalised(PointsOf(K::Figure_L_0))));
    EXPECT_TRUE(DistinctRotations(Mirrored(PointsOf(K::Figure_S_0)))
                    .contains(Normalised(PointsOf(K::Figure_Z_0))));
    // Without a mirror no turn of J gives L, so the first check above really depends on the
    // mirroring.
    EXPECT_FALSE(
        DistinctRotations(PointsOf(K::Figure_J_0)).contains(Normalised(PointsOf(K::Figure_L_0))));
}

TEST(KorvidShapes, LZeroGoesDownFromItsAnchor)
{
    // Compared as a list, so the order of the points counts too: two steps down from the anchor,
    // then one to the right.
    const std::vector<Vec2Int> expected{{0, 0}, {0, -1}, {0, -2}, {1, -2}};
    EXPECT_EQ(PointsOf(KorvidShape::Figure_L_0), expected);
}

TEST(KorvidShapes, GetFigureShapesGivesOneShapeNamedShape1)
{
    const struct
    {
        KorvidShape type;
        size_t points;
    } cases[] = {
        {KorvidShape::Figure_SingleBlock, 1},
        {KorvidShape::Figure_T_90, 4},
        {static_cast<KorvidShape>(20), 0},
        {static_cast<KorvidShape>(-1), 0},
    };
    for (const auto& c : cases)
    {
        const std::vector<Shape> shapes = KorvidFigureHolder::GetFigureShapes(c.type);
        // Values outside the enum, such as 20 and -1, still give one shape, only without points,
        // so reading shapes[0] holds for every case.
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0].m_name, "Shape_1");
        EXPECT_EQ(shapes[0].m_points.size(), c.points);
    }
    EXPECT_EQ(KorvidFigureHolder::GetFigureShapes(KorvidShape::Figure_SingleBlock)[0].m_points,
              (std::vector<Vec2Int>{{0, 0}}));
}

} // namespace
} // namespace bv
