/*
 * Starts a headless engine before each test, advances it by calls to Engine::Step, and shuts it
 * down afterwards. SetUp registers and loads an empty scene, then runs one frame before the test
 * body begins. Injected input takes effect through the frames stepped after it.
 */
#include "support/EngineFixture.h"

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"

namespace bv::test
{

void EngineTest::SetUp()
{
    EngineConfig config;
    config.headless = true;
    config.seed = 1;
    config.gamepads = s_gamepads;
    // A fatal failure here keeps the test body from running on an engine that did not start.
    ASSERT_TRUE(Engine::Init(config));
    SceneManager::Register("Test", 1000, [](Scene&) {});
    SceneManager::LoadScene("Test");
    StepFrames(1);
}

void EngineTest::TearDown()
{
    // What a test may have replaced of the engine's services goes back to the real ones.
    WebRequest::SetTransport(nullptr);
    Device::SetUrlOpener(nullptr);
    Device::SetClipboardWriter(nullptr);
    Device::SetAppVersion(std::nullopt);
    EventSystem::SetEnabled(true);
    Engine::Shutdown();
}

void EngineTest::StepFrames(int64_t n)
{
    for (int64_t i = 0; i < n; ++i)
        Engine::Step();
}

void EngineTest::StepSeconds(double seconds)
{
    // The margin of 1e-9 absorbs rounding in the summed clock: 60 frames of 1/60 s may end a hair
    // below 1.0, which would otherwise cost a 61st frame.
    const double end = Time::GameTime() + seconds;
    // Bounded so that a paused clock cannot hang a test.
    for (int guard = 0; Time::GameTime() < end - 1e-9 && guard < 1'000'000; ++guard)
        Engine::Step();
}

void EngineTest::TapUi(const std::string& name)
{
    const Ref<GameObject> object = GameObject::Find(name);
    ASSERT_TRUE(object.IsValid()) << name;
    const UIRect* rect = object->GetComponent<UIRect>();
    ASSERT_NE(rect, nullptr) << name;
    const Rect screen = rect->ScreenRect();
    const Vec2 centre{screen.x + screen.width / 2.0f, screen.y + screen.height / 2.0f};
    Input::InjectPress(centre);
    StepFrames(1);
    Input::InjectRelease(centre);
    StepFrames(1);
}

} // namespace bv::test
