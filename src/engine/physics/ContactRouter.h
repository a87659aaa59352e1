#pragma once
// Box2D's contact callbacks for the world: which fixtures may touch (the layer collision
// matrix), the trigger contacts and the first touch of two solid colliders, collected during
// the step and sent to the components of both objects after it, when game code may change
// the world again. Internal to the engine.
#include "engine/Physics2D.h"

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace bv::physics
{

class ContactRouter : public b2ContactListener, public b2ContactFilter
{
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

    /// Calls OnTriggerEnter2D/OnTriggerExit2D (sensors) and OnCollisionEnter2D (two solid
    /// colliders beginning to touch) for the contacts collected so far, in the order they
    /// happened. Contacts that end during the calls (an object destroyed at once) are
    /// sent the next time. A pair is skipped when either collider is gone by then.
    void Dispatch();
    void Clear() { m_events.clear(); }

    void SetIgnoreLayerCollision(int layerA, int layerB, bool ignore);
    [[nodiscard]] bool IsLayerCollisionIgnored(int layerA, int layerB) const;
    void ResetLayerCollisions() { m_ignoredLayers.fill(0); }

private:
    enum class Kind : uint8_t
    {
        TriggerEnter,
        TriggerExit,
        CollisionEnter,
    };
    struct Event
    {
        Kind kind = Kind::TriggerEnter;
        std::weak_ptr<Component> a;
        std::weak_ptr<Component> b;
    };
    void Collect(b2Contact* contact, bool enter);

    std::vector<Event> m_events;
    std::array<uint32_t, 32> m_ignoredLayers{}; // bit b of entry a: layers a and b never touch
};

} // namespace bv::physics
