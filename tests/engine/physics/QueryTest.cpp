// Point and ray queries: layers and masks, nearest hits, shapes placed by their transforms.
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace bv
{
namespace
{

// Builds small scenes of colliders and asks Physics2D what lies at a point or along a ray,
// comparing most answers by object name. Scenes are made in each test's body, and most queries
// follow with no frame between, so the queries must see the current transforms and settings by
// themselves. Frames are stepped just where a test is about time passing, as with a move after a
// step or a delayed destroy. Where several objects matter at once, their names must differ, since
// the name is what tells one hit from another.
class PhysicsQueryTest : public test::EngineTest
{
};

// The position is the centre and the size the full width and height: a default box at (4, 0)
// covers x from 3.5 to 4.5. The expected numbers in the tests are worked out from these half
// sizes.
GameObject& MakeBox(const std::string& name, Vec2 position, int layer = 0, Vec2 size = {1, 1})
{
    GameObject& object = *GameObject::Create(name);
    object.SetLayer(layer);
    object.transform().SetPosition({position.x, position.y, 0.0f});
    object.AddComponent<BoxCollider2D>().size = size;
    return object;
}

// A null collider becomes "none", so a miss can stand in the same table column as a hit. No test
// object may carry that name.
std::string NameOf(const Collider2D* collider)
{
    return collider ? collider->gameObject().Name() : std::string("none");
}

// Sorting keeps the tests free of the order in which the query lists its hits. Duplicates are
// kept, so a collider reported twice fails the comparison.
std::vector<std::string> SortedNames(const std::vector<Collider2D*>& colliders)
{
    std::vector<std::string> names;
    for (const Collider2D* c : colliders)
        names.push_back(NameOf(c));
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(PhysicsQueryTest, PointQueriesKeepToTheLayersOfTheMask)
{
    // "floor" and "cell" overlap at the origin on different layers; "far" stands alone.
    MakeBox("floor", {0, 0}, 0, {3, 3});
    MakeBox("cell", {0, 0}, 3);
    MakeBox("far", {4, 0}, 5);

    struct Case
    {
        Vec2 point;
        int mask;
        // Just the query's result is sorted before comparing, so a list written out of order here
        // would fail.
        std::vector<std::string> expected; // sorted
    };
    // The floor reaches 1.5 from the origin and the cell 0.5, so (1.2, 0) is on the floor alone.
    // The far box ends at x = 4.5, which puts 4.4 inside and 4.6 outside. A mask of 0 selects no
    // layer.
    const std::vector<Case> cases = {
        {{0, 0}, Physics2D::kAllLayers, {"cell", "floor"}},
        {{0, 0}, Physics2D::LayerMask({3}), {"cell"}},
        {{0, 0}, Physics2D::LayerMask({0}), {"floor"}},
        {{0, 0}, Physics2D::LayerMask({5}), {}},
        {{1.2f, 0}, Physics2D::LayerMask({0, 3}), {"floor"}}, // outside the small cell
        {{4.4f, -0.4f}, Physics2D::LayerMask({5}), {"far"}},
        {{4.6f, 0}, Physics2D::kAllLayers, {}}, // just past the edge
        {{2, 0}, Physics2D::kAllLayers, {}},    // between the boxes
        {{0, 0}, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "point (" << c.point.x << ", " << c.point.y << ") mask " << c.mask);
        EXPECT_EQ(SortedNames(Physics2D::OverlapPointAll(c.point, c.mask)), c.expected);
        // With overlapping boxes the single query may return either of them, so the check asks
        // only that the answer is among the expected names.
        const std::string first = NameOf(Physics2D::OverlapPoint(c.point, c.mask));
        if (c.expected.empty())
            EXPECT_EQ(first, "none");
        else
            EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), first), c.expected.end())
                << first;
    }
}

