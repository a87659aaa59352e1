#pragma once
// A loaded Dravik scene driven by injected taps at board cells, and boards written as ASCII
// art, top row first: '.' empty, '#' solid, a colour letter for a placed block ('r' red,
// 'b' blue, 'g' green, 'y' yellow) and '*' for the multi-colour block.
#include "core/Figure.h"
#include "games/common/GameSceneFixture.h"

#include <memory>
#include <string>

namespace bv::test
{

class DravikSceneTest : public GameSceneTest
{
protected:
    void SetUp() override;

    /// Loads the scene again: a new game.
    static void Restart() { StartScene("Dravik", IsReady); }
    /// Steps until the game accepts moves (not paused, board still, a block in hand).
    static void WaitUntilReady(int maxFrames = 900) { StepUntil(IsReady, maxFrames); }
    [[nodiscard]] static bool IsReady();
    /// Steps until no cell moves and the cascade has run.
    static void WaitUntilSettled(int maxFrames = 600);

    /// The template name of a block letter ("DravikBlock_Colour0" ...).
    [[nodiscard]] static std::string BlockName(char letter);
    [[nodiscard]] static std::shared_ptr<Sprite> PictureOf(char letter);
    /// Replaces the slots by fresh blocks of these letters and lets them come to rest.
    static void Deal(char current, char next = 'b');

    static void SetBoard(const std::string& ascii);
    [[nodiscard]] static std::string BoardAscii();
    /// The lowest `rows` rows of BoardAscii (top row first).
    [[nodiscard]] static std::string LowerRowsAscii(int rows);

    [[nodiscard]] static Vec2 ScreenOfCell(int x, int y)
    {
        return GameSceneTest::ScreenOfCell({x, y});
    }
    /// A press on the cell released in the next frame.
    static void TapCell(int x, int y);
};

} // namespace bv::test
