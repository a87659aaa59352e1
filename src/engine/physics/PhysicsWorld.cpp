#include "engine/physics/PhysicsWorld.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/ContactRouter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

namespace bv::physics
{
namespace
{

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
// Box2D wants small, steady steps; a long frame is cut into pieces no longer than this, and
// time beyond kMaxSubSteps pieces is dropped rather than letting bodies tunnel.
constexpr float kMaxSubStep = 1.0f / 30.0f;
constexpr int kMaxSubSteps = 8;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Box2D cannot make a shape thinner than its linear slop; smaller sizes are clamped to this.
constexpr float kMinExtent = 0.005f;
constexpr float kDensity = 1.0f;

std::unique_ptr<b2World> s_world;
std::vector<Rigidbody2D*> s_bodies;
std::vector<Collider2D*> s_colliders;
bool s_collidersNeedBuild = false; // a registered collider lost its fixture (its body went)
// Something changed that the next Box2D step must see (a body or fixture came or went, a body
// was moved or retyped). Without it and with every body asleep, a step would change nothing,
// so none is taken: a board at rest costs no physics.
bool s_worldChanged = true;

b2BodyType ToB2Type(BodyType type)
{
    switch (type)
    {
    case BodyType::Static:
        return b2_staticBody;
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Dynamic:
        return b2_dynamicBody;
    }
    return b2_dynamicBody;
}

void Remember(Pose& pose, const Transform& t, const b2Body& body)
{
    pose.position = t.Position().XY();
    pose.rotation = t.Rotation();
    pose.bodyPosition = body.GetPosition();
    pose.bodyAngle = body.GetAngle();
    pose.valid = true;
}

b2Body* CreateBody(b2BodyType type, const GameObject& object, Pose& pushed)
{
    const Transform& t = object.transform();
    b2BodyDef def;
    def.type = type;
    def.position = ToB2(t.Position().XY());
    def.angle = t.Rotation() * kDegToRad;
    b2Body* body = s_world->CreateBody(&def);
    Remember(pushed, t, *body);
    s_worldChanged = true;
    return body;
}

/// Where a transform is in the world: what Transform's Position, Rotation and LossyScale give.
struct Placement
{
    Vec2 position;
    float rotation = 0.0f;
    Vec2 scale;
};

/// One walk up the parents for all three, with Transform's own arithmetic in its order (the
/// same floats): each body is synced every frame, and three walks of its chain were most of it.
Placement PlacementOf(const Transform& t)
{
    Placement out{t.LocalPosition().XY(), t.LocalRotation(), t.LocalScale()};
    for (const Transform* p = t.Parent(); p; p = p->Parent())
    {
        const Vec2 scale = p->LocalScale();
        Vec2 v{out.position.x * scale.x, out.position.y * scale.y};
        if (const float degrees = p->LocalRotation(); degrees != 0.0f)
        {
            const float r = degrees * std::numbers::pi_v<float> / 180.0f;
            const float c = std::cos(r);
            const float s = std::sin(r);
            v = {v.x * c - v.y * s, v.x * s + v.y * c};
        }
        const Vec3 local = p->LocalPosition();
        out.position = {local.x + v.x, local.y + v.y};
        out.rotation += p->LocalRotation();
        out.scale = {out.scale.x * scale.x, out.scale.y * scale.y};
    }
    return out;
}

/// Moves the body to its transform when the transform changed since the last push.
void PushPose(b2Body& body, const Placement& placed, Pose& pushed)
{
    const Vec2 position = placed.position;
    const float rotation = placed.rotation;
    if (pushed.valid && pushed.position == position && pushed.rotation == rotation)
        return;
    body.SetTransform(ToB2(position), rotation * kDegToRad);
    if (body.GetType() != b2_staticBody)
        body.SetAwake(true);
    pushed.position = position;
    pushed.rotation = rotation;
    pushed.bodyPosition = body.GetPosition();
    pushed.bodyAngle = body.GetAngle();
    pushed.valid = true;
    s_worldChanged = true;
}

/// Writes a body that moved during the step back to its transform (depth unchanged).
void PullPose(const b2Body& body, Transform& t, Pose& pushed)
{
    const b2Vec2 p = body.GetPosition();
    const float angle = body.GetAngle();
    if (pushed.valid && p == pushed.bodyPosition && angle == pushed.bodyAngle)
        return;
    t.SetPosition({p.x, p.y, t.Position().z});
    t.SetRotation(angle * kRadToDeg);
    // Remember what the transform reads back, so that rounding in its parent chain does not
    // look like a move by game code at the next push.
    Remember(pushed, t, body);
}

struct ShapeStorage
{
    b2PolygonShape polygon;
    b2CircleShape circle;
};

float PolygonArea(const b2Vec2* points, int count)
{
    float twiceArea = 0.0f;
    for (int i = 0; i < count; ++i)
        twiceArea += b2Cross(points[i], points[(i + 1) % count]);
    return std::abs(twiceArea) * 0.5f;
}

ShapeKind KindOf(const Collider2D& collider)
{
    if (dynamic_cast<const BoxCollider2D*>(&collider))
        return ShapeKind::Box;
    if (dynamic_cast<const CircleCollider2D*>(&collider))
        return ShapeKind::Circle;
    if (dynamic_cast<const PolygonCollider2D*>(&collider))
        return ShapeKind::Polygon;
    return ShapeKind::None;
}

ShapeKey ReadShapeKey(const Collider2D& collider, Vec2 scale)
{
    ShapeKey key;
    key.kind = KindOf(collider);
    key.offset = collider.offset;
    key.scale = scale;
    key.isTrigger = collider.isTrigger;
    switch (key.kind)
    {
    case ShapeKind::Box:
        key.size = static_cast<const BoxCollider2D&>(collider).size;
        break;
    case ShapeKind::Circle:
        key.size = {static_cast<const CircleCollider2D&>(collider).radius, 0.0f};
        break;
    case ShapeKind::Polygon:
        key.points = static_cast<const PolygonCollider2D&>(collider).points;
        break;
    case ShapeKind::None:
        break;
    }
    return key;
}

/// Whether the fixture still matches the collider's settings and its object's scale. Runs for
/// every collider at every sync, so it only compares (no copies).
bool IsUpToDate(const Collider2D& collider, const ShapeKey& key, Vec2 scale)
{
    if (key.scale != scale || key.offset != collider.offset || key.isTrigger != collider.isTrigger)
        return false;
    switch (key.kind)
    {
    case ShapeKind::Box:
        return key.size == static_cast<const BoxCollider2D&>(collider).size;
    case ShapeKind::Circle:
        return key.size.x == static_cast<const CircleCollider2D&>(collider).radius;
    case ShapeKind::Polygon:
        return key.points == static_cast<const PolygonCollider2D&>(collider).points;
    case ShapeKind::None:
        return true;
    }
    return true;
}

/// The shape in its body's frame. The body sits on the collider's own object, so only the
/// offset and the object's scale apply. nullptr when the settings make no valid shape.
const b2Shape* MakeShape(const ShapeKey& key, ShapeStorage& out)
{
    const Vec2 scale = key.scale;
    const Vec2 center{key.offset.x * scale.x, key.offset.y * scale.y};
    const Vec2 absScale{std::abs(scale.x), std::abs(scale.y)};
    switch (key.kind)
    {
    case ShapeKind::Box:
    {
        const float hx = std::max(std::abs(key.size.x) * absScale.x * 0.5f, kMinExtent);
        const float hy = std::max(std::abs(key.size.y) * absScale.y * 0.5f, kMinExtent);
        out.polygon.SetAsBox(hx, hy, ToB2(center), 0.0f);
        return &out.polygon;
    }
    case ShapeKind::Circle:
        out.circle.m_radius =
            std::max(std::abs(key.size.x) * std::max(absScale.x, absScale.y), kMinExtent);
        out.circle.m_p = ToB2(center);
        return &out.circle;
    case ShapeKind::Polygon:
    {
        const int count = static_cast<int>(key.points.size());
        if (count < 3 || count > b2_maxPolygonVertices)
            return nullptr;
        std::array<b2Vec2, b2_maxPolygonVertices> points;
        for (int i = 0; i < count; ++i)
        {
            const Vec2 p = key.points[i];
            points[i].Set(p.x * scale.x + center.x, p.y * scale.y + center.y);
        }
        if (PolygonArea(points.data(), count) <= kMinExtent * kMinExtent)
            return nullptr;
        out.polygon.Set(points.data(), count);
        return &out.polygon;
    }
    case ShapeKind::None:
        return nullptr;
    }
    return nullptr;
}

void CreateFixture(Collider2D& collider, b2Body& body, Vec2 scale)
{
    Collider2D::Impl& impl = *collider.impl;
    impl.shape = ReadShapeKey(collider, scale);
    impl.built = true;
    ShapeStorage storage;
    const b2Shape* shape = MakeShape(impl.shape, storage);
    if (!shape)
    {
        Log::Warning("Collider on {}: no valid shape (a polygon needs 3 to {} points around an "
                     "area)",
                     collider.gameObject().Name(), b2_maxPolygonVertices);
        return;
    }
    b2FixtureDef def;
    def.shape = shape;
    def.density = kDensity;
    def.isSensor = collider.isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    impl.fixture = body.CreateFixture(&def);
    s_worldChanged = true;
}

void DestroyFixture(Collider2D::Impl& impl)
{
    if (impl.fixture)
        impl.fixture->GetBody()->DestroyFixture(impl.fixture);
    s_worldChanged = true;
    impl.fixture = nullptr;
}

b2Body* CarrierOf(const Collider2D::Impl& impl)
{
    if (impl.rigidbody)
        return impl.rigidbody->impl->body;
    return impl.ownBody;
}

void RebuildFixture(Collider2D& collider, Vec2 scale)
{
    Collider2D::Impl& impl = *collider.impl;
    b2Body* body = CarrierOf(impl);
    if (!body)
        return;
    DestroyFixture(impl);
    CreateFixture(collider, *body, scale);
}

void BuildPendingColliders()
{
    if (!s_collidersNeedBuild)
        return;
    s_collidersNeedBuild = false;
    for (Collider2D* collider : s_colliders)
        if (!collider->impl->built)
            Build(*collider);
}

void SyncBody(Rigidbody2D& rigidbody)
{
    Rigidbody2D::Impl& impl = *rigidbody.impl;
    if (!impl.body)
        return;
    const Placement placed = PlacementOf(rigidbody.gameObject().transform());
    PushPose(*impl.body, placed, impl.pushed);
    if (impl.colliders.empty())
        return;
    const Vec2 scale = placed.scale;
    for (Collider2D* collider : impl.colliders)
        if (!IsUpToDate(*collider, collider->impl->shape, scale))
            RebuildFixture(*collider, scale);
}

void SyncOwnBody(Collider2D& collider)
{
    Collider2D::Impl& impl = *collider.impl;
    if (!impl.ownBody)
        return;
    const Placement placed = PlacementOf(collider.gameObject().transform());
    PushPose(*impl.ownBody, placed, impl.pushed);
    const Vec2 scale = placed.scale;
    if (!IsUpToDate(collider, impl.shape, scale))
        RebuildFixture(collider, scale);
}

void WriteBackMovedBodies()
{
    for (Rigidbody2D* rigidbody : s_bodies)
    {
        Rigidbody2D::Impl& impl = *rigidbody->impl;
        if (impl.body && impl.body->GetType() != b2_staticBody && impl.body->IsAwake())
            PullPose(*impl.body, rigidbody->gameObject().transform(), impl.pushed);
    }
}

template <class T> void RemoveFromRegistry(std::vector<T*>& registry, T& item)
{
    const int index = item.impl->registryIndex;
    if (index < 0)
        return;
    registry[index] = registry.back();
    registry[index]->impl->registryIndex = index;
    registry.pop_back();
    item.impl->registryIndex = -1;
}

} // namespace

b2World* World()
{
    return s_world.get();
}

ContactRouter& Router()
{
    static ContactRouter s_router;
    return s_router;
}

void Init(Vec2 gravity)
{
    if (s_world)
        return;
    s_world = std::make_unique<b2World>(ToB2(gravity));
    s_worldChanged = true;
    s_world->SetContactListener(&Router());
    s_world->SetContactFilter(&Router());
    // Components enabled while there was no world: bodies first so that colliders find them.
    for (Rigidbody2D* rigidbody : s_bodies)
        Build(*rigidbody);
    for (Collider2D* collider : s_colliders)
        Build(*collider);
    s_collidersNeedBuild = false;
}

void Shutdown()
{
    if (!s_world)
        return;
    // The b2World frees its bodies and fixtures itself; the components only forget them and
    // stay registered, so that a later Init gives them bodies again.
    for (Rigidbody2D* rigidbody : s_bodies)
    {
        rigidbody->impl->body = nullptr;
        rigidbody->impl->colliders.clear();
        rigidbody->impl->pushed = {};
    }
    for (Collider2D* collider : s_colliders)
    {
        Collider2D::Impl& impl = *collider->impl;
        impl.fixture = nullptr;
        impl.ownBody = nullptr;
        impl.rigidbody = nullptr;
        impl.pushed = {};
        impl.built = false;
    }
    s_world->SetContactListener(nullptr);
    s_world->SetContactFilter(nullptr);
    s_world.reset();
    Router().Clear();
}

void Register(Rigidbody2D& body)
{
    if (body.impl->registryIndex >= 0)
        return;
    body.impl->registryIndex = static_cast<int>(s_bodies.size());
    s_bodies.push_back(&body);
    Build(body);
}

void Unregister(Rigidbody2D& body)
{
    Teardown(body);
    RemoveFromRegistry(s_bodies, body);
}

void Register(Collider2D& collider)
{
    if (collider.impl->registryIndex >= 0)
        return;
    collider.impl->registryIndex = static_cast<int>(s_colliders.size());
    s_colliders.push_back(&collider);
    Build(collider);
}

void Unregister(Collider2D& collider)
{
    Teardown(collider);
    RemoveFromRegistry(s_colliders, collider);
}

void Build(Rigidbody2D& rigidbody)
{
    Rigidbody2D::Impl& impl = *rigidbody.impl;
    if (!s_world || impl.body)
        return;
    GameObject& object = rigidbody.gameObject();
    impl.body = CreateBody(ToB2Type(rigidbody.Type()), object, impl.pushed);
    impl.body->SetGravityScale(rigidbody.GravityScale());
    // Colliders enabled before this body sit on static bodies of their own; move them here.
    for (Collider2D* collider : object.GetComponents<Collider2D>())
    {
        if (collider->impl && collider->impl->registryIndex >= 0 && collider->impl->built)
        {
            Teardown(*collider);
            Build(*collider);
        }
    }
    // What game code asked for before the body existed, now that its mass is known.
    if (impl.pendingVelocity)
        impl.body->SetLinearVelocity(ToB2(*impl.pendingVelocity));
    if (impl.pendingImpulse != Vec2{})
        impl.body->ApplyLinearImpulseToCenter(ToB2(impl.pendingImpulse), true);
    if (impl.pendingTorqueImpulse != 0.0f)
        impl.body->ApplyAngularImpulse(impl.pendingTorqueImpulse, true);
    impl.pendingVelocity.reset();
    impl.pendingImpulse = {};
    impl.pendingTorqueImpulse = 0.0f;
}

void Teardown(Rigidbody2D& rigidbody)
{
    Rigidbody2D::Impl& impl = *rigidbody.impl;
    if (!impl.body)
        return;
    // No new bodies here: this may run inside the object's destruction. The colliders that
    // stay enabled get static bodies of their own at the next sync.
    for (Collider2D* collider : impl.colliders)
    {
        DestroyFixture(*collider->impl);
        collider->impl->rigidbody = nullptr;
        collider->impl->built = false;
        s_collidersNeedBuild = true;
    }
    impl.colliders.clear();
    s_world->DestroyBody(impl.body);
    s_worldChanged = true;
    impl.body = nullptr;
    impl.pushed = {};
}

void Build(Collider2D& collider)
{
    Collider2D::Impl& impl = *collider.impl;
    if (!s_world || impl.built)
        return;
    GameObject& object = collider.gameObject();
    const Vec2 scale = object.transform().LossyScale();
    Rigidbody2D* rigidbody = object.GetComponent<Rigidbody2D>();
    if (rigidbody && rigidbody->impl && rigidbody->impl->body)
    {
        impl.rigidbody = rigidbody;
        rigidbody->impl->colliders.push_back(&collider);
        CreateFixture(collider, *rigidbody->impl->body, scale);
    }
    else
    {
        impl.ownBody = CreateBody(b2_staticBody, object, impl.pushed);
        CreateFixture(collider, *impl.ownBody, scale);
    }
}

void Teardown(Collider2D& collider)
{
    Collider2D::Impl& impl = *collider.impl;
    DestroyFixture(impl);
    if (impl.rigidbody)
    {
        auto& list = impl.rigidbody->impl->colliders;
        list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
        impl.rigidbody = nullptr;
    }
    if (impl.ownBody && s_world)
        s_world->DestroyBody(impl.ownBody);
    s_worldChanged = true;
    impl.ownBody = nullptr;
    impl.pushed = {};
    impl.built = false;
}

void Rebuild(Collider2D& collider)
{
    if (!collider.impl->built)
        return;
    RebuildFixture(collider, collider.gameObject().transform().LossyScale());
}

void ApplyType(Rigidbody2D& rigidbody)
{
    b2Body* body = rigidbody.impl->body;
    if (!body)
        return;
    body->SetType(ToB2Type(rigidbody.Type()));
    s_worldChanged = true;
    if (rigidbody.Type() == BodyType::Kinematic)
    {
        // Game code moves a kinematic body through its transform; left-over speed would
        // drift it away from there.
        body->SetLinearVelocity({0.0f, 0.0f});
        body->SetAngularVelocity(0.0f);
    }
}

/// A kinematic body without speed moves only when game code moves its transform, which wakes
/// it again (PushPose): it sleeps at once instead of after Box2D's half second, so the cells of
/// a board at rest cost the steps nothing. Its contacts stay as they are until something moves.
void RestStillKinematicBodies()
{
    for (b2Body* body = s_world->GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_kinematicBody && body->IsAwake() &&
            body->GetLinearVelocity() == b2Vec2_zero && body->GetAngularVelocity() == 0.0f)
            body->SetAwake(false);
}

/// Whether a step could move anything or report a contact.
bool NeedsStep()
{
    if (s_worldChanged)
        return true;
    for (const b2Body* body = s_world->GetBodyList(); body; body = body->GetNext())
        if (body->GetType() != b2_staticBody && body->IsAwake())
            return true;
    return false;
}

void SyncTransforms()
{
    if (!s_world)
        return;
    BuildPendingColliders();
    for (Rigidbody2D* rigidbody : s_bodies)
        SyncBody(*rigidbody);
    for (Collider2D* collider : s_colliders)
        SyncOwnBody(*collider);
}

void Step(float dt)
{
    if (!s_world)
        return;
    SyncTransforms();
    if (dt > 0.0f && NeedsStep())
    {
        s_worldChanged = false;
        const int steps =
            std::clamp(static_cast<int>(std::ceil(dt / kMaxSubStep)), 1, kMaxSubSteps);
        const float h = std::min(dt / static_cast<float>(steps), kMaxSubStep);
        for (int i = 0; i < steps; ++i)
            s_world->Step(h, kVelocityIterations, kPositionIterations);
        WriteBackMovedBodies();
        RestStillKinematicBodies();
    }
    Router().Dispatch();
}

bool IsInMask(int layer, int layerMask)
{
    if (layer < 0 || layer > 31)
        return false;
    return ((static_cast<uint32_t>(layerMask) >> layer) & 1u) != 0;
}

b2Vec2 ToB2(Vec2 v)
{
    return {v.x, v.y};
}

Vec2 FromB2(b2Vec2 v)
{
    return {v.x, v.y};
}

Collider2D* ColliderOf(b2Fixture* fixture)
{
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

} // namespace bv::physics

// Box2D times every phase of every step (and of every island in it) for a profile that this
// engine never reads, and the library has no switch for it: each timer is a clock read, a
// tenth of the physics' cost on a busy board. These definitions take the place of the
// library's own (its calls to them go through the dynamic linker, and the executable comes
// first there), so the timers cost nothing and the profile reads zero.
b2Timer::b2Timer() = default;

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const
{
    return 0.0f;
}
