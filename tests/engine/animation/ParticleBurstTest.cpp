// Particle effects: a burst's particles fly, fall, fade and are gone after their life; a
// stream emits at its rate for its duration; the picture itself is never shown or moved.
#include "engine/ParticleBurst.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Widgets.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bv
{
namespace
{

// Every test sets the effect's fields first, steps a frame, then calls Play and looks at the
// children. Lifetimes and, where distance matters, speeds get equal minimum and maximum, which
// leaves one possible value and lets the expected positions and alphas be worked out by hand.
class ParticleBurstTest : public test::EngineTest
{
protected:
    /// An effect at (5, 5) whose picture is a sprite child "spark".
    static ParticleBurst& MakeEffect()
    {
        GameObject& object = *GameObject::Create("effect");
        object.transform().SetPosition({5.0f, 5.0f, 0.0f});
        Ref<GameObject> spark = GameObject::Create("spark", &object.transform());
        spark->AddComponent<SpriteRenderer>();
        // Particles() picks children by ActiveSelf, so an active picture would be counted as one
        // more particle in flight.
        spark->SetActive(false);
        auto& effect = object.AddComponent<ParticleBurst>();
        effect.m_template = spark;
        return effect;
    }
    /// The effect's active children: the particles in flight.
    static std::vector<GameObject*> Particles(ParticleBurst& effect)
    {
        std::vector<GameObject*> found;
        for (Transform* child : effect.transform().Children())
            if (child->gameObject().ActiveSelf())
                found.push_back(&child->gameObject());
        return found;
    }
};

TEST_F(ParticleBurstTest, ABurstFliesOutFadesAndIsGoneAfterItsLife)
{
    ParticleBurst& effect = MakeEffect();
    effect.m_burstCount = 12;
    // With one lifetime for all twelve, they are at the same point of their fade when checked and
    // end together.
    effect.m_lifetimeMin = effect.m_lifetimeMax = 0.5f;
    effect.m_speedMin = effect.m_speedMax = 4.0f;
    effect.m_startAlpha = 1.0f;
    effect.m_endAlpha = 0.0f;
    StepFrames(1);
    effect.Play();
    EXPECT_EQ(effect.AliveCount(), 12);
    EXPECT_FALSE(effect.IsEmitting()) << "a burst without a rate emits once";

    StepSeconds(0.25);
    const std::vector<GameObject*> flying = Particles(effect);
    // An assert, since the loop below would pass without checking anything if the list were empty.
    ASSERT_EQ(flying.size(), 12u);
    for (GameObject* particle : flying)
    {
        const Vec3 p = particle->transform().LocalPosition();
        // Half its life at 4 units a second: one unit from the effect, whichever way.
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 1.0f, 0.1f);
        // Halfway from 1 to 0 is 0.5; the bounds leave 0.2 on either side.
        const float alpha = particle->GetComponent<SpriteRenderer>()->color.a;
        EXPECT_GT(alpha, 0.3f);
        EXPECT_LT(alpha, 0.7f);
    }
    // 0.25 + 0.3 = 0.55 seconds in all, just past the life of 0.5.
    StepSeconds(0.3);
    EXPECT_EQ(effect.AliveCount(), 0);
    // The count must be zero at once, but the child objects get one more frame to disappear.
    StepFrames(1);
    EXPECT_TRUE(Particles(effect).empty()) << "the copies are destroyed, not left behind";
    const Ref<GameObject> spark = effect.m_template;
    ASSERT_TRUE(spark);
    EXPECT_FALSE(spark->ActiveSelf()) << "the picture itself stays hidden";
    EXPECT_EQ(spark->transform().LocalPosition().x, 0.0f);
}

TEST_F(ParticleBurstTest, GravityPullsParticlesDownOverTheirFlight)
{
    ParticleBurst& effect = MakeEffect();
    effect.m_burstCount = 5;
    // Angle 0 without spread sends all five along +x, so x shows the speed alone and y the gravity
    // alone.
    effect.m_angle = 0.0f;
    effect.m_spread = 0.0f;
    effect.m_speedMin = effect.m_speedMax = 2.0f;
    effect.m_gravity = {0.0f, -10.0f};
    effect.m_lifetimeMin = effect.m_lifetimeMax = 2.0f;
    StepFrames(1);
    effect.Play();
    StepSeconds(0.5);
    for (GameObject* particle : Particles(effect))
    {
        // After 0.5 s, x = 2 * 0.5 = 1 and y = -10 * 0.5 * 0.5 / 2 = -1.25. The position is local,
        // so the effect's own (5, 5) does not enter.
        const Vec3 p = particle->transform().LocalPosition();
        EXPECT_NEAR(p.x, 1.0f, 0.05f) << "straight right at 2 units a second";
        EXPECT_NEAR(p.y, -1.25f, 0.1f) << "half of g t squared below";
    }
}

TEST_F(ParticleBurstTest, AStreamEmitsAtItsRateUntilItsDurationEnds)
{
    // Both rows end with ten: 10 * 1 s, with a further second in which nothing may be added, and
    // 20 * 0.5 s. A duration of 0 stands for a stream without an end.
    const struct
    {
        const char* what;
        float rate;
        float duration;
        double run;
        int emitted; // particles alive at the end (all live longer than the run)
    } cases[] = {
        {"ten a second for one second", 10.0f, 1.0f, 2.0, 10},
        {"twenty a second, no end yet", 20.0f, 0.0f, 0.5, 10},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ParticleBurst& effect = MakeEffect();
        // No opening burst, so the count comes from the rate alone.
        effect.m_burstCount = 0;
        effect.m_emitRate = c.rate;
        effect.m_duration = c.duration;
        effect.m_lifetimeMin = effect.m_lifetimeMax = 10.0f;
        StepFrames(1);
        effect.Play();
        EXPECT_TRUE(effect.IsEmitting());
        StepSeconds(c.run);
        // One either way, as a particle due right at the end may fall on either side of the last
        // frame.
        EXPECT_NEAR(effect.AliveCount(), c.emitted, 1);
        EXPECT_EQ(effect.IsEmitting(), c.duration == 0.0f);
        // In the endless row the stream is still running here, so Clear has to stop the emission
        // as well as remove the particles.
        effect.Clear();
        EXPECT_EQ(effect.AliveCount(), 0);
        EXPECT_FALSE(effect.IsEmitting());
        DestroyImmediate(effect.gameObject());
    }
}

TEST_F(ParticleBurstTest, UiParticlesFadeTheirImages)
{
    // Built by hand because MakeEffect gives the picture a SpriteRenderer, and here it needs an
    // Image.
    GameObject& object = *GameObject::Create("effect");
    Ref<GameObject> spark = GameObject::Create("spark", &object.transform());
    spark->AddComponent<Image>();
    spark->SetActive(false);
    auto& effect = object.AddComponent<ParticleBurst>();
    effect.m_template = spark;
    effect.m_burstCount = 3;
    effect.m_lifetimeMin = effect.m_lifetimeMax = 1.0f;
    effect.m_startAlpha = 0.8f;
    effect.m_endAlpha = 0.0f;
    effect.m_startScale = 2.0f;
    effect.m_endScale = 0.0f;
    StepFrames(1);
    effect.Play();
    // Half of the one-second life: alpha is halfway from 0.8 to 0, so 0.4, and scale halfway from
    // 2 to 0, so 1.
    StepSeconds(0.5);
    const std::vector<GameObject*> flying = Particles(effect);
    ASSERT_EQ(flying.size(), 3u);
    for (GameObject* particle : flying)
    {
        EXPECT_NEAR(particle->GetComponent<Image>()->color.a, 0.4f, 0.05f);
        EXPECT_NEAR(particle->transform().LocalScale().x, 1.0f, 0.05f);
    }
    // Hiding the effect takes its particles away with it.
    object.SetActive(false);
    // The particles had half a second left to live, so only the hiding can have brought the count
    // to zero.
    EXPECT_EQ(effect.AliveCount(), 0);
}

} // namespace
} // namespace bv