TEST_F(PhysicsQueryTest, RayHitsTheNearestColliderOnTheMaskedLayers)
{
    // Faces the rays meet: "near" spans x 1.5 to 2.5, "middle" 4.5 to 5.5, "far" 7.5 to 8.5, and
    // the underside of "above" is at y = 2.5.
    MakeBox("near", {2, 0}, 0);
    MakeBox("middle", {5, 0}, 3);
    MakeBox("far", {8, 0}, 0);
    MakeBox("above", {5, 3}, 0);

    struct Case
    {
        const char* label;
        Vec2 origin;
        Vec2 direction;
        float distance;
        int mask;
        std::string expected;
        // Compared for hits only; the zeros beside "none" are not read.
        float expectedDistance;
    };
    const int all = Physics2D::kAllLayers;
    // Distances run from the origin to the face: from x = -1 to 1.5 is 2.5, and a direction of
    // length 10 gives the same, so they are world units and not multiples of the direction. A ray
    // of length 2 ends at x = 1, short of the first box. A ray that starts inside a collider on
    // the mask hits it at distance 0, while one starting inside a masked-out box goes on: from 2.2
    // to 4.5 is 2.3.
    const std::vector<Case> cases = {
        {"nearest of three", {-1, 0}, {1, 0}, 20, all, "near", 2.5f},
        {"direction of any length", {-1, 0}, {10, 0}, 20, all, "near", 2.5f},
        {"masked layer skipped", {-1, 0}, {1, 0}, 20, Physics2D::LayerMask({3}), "middle", 5.5f},
        {"nothing on the mask", {-1, 0}, {1, 0}, 20, Physics2D::LayerMask({7}), "none", 0},
        {"too short", {-1, 0}, {1, 0}, 2, all, "none", 0},
        {"reversed", {10, 0}, {-1, 0}, 20, all, "far", 1.5f},
        {"upwards", {5, -5}, {0, 1}, 20, all, "middle", 4.5f},
        {"upwards past a masked one",
         {5, -5},
         {0, 1},
         20,
         Physics2D::LayerMask({0}),
         "above",
         7.5f},
        {"starting inside", {2.2f, 0.1f}, {1, 0}, 20, all, "near", 0},
        {"inside a masked one", {2.2f, 0}, {1, 0}, 20, Physics2D::LayerMask({3}), "middle", 2.3f},
        {"zero length inside", {8, 0}, {0, 0}, 0, all, "far", 0},
        {"zero length outside", {0, 0}, {0, 0}, 5, all, "none", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        const RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
        EXPECT_EQ(NameOf(hit.collider), c.expected);
        // The hit's own truth value must agree with whether it names a collider.
        EXPECT_EQ(static_cast<bool>(hit), c.expected != "none");
        if (hit)
        {
            EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f);
        }
    }
}

TEST_F(PhysicsQueryTest, RayHitReportsPointAndNormalOfTheFaceItMeets)
{
    // Covers x from 2 to 4 and y from -2 to 2.
    MakeBox("wall", {3, 0}, 0, {2, 4});
    // Runs at y = 1, off the centre line, so that a hit point taken from the collider's centre
    // would show.
    const RaycastHit2D side = Physics2D::Raycast({0, 1}, {1, 0}, 10);
    ASSERT_TRUE(side);
    EXPECT_NEAR(side.point.x, 2.0f, 1e-4f);
    EXPECT_NEAR(side.point.y, 1.0f, 1e-4f);
    EXPECT_NEAR(side.normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(side.normal.y, 0.0f, 1e-4f);

    const RaycastHit2D top = Physics2D::Raycast({3.5f, 9}, {0, -1}, 10);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top.point.y, 2.0f, 1e-4f);
    EXPECT_NEAR(top.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(top.distance, 7.0f, 1e-4f);

    // Starting inside, the ray meets no face: the point is the origin itself, and the normal is
    // the direction reversed and brought to length 1, so (0, 2) gives (0, -1).
    const RaycastHit2D inside = Physics2D::Raycast({3, 0}, {0, 2}, 10);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.point, (Vec2{3, 0}));
    EXPECT_NEAR(inside.normal.y, -1.0f, 1e-6f);
}

