// The automation interface: one command line as any text, against a running headless game
// with one small scene. Long steps are cut short: they are the interface working as asked,
// not a fault.
#include "app/Automation.h"
#include "app/RunStateWiring.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Widgets.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{

bool IsLongStep(const std::string& line)
{
    const auto command = nlohmann::json::parse(line, nullptr, false);
    if (!command.is_object())
        return false;
    for (const char* key : {"frames", "seconds"})
    {
        const auto it = command.find(key);
        if (it != command.end() && it->is_number() && it->get<double>() > 30)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_engine = []
    {
        bv::EngineConfig config;
        config.headless = true;
        config.seed = 1;
        if (!bv::Engine::Init(config))
            return false;
        bv::WireRunState();
        bv::SceneManager::Register(
            "Fuzz", 900,
            [](bv::Scene&) { bv::GameObject::Create("lbl_fuzz")->AddComponent<bv::Text>(); });
        bv::SceneManager::LoadScene("Fuzz");
        bv::Engine::Step();
        return true;
    }();
    if (!s_engine)
        return 0;
    const std::string line(reinterpret_cast<const char*>(data), size);
    if (IsLongStep(line))
        return 0;
    bool quit = false;
    (void)bv::RunAutomationCommand(line, quit);
    return 0;
}
