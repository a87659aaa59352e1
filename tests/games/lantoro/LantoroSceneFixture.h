#pragma once
// A loaded Lantoro scene driven by injected touches: press on a board cell, move the finger
// cell by cell, release; boards written as ASCII art (top row first, '#' filled, '.' empty).
#include "core/Figure.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace bv
{
class GridCellLantoro;
class GridLantoro;
} // namespace bv

namespace bv::test
{

class LantoroSceneTest : public EngineTest
{
protected:
    void SetUp() override;

    /// Loads the scene afresh: a new game.
    static void RestartGame();
    /// The game takes a tracing: not paused, every cell grown, a current figure.
    static bool IsReady();
    static void WaitUntilReady(int maxFrames = 900);
    /// Replaces the slots by fresh figures of these templates and lets them come to rest.
    static void DealLine(const std::string& next, const std::string& current,
                         const std::string& hold = "");

    static void SetBoard(const std::string& ascii);
    /// '#' filled, '.' empty or traced, '?' an entry with no cell.
    [[nodiscard]] static std::string BoardAscii();
    [[nodiscard]] static GridLantoro& Board();
    /// The board's cell at [x, y] as a Lantoro cell (null when missing).
    [[nodiscard]] static GridCellLantoro* CellAt(int x, int y);

    [[nodiscard]] static Vec2 ScreenOfCell(Vec2Int cell);
    /// Presses on the first cell and moves over every listed cell, one frame each; the
    /// finger stays down.
    static void Trace(const std::vector<Vec2Int>& cells);
    static void Lift();
    static void TraceAndLift(const std::vector<Vec2Int>& cells)
    {
        Trace(cells);
        Lift();
    }
    /// A press on the figure released in the next frame.
    static void Tap(const Figure& figure);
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