TEST_F(PhysicsQueryTest, ShapesTakeTheirObjectsPlacementRotationAndScale)
{
    struct Case
    {
        const char* label;
        // Gets a fresh object and may hang it under parents; the points below are in world space.
        std::function<void(GameObject&)> setUp;
        std::vector<Vec2> inside;
        std::vector<Vec2> outside;
    };
    const std::vector<Case> cases = {
        {"box rotated a quarter turn",
         [](GameObject& o)
         {
             // After the quarter turn the long side stands upright, reaching 2 up and down but
             // only 0.25 to each side.
             o.AddComponent<BoxCollider2D>().size = {4, 0.5f};
             o.transform().SetRotation(90);
         },
         {{0, 1.8f}, {0, -1.8f}},
         {{1.8f, 0}, {-1.8f, 0}}},
        {"box scaled",
         [](GameObject& o)
         {
             o.AddComponent<BoxCollider2D>();
             // The scale multiplies the collider's size per axis, so the box reaches 1.5 sideways
             // and 0.25 upwards.
             o.transform().SetLocalScale({3, 0.5f});
         },
         {{1.4f, 0}, {-1.4f, 0.2f}},
         {{0, 0.3f}, {1.6f, 0}}},
        {"box with an offset",
         [](GameObject& o) {
             o.AddComponent<BoxCollider2D>().offset = {2, 0};
         },
         {{2, 0}, {2.4f, 0.4f}},
         {{0, 0}}},
        {"circle scaled",
         [](GameObject& o)
         {
             o.AddComponent<CircleCollider2D>().radius = 0.5f;
             // The radius becomes 1. The point (0.6, 0.6) is about 0.85 away and inside; (0.75,
             // 0.75) is about 1.06 away and outside, though a box of the same extent would cover
             // it.
             o.transform().SetLocalScale(2);
         },
         {{0.9f, 0}, {0, -0.9f}, {0.6f, 0.6f}},
         {{0.75f, 0.75f}, {1.1f, 0}}},
        {"triangle",
         [](GameObject& o) {
             // The slanted edge is x + y = 2, so (1.2, 1.2) is outside although it lies within the
             // triangle's bounding box.
             o.AddComponent<PolygonCollider2D>().points = {{0, 0}, {2, 0}, {0, 2}};
         },
         {{0.5f, 0.5f}, {1.5f, 0.2f}},
         {{1.2f, 1.2f}, {-0.1f, 0.5f}}},
        {"triangle mirrored by a negative scale",
         [](GameObject& o)
         {
             o.AddComponent<PolygonCollider2D>().points = {{0, 0}, {2, 0}, {0, 2}};
             // Mirroring turns the counterclockwise order of the points into a clockwise one; the
             // shape must still be found, now on the left side.
             o.transform().SetLocalScale({-1, 1});
         },
         {{-0.5f, 0.5f}},
         {{0.5f, 0.5f}}},
        {"child of a moved and rotated parent",
         [](GameObject& o)
         {
             GameObject& parent = *GameObject::Create("parent");
             parent.transform().SetPosition({10, 0, 0});
             parent.transform().SetRotation(90);
             o.transform().SetParent(&parent.transform(), false);
             o.transform().SetLocalPosition({2, 0, 0}); // world (10, 2)
             // The child takes its parent's turn, so the box stands upright, 0.2 wide and 1 high.
             // The outside point (12, 0) is where it would sit if the parent's rotation did not
             // turn the local position.
             o.AddComponent<BoxCollider2D>().size = {1, 0.2f};
         },
         {{10, 2.4f}, {10.05f, 1.6f}},
         {{12, 0}, {10.3f, 2}, {0, 0}}},
        {"body two levels under a turned board and a stretched row",
         [](GameObject& o)
         {
             GameObject& board = *GameObject::Create("board");
             board.transform().SetPosition({0, 5, 0});
             board.transform().SetRotation(90);
             GameObject& row = *GameObject::Create("row", &board.transform());
             row.transform().SetLocalPosition({3, 0, 0});
             // The stretch also acts on the child's local position: the row is at world (0, 8),
             // and the child's 1 counts as 2, giving (0, 10).
             row.transform().SetLocalScale({2, 1});
             o.transform().SetParent(&row.transform(), false);
             o.transform().SetLocalPosition({1, 0, 0});           // world (0, 10), turned 90
             o.AddComponent<BoxCollider2D>().size = {0.5f, 0.5f}; // 1 wide, 0.5 high
             // With a body attached the shape must still follow the whole chain: turned, it
             // reaches 0.25 sideways and 0.5 up and down.
             o.AddComponent<Rigidbody2D>().SetKinematic(true);
         },
         {{0, 10}, {0.2f, 10.4f}, {-0.2f, 9.6f}},
         {{0.4f, 10}, {0, 10.6f}, {5, 5}, {1, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        GameObject& object = *GameObject::Create("shape");
        c.setUp(object);
        for (Vec2 p : c.inside)
            EXPECT_TRUE(Physics2D::OverlapPoint(p)) << p.x << ", " << p.y;
        for (Vec2 p : c.outside)
            EXPECT_FALSE(Physics2D::OverlapPoint(p)) << p.x << ", " << p.y;
        // Destroys from the root so that parents made by the set-up go too, and at once, because
        // the next case queries without a frame between and a leftover shape could cover one of
        // its outside points.
        DestroyImmediate(object.transform().Root()->gameObject());
    }
}

TEST_F(PhysicsQueryTest, ColliderFollowsItsTransformWithinTheFrame)
{
    GameObject& cell = MakeBox("cell", {0, 0});
    // Queries before the move, so the later query has to update a shape that was already found at
    // its old place.
    ASSERT_TRUE(Physics2D::OverlapPoint({0, 0}));

    // No frame in between: the query itself must see the move.
    cell.transform().SetPosition({5, 5, 0});
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({5, 5})), "cell");
    EXPECT_FALSE(Physics2D::OverlapPoint({0, 0}));

    StepFrames(1);
    cell.transform().SetPosition({-3, 1, 0});
    EXPECT_EQ(NameOf(Physics2D::Raycast({-10, 1}, {1, 0}, 20).collider), "cell");
    EXPECT_FALSE(Physics2D::OverlapPoint({5, 5}));

    // Moving a parent moves the collider of its child.
    GameObject& board = *GameObject::Create("board");
    // The board is still at the origin here, so the cell keeps its world place (-3, 1) and then
    // rises by 10 with the board.
    cell.transform().SetParent(&board.transform(), true);
    board.transform().SetPosition({0, 10, 0});
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({-3, 11})), "cell");
}

