#pragma once

namespace bv
{

/// Fills every slot of the run-state with the service the game runs with. The app calls it
/// once before the first scene; game tests call it after RunState::Reset and then replace
/// the slots they watch.
void WireRunState();

} // namespace bv
