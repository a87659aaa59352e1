// The frame loop under load: 1,000 sprite objects, each with a small Update and a routine
// that waits a frame, run headless. Prints frames per second and the peak memory.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{

class Spinner : public bv::Behaviour<Spinner>
{
public:
    float angle = 0.0f;
    int routineSteps = 0;
    void Start() override { StartRoutine(Tick()); }
    void Update() override
    {
        angle += 90.0f * bv::Time::DeltaTime();
        transform().SetLocalRotation(angle);
    }

private:
    bv::Routine Tick()
    {
        for (;;)
        {
            ++routineSteps;
            co_await bv::Wait::NextFrame();
        }
    }
};

long PeakMemoryKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    const int objects = 1000;
    const int frames = argc > 1 ? std::atoi(argv[1]) : 20000;
    bv::EngineConfig config;
    config.headless = true;
    config.seed = 1;
    if (!bv::Engine::Init(config))
        return 1;
    auto sprite = bv::Sprite::FromPixels("dot", 4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
    bv::SceneManager::Register(
        "Bench", 0,
        [&](bv::Scene&)
        {
            for (int i = 0; i < objects; ++i)
            {
                auto go = bv::GameObject::Create("Sprite");
                go->transform().SetLocalPosition({float(i % 40), float(i / 40), 0});
                go->AddComponent<bv::SpriteRenderer>().sprite = sprite;
                go->AddComponent<Spinner>();
            }
        });
    bv::SceneManager::LoadScene("Bench");
    bv::Engine::Run(10); // build and start everything before measuring

    const auto begin = std::chrono::steady_clock::now();
    bv::Engine::Run(frames);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    bv::Engine::Shutdown();

    std::printf("frame loop: %d objects, %d frames in %.3f s: %.0f frames/s, %.2f us/frame\n",
                objects, frames, seconds, frames / seconds, seconds * 1e6 / frames);
    std::printf("peak memory: %.1f MB\n", PeakMemoryKiB() / 1024.0);
    return 0;
}
