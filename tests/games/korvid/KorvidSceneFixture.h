#pragma once
// A loaded Korvid scene driven by injected touches: press, drag and release at board cells,
// and boards written as ASCII art (top row first, '#' filled, '.' empty).
#include "core/Figure.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace bv::test
{

class KorvidSceneTest : public EngineTest
{
protected:
    void SetUp() override;

    /// Steps until the game accepts moves (not paused, board still, a current figure).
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
    [[nodiscard]] static bool IsFull(int x, int y);

    [[nodiscard]] static Vec2 ScreenOf(Vec2 world);
    [[nodiscard]] static Vec2 ScreenOfCell(int x, int y) { return ScreenOf(Cell(x, y)); }
    [[nodiscard]] static Vec2 Cell(int x, int y)
    {
        return {static_cast<float>(x), static_cast<float>(y)};
    }

    /// Presses on the figure, holds past the pick-up delay and moves the finger until the
    /// figure's anchor block is over board cell `anchor`; the finger stays down.
    static void PickUpAndMoveTo(Figure& figure, Vec2Int anchor);
    /// The same, then lets go.
    static void DragTo(Figure& figure, Vec2Int anchor);
    /// A press on the figure released in the next frame.
    static void Tap(Figure& figure);
    /// Press at `from`, move to `to` over a few frames, release.
    static void Swipe(Vec2 fromScreen, Vec2 toScreen);
};

} // namespace bv::test
