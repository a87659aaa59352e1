/*
 * Checks when a Dravik game ends by filling the last free cell of a nearly full board. Each case
 * restarts the scene, writes the board, deals one block and taps the hole, then steps time to
 * either side of the delayed end check and compares the event with the controller's state. A
 * second test skips the delay and asks the controller directly about a board with one hole and a
 * board with none.
 */
#include "DravikSceneFixture.h"

#include "core/GameController.h"
#include "engine/Event.h"
#include "games/dravik/GameControllerDravik.h"

namespace bv::test
{
namespace
{

class DravikGameOverTest : public DravikSceneTest
{
};

// Red and blue alternate, so nothing matches and no row is solid; one cell is free.
constexpr const char* kLastHole = ".brbr\n"
                                  "rbrbr\n"
                                  "brbrb\n"
                                  "rbrbr\n"
                                  "brbrb\n"
                                  "rbrbr\n";
// The same, but the free cell completes a solid bottom row.
constexpr const char* kLastHoleClears = "rbrbr\n"
                                        "brbrb\n"
                                        "rbrbr\n"
                                        "brbrb\n"
                                        "rbrbr\n"
                                        "##gg.\n";

TEST_F(DravikGameOverTest, FillingTheLastCellEndsTheGameHalfASecondLater)
{
    const struct
    {
        const char* name;
        const char* board;
        char block;
        Vec2Int tap;
        bool over;
    } cases[] = {
        {"no match: no cell is left", kLastHole, 'g', {0, 5}, true},
        {"the match clears a row: the refill leaves empty cells",
         kLastHoleClears,
         'g',
         {4, 0},
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Restart();
        SetBoard(c.board);
        Deal(c.block);
        int ended = 0;
        bool gameOver = false;
        // Declared after the two locals its lambda writes to, so it is destroyed before them at
        // the end of each pass.
        ScopedSubscription onEnd(GameController::EndOfGameEvent,
                                 [&](bool isGameOver)
                                 {
                                     ++ended;
                                     gameOver = isGameOver;
                                 });
        TapCell(c.tap.x, c.tap.y);
        // Stops 0.1 s short of the check; the 0.2 s step below then carries the clock past it.
        StepSeconds(GameControllerDravik::kEndCheckDelay - 0.1);
        EXPECT_EQ(ended, 0) << "decided before the delay";
        EXPECT_FALSE(GameController::instance->IsPause) << "play goes on during the check";
        StepSeconds(0.2);
        EXPECT_EQ(ended, c.over ? 1 : 0);
        EXPECT_EQ(GameController::instance->IsEndOfGame(), c.over);
        // Without an event the flag keeps its initial false, so this also holds for the case that
        // plays on.
        EXPECT_EQ(gameOver, c.over);
    }
}

TEST_F(DravikGameOverTest, OverExactlyWhenNoCellIsEmpty)
{
    auto* controller = dynamic_cast<GameControllerDravik*>(GameController::instance.Get());
    ASSERT_NE(controller, nullptr);
    SetBoard(kLastHole);
    EXPECT_FALSE(controller->GetGameOverState());
    // A row is five letters and a newline, so substr(6) drops the top row and the new one fills
    // the hole at (0, 5).
    SetBoard("#brbr\n" + std::string(kLastHole).substr(6));
    EXPECT_TRUE(controller->GetGameOverState());
}

} // namespace
} // namespace bv::test
