#pragma once
// A loaded Ostrel scene driven by injected touches on board cells, and boards written as
// ASCII art in board coordinates: one text line per row, top row first, '#' filled, '.'
// empty (odd columns are drawn half a cell lower on screen, not in the text).
#include "core/Figure.h"
#include "engine/Math.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace bv::test
{

class OstrelSceneTest : public EngineTest
{
protected:
    void SetUp() override;

    /// Steps until the game accepts moves (not paused, cells at rest, a current figure).
    static void WaitUntilReady(int maxFrames = 900);
    static bool IsReady();
    /// Replaces the slots by fresh figures of these templates and lets them come to rest.
    static void DealLine(const std::string& next, const std::string& current,
                         const std::string& hold = "");
    static void WaitAtRest(const Ref<Figure>& figure, int maxFrames = 240);
    /// Opens the hold zone as if its feature were bought.
    static void EnableHoldZone();

    static void SetBoard(const std::string& ascii);
    [[nodiscard]] static std::string BoardAscii();
    [[nodiscard]] static std::string EmptyBoard();

    [[nodiscard]] static Vec2 ScreenOf(Vec2 world);
    [[nodiscard]] static Vec2 ScreenOfCell(Vec2Int cell);

    /// Presses on the first cell and passes over all of them, one frame each; the finger
    /// stays down.
    static void Trace(const std::vector<Vec2Int>& cells);
    static void Lift();
    /// The cells tagged `tag`, in board coordinates.
    [[nodiscard]] static std::vector<Vec2Int> TaggedCells(const char* tag);
};

} // namespace bv::test
