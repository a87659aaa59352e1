#pragma once
// 2-D physics over Box2D. A collider on an object without a Rigidbody2D is static and follows
// its transform; a kinematic body follows its transform (game code moves it); a dynamic body
// moves under gravity and impulses and writes its transform back after each step (position
// and rotation; depth stays). Moving a dynamic body's transform places the body there.
// A collider rides on the enabled Rigidbody2D of its own object (not of a parent); shapes are
// sized by the object's world scale. Bodies and fixtures exist while their components are
// enabled and active; a copy made by Instantiate gets its own.
// Trigger colliders report OnTriggerEnter2D/OnTriggerExit2D to every component of both
// objects (disabled components too), right after the step in the physics phase of the frame.
// A contact needs a dynamic body on one side. Exits are reported when a collider is disabled
// or moved away; when it was destroyed, its pair is not reported. Two solid colliders that
// begin to touch report OnCollisionEnter2D to every component of both objects, in the same
// phase; a pair that stays in contact reports once. Layers are the objects'
// layers (0 to 31).
#include "engine/Component.h"
#include "engine/Math.h"

#include <optional>
#include <vector>

namespace bv
{

enum class BodyType
{
    Static,
    Kinematic,
    Dynamic,
};

class Rigidbody2D : public Behaviour<Rigidbody2D>
{
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& o);
    ~Rigidbody2D() override;

    [[nodiscard]] BodyType Type() const { return m_type; }
    void SetType(BodyType type);
    [[nodiscard]] bool IsKinematic() const { return m_type == BodyType::Kinematic; }
    void SetKinematic(bool kinematic)
    {
        SetType(kinematic ? BodyType::Kinematic : BodyType::Dynamic);
    }
    [[nodiscard]] float GravityScale() const { return m_gravityScale; }
    void SetGravityScale(float scale);
    [[nodiscard]] Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    [[nodiscard]] float AngularVelocity() const;
    void AddImpulse(Vec2 impulse);
    /// Angular impulse in Box2D units (kg m^2 / s).
    void AddTorqueImpulse(float impulse);

    void OnEnable() override;
    void OnDisable() override;

    struct Impl;
    Impl* impl = nullptr;

private:
    BodyType m_type = BodyType::Dynamic;
    float m_gravityScale = 1.0f;
};

class Collider2D : public Component
{
public:
    Collider2D() = default;
    Collider2D(const Collider2D& o) : Component(o), isTrigger(o.isTrigger), offset(o.offset) {}
    ~Collider2D() override;

    bool isTrigger = false;
    Vec2 offset;

    void OnEnable() override;
    void OnDisable() override;
    /// Re-creates the shape after a change of size, offset or trigger flag. Such changes (and
    /// changes of the object's scale) are also picked up by the next step or query.
    void Refresh();
    /// The enabled Rigidbody2D on this object that carries the collider, or nullptr when the
    /// collider sits on a static body of its own.
    [[nodiscard]] Rigidbody2D* AttachedRigidbody() const;
    /// Whether the world point lies inside this collider (false while it is disabled).
    [[nodiscard]] bool OverlapPoint(Vec2 point) const;

    struct Impl;
    Impl* impl = nullptr;
};

class BoxCollider2D : public Behaviour<BoxCollider2D, Collider2D>
{
public:
    Vec2 size{1.0f, 1.0f};
};

class CircleCollider2D : public Behaviour<CircleCollider2D, Collider2D>
{
public:
    float radius = 0.5f;
};

/// A convex polygon in local coordinates (3 to 8 points, counter-clockwise).
class PolygonCollider2D : public Behaviour<PolygonCollider2D, Collider2D>
{
public:
    std::vector<Vec2> points;
};

struct RaycastHit2D
{
    Collider2D* collider = nullptr; // valid for the current frame
    Vec2 point;
    Vec2 normal;
    float distance = 0.0f;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D
{
public:
    static constexpr int kAllLayers = ~0;
    /// World gravity in units per second squared (default (0, -9.81)).
    static void SetGravity(Vec2 gravity);
    [[nodiscard]] static Vec2 Gravity();
    /// Colliders on these two layers pass through each other and raise no trigger calls.
    /// Read when two shapes begin to overlap. Gravity and this matrix last until the engine
    /// shuts down.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    [[nodiscard]] static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Queries see every enabled collider, triggers included, where its transform is now
    // (also one created or moved earlier in this frame). Colliders are valid for this frame.

    /// A collider under a world point on the layers of `layerMask`, nullptr if none. Where
    /// colliders overlap, which one is unspecified (not the topmost by depth).
    [[nodiscard]] static Collider2D* OverlapPoint(Vec2 point, int layerMask = kAllLayers);
    /// Every collider under the point, in no particular order.
    [[nodiscard]] static std::vector<Collider2D*> OverlapPointAll(Vec2 point,
                                                                  int layerMask = kAllLayers);
    /// The nearest collider hit by a ray within `distance` (a non-zero `direction` of any
    /// length). A ray starting inside a collider hits it at distance 0, normal against the
    /// ray.
    [[nodiscard]] static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance,
                                              int layerMask = kAllLayers);
    [[nodiscard]] static int LayerMask(std::initializer_list<int> layers)
    {
        int mask = 0;
        for (int l : layers)
            mask |= 1 << l;
        return mask;
    }
};

} // namespace bv
