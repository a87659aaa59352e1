#pragma once
// A loaded Lantoro scene driven by injected touches: press on a board cell, move the finger
// cell by cell, release; boards written as ASCII art (top row first, '#' filled, '.' empty).
#include "core/Figure.h"
#include "games/common/GameSceneFixture.h"

#include <string>
#include <vector>

namespace bv
{
class GridCellLantoro;
class GridLantoro;
} // namespace bv

namespace bv::test
{

class LantoroSceneTest : public GameSceneTest
{
protected:
    void SetUp() override;

    /// Loads the scene afresh: a new game.
    static void RestartGame() { StartScene("Lantoro", IsReady); }
    /// The game takes a tracing: not paused, every cell grown, a current figure.
    [[nodiscard]] static bool IsReady();
    static void WaitUntilReady(int maxFrames = 900) { StepUntil(IsReady, maxFrames); }

    [[nodiscard]] static GridLantoro& Board();
    /// The board's cell at [x, y] as a Lantoro cell (null when missing).
    [[nodiscard]] static GridCellLantoro* CellAt(int x, int y);

    static void TraceAndLift(const std::vector<Vec2Int>& cells)
    {
        Trace(cells);
        Lift();
    }
    [[nodiscard]] static int TracedCount();
};

/// An 8 by 8 board with nothing on it.
inline constexpr const char* kEmptyBoard = "........\n"
                                           "........\n"
                                           "........\n"
                                           "........\n"
                                           "........\n"
                                           "........\n"
                                           "........\n"
                                           "........\n";

} // namespace bv::test
