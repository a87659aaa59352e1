/*
 * Box2D calls in here while it steps or while a fixture is destroyed, and contacts become queued
 * events instead of immediate hook calls. Dispatch later takes the queue and passes each pair
 * through Send twice, so both objects hear of the other's collider. Separately, ShouldCollide
 * consults a symmetric layer matrix of one 32-bit mask per layer, which decides whether a pair may
 * make contact at all.
 */
#include "engine/physics/ContactRouter.h"

#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace bv::physics
{
namespace
{

bool IsValidLayer(int layer)
{
    return layer >= 0 && layer < 32;
}

/// Calls the contact hook on every component of `self`'s object, `other` being the collider
/// it touched. Each call may destroy or deactivate anything, so every call re-checks.
template <class Hook> void Send(Hook hook, Collider2D& self, Collider2D& other)
{
    if (self.IsDestroyed() || other.IsDestroyed())
        return;
    GameObject& object = self.gameObject();
    // Holds the object through the loop: a hook may drop its last other owner, and the checks
    // below read it again.
    const std::shared_ptr<GameObject> keepAlive = object.weak_from_this().lock();
    if (object.IsDestroyed() || !object.ActiveInHierarchy())
        return;
    // Iterates over a held copy, so hooks that add or remove components cannot invalidate the loop
    // or free the component being called.
    const std::vector<std::shared_ptr<Component>> components = object.Components();
    for (const auto& component : components)
    {
        if (other.IsDestroyed() || object.IsDestroyed() || !object.ActiveInHierarchy())
            return;
        if (component->IsDestroyed())
            continue;
        ((*component).*hook)(other);
    }
}

} // namespace

void ContactRouter::BeginContact(b2Contact* contact)
{
    Collect(contact, true);
}

void ContactRouter::EndContact(b2Contact* contact)
{
    Collect(contact, false);
}

void ContactRouter::Collect(b2Contact* contact, bool enter)
{
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    const bool trigger = fixtureA->IsSensor() || fixtureB->IsSensor();
    // Solid colliders report only their first touch; their parting is of no use to anyone.
    if (!trigger && !enter)
        return;
    Collider2D* a = ColliderOf(fixtureA);
    Collider2D* b = ColliderOf(fixtureB);
    if (!a || !b)
        return;
    // A contact also ends while a collider is being destroyed; its handle is expired then
    // and the pair is skipped at dispatch.
    const Kind kind = !trigger ? Kind::CollisionEnter
                      : enter  ? Kind::TriggerEnter
                               : Kind::TriggerExit;
    // Weak handles, because the event outlives this callback and must not keep a collider alive
    // until Dispatch.
    m_events.push_back({kind, a->weak_from_this(), b->weak_from_this()});
}

bool ContactRouter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    if (!b2ContactFilter::ShouldCollide(fixtureA, fixtureB))
        return false;
    const Collider2D* a = ColliderOf(fixtureA);
    const Collider2D* b = ColliderOf(fixtureB);
    // A fixture without a collider has no layer, so Box2D's own filter decides alone.
    if (!a || !b)
        return true;
    return !IsLayerCollisionIgnored(a->gameObject().Layer(), b->gameObject().Layer());
}

void ContactRouter::Dispatch()
{
    if (m_events.empty())
        return;
    std::vector<Event> events;
    // Hooks can destroy fixtures, which re-enters Collect and appends to m_events; swapping first
    // keeps that from invalidating this loop.
    events.swap(m_events);
    for (const Event& event : events)
    {
        const std::shared_ptr<Component> a = event.a.lock();
        const std::shared_ptr<Component> b = event.b.lock();
        if (!a || !b)
            continue;
        auto& colliderA = static_cast<Collider2D&>(*a);
        auto& colliderB = static_cast<Collider2D&>(*b);
        const auto hook = event.kind == Kind::CollisionEnter ? &Component::OnCollisionEnter2D
                          : event.kind == Kind::TriggerEnter ? &Component::OnTriggerEnter2D
                                                             : &Component::OnTriggerExit2D;
        Send(hook, colliderA, colliderB);
        Send(hook, colliderB, colliderA);
    }
}

void ContactRouter::SetIgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    if (!IsValidLayer(layerA) || !IsValidLayer(layerB))
        return;
    const uint32_t bitA = 1u << layerA;
    const uint32_t bitB = 1u << layerB;
    if (ignore)
    {
        // Both entries are set so that argument order never matters: ignoring layers 3 and 5 sets
        // bit 5 in entry 3 and bit 3 in entry 5.
        m_ignoredLayers[layerA] |= bitB;
        m_ignoredLayers[layerB] |= bitA;
    }
    else
    {
        m_ignoredLayers[layerA] &= ~bitB;
        m_ignoredLayers[layerB] &= ~bitA;
    }
}

bool ContactRouter::IsLayerCollisionIgnored(int layerA, int layerB) const
{
    // Out-of-range layers count as not ignored; this also keeps the index and the shift within 0
    // to 31.
    if (!IsValidLayer(layerA) || !IsValidLayer(layerB))
        return false;
    return (m_ignoredLayers[layerA] >> layerB) & 1u;
}

} // namespace bv::physics
