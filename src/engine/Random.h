#pragma once
// The one random generator of the run. Seedable so that tests, bots and replays repeat.
#include <cstdint>
#include <random>

namespace bv
{

class Random
{
public:
    static void Seed(uint64_t seed);
    [[nodiscard]] static uint64_t CurrentSeed();
    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    [[nodiscard]] static int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    [[nodiscard]] static float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    [[nodiscard]] static float Value();
    [[nodiscard]] static std::mt19937_64& Generator();
};

} // namespace bv
