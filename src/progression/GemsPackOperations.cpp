/*
 * Announces a bought gem pack through two events, the pack itself first and its gem amount second.
 */
#include "progression/GemsPackOperations.h"

#include "foundation/EventManager.h"

namespace bv
{

void Bought(const GemsPack& pack)
{
    EventManager::GemsPackWasBoughtEvent.SafeInvoke(pack);
    EventManager::GemsEarningEvent.SafeInvoke("buyGemsPack", pack.addGems);
}

} // namespace bv
