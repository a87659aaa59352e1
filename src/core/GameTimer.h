#pragma once
// The task timer's static side: what the game core listens to. The timer itself comes with
// the timed tasks.
#include "core/Event.h"

namespace bv
{

class GameTimer
{
public:
    /// Raised when the task timer reaches 0.
    static inline Event<> TimerEndedEvent;
    /// Whole seconds left.
    static inline int TimeLeft = 0;
};

} // namespace bv
