/*
 * Checks when Korvid ends the game, from two sides. A table of cases sets the board and the dealt
 * figures by hand and asks the controller for its verdict without any move being made. The other
 * test drops a figure through the input and listens for the end-of-game event. Both set
 * HoldZoneAvailable themselves, because the verdict depends on it.
 */
#include "KorvidSceneFixture.h"

#include "core/GameController.h"

namespace bv::test
{
namespace
{

class KorvidGameOverTest : public KorvidSceneTest
{
};

// One free cell: a single block fits, no four-block figure does.
constexpr const char* kOneHole = "########\n########\n########\n########\n#####.##\n"
                                 "########\n########\n########\n########\n########\n";

TEST_F(KorvidGameOverTest, OverOnlyWhenNeitherPlayableFigureFits)
{
    // The next figure counts only while the hold zone is available and empty. With a single block
    // as next and a square as current, the game goes on if hold is empty, but is over once
    // Figure_I_0 sits there or the zone is off.
    const struct
    {
        const char* name;
        bool holdZone;
        const char* next;
        const char* current;
        const char* hold;
        bool over;
    } cases[] = {
        {"hold empty, only the next fits", true, "Figure_SingleBlock", "Figure_O_0", "", false},
        {"hold empty, nothing fits", true, "Figure_T_0", "Figure_O_0", "", true},
        {"only the hold figure fits", true, "Figure_T_0", "Figure_O_0", "Figure_SingleBlock",
         false},
        {"hold taken, only the next fits", true, "Figure_SingleBlock", "Figure_O_0", "Figure_I_0",
         true},
        {"only the current fits", true, "Figure_T_0", "Figure_SingleBlock", "Figure_I_0", false},
        {"no hold zone, only the next fits", false, "Figure_SingleBlock", "Figure_O_0", "", true},
        {"no hold zone, the current fits", false, "Figure_O_0", "Figure_SingleBlock", "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DealLine(c.next, c.current, c.hold);
        SetBoard(kOneHole);
        GameController::instance->HoldZoneAvailable = c.holdZone;
        EXPECT_EQ(GameController::instance->GetGameOverState(), c.over);
    }
}

TEST_F(KorvidGameOverTest, MoveThatLeavesNoRoomEndsTheGame)
{
    // Each lower row keeps one hole, so no row is full and no square fits there.
    SetBoard("........\n#.######\n######.#\n#.######\n######.#\n"
             "#.######\n######.#\n#.######\n######.#\n#.######\n");
    DealLine("Figure_O_0", "Figure_I_90");
    GameController::instance->HoldZoneAvailable = false;
    bool ended = false;
    bool gameOver = false;
    // The handler writes to locals by reference, so it has to be unsubscribed before this test
    // returns.
    const EventToken token = GameController::EndOfGameEvent.Subscribe(
        [&](bool isGameOver)
        {
            ended = true;
            gameOver = isGameOver;
        });
    // The top row takes the bar but is not full; the square then finds no room.
    DragTo(*GameController::CurrentFigure, {0, 9});
    // Capped at 120 frames instead of the default 900, since a finished game need not become ready
    // again.
    WaitUntilReady(120);
    EventToken copy = token;
    GameController::EndOfGameEvent.Unsubscribe(copy);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(gameOver);
    EXPECT_TRUE(GameController::instance->IsEndOfGame());
}

} // namespace
} // namespace bv::test
