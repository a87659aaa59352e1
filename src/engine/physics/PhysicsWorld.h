#pragma once
// The Box2D world behind Physics2D: the registry of enabled bodies and colliders, the
// transform sync in both directions, and the step. Internal to the engine.
//
// Ownership: a Rigidbody2D owns its b2Body; a Collider2D owns its b2Fixture, and also a
// static b2Body of its own while no enabled Rigidbody2D on its object carries the fixture.
// All of them live only between OnEnable and OnDisable, and only while the world exists:
// components enabled before the world is made get their bodies when it is made, and the
// world's shutdown forgets every pointer (the b2World frees the memory itself).
#include "engine/Physics2D.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace bv::physics
{

/// Where a body was last placed from its object's transform, or wrote the transform to.
/// A body is moved only when its transform no longer matches this.
struct Pose
{
    Vec2 position;
    float rotation = 0.0f;           // degrees, as the transform reports it
    b2Vec2 bodyPosition{0.0f, 0.0f}; // the body's own placement at that moment
    float bodyAngle = 0.0f;
    bool valid = false;
};

enum class ShapeKind : uint8_t
{
    None,
    Box,
    Circle,
    Polygon,
};

/// The settings a collider's fixture was built from; when they change, the fixture is made
/// again at the next sync.
struct ShapeKey
{
    ShapeKind kind = ShapeKind::None;
    Vec2 size; // box size, or (radius, 0) of a circle
    Vec2 offset;
    Vec2 scale{1.0f, 1.0f}; // lossy scale of the object
    bool isTrigger = false;
    std::vector<Vec2> points; // polygon points
};

} // namespace bv::physics

namespace bv
{

struct Rigidbody2D::Impl
{
    explicit Impl(Rigidbody2D& o) : owner(&o) {}

    Rigidbody2D* owner;
    b2Body* body = nullptr;
    std::vector<Collider2D*> colliders; // the colliders whose fixtures sit on `body`
    physics::Pose pushed;
    int registryIndex = -1; // slot in the registry while enabled
    // Asked for while there is no body yet; applied when the body is made.
    std::optional<Vec2> pendingVelocity;
    Vec2 pendingImpulse;
    float pendingTorqueImpulse = 0.0f;
};

struct Collider2D::Impl
{
    explicit Impl(Collider2D& o) : owner(&o) {}

    Collider2D* owner;
    b2Fixture* fixture = nullptr;
    b2Body* ownBody = nullptr;        // static body while no Rigidbody2D carries the fixture
    Rigidbody2D* rigidbody = nullptr; // the Rigidbody2D whose body carries the fixture
    physics::Pose pushed;             // placement of ownBody
    physics::ShapeKey shape;          // what the fixture was built from
    int registryIndex = -1;           // slot in the registry while enabled
    bool built = false;               // has its fixture (or is known to have no valid shape)
};

} // namespace bv

namespace bv::physics
{

class ContactRouter;

/// The world, or nullptr outside Init/Shutdown.
[[nodiscard]] b2World* World();
void Init(Vec2 gravity);
void Shutdown();
/// The contact callbacks; they outlive the world, and so does the layer collision matrix.
[[nodiscard]] ContactRouter& Router();

// Enabled components. Registering builds at once when the world exists.
void Register(Rigidbody2D& body);
void Unregister(Rigidbody2D& body);
void Register(Collider2D& collider);
void Unregister(Collider2D& collider);

/// Makes the body and moves the fixtures of the object's enabled colliders onto it.
void Build(Rigidbody2D& body);
/// Removes the body; its colliders go back to static bodies of their own at the next sync.
void Teardown(Rigidbody2D& body);
/// Makes the fixture, on the object's Rigidbody2D when it has a body, else on its own body.
void Build(Collider2D& collider);
void Teardown(Collider2D& collider);
/// Makes the fixture again (size, offset, trigger flag or scale changed).
void Rebuild(Collider2D& collider);
void ApplyType(Rigidbody2D& body);

/// Pushes transforms that changed since the last push into their bodies, rebuilds shapes
/// whose scale changed and builds colliders left without a fixture. Cheap when nothing moved:
/// one read of each enabled object's transform.
void SyncTransforms();
/// One frame of simulation: sync, step, write dynamic bodies back to their transforms.
void Step(float dt);

[[nodiscard]] bool IsInMask(int layer, int layerMask);
[[nodiscard]] b2Vec2 ToB2(Vec2 v);
[[nodiscard]] Vec2 FromB2(b2Vec2 v);
[[nodiscard]] Collider2D* ColliderOf(b2Fixture* fixture);

} // namespace bv::physics
