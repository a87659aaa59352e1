#pragma once
// The event type lives in the engine, which raises its own scene events with it.
#include "engine/Event.h"
