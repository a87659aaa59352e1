/*
 * Emits copies of a template object as particles and animates them by hand until their life runs
 * out. Play gives one burst at once and, with a positive rate, starts a steady stream that Update
 * feeds. Update emits first, then moves every particle, then removes the expired ones, so a
 * particle born in a frame already moves in it. Stop ends only the stream and lets live particles
 * finish, while Clear destroys them too. Positions are local to this object, so particles follow
 * it when it moves.
 */
#include "engine/ParticleBurst.h"

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bv
{

namespace
{

void SetLook(GameObject& object, float scale, float alpha)
{
    object.transform().SetLocalScale(scale);
    for (SpriteRenderer* renderer : object.GetComponentsInChildren<SpriteRenderer>(true))
        renderer->SetAlpha(alpha);
    for (Graphic* graphic : object.GetComponentsInChildren<Graphic>(true))
        graphic->color.a = alpha;
}

} // namespace

// Copies settings by name: one added to the class must be added here too, or copies fall back to
// its default.
ParticleBurst::ParticleBurst(const ParticleBurst& o)
    : Behaviour<ParticleBurst>(o), m_template(o.m_template), m_burstCount(o.m_burstCount),
      m_emitRate(o.m_emitRate), m_duration(o.m_duration), m_lifetimeMin(o.m_lifetimeMin),
      m_lifetimeMax(o.m_lifetimeMax), m_speedMin(o.m_speedMin), m_speedMax(o.m_speedMax),
      m_angle(o.m_angle), m_spread(o.m_spread), m_gravity(o.m_gravity),
      m_startScale(o.m_startScale), m_endScale(o.m_endScale), m_startAlpha(o.m_startAlpha),
      m_endAlpha(o.m_endAlpha), m_unscaledTime(o.m_unscaledTime), m_seed(o.m_seed)
{
    // A copy starts with no particles of its own: those of the original are not its.
}

void ParticleBurst::Awake()
{
    // The same seed gives the same sequence of draws, so an effect repeats from run to run.
    m_random.seed(m_seed);
    if (GameObject* picture = m_template.Get())
        picture->SetActive(false);
}

// Particles still alive from an earlier Play stay, and the stream's clock and fraction start again
// from zero.
void ParticleBurst::Play()
{
    Emit(m_burstCount);
    m_emitting = m_emitRate > 0.0f;
    m_emitClock = 0.0f;
    m_emitCarry = 0.0f;
}

void ParticleBurst::Stop()
{
    m_emitting = false;
}

void ParticleBurst::Clear()
{
    Stop();
    for (Particle& particle : m_particles)
        if (particle.object)
            Destroy(particle.object);
    m_particles.clear();
}

void ParticleBurst::OnDisable()
{
    // A hidden effect would otherwise hold its particles frozen mid-flight until shown again.
    Clear();
}

void ParticleBurst::OnCloned(const CloneMap& map)
{
    // The copy constructor took over the original's reference; the clone map turns it into the one
    // this clone should use.
    m_template = map.Remap(m_template);
}

float ParticleBurst::Draw(float low, float high)
{
    // The distribution needs low <= high. Equal or reversed bounds give low and use up no random
    // number.
    if (high <= low)
        return low;
    return std::uniform_real_distribution<float>(low, high)(m_random);
}

void ParticleBurst::Emit(int count)
{
    const GameObject* picture = m_template.Get();
    if (picture == nullptr)
        return;
    for (int i = 0; i < count; ++i)
    {
        Ref<GameObject> object = Instantiate(*picture, &transform());
        if (!object)
            continue;
        // Degrees run from the x axis towards y: angle 90 with spread 30 gives directions from 75
        // to 105.
        const float degrees = m_angle + Draw(-m_spread / 2.0f, m_spread / 2.0f);
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        const float speed = Draw(m_speedMin, m_speedMax);
        // The floor of 0.01 on life keeps the division by it in Move away from zero.
        Particle particle{.object = object,
                          .position = {0.0f, 0.0f},
                          .velocity = {std::cos(radians) * speed, std::sin(radians) * speed},
                          .life = std::max(Draw(m_lifetimeMin, m_lifetimeMax), 0.01f)};
        object->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        SetLook(*object, m_startScale, m_startAlpha);
        // The template was hidden in Awake, so its copy has to be switched on, here only after its
        // place and look are set.
        object->SetActive(true);
        m_particles.push_back(particle);
    }
}

void ParticleBurst::Move(Particle& particle, float dt)
{
    particle.age += dt;
    // Velocity changes before position, so gravity acts in the very first step: from rest, gravity
    // -10 and dt 0.1 give velocity -1 and a move of -0.1.
    particle.velocity.x += m_gravity.x * dt;
    particle.velocity.y += m_gravity.y * dt;
    particle.position.x += particle.velocity.x * dt;
    particle.position.y += particle.velocity.y * dt;
    GameObject& object = *particle.object;
    const float z = object.transform().LocalPosition().z;
    object.transform().SetLocalPosition({particle.position.x, particle.position.y, z});
    // The last step may carry age past life; the clamp stops scale and alpha at their end values.
    const float t = std::clamp(particle.age / particle.life, 0.0f, 1.0f);
    SetLook(object, Lerp(m_startScale, m_endScale, t), Lerp(m_startAlpha, m_endAlpha, t));
}

void ParticleBurst::Update()
{
    const float dt = m_unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (m_emitting)
    {
        m_emitClock += dt;
        m_emitCarry += m_emitRate * dt;
        // Whole particles are emitted and the fraction is carried over: at rate 20 and dt 0.03 the
        // carry goes 0.6, then 1.2, which emits one and keeps 0.2.
        const int due = static_cast<int>(m_emitCarry);
        m_emitCarry -= static_cast<float>(due);
        Emit(due);
        // Checked after emitting, so the frame that reaches the limit still emits its share. A
        // duration of 0 or less streams until Stop.
        if (m_duration > 0.0f && m_emitClock >= m_duration)
            m_emitting = false;
    }
    for (Particle& particle : m_particles)
        if (particle.object)
            Move(particle, dt);
    std::erase_if(m_particles,
                  [](const Particle& particle)
                  {
                      // The object may have been destroyed from elsewhere; its entry is then just
                      // dropped.
                      if (!particle.object)
                          return true;
                      if (particle.age < particle.life)
                          return false;
                      Destroy(particle.object);
                      return true;
                  });
}

} // namespace bv
