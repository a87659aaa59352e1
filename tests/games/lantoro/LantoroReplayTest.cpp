/*
 * Replays a fixed run of twenty Lantoro moves through the input and compares the game with the
 * record after each one. The first deal is checked before anything is played, because the whole
 * record depends on it. After that each entry gives the path to trace and the board, slots and
 * score that must result, so a change in dealing, clearing or scoring shows up at the first move
 * it affects.
 */
#include "LantoroSceneFixture.h"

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

// Twenty moves from the first deal with the fixture's seed, each figure traced cell by cell
// through the input at the first place the board offers. Columns fill first, so both the
// columns and the rows that fill on the way are cleared, and the cells grow back in place.
constexpr const char* kFirstCurrent = "FigureLantoro_J_0";
// The two slots before the first move. Both figures come up again in the record: this one is the
// current figure of the second entry.
constexpr const char* kFirstNext = "FigureLantoro_I_0";
// Each entry holds the figure, its path, the board afterwards, the current and next figures
// afterwards, and the total score. Entries form a chain: the next figure of one is the current
// figure of the following one, so an entry cannot be changed alone. A T has no path through its
// four cells without turning back, so its trace visits the middle cell twice. Twenty moves at 4
// points and six lines at 10 make the final 140. The eighteenth move clears row 5 and column 5
// together, taking the score from 98 to 122.
const std::vector<TracedMove> kRun = {
    {"FigureLantoro_J_0",
     {{0, 0}, {1, 0}, {1, 1}, {1, 2}},
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     ".#......\n"
     ".#......\n"
     "##......\n",
     "FigureLantoro_I_0",
     "FigureLantoro_T_180",
     4},
    {"FigureLantoro_I_0",
     {{0, 1}, {0, 2}, {0, 3}, {0, 4}},
     "........\n"
     "........\n"
     "........\n"
     "#.......\n"
     "#.......\n"
     "##......\n"
     "##......\n"
     "##......\n",
     "FigureLantoro_T_180",
     "FigureLantoro_J_270",
     8},
    {"FigureLantoro_T_180",
     {{0, 5}, {1, 5}, {2, 5}, {1, 5}, {1, 6}},
     "........\n"
     ".#......\n"
     "###.....\n"
     "#.......\n"
     "#.......\n"
     "##......\n"
     "##......\n"
     "##......\n",
     "FigureLantoro_J_270",
     "FigureLantoro_S_90",
     12},
    {"FigureLantoro_J_270",
     {{0, 7}, {1, 7}, {2, 7}, {2, 6}},
     "###.....\n"
     ".##.....\n"
     "###.....\n"
     "#.......\n"
     "#.......\n"
     "##......\n"
     "##......\n"
     "##......\n",
     "FigureLantoro_S_90",
     "FigureLantoro_I_90",
     16},
    {"FigureLantoro_S_90",
     {{2, 2}, {2, 3}, {1, 3}, {1, 4}},
     "#.#.....\n"
     "..#.....\n"
     "#.#.....\n"
     "#.......\n"
     "#.#.....\n"
     "#.#.....\n"
     "#.......\n"
     "#.......\n",
     "FigureLantoro_I_90",
     "FigureLantoro_Z_90",
     30},
    {"FigureLantoro_I_90",
     {{1, 0}, {2, 0}, {3, 0}, {4, 0}},
     "#.#.....\n"
     "..#.....\n"
     "#.#.....\n"
     "#.......\n"
     "#.#.....\n"
     "#.#.....\n"
     "#.......\n"
     "#####...\n",
     "FigureLantoro_Z_90",
     "FigureLantoro_L_0",
     34},
    {"FigureLantoro_Z_90",
     {{3, 1}, {3, 2}, {4, 2}, {4, 3}},
     "#.#.....\n"
     "..#.....\n"
     "#.#.....\n"
     "#.......\n"
     "#.#.#...\n"
     "#.###...\n"
     "#..#....\n"
     "#####...\n",
     "FigureLantoro_L_0",
     "FigureLantoro_S_0",
     38},
    {"FigureLantoro_L_0",
     {{1, 3}, {1, 2}, {1, 1}, {2, 1}},
     "#.#.....\n"
     "..#.....\n"
     "#.#.....\n"
     "#.......\n"
     "###.#...\n"
     "#####...\n"
     "####....\n"
     "#####...\n",
     "FigureLantoro_S_0",
     "FigureLantoro_O_0",
     42},
    {"FigureLantoro_S_0",
     {{2, 4}, {3, 4}, {3, 5}, {4, 5}},
     "#.......\n"
     "........\n"
     "#..##...\n"
     "#..#....\n"
     "##..#...\n"
     "##.##...\n"
     "##.#....\n"
     "##.##...\n",
     "FigureLantoro_O_0",
     "FigureLantoro_T_90",
     56},
    {"FigureLantoro_O_0",
     {{1, 4}, {1, 5}, {2, 5}, {2, 4}},
     "#.......\n"
     "........\n"
     "#####...\n"
     "####....\n"
     "##..#...\n"
     "##.##...\n"
     "##.#....\n"
     "##.##...\n",
     "FigureLantoro_T_90",
     "FigureLantoro_T_0",
     60},
    {"FigureLantoro_T_90",
     {{5, 0}, {5, 1}, {4, 1}, {5, 1}, {5, 2}},
     "#.......\n"
     "........\n"
     "#####...\n"
     "####....\n"
     "##..#...\n"
     "##.###..\n"
     "##.###..\n"
     "##.###..\n",
     "FigureLantoro_T_0",
     "FigureLantoro_L_90",
     64},
    {"FigureLantoro_T_0",
     {{2, 6}, {2, 7}, {1, 7}, {2, 7}, {3, 7}},
     "####....\n"
     "..#.....\n"
     "#####...\n"
     "####....\n"
     "##..#...\n"
     "##.###..\n"
     "##.###..\n"
     "##.###..\n",
     "FigureLantoro_L_90",
     "FigureLantoro_T_270",
     68},
    {"FigureLantoro_L_90",
     {{4, 6}, {4, 7}, {5, 7}, {6, 7}},
     "#######.\n"
     "..#.#...\n"
     "#####...\n"
     "####....\n"
     "##..#...\n"
     "##.###..\n"
     "##.###..\n"
     "##.###..\n",
     "FigureLantoro_T_270",
     "FigureLantoro_L_180",
     72},
    {"FigureLantoro_T_270",
     {{5, 3}, {5, 4}, {5, 5}, {5, 4}, {6, 4}},
     "#######.\n"
     "..#.#...\n"
     "######..\n"
     "####.##.\n"
     "##..##..\n"
     "##.###..\n"
     "##.###..\n"
     "##.###..\n",
     "FigureLantoro_L_180",
     "FigureLantoro_J_180",
     76},
    {"FigureLantoro_L_180",
     {{7, 0}, {7, 1}, {7, 2}, {6, 2}},
     "#######.\n"
     "..#.#...\n"
     "######..\n"
     "####.##.\n"
     "##..##..\n"
     "##.#####\n"
     "##.###.#\n"
     "##.###.#\n",
     "FigureLantoro_J_180",
     "FigureLantoro_L_270",
     80},
    {"FigureLantoro_J_180",
     {{2, 1}, {2, 2}, {2, 3}, {3, 3}},
     "#######.\n"
     "..#.#...\n"
     "######..\n"
     "####.##.\n"
     "######..\n"
     "........\n"
     "######.#\n"
     "##.###.#\n",
     "FigureLantoro_L_270",
     "FigureLantoro_Z_0",
     94},
    {"FigureLantoro_L_270",
     {{4, 2}, {5, 2}, {6, 2}, {6, 3}},
     "#######.\n"
     "..#.#...\n"
     "######..\n"
     "####.##.\n"
     "#######.\n"
     "....###.\n"
     "######.#\n"
     "##.###.#\n",
     "FigureLantoro_Z_0",
     "FigureLantoro_J_90",
     98},
    {"FigureLantoro_Z_0",
     {{5, 6}, {6, 6}, {6, 5}, {7, 5}},
     "#####.#.\n"
     "..#.#.#.\n"
     "........\n"
     "####..#.\n"
     "#####.#.\n"
     "....#.#.\n"
     "#####..#\n"
     "##.##..#\n",
     "FigureLantoro_J_90",
     "FigureLantoro_Z_0",
     122},
    {"FigureLantoro_J_90",
     {{0, 6}, {0, 5}, {1, 5}, {2, 5}},
     "#####.#.\n"
     "#.#.#.#.\n"
     "###.....\n"
     "####..#.\n"
     "#####.#.\n"
     "....#.#.\n"
     "#####..#\n"
     "##.##..#\n",
     "FigureLantoro_Z_0",
     "FigureLantoro_L_180",
     126},
    {"FigureLantoro_Z_0",
     {{3, 5}, {4, 5}, {4, 4}, {5, 4}},
     "####..#.\n"
     "#.#...#.\n"
     "####....\n"
     "####.##.\n"
     "####..#.\n"
     "......#.\n"
     "####...#\n"
     "##.#...#\n",
     "FigureLantoro_L_180",
     "FigureLantoro_T_270",
     140},
};

class LantoroReplayTest : public LantoroSceneTest
{
};

TEST_F(LantoroReplayTest, RecordedRunGivesTheRecordedBoardSlotsAndScoreAfterEveryMove)
{
    WaitUntilReady();
    // A fatal failure inside a helper only returns from that helper. The wrapper stops the test as
    // well, so the run is not played on a wrong first deal, where every later entry would fail
    // too.
    ASSERT_NO_FATAL_FAILURE(CheckFirstDeal(kFirstCurrent, kFirstNext));
    // The shared runner knows nothing of Lantoro: it is handed the way to wait until the game is
    // ready, the way to perform a move from its recorded path, and the way to read the board. The
    // lambda lets the wait be called without arguments.
    ASSERT_NO_FATAL_FAILURE(PlayRecordedRun<std::vector<Vec2Int>>(
        kRun, [this] { WaitUntilReady(); }, TraceAndLift, BoardAscii));
    // The record stops in the middle of a game. The last board still has plenty of free cells, so
    // the run must not have ended the game.
    EXPECT_FALSE(GameController::instance->IsEndOfGame());
}

} // namespace
} // namespace bv::test
