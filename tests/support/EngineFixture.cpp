#include "support/EngineFixture.h"

#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace bv::test
{

void EngineTest::SetUp()
{
    EngineConfig config;
    config.headless = true;
    config.seed = 1;
    ASSERT_TRUE(Engine::Init(config));
    SceneManager::Register("Test", 1000, [](Scene&) {});
    SceneManager::LoadScene("Test");
    StepFrames(1);
}

void EngineTest::TearDown()
{
    Engine::Shutdown();
}

void EngineTest::StepFrames(int64_t n)
{
    for (int64_t i = 0; i < n; ++i)
        Engine::Step();
}

void EngineTest::StepSeconds(double seconds)
{
    const double end = Time::GameTime() + seconds;
    // Bounded so that a paused clock cannot hang a test.
    for (int guard = 0; Time::GameTime() < end - 1e-9 && guard < 1'000'000; ++guard)
        Engine::Step();
}

} // namespace bv::test
