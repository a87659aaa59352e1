#include "engine/Backend.h"
#include "engine/Engine.h"

#include <algorithm>
#include <chrono>

namespace bv
{

namespace
{
/// Fixed time steps, injected input, nothing drawn: frames run as fast as the machine goes.
/// In real-time mode a frame lasts what the wall clock says, for tests that watch requests.
class HeadlessBackend final : public Backend
{
public:
    bool Init(const EngineConfig& config) override
    {
        m_fixedDelta = config.fixedDelta > 0.0f ? config.fixedDelta : 1.0f / 60.0f;
        m_last = Clock::now();
        return true;
    }
    void Shutdown() override {}
    float BeginFrame() override
    {
        const auto now = Clock::now();
        const float wall = std::chrono::duration<float>(now - m_last).count();
        m_last = now;
        if (!Engine::Config().realTime)
            return m_fixedDelta;
        return std::clamp(wall, 0.0f, 0.1f);
    }
    void EndFrame() override {}
    [[nodiscard]] bool IsHeadless() const override { return true; }

private:
    using Clock = std::chrono::steady_clock;
    float m_fixedDelta = 1.0f / 60.0f;
    Clock::time_point m_last;
};
} // namespace

std::unique_ptr<Backend> CreateHeadlessBackend()
{
    return std::make_unique<HeadlessBackend>();
}

} // namespace bv
