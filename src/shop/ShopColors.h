#pragma once
// The colours of the shop's price labels: white when the balance reaches the price, red
// when it does not.
#include "engine/Math.h"

namespace bv
{

inline constexpr Color kAvaliableColor{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kUnavaliableColor{0.98039216f, 0.47058824f, 0.47058824f, 1.0f};

/// The colour of a price label for a balance (decimal prices are compared with the whole
/// balance, as the purchase itself compares them).
[[nodiscard]] constexpr Color PriceColor(double price, int balance)
{
    return price <= static_cast<double>(balance) ? kAvaliableColor : kUnavaliableColor;
}

} // namespace bv
