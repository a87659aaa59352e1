/*
 * Connects the engine's 2-D components and static queries to the Box2D world behind the physics
 * functions. Enabling a body or collider creates its Impl if needed and registers it; disabling
 * unregisters it but keeps the Impl, which the destructor deletes. Motion given to a body that has
 * no Box2D body yet waits in the Impl. Point and ray queries bring the shapes up to date first,
 * then collect hits through Box2D callbacks.
 */
#include "engine/Physics2D.h"

#include "engine/GameObject.h"
#include "engine/detail/Systems.h"
#include "engine/physics/ContactRouter.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace bv
{
namespace
{

constexpr Vec2 kDefaultGravity{0.0f, -9.81f};
// Box2D needs finite ray ends; longer rays are cut to this.
constexpr float kMaxRayDistance = 1.0e5f;
// Half size of the box around a query point that picks candidates for the exact test.
constexpr float kPointSlop = 1.0e-4f;

// Kept apart from the world, so gravity set while no world exists is still there for PhysicsInit
// to pass on.
Vec2 s_gravity = kDefaultGravity;

class PointQuery final : public b2QueryCallback
{
public:
    PointQuery(Vec2 point, int layerMask, bool firstOnly)
        : m_point(physics::ToB2(point)), m_layerMask(layerMask), m_firstOnly(firstOnly)
    {
    }

    // The box query offers fixtures whose bounding boxes overlap, so TestPoint decides on the real
    // shape. Returning true goes on to the next candidate, false ends the query.
    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider2D* collider = physics::ColliderOf(fixture);
        if (!collider || !physics::IsInMask(collider->gameObject().Layer(), m_layerMask) ||
            !fixture->TestPoint(m_point))
            return true;
        hits.push_back(collider);
        return !m_firstOnly;
    }

    std::vector<Collider2D*> hits;

private:
    b2Vec2 m_point;
    int m_layerMask;
    bool m_firstOnly;
};

class NearestRayHit final : public b2RayCastCallback
{
public:
    NearestRayHit(int layerMask, float distance) : m_layerMask(layerMask), m_distance(distance) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override
    {
        // A result of -1 makes Box2D ignore the fixture and carry on with the ray at its present
        // length.
        Collider2D* collider = physics::ColliderOf(fixture);
        if (!collider || !physics::IsInMask(collider->gameObject().Layer(), m_layerMask))
            return -1.0f;
        // Clipping the ray to this hit makes every later report a nearer one.
        hit = {collider, physics::FromB2(point), physics::FromB2(normal), fraction * m_distance};
        return fraction;
    }

    RaycastHit2D hit;

private:
    int m_layerMask;
    // Length of the whole ray, which turns Box2D's fraction into units: a hit at 0.25 of a ray of
    // 10 is at distance 2.5.
    float m_distance;
};

std::vector<Collider2D*> QueryPoint(Vec2 point, int layerMask, bool firstOnly)
{
    b2World* world = physics::World();
    if (!world)
        return {};
    // Without this, a collider moved earlier in the frame would be tested at its old place.
    physics::SyncTransforms();
    PointQuery query(point, layerMask, firstOnly);
    b2AABB box;
    box.lowerBound.Set(point.x - kPointSlop, point.y - kPointSlop);
    box.upperBound.Set(point.x + kPointSlop, point.y + kPointSlop);
    world->QueryAABB(&query, box);
    // The list is a member of a local object, so a plain return would copy it.
    return std::move(query.hits);
}

} // namespace

// ---- Rigidbody2D ----

Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Behaviour<Rigidbody2D>(o), m_type(o.m_type), m_gravityScale(o.m_gravityScale)
{
}

Rigidbody2D::~Rigidbody2D()
{
    if (!impl)
        return;
    // Unregistering comes first, while the Impl still exists.
    physics::Unregister(*this);
    delete impl;
}

void Rigidbody2D::OnEnable()
{
    // An Impl may already be here from an earlier enable, or from a velocity or impulse set before
    // the first one; its waiting values must be kept.
    if (!impl)
        impl = new Impl(*this);
    physics::Register(*this);
}

void Rigidbody2D::OnDisable()
{
    if (impl)
        physics::Unregister(*this);
}

void Rigidbody2D::SetType(BodyType type)
{
    m_type = type;
    if (impl)
        physics::ApplyType(*this);
}

void Rigidbody2D::SetGravityScale(float scale)
{
    m_gravityScale = scale;
    if (impl && impl->body)
        impl->body->SetGravityScale(scale);
}

