/*
 * Runs a delayed action as a routine whose frame owns it.
 */
#include "foundation/BehaviourExtensions.h"

namespace bv
{

Routine BehaviourExtensions::InvokeImpl(std::function<void()> action, float seconds)
{
    co_await Wait::Seconds(seconds);
    action();
}

} // namespace bv
