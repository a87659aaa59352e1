#pragma once
// A loaded Ostrel scene driven by injected touches on board cells, and boards written as
// ASCII art in board coordinates: one text line per row, top row first, '#' filled, '.'
// empty (odd columns are drawn half a cell lower on screen, not in the text).
#include "core/Figure.h"
#include "engine/Math.h"
#include "games/common/GameSceneFixture.h"

#include <string>
#include <vector>

namespace bv::test
{

class OstrelSceneTest : public GameSceneTest
{
protected:
    void SetUp() override;

    /// Steps until the game accepts moves (not paused, cells at rest, a current figure).
    static void WaitUntilReady(int maxFrames = 900) { StepUntil(IsReady, maxFrames); }
    [[nodiscard]] static bool IsReady();

    /// Drops a tracing under way, then sets the board.
    static void SetBoard(const std::string& ascii);
    [[nodiscard]] static std::string EmptyBoard();

    /// Odd columns stand half a cell lower.
    [[nodiscard]] static Vec2 ScreenOfCell(Vec2Int cell);

    /// Presses on the first cell and passes over all of them, one frame each; the finger
    /// stays down.
    static void Trace(const std::vector<Vec2Int>& cells) { TraceWith(cells, ScreenOfCell); }
};

} // namespace bv::test
