#pragma once

namespace bv
{

/// Lets the automation read any game scene through the core's per-scene instances (the
/// board, the figure slots, the controller, the timer, the hint, the dialogs and their
/// backdrop), whichever game is loaded, and the run's server clock and its recent sounds and
/// vibrations.
void InstallGameProbe();

} // namespace bv
