#pragma once
// Small particle effects made of copies of one picture: a burst throws a number of particles
// out at once, a stream keeps emitting at a rate while it plays. Each particle leaves the
// effect's own position in a random direction of its cone, falls with its gravity, and fades
// and shrinks from its start to its end values over its life, then is destroyed.
//
// The picture is an inactive child (`m_template`) holding a SpriteRenderer on a world object
// or an Image on a UI object; particles are its siblings-to-be under the effect, so speeds
// and gravity are in the parent's units (world units, or canvas reference units for UI).
// Particles move in Update on game time (or real time with m_unscaledTime). The effect's own
// generator draws the directions, so a burst never shifts the game's random sequence.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <cstdint>
#include <random>
#include <vector>

namespace bv
{

class GameObject;

class ParticleBurst : public Behaviour<ParticleBurst>
{
public:
    /// The picture copied for each particle; kept inactive.
    Ref<GameObject> m_template;
    /// Particles thrown out at once by Play.
    int m_burstCount = 20;
    /// Particles a second while the stream plays (0: a burst only).
    float m_emitRate = 0.0f;
    /// Seconds a stream emits after Play (0: until Stop).
    float m_duration = 0.0f;
    /// Seconds a particle lives, drawn between the two.
    float m_lifetimeMin = 0.6f;
    float m_lifetimeMax = 1.0f;
    /// Start speed, drawn between the two (units a second).
    float m_speedMin = 2.0f;
    float m_speedMax = 4.0f;
    /// Direction of the cone's middle and its full width, degrees (0 right, 90 up).
    float m_angle = 90.0f;
    float m_spread = 360.0f;
    /// Units a second squared.
    Vec2 m_gravity{0.0f, 0.0f};
    /// Scale of the picture and its alpha at birth and at the end of life.
    float m_startScale = 1.0f;
    float m_endScale = 0.2f;
    float m_startAlpha = 1.0f;
    float m_endAlpha = 0.0f;
    bool m_unscaledTime = false;
    uint32_t m_seed = 1;

    ParticleBurst() = default;
    ParticleBurst(const ParticleBurst& o);

    /// Throws out a burst and starts the stream (if it has a rate).
    void Play();
    /// Ends the stream; particles in flight live on.
    void Stop();
    /// Ends the stream and removes every particle now.
    void Clear();
    [[nodiscard]] bool IsEmitting() const { return m_emitting; }
    [[nodiscard]] int AliveCount() const { return static_cast<int>(m_particles.size()); }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    struct Particle
    {
        Ref<GameObject> object;
        Vec2 position;
        Vec2 velocity;
        float age = 0.0f;
        float life = 1.0f;
    };
    void Emit(int count);
    void Move(Particle& particle, float dt);
    [[nodiscard]] float Draw(float low, float high);

    std::vector<Particle> m_particles;
    std::minstd_rand m_random;
    bool m_emitting = false;
    float m_emitClock = 0.0f; // seconds since Play
    float m_emitCarry = 0.0f; // particles owed to the rate, not yet whole
};

} // namespace bv
