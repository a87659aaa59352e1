#include "engine/Backend.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/backend/sdl/SdlGamepads.h"

#include <algorithm>
#include <chrono>

namespace bv
{

namespace
{
/// Fixed time steps, injected input (and pads when asked for), nothing drawn: frames run as fast as
/// the machine goes. In real-time mode a frame lasts what the wall clock says, for tests that watch
/// requests.
class HeadlessBackend final : public Backend
{
public:
    bool Init(const EngineConfig& config) override
    {
        m_fixedDelta = config.fixedDelta > 0.0f ? config.fixedDelta : 1.0f / 60.0f;
        m_last = Clock::now();
        if (config.gamepads)
            m_padsStarted = m_pads.Start(Resources::Root());
        return true;
    }
    void Shutdown() override
    {
        if (m_padsStarted)
            m_pads.Stop();
        m_padsStarted = false;
    }
    float BeginFrame() override
    {
        const auto now = Clock::now();
        const float wall = std::chrono::duration<float>(now - m_last).count();
        m_last = now;
        const float seconds =
            Engine::Config().realTime ? std::clamp(wall, 0.0f, 0.1f) : m_fixedDelta;
        if (m_padsStarted)
        {
            m_pads.PumpEvents();
            m_pads.Update(seconds);
        }
        return seconds;
    }
    void EndFrame() override {}
    [[nodiscard]] bool IsHeadless() const override { return true; }

private:
    using Clock = std::chrono::steady_clock;
    float m_fixedDelta = 1.0f / 60.0f;
    Clock::time_point m_last;
    SdlGamepads m_pads;
    bool m_padsStarted = false;
};
} // namespace

std::unique_ptr<Backend> CreateHeadlessBackend()
{
    return std::make_unique<HeadlessBackend>();
}

} // namespace bv
