/*
 * Keeps one static RunState; Reset assigns over it, so references from Current stay valid.
 */
#include "foundation/RunState.h"

namespace bv
{

namespace
{
RunState s_current;
} // namespace

RunState& RunState::Current()
{
    return s_current;
}

void RunState::Reset()
{
    s_current = RunState{};
}

} // namespace bv
