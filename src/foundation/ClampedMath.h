#pragma once
// Sums and products of scores, currencies and counts are taken in 64 bits and brought back
// into the int the store and the screens hold by clamping, never by wrapping round: a score
// past the top stays at the top instead of turning negative.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace bv
{

/// `value` within [INT_MIN, INT_MAX].
[[nodiscard]] constexpr int ClampToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

/// A floating-point number from outside (a snapshot's numbers) as an int: truncated toward
/// zero like a cast, but clamped to the int's range, and 0 for NaN.
[[nodiscard]] constexpr int TruncateToInt(double value)
{
    if (!(value == value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

/// a + b, clamped to int.
[[nodiscard]] constexpr int AddClamped(int a, int64_t b)
{
    // |b| above 2^62 cannot change the clamped result, and keeps the sum inside 64 bits.
    constexpr int64_t kReach = int64_t{1} << 62;
    return ClampToInt(int64_t{a} + std::clamp(b, -kReach, kReach));
}

/// a × b, clamped to int.
[[nodiscard]] constexpr int MultiplyClamped(int a, int b)
{
    return ClampToInt(int64_t{a} * int64_t{b});
}

} // namespace bv