Vec2 Rigidbody2D::Velocity() const
{
    // Reads the live body when there is one, else the waiting velocity, else zero. Waiting
    // impulses are not counted: SetVelocity (3, 0) then AddImpulse (1, 0) without a body still
    // reads (3, 0).
    if (!impl)
        return {};
    if (impl->body)
        return physics::FromB2(impl->body->GetLinearVelocity());
    return impl->pendingVelocity.value_or(Vec2{});
}

void Rigidbody2D::SetVelocity(Vec2 v)
{
    if (!impl)
        impl = new Impl(*this);
    if (impl->body)
        impl->body->SetLinearVelocity(physics::ToB2(v));
    else
        impl->pendingVelocity = v;
}

float Rigidbody2D::AngularVelocity() const
{
    return impl && impl->body ? impl->body->GetAngularVelocity() : 0.0f;
}

void Rigidbody2D::AddImpulse(Vec2 impulse)
{
    if (!impl)
        impl = new Impl(*this);
    // The true wakes a sleeping body. Without a body, impulses add up, whereas a waiting velocity
    // is replaced by the next one.
    if (impl->body)
        impl->body->ApplyLinearImpulseToCenter(physics::ToB2(impulse), true);
    else
        impl->pendingImpulse += impulse;
}

void Rigidbody2D::AddTorqueImpulse(float impulse)
{
    if (!impl)
        impl = new Impl(*this);
    if (impl->body)
        impl->body->ApplyAngularImpulse(impulse, true);
    else
        impl->pendingTorqueImpulse += impulse;
}

// ---- Collider2D ----

Collider2D::~Collider2D()
{
    if (!impl)
        return;
    physics::Unregister(*this);
    delete impl;
}

void Collider2D::OnEnable()
{
    if (!impl)
        impl = new Impl(*this);
    physics::Register(*this);
}

void Collider2D::OnDisable()
{
    if (impl)
        physics::Unregister(*this);
}

void Collider2D::Refresh()
{
    // The Impl outlives a disable, so Rebuild can also be called for a disabled collider.
    if (impl)
        physics::Rebuild(*this);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const
{
    physics::SyncTransforms();
    return impl ? impl->rigidbody : nullptr;
}

bool Collider2D::OverlapPoint(Vec2 point) const
{
    physics::SyncTransforms();
    return impl && impl->fixture && impl->fixture->TestPoint(physics::ToB2(point));
}

// ---- Physics2D ----

void Physics2D::SetGravity(Vec2 gravity)
{
    s_gravity = gravity;
    if (b2World* world = physics::World())
        world->SetGravity(physics::ToB2(gravity));
}

Vec2 Physics2D::Gravity()
{
    return s_gravity;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    physics::Router().SetIgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB)
{
    return physics::Router().IsLayerCollisionIgnored(layerA, layerB);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask)
{
    std::vector<Collider2D*> hits = QueryPoint(point, layerMask, true);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask)
{
    return QueryPoint(point, layerMask, false);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask)
{
    // Direction (3, 4) has length 5 and gives the unit (0.6, 0.8), so a distance of 10 ends the
    // ray at the origin plus (6, 8). A zero direction keeps a zero unit instead of dividing by
    // zero, and can still report a collider around the origin.
    const float length = direction.Length();
    const Vec2 unit = length > 0.0f ? direction / length : Vec2{};
    // Box2D's ray cast passes over shapes that contain the ray's start.
    if (Collider2D* inside = OverlapPoint(origin, layerMask))
        return {inside, origin, unit * -1.0f, 0.0f};
    b2World* world = physics::World();
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!world || !(length > 0.0f) || !(distance > 0.0f))
        return {};
    distance = std::min(distance, kMaxRayDistance);
    NearestRayHit nearest(layerMask, distance);
    world->RayCast(&nearest, physics::ToB2(origin), physics::ToB2(origin + unit * distance));
    return nearest.hit;
}

// ---- main loop hooks ----

namespace detail
{

void PhysicsInit()
{
    physics::Init(s_gravity);
}

void PhysicsShutdown()
{
    // Gravity and the layer matrix outlive the world object, so they are reset here for a later
    // PhysicsInit.
    physics::Shutdown();
    s_gravity = kDefaultGravity;
    physics::Router().ResetLayerCollisions();
}

void PhysicsStep(float dt)
{
    physics::Step(dt);
}

} // namespace detail

} // namespace bv
