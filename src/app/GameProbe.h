#pragma once

namespace bv
{

/// Lets the automation read any game scene through the core's per-scene instances (the
/// board, the figure slots, the controller, the timer), whichever game is loaded.
void InstallGameProbe();

} // namespace bv
