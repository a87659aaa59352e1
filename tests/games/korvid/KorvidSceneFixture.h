#pragma once
// A loaded Korvid scene driven by injected touches: press, drag and release at board cells,
// and boards written as ASCII art (top row first, '#' filled, '.' empty).
#include "core/Figure.h"
#include "games/common/GameSceneFixture.h"

namespace bv::test
{

class KorvidSceneTest : public GameSceneTest
{
protected:
    void SetUp() override;

    /// Steps until the game accepts moves (not paused, board still, a current figure).
    static void WaitUntilReady(int maxFrames = 900) { StepUntil(IsReady, maxFrames); }
    [[nodiscard]] static bool IsReady();

    [[nodiscard]] static bool IsFull(int x, int y);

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
    /// Press at `from`, move to `to` over a few frames, release.
    static void Swipe(Vec2 fromScreen, Vec2 toScreen);
};

} // namespace bv::test
