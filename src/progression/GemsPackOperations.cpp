#include "progression/GemsPackOperations.h"

#include "core/EventManager.h"

namespace bv
{

void Bought(const GemsPack& pack)
{
    EventManager::GemsPackWasBoughtEvent.SafeInvoke(pack);
    EventManager::GemsEarningEvent.SafeInvoke("buyGemsPack", pack.addGems);
}

} // namespace bv
