// Weak stand-ins so the core links while the subsystems are written; each subsystem's
// strong definition replaces its stand-in. This file goes once all of them exist.
#include "engine/Backend.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/detail/Systems.h"

#include <fmt/format.h>

#include <cstdio>

#define BV_WEAK __attribute__((weak))

namespace bv
{
namespace detail
{
BV_WEAK void PhysicsInit() {}
BV_WEAK void PhysicsShutdown() {}
BV_WEAK void PhysicsStep(float) {}
BV_WEAK void UiInit() {}
BV_WEAK void UiShutdown() {}
BV_WEAK void UiProcessInput() {}
BV_WEAK void AnimatorsUpdate(float) {}
BV_WEAK void WebInit() {}
BV_WEAK void WebShutdown() {}
BV_WEAK void WebPump() {}
BV_WEAK void AudioInit(bool) {}
BV_WEAK void AudioShutdown() {}
} // namespace detail
BV_WEAK std::unique_ptr<Backend> CreateSdlBackend() { return nullptr; }
BV_WEAK void Log::Write(LogLevel, std::string_view line) { std::fprintf(stderr, "%.*s\n", (int)line.size(), line.data()); }
BV_WEAK void Log::SetEcho(bool) {}
BV_WEAK void Random::Seed(uint64_t) {}
} // namespace bv
namespace bv
{
BV_WEAK void Log::SetFile(const std::filesystem::path&) {}
}
