#pragma once
#include "app/AppOptions.h"

namespace bv
{

/// Starts the engine with the options, registers the scenes, runs until quit; the exit code.
int RunApplication(const AppOptions& options);

} // namespace bv
