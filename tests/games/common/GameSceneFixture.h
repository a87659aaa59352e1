#pragma once
// A loaded game scene driven by injected touches, with the board written as ASCII art (top
// row first). What the games' scene fixtures share; each keeps what its rules add.
#include "core/Figure.h"
#include "engine/Math.h"
#include "games/common/GameFixture.h"

#include <string>
#include <vector>

namespace bv
{
class Grid;
class GridCell;
} // namespace bv

namespace bv::test
{

class GameSceneTest : public GameTest
{
protected:
    using ReadyFn = bool (*)();
    /// Loads the scene (registered already) and steps until `ready` says the game takes moves.
    static void StartScene(const std::string& name, ReadyFn ready);
    /// Steps until `ready`, at most `maxFrames` frames.
    static void StepUntil(ReadyFn ready, int maxFrames);

    /// What every game needs before it takes a move: not paused, the board built, a current
    /// figure. Each game adds how it tells its board still.
    [[nodiscard]] static bool IsGameReady();
    /// The board's own flag says no row is moving.
    [[nodiscard]] static bool IsBoardStill();
    /// No cell of the board is on its way to a new place.
    [[nodiscard]] static bool CellsAtRest();

    static void WaitAtRest(const Ref<Figure>& figure, int maxFrames = 240);
    /// Replaces the slots by fresh figures of these templates and lets them come to rest.
    static void DealLine(const std::string& next, const std::string& current,
                         const std::string& hold = "");
    /// Opens the hold zone as if its feature were bought.
    static void EnableHoldZone();

    /// How a text letter sets a cell, and how a cell is drawn as one.
    using SetCellFn = void (*)(GridCell& cell, char letter);
    using LetterFn = char (*)(const GridCell& cell);
    /// The drawing's lines, top row first, blank lines left out.
    [[nodiscard]] static std::vector<std::string> LinesOf(const std::string& ascii);
    /// Sets every cell from a drawing of the whole board, one line a row.
    static void SetBoardWith(const std::string& ascii, SetCellFn setCell);
    /// The lowest `rows` rows, top one first; '?' where a cell is missing.
    [[nodiscard]] static std::string RowsAscii(int rows, LetterFn letterOf);
    /// '#' filled, '.' otherwise.
    static void SetBoard(const std::string& ascii);
    [[nodiscard]] static std::string BoardAscii();
    [[nodiscard]] static char FullOrEmpty(const GridCell& cell);
    /// The cells tagged `tag`, column by column.
    [[nodiscard]] static std::vector<Vec2Int> CellsTagged(const char* tag);

    [[nodiscard]] static Vec2 ScreenOf(Vec2 world);
    /// The screen point of a cell whose centre is at its board coordinates.
    [[nodiscard]] static Vec2 ScreenOfCell(Vec2Int cell);
    /// Presses on the figure, holds past the pick-up delay and moves the finger over
    /// `travelFrames` frames until the figure's anchor block is over board cell `anchor`; the
    /// finger stays down there, at the point returned.
    static Vec2 PickUpAndTravelTo(Figure& figure, Vec2Int anchor, int travelFrames);
    /// Presses on the first cell and moves over every listed cell, one frame each; the
    /// finger stays down.
    static void Trace(const std::vector<Vec2Int>& cells);
    static void TraceWith(const std::vector<Vec2Int>& cells, Vec2 (*screenOf)(Vec2Int));
    static void Lift();
    /// A press on the figure released in the next frame.
    static void Tap(const Figure& figure);
};

} // namespace bv::test