TEST_F(PhysicsQueryTest, ChangedSettingsAndDisabledCollidersAreSeenAtOnce)
{
    GameObject& cell = MakeBox("cell", {0, 0});
    auto& box = *cell.GetComponent<BoxCollider2D>();

    box.size = {4, 1};
    // The point is outside the first box, which reached 0.5, and inside the new one, which reaches
    // 2.
    EXPECT_TRUE(Physics2D::OverlapPoint({1.5f, 0}));
    box.offset = {10, 0};
    box.Refresh();
    EXPECT_FALSE(Physics2D::OverlapPoint({0, 0}));
    // The box now spans x from 8 to 12. The collider's own test must agree with the world query,
    // here and when disabled.
    EXPECT_TRUE(box.OverlapPoint({11.5f, 0}));

    box.SetEnabled(false);
    EXPECT_FALSE(Physics2D::OverlapPoint({10, 0}));
    EXPECT_FALSE(box.OverlapPoint({10, 0}));
    box.SetEnabled(true);
    EXPECT_TRUE(Physics2D::OverlapPoint({10, 0}));

    cell.SetActive(false);
    EXPECT_FALSE(Physics2D::OverlapPoint({10, 0}));
    cell.SetActive(true);
    EXPECT_TRUE(Physics2D::OverlapPoint({10, 0}));

    // A destroyed object keeps its collider until the end of the frame, then it goes.
    Destroy(cell);
    EXPECT_TRUE(Physics2D::OverlapPoint({10, 0}));
    StepFrames(1);
    EXPECT_FALSE(Physics2D::OverlapPoint({10, 0}));
}

TEST_F(PhysicsQueryTest, TriggersAreFoundByQueriesToo)
{
    GameObject& area = MakeBox("area", {0, 0}, 2, {4, 1});
    area.GetComponent<BoxCollider2D>()->isTrigger = true;
    // No mask is given, so the default has to include layer 2.
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({1.5f, 0})), "area");
    EXPECT_EQ(NameOf(Physics2D::Raycast({0, -5}, {0, 1}, 10).collider), "area");
}

} // namespace
} // namespace bv
