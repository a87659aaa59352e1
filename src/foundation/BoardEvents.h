#pragma once
// The play events that the meta-game, the sounds and the vibration count, on small bases of
// the board and the game controller: those sit above the profile they report to, so the
// events themselves live down here. `Grid::DeleteRowsEvent` and
// `GameController::EndOfGameEvent` still read as they always have.
#include "foundation/Event.h"

namespace bv
{

struct GridEvents
{
    // Score added, lines cleared, combo; raised after the score was added.
    static inline Event<int, int, int> PlayerMoveEvent;
    static inline Event<int> DeleteRowsEvent; // lines cleared by one move
    static inline Event<> DeleteTopRowEvent;
    static inline Event<> CleanFieldEvent;
};

struct GameControllerEvents
{
    static inline Event<bool> ChangePauseStateEvent; // paused
    static inline Event<bool> EndOfGameEvent;        // game over (false: task completed)
    static inline Event<int> MakeComboEvent;         // combo counter, 2 or more
};

} // namespace bv
