#pragma once
// Granting a gems pack, a real-money item that can be bought any number of times.
#include "progression/GemsPack.h"

namespace bv
{

/// Always false: a gems pack is never used up.
[[nodiscard]] constexpr bool IsAlreadyBought(const GemsPack& /*pack*/)
{
    return false;
}
/// Grants the pack: raises GemsPackWasBoughtEvent (the profile adds addGems), then
/// GemsEarningEvent("buyGemsPack", addGems).
void Bought(const GemsPack& pack);

} // namespace bv
