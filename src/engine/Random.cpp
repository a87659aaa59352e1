#include "engine/Random.h"

#include <algorithm>
#include <chrono>

namespace bv
{

namespace
{

uint64_t ClockSeed()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // A clock reading of exactly 0 would mean "seed from the clock" again.
    const uint64_t seed = static_cast<uint64_t>(ticks) ^ 0x9e3779b97f4a7c15ull;
    return seed == 0 ? 1 : seed;
}

struct RandomState
{
    uint64_t seed = 0;
    std::mt19937_64 generator;

    RandomState()
    {
        seed = ClockSeed();
        generator.seed(seed);
    }
};

RandomState& State()
{
    static RandomState state;
    return state;
}

} // namespace

void Random::Seed(uint64_t seed)
{
    RandomState& state = State();
    state.seed = seed == 0 ? ClockSeed() : seed;
    state.generator.seed(state.seed);
}

uint64_t Random::CurrentSeed()
{
    return State().seed;
}

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive)
    {
        return minInclusive;
    }
    std::uniform_int_distribution<int> distribution(minInclusive, maxExclusive - 1);
    return distribution(State().generator);
}

float Random::Range(float minInclusive, float maxInclusive)
{
    if (maxInclusive <= minInclusive)
    {
        return minInclusive;
    }
    // uniform_real_distribution is half-open; scaling a closed [0, 1] draw keeps both ends.
    const float value = minInclusive + (maxInclusive - minInclusive) * Value();
    // Float rounding may step just past the top end.
    return std::min(value, maxInclusive);
}

float Random::Value()
{
    constexpr uint64_t kSteps = 1ull << 24;
    const uint64_t draw = State().generator() % (kSteps + 1);
    return static_cast<float>(draw) / static_cast<float>(kSteps);
}

std::mt19937_64& Random::Generator()
{
    return State().generator;
}

} // namespace bv
