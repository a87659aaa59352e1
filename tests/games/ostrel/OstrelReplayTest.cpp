/*
 * Replays one recorded game and compares the board, the two figure slots and the score with the
 * recording after each move. kRun holds the moves, and PlayRecordedRun drives them with the
 * waiting, tracing and board-reading functions the test hands it. Each entry builds on the board
 * left by the one before, so the entries work only in this order and from the recorded first deal.
 */
#include "OstrelSceneFixture.h"

#include "core/GameController.h"
#include "games/common/RecordedRun.h"

#include <string>
#include <vector>

namespace bv::test
{
namespace
{

// The finger's cells: pressed on the first, lifted on the last.
using TracedMove = RecordedMove<std::vector<Vec2Int>>;

// A whole game from the first deal to game over with the fixture's seed: each figure traced
// cell by cell, from neighbour to neighbour on the hexagonal board, at the first place the
// row-first search offers. Every move scores double, and a line is cleared on the way.
constexpr const char* kFirstCurrent = "Figure_P_180";
// Comes back as the current figure in the first entry's result, since the next figure moves up
// after a move.
constexpr const char* kFirstNext = "Figure_O_vertical";
// An entry holds the figure played, the finger's cells, the board after the move, the current and
// next figures after it, and the running score. The names chain: Figure_S_135 is next after move
// 1, current after move 2 and played in move 3. The score rises by 8 a move, except that move 10
// adds 2 * 4 + 12 = 20 for its line (72 to 92). Eighteen moves and one line give 18 * 8 + 12 =
// 156.
const std::vector<TracedMove> kRun = {
    {"Figure_P_180",
     {{1, 2}, {1, 1}, {1, 0}, {0, 0}},
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     ".#.......\n"
     ".#.......\n"
     "##.......\n",
     "Figure_O_vertical",
     "Figure_S_135",
     8},
    {"Figure_O_vertical",
     {{2, 0}, {2, 1}, {3, 1}, {3, 2}},
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     ".#.#.....\n"
     ".###.....\n"
     "###......\n",
     "Figure_S_135",
     "Figure_P_180_mirror",
     16},
    {"Figure_S_135",
     {{4, 0}, {4, 1}, {5, 2}, {5, 3}},
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     ".....#...\n"
     ".#.#.#...\n"
     ".####....\n"
     "###.#....\n",
     "Figure_P_180_mirror",
     "Figure_J_60",
     24},
    {"Figure_P_180_mirror",
     {{6, 2}, {6, 1}, {6, 0}, {7, 1}},
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     ".....#...\n"
     ".#.#.##..\n"
     ".####.##.\n"
     "###.#.#..\n",
     "Figure_J_60",
     "Figure_P_0",
     32},
    {"Figure_J_60",
     {{0, 3}, {1, 3}, {2, 3}, {3, 4}},
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     "...#.....\n"
     "###..#...\n"
     ".#.#.##..\n"
     ".####.##.\n"
     "###.#.#..\n",
     "Figure_P_0",
     "Figure_C_240",
     40},
    {"Figure_P_0",
     {{4, 2}, {4, 3}, {4, 4}, {5, 4}},
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     "...###...\n"
     "###.##...\n"
     ".#.####..\n"
     ".####.##.\n"
     "###.#.#..\n",
     "Figure_C_240",
     "Figure_P_300_mirror",
     48},
    {"Figure_C_240",
     {{6, 3}, {7, 3}, {8, 3}, {8, 4}},
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     "...###..#\n"
     "###.#####\n"
     ".#.####..\n"
     ".####.##.\n"
     "###.#.#..\n",
     "Figure_P_300_mirror",
     "Figure_L_300",
     56},
    {"Figure_P_300_mirror",
     {{2, 4}, {1, 5}, {0, 5}, {0, 4}},
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     "##.......\n"
     "#.####..#\n"
     "###.#####\n"
     ".#.####..\n"
     ".####.##.\n"
     "###.#.#..\n",
     "Figure_L_300",
     "Figure_I_135",
     64},
    {"Figure_L_300",
     {{4, 5}, {5, 5}, {6, 4}, {7, 5}},
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     "##..##.#.\n"
     "#.#####.#\n"
     "###.#####\n"
     ".#.####..\n"
     ".####.##.\n"
     "###.#.#..\n",
     "Figure_I_135",
     "Figure_O_horizontal",
     72},
    {"Figure_I_135",
     {{3, 5}, {2, 5}, {1, 6}, {0, 6}},
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     "##.......\n"
     "#.####...\n"
     "###.#####\n"
     ".#.####..\n"
     ".####.##.\n"
     "###.#.#..\n",
     "Figure_O_horizontal",
     "Figure_L_120",
     92},
    {"Figure_O_horizontal",
     {{5, 5}, {6, 4}, {7, 5}, {6, 5}},
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     "##...###.\n"
     "#.#####..\n"
     "###.#####\n"
     ".#.####..\n"
     ".####.##.\n"
     "###.#.#..\n",
     "Figure_L_120",
     "Figure_I_45",
     100},
    {"Figure_L_120",
     {{0, 6}, {1, 7}, {2, 6}, {3, 6}},
     ".........\n"
     ".........\n"
     ".#.......\n"
     "#.##.....\n"
     "##...###.\n"
     "#.#####..\n"
     "###.#####\n"
     ".#.####..\n"
     ".####.##.\n"
     "###.#.#..\n",
     "Figure_I_45",
     "Figure_J_120",
     108},
    {"Figure_I_45",
     {{3, 5}, {4, 5}, {5, 6}, {6, 6}},
     ".........\n"
     ".........\n"
     ".#.......\n"
     "#.##.##..\n"
     "##.#####.\n"
     "#.#####..\n"
     "###.#####\n"
     ".#.####..\n"
     ".####.##.\n"
     "###.#.#..\n",
     "Figure_J_120",
     "Figure_P_240_mirror",
     116},
    {"Figure_J_120",
     {{4, 6}, {3, 7}, {2, 7}, {2, 8}},
     ".........\n"
     "..#......\n"
     ".###.....\n"
     "#.#####..\n"
     "##.#####.\n"
     "#.#####..\n"
     "###.#####\n"
     ".#.####..\n"
     ".####.##.\n"
     "###.#.#..\n",
     "Figure_P_240_mirror",
     "Figure_P_120",
     124},
    {"Figure_P_240_mirror",
     {{5, 9}, {4, 8}, {4, 7}, {3, 8}},
     ".....#...\n"
     "..###....\n"
     ".####....\n"
     "#.#####..\n"
     "##.#####.\n"
     "#.#####..\n"
     "###.#####\n"
     ".#.####..\n"
     ".####.##.\n"
     "###.#.#..\n",
     "Figure_P_120",
     "Figure_Y",
     132},
    {"Figure_P_120",
     {{6, 7}, {7, 7}, {7, 6}, {8, 6}},
     ".....#...\n"
     "..###....\n"
     ".####.##.\n"
     "#.#######\n"
     "##.#####.\n"
     "#.#####..\n"
     "###.#####\n"
     ".#.####..\n"
     ".####.##.\n"
     "###.#.#..\n",
     "Figure_Y",
     "Figure_J_240",
     140},
    {"Figure_Y",
     {{1, 8}, {1, 9}, {0, 9}, {1, 9}, {2, 9}},
     "###..#...\n"
     ".####....\n"
     ".####.##.\n"
     "#.#######\n"
     "##.#####.\n"
     "#.#####..\n"
     "###.#####\n"
     ".#.####..\n"
     ".####.##.\n"
     "###.#.#..\n",
     "Figure_J_240",
     "Figure_S_0",
     148},
    {"Figure_J_240",
     {{5, 8}, {6, 8}, {7, 9}, {8, 8}},
     "###..#.#.\n"
     ".######.#\n"
     ".####.##.\n"
     "#.#######\n"
     "##.#####.\n"
     "#.#####..\n"
     "###.#####\n"
     ".#.####..\n"
     ".####.##.\n"
     "###.#.#..\n",
     "Figure_S_0",
     "Figure_L_0",
     156},
};

class OstrelReplayTest : public OstrelSceneTest
{
};

// Move 10 clears the line. Its cell (3, 5) completes the upper line at height 4: row 4 in even
// columns, row 5 in odd ones. That cell goes with the line, while (2, 5) drops to (2, 4), (1, 6)
// to (1, 5) and (0, 6) to (0, 5), so the recorded board keeps three of the four traced cells.
TEST_F(OstrelReplayTest, RecordedRunGivesTheRecordedBoardSlotsAndScoreAfterEveryMove)
{
    WaitUntilReady();
    // The entries record the slots only after a move, so the opening deal is checked on its own. A
    // fatal failure in a helper ends only that helper; the macro ends the test too, instead of
    // playing on from a wrong deal.
    ASSERT_NO_FATAL_FAILURE(CheckFirstDeal(kFirstCurrent, kFirstNext));
    ASSERT_NO_FATAL_FAILURE(PlayRecordedRun<std::vector<Vec2Int>>(
        kRun, [this] { WaitUntilReady(); },
        [](const std::vector<Vec2Int>& finger)
        {
            // A cell in an even column touches its own row and the row above in the columns beside
            // it, so (2, 3) to (3, 4) is one step. Figure_Y branches, so its finger goes back
            // through (1, 9) to reach the last arm.
            Trace(finger);
            Lift();
        },
        BoardAscii));
    // The last move may take frames to settle, so the end of the game is read only after this
    // wait.
    WaitUntilReady();
    // The last entry leaves Figure_S_0 in the current slot with no move recorded for it.
    EXPECT_TRUE(GameController::instance->IsEndOfGame());
}

} // namespace
} // namespace bv::test
