// Rigid bodies: gravity, impulses, kinematic and dynamic bodies, the order in which a body and
// its colliders arrive, copies made by Instantiate.
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bv
{
namespace
{

class PhysicsBodyTest : public test::EngineTest
{
};

// Box2D integrates velocity before position, so after n steps of h from rest a constant
// acceleration a has moved a body by a * h^2 * n * (n + 1) / 2.
constexpr int kOneSecond = 60;
// With n = 60 and h = 1/60 this is 3660 / 7200, about 0.508, slightly more than the 0.5 of the
// continuous formula. A pull of 9.81 thus drops a body by about 4.99 in the first second.
constexpr float kFallFactor = (1.0f / 3600.0f) * 60.0f * 61.0f / 2.0f;

// Places the object before adding components, so the collider and body start out at the given
// position. The size is assigned after AddComponent has returned, and the masses expected in the
// impulse test depend on the collider taking it up. The reference holds until the caller destroys
// the object.
GameObject& MakeCell(const std::string& name, Vec3 position, BodyType type, Vec2 size = {1, 1})
{
    GameObject& object = *GameObject::Create(name);
    object.transform().SetPosition(position);
    object.AddComponent<BoxCollider2D>().size = size;
    object.AddComponent<Rigidbody2D>().SetType(type);
    return object;
}

// Leaves out z, which physics does not move.
Vec2 PositionOf(const GameObject& object)
{
    return object.transform().Position().XY();
}

TEST_F(PhysicsBodyTest, DynamicBodyFallsUnderGravityAndWritesItsTransformBack)
{
    struct Case
    {
        Vec2 gravity;
        float gravityScale;
    };
    // From (1, 2) the cells should end near y = -2.99, y = -0.49, y = 2 and, for the sideways
    // pull, at (3.03, 3.02).
    const std::vector<Case> cases = {
        {{0, -9.81f}, 1.0f},
        {{0, -9.81f}, 0.5f},
        {{0, -9.81f}, 0.0f},
        {{4, 2}, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "gravity (" << c.gravity.x << ", " << c.gravity.y
                                        << ") scale " << c.gravityScale);
        Physics2D::SetGravity(c.gravity);
        EXPECT_EQ(Physics2D::Gravity(), c.gravity);
        GameObject& cell = MakeCell("cell", {1, 2, 3}, BodyType::Dynamic);
        cell.GetComponent<Rigidbody2D>()->SetGravityScale(c.gravityScale);

        StepFrames(kOneSecond);

        const Vec3 p = cell.transform().Position();
        EXPECT_NEAR(p.x, 1 + c.gravity.x * c.gravityScale * kFallFactor, 0.02f);
        EXPECT_NEAR(p.y, 2 + c.gravity.y * c.gravityScale * kFallFactor, 0.02f);
        EXPECT_EQ(p.z, 3.0f); // depth is the drawing order; physics leaves it alone
        EXPECT_NEAR(cell.transform().Rotation(), 0.0f, 1e-3f);
        // The collider went along.
        EXPECT_TRUE(Physics2D::OverlapPoint(p.XY()));
        // Removed at once, because the next case starts a cell at the same place and the two would
        // collide.
        DestroyImmediate(cell);
    }
}

TEST_F(PhysicsBodyTest, KinematicBodyStaysWhereGameCodePutsIt)
{
    GameObject& cell = MakeCell("cell", {0, 0, 0}, BodyType::Kinematic);
    auto& body = *cell.GetComponent<Rigidbody2D>();
    body.AddImpulse({5, 5}); // only dynamic bodies take impulses
    StepFrames(30);
    // Compared exactly: the transform of a kinematic body must not pick up even a rounding error
    // from the simulation.
    EXPECT_EQ(PositionOf(cell), (Vec2{0, 0}));

    cell.transform().SetPosition({2, 1, 0});
    cell.transform().SetRotation(30);
    StepFrames(30);
    EXPECT_EQ(PositionOf(cell), (Vec2{2, 1}));
    EXPECT_NEAR(cell.transform().Rotation(), 30.0f, 1e-4f);
    // The collider has to follow the transform, not just the drawn object.
    EXPECT_EQ(Physics2D::OverlapPoint({2, 1}), cell.GetComponent<BoxCollider2D>());
}

TEST_F(PhysicsBodyTest, ThrownCellMovesByItsImpulses)
{
    struct Case
    {
        const char* label;
        Vec2 gravity;
        Vec2 size;
        float scale;
        Vec2 impulse;
        float torque;
        Vec2 expectedVelocity;
        float expectedAngularVelocity; // radians per second
    };
    // Density 1: a unit box weighs 1 and its moment of inertia is 1/6.
    const std::vector<Case> cases = {
        {"unit box, no gravity", {0, 0}, {1, 1}, 1, {1, 0.5f}, 0.3f, {1, 0.5f}, 1.8f},
        {"twice as heavy", {0, 0}, {2, 1}, 1, {1, 0}, 0, {0.5f, 0}, 0},
        {"scaled four times the area", {0, 0}, {1, 1}, 2, {1, 0}, -0.3f, {0.25f, 0}, -0.1125f},
        {"thrown up, falling back", {0, -9.81f}, {1, 1}, 1, {0, 1.8f}, 0, {0, 1.8f - 9.81f}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Physics2D::SetGravity(c.gravity);
        GameObject& cell = MakeCell("cell", {0, 0, 0}, BodyType::Kinematic, c.size);
        // The scale changes after the collider exists, so the mass met by the impulse must come
        // from the scaled shape.
        cell.transform().SetLocalScale(c.scale);
        auto& body = *cell.GetComponent<Rigidbody2D>();
        StepFrames(5);
        ASSERT_EQ(PositionOf(cell), (Vec2{0, 0}));

        // Has to come before the impulses, which a kinematic body ignores.
        body.SetKinematic(false);
        EXPECT_EQ(body.Type(), BodyType::Dynamic);
        body.AddImpulse(c.impulse);
        body.AddTorqueImpulse(c.torque);
        StepFrames(kOneSecond);

        const Vec2 v = body.Velocity();
        EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-3f);
        EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-3f);
        EXPECT_NEAR(body.AngularVelocity(), c.expectedAngularVelocity, 1e-3f);
        // After one second the distance travelled equals the speed, impulse / mass; gravity adds
        // its own fall on top. The last case ends near 1.8 - 4.99 = -3.19.
        const float mass = c.size.x * c.size.y * c.scale * c.scale;
        const Vec2 p = PositionOf(cell);
        EXPECT_NEAR(p.x, c.impulse.x / mass, 0.02f);
        EXPECT_NEAR(p.y, c.impulse.y / mass + c.gravity.y * kFallFactor, 0.02f);
        // The body turns in radians and the transform in degrees: 1.8 radians are about 103.1
        // degrees.
        EXPECT_NEAR(cell.transform().Rotation(), c.expectedAngularVelocity * 57.29578f, 0.05f);
        DestroyImmediate(cell);
    }
}

TEST_F(PhysicsBodyTest, MovingADynamicBodysTransformPlacesTheBody)
{
    GameObject& cell = MakeCell("cell", {0, 0, 0}, BodyType::Dynamic);
    auto& body = *cell.GetComponent<Rigidbody2D>();
    body.SetGravityScale(0);
    body.SetVelocity({0, -6});
    StepFrames(10);
    // Ten frames at 6 units per second cover 6 * 10 / 60 = 1.
    EXPECT_NEAR(PositionOf(cell).y, -1.0f, 1e-3f);

    cell.transform().SetPosition({5, 5, 0});
    StepFrames(10);
    EXPECT_NEAR(PositionOf(cell).x, 5.0f, 1e-3f);
    EXPECT_NEAR(PositionOf(cell).y, 4.0f, 1e-3f); // kept its speed
    // The collider left its old place together with the body.
    EXPECT_FALSE(Physics2D::OverlapPoint({0, -1}));
}

TEST_F(PhysicsBodyTest, ImpulsesGivenBeforeTheBodyExistsAreKept)
{
    Physics2D::SetGravity({0, 0});
    GameObject& cell = *GameObject::Create("cell");
    cell.SetActive(false);
    cell.AddComponent<BoxCollider2D>();
    auto& body = cell.AddComponent<Rigidbody2D>();
    // The object is inactive, so the impulses have to be stored, and added up, until activation
    // creates the body.
    body.AddImpulse({2, 0});
    body.AddImpulse({1, 0});
    cell.SetActive(true);
    // Readable straight after activation, without a step: 2 + 1 = 3, given that the default box
    // weighs 1.
    EXPECT_NEAR(body.Velocity().x, 3.0f, 1e-4f);
    StepFrames(kOneSecond);
    EXPECT_NEAR(PositionOf(cell).x, 3.0f, 0.02f);
}

TEST_F(PhysicsBodyTest, BackToKinematicStopsTheBody)
{
    GameObject& cell = MakeCell("cell", {0, 0, 0}, BodyType::Dynamic);
    auto& body = *cell.GetComponent<Rigidbody2D>();
    body.SetVelocity({3, 0});
    StepFrames(10);
    body.SetKinematic(true);
    const Vec2 stoppedAt = PositionOf(cell);
    // Ten frames at speed 3 make 0.5. The switch to kinematic keeps this position and clears the
    // velocity at once.
    EXPECT_NEAR(stoppedAt.x, 3.0f * 10 / 60, 1e-3f);
    EXPECT_EQ(body.Velocity(), (Vec2{0, 0}));
    StepFrames(30);
    EXPECT_EQ(PositionOf(cell), stoppedAt);
}

TEST_F(PhysicsBodyTest, BodyAndCollidersMayArriveInEitherOrder)
{
    for (const bool bodyFirst : {true, false})
    {
        SCOPED_TRACE(bodyFirst ? "body first" : "collider first");
        // No body type is set in this test, so the falls below rely on a new Rigidbody2D being
        // dynamic.
        GameObject& cell = *GameObject::Create("cell");
        Rigidbody2D* body = nullptr;
        Collider2D* collider = nullptr;
        if (bodyFirst)
            body = &cell.AddComponent<Rigidbody2D>();
        collider = &cell.AddComponent<CircleCollider2D>();
        if (!bodyFirst)
            body = &cell.AddComponent<Rigidbody2D>();

        EXPECT_EQ(collider->AttachedRigidbody(), body);
        StepFrames(30);
        const Vec2 fallen = PositionOf(cell);
        // At a pull of 9.81, thirty steps drop a body by 9.81 * 30 * 31 / 7200, about 1.27.
        EXPECT_LT(fallen.y, -1.0f);
        EXPECT_EQ(Physics2D::OverlapPoint(fallen), collider);

        // Without its body the collider stays where it was, on a static body of its own.
        body->SetEnabled(false);
        EXPECT_EQ(collider->AttachedRigidbody(), nullptr);
        StepFrames(30);
        EXPECT_EQ(PositionOf(cell), fallen);
        EXPECT_EQ(Physics2D::OverlapPoint(fallen), collider);

        // Enabling must take the collider back from its static body; otherwise the cell would fall
        // without it or not at all.
        body->SetEnabled(true);
        EXPECT_EQ(collider->AttachedRigidbody(), body);
        StepFrames(10);
        EXPECT_LT(PositionOf(cell).y, fallen.y);
        DestroyImmediate(cell);
    }
}

TEST_F(PhysicsBodyTest, FallingBodyLandsOnStaticAndMovedKinematicColliders)
{
    struct Case
    {
        const char* label;
        bool kinematicFloor;
        bool ignoreLayers;
        bool lands;
    };
    const std::vector<Case> cases = {
        {"static floor", false, false, true},
        {"kinematic floor moved under it", true, false, true},
        {"floor on an ignored layer", false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Set in each case, also to false, because the setting is global and would otherwise carry
        // over. The query swaps the layers to show that their order does not matter.
        Physics2D::IgnoreLayerCollision(1, 2, c.ignoreLayers);
        EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(2, 1), c.ignoreLayers);
        // The floor starts far off to the side and is moved under the cell by its transform.
        GameObject& floor = *GameObject::Create("floor");
        floor.SetLayer(2);
        floor.transform().SetPosition({20, -3, 0});
        floor.AddComponent<BoxCollider2D>().size = {4, 1};
        if (c.kinematicFloor)
            floor.AddComponent<Rigidbody2D>().SetKinematic(true);
        // Lets physics see the floor at its far position first, so that the move below is a real
        // move and not the initial placement.
        StepFrames(1);
        floor.transform().SetPosition({0, -3, 0});

        GameObject& cell = MakeCell("cell", {0, 0, 0}, BodyType::Dynamic);
        // The layer is set after the collider was added, so the collision filter must take up
        // later changes.
        cell.SetLayer(1);
        // Long enough to tell the outcomes apart: without a floor, a pull of 9.81 takes the cell
        // down by about 19.8, well past the -10 checked below.
        StepFrames(2 * kOneSecond);

        // Resting on the floor's top face at -2.5, the unit box's centre is at -2.
        if (c.lands)
            EXPECT_NEAR(PositionOf(cell).y, -2.0f, 0.05f);
        else
            EXPECT_LT(PositionOf(cell).y, -10.0f);
        // The landing must not push the floor, with or without a body of its own.
        EXPECT_EQ(PositionOf(floor), (Vec2{0, -3}));
        DestroyImmediate(cell);
        DestroyImmediate(floor);
    }
}

TEST_F(PhysicsBodyTest, InstantiatedCopiesHaveTheirOwnColliders)
{
    GameObject& cellTemplate = *GameObject::CreateTemplate("cell");
    cellTemplate.SetTag("Full");
    cellTemplate.AddComponent<BoxCollider2D>().size = {2, 1};
    cellTemplate.AddComponent<Rigidbody2D>().SetKinematic(true);
    EXPECT_FALSE(Physics2D::OverlapPoint({0, 0})); // templates are not in the world

    GameObject& a = *Instantiate(cellTemplate, Vec3{3, 0, 0});
    GameObject& b = *Instantiate(cellTemplate, Vec3{6, 0, 0});
    // The copies are 2 wide and span x from 2 to 4 and from 5 to 7. A unit box would end at 3.5
    // and 6.5, so these points are hit only if the size was copied too.
    Collider2D* atA = Physics2D::OverlapPoint({3.9f, 0});
    Collider2D* atB = Physics2D::OverlapPoint({6.9f, 0});
    ASSERT_NE(atA, nullptr);
    ASSERT_NE(atB, nullptr);
    EXPECT_EQ(&atA->gameObject(), &a);
    EXPECT_EQ(&atB->gameObject(), &b);
    // The copied collider must hang on the body of its own copy, not on the template's.
    EXPECT_EQ(atA->AttachedRigidbody(), a.GetComponent<Rigidbody2D>());
    EXPECT_FALSE(Physics2D::OverlapPoint({0, 0}));

    // Throwing one copy moves only that one.
    a.GetComponent<Rigidbody2D>()->SetKinematic(false);
    StepFrames(kOneSecond);
    // A second of falling covers about 4.99 at a pull of 9.81, so -4 leaves a margin.
    EXPECT_LT(PositionOf(a).y, -4.0f);
    EXPECT_EQ(PositionOf(b), (Vec2{6, 0}));
    EXPECT_TRUE(cellTemplate.GetComponent<Rigidbody2D>()->IsKinematic());

    DestroyImmediate(a);
    EXPECT_EQ(Physics2D::OverlapPoint({6.9f, 0}), b.GetComponent<BoxCollider2D>());

    // A copy of a live scene object, whose collider already has a fixture.
    GameObject& c = *Instantiate(b, Vec3{0, 8, 0});
    // Again a point that only a box 2 wide reaches, this time around x = 0.
    Collider2D* atC = Physics2D::OverlapPoint({0.9f, 8});
    ASSERT_NE(atC, nullptr);
    EXPECT_EQ(&atC->gameObject(), &c);
    // Takes away only the source's shape. If the copy shared it, the next query at (0, 8) would
    // find nothing.
    b.GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_FALSE(Physics2D::OverlapPoint({6, 0}));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 8}), atC);
    DestroyImmediate(b);
    // Destroying the source leaves the copy's collider in place as well.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 8}), atC);
}

} // namespace
} // namespace bv
