#pragma once
// A game scene played with keys: the board's cursor stepped with the arrows, Activate on it,
// the other game keys pressed one frame each. The first key after the pointer only shows the
// focus, so Wake comes before anything else.
#include "engine/Input.h"
#include "engine/Math.h"

#include <vector>

namespace bv
{
class BoardCursor;
}

namespace bv::test
{

/// The scene's cursor (on the object of its input), or nullptr.
[[nodiscard]] BoardCursor* FindCursor();
/// One key, then one frame.
void PressKey(Key key);
/// Brings the keys to life (the ring shows) and checks that the board has the focus.
void WakeKeys();
/// Steps the cursor with arrows to `cell`, x first; each step is one frame.
void MoveCursorTo(Vec2Int cell);
/// Goes to the path's first cell with the pen up, puts it down there and steps along the path
/// (each cell a neighbour of the one before); the pen stays as the path leaves it.
void TraceWithCursor(const std::vector<Vec2Int>& path);

} // namespace bv::test
