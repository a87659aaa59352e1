#pragma once
#include "app/AppOptions.h"

namespace bv
{

/// Starts the engine with the options, registers the scenes, runs until quit; the exit code.
int RunApplication(const AppOptions& options);

/// For the launches that open their scene at once (the bots, the automation): makes what
/// start-up makes for the whole run before its first scene, in start-up's order: the store
/// brought to the current layout, the profile (which hands the feature levels to the store)
/// and the audio controller. The server checks and the clock stay out: they need a server.
/// Needs the running engine.
void InitRunServices();

} // namespace bv
