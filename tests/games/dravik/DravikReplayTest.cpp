/*
 * Replays one recorded Dravik game move by move and compares the board, the two block slots and
 * the running score with the recording. The scene from the fixture's SetUp must still be untouched
 * when the run starts, because the first deal is checked before any tap. After that each recorded
 * tap is made on the board the previous moves left, so the entries depend on one another and the
 * first difference is the one to look at. The test ends by stepping past the delayed end check.
 */
#include "DravikSceneFixture.h"

#include "core/GameController.h"
#include "games/common/RecordedRun.h"

#include <string>
#include <vector>

namespace bv::test
{
namespace
{

// The block in hand before the move, the cell tapped, and the board after the move and its
// cascade.
using TappedMove = RecordedMove<Vec2Int>;

// A whole game from the first deal to game over with the fixture's seed: each block tapped
// onto the first empty cell, from the bottom row up, that makes three in a line, else one
// beside a block it matches, else the first empty cell. Lines turn solid, a solid row is
// cleared on the way and refilled from the top, and the game ends when no cell is empty.
constexpr const char* kFirstCurrent = "DravikBlock_Colour2";
// This pair has to agree with the first entry of kRun: the block in hand is the one that entry
// places, and the next block is the one it names as in hand afterwards.
constexpr const char* kFirstNext = "DravikBlock_Colour1";
// After the board, an entry names the new block in hand, the next block and the total score, so
// its fourth value is also the first value of the following entry. The totals can be checked by
// hand: a plain placing adds 2 and three in a line add 3 more, as in 16 to 21 for red at (2, 2).
// Red at (4, 4) goes from 58 to 83: 2 for the placing, 3 for the column and 20 for the row it
// makes solid. That row vanishes and the two rows above it move down by one.
const std::vector<TappedMove> kRun = {
    {"DravikBlock_Colour2",
     {0, 0},
     ".....\n"
     ".....\n"
     ".....\n"
     ".....\n"
     ".....\n"
     "g....\n",
     "DravikBlock_Colour1",
     "DravikBlock_Colour0",
     2},
    {"DravikBlock_Colour1",
     {1, 0},
     ".....\n"
     ".....\n"
     ".....\n"
     ".....\n"
     ".....\n"
     "gb...\n",
     "DravikBlock_Colour0",
     "DravikBlock_Colour3",
     4},
    {"DravikBlock_Colour0",
     {2, 0},
     ".....\n"
     ".....\n"
     ".....\n"
     ".....\n"
     ".....\n"
     "gbr..\n",
     "DravikBlock_Colour3",
     "DravikBlock_Colour0",
     6},
    {"DravikBlock_Colour3",
     {3, 0},
     ".....\n"
     ".....\n"
     ".....\n"
     ".....\n"
     ".....\n"
     "gbry.\n",
     "DravikBlock_Colour0",
     "DravikBlock_Colour3",
     8},
    {"DravikBlock_Colour0",
     {2, 1},
     ".....\n"
     ".....\n"
     ".....\n"
     ".....\n"
     "..r..\n"
     "gbry.\n",
     "DravikBlock_Colour3",
     "DravikBlock_Colour1",
     10},
    {"DravikBlock_Colour3",
     {4, 0},
     ".....\n"
     ".....\n"
     ".....\n"
     ".....\n"
     "..r..\n"
     "gbryy\n",
     "DravikBlock_Colour1",
     "DravikBlock_Colour2",
     12},
    {"DravikBlock_Colour1",
     {1, 1},
     ".....\n"
     ".....\n"
     ".....\n"
     ".....\n"
     ".br..\n"
     "gbryy\n",
     "DravikBlock_Colour2",
     "DravikBlock_Colour0",
     14},
    {"DravikBlock_Colour2",
     {0, 1},
     ".....\n"
     ".....\n"
     ".....\n"
     ".....\n"
     "gbr..\n"
     "gbryy\n",
     "DravikBlock_Colour0",
     "DravikBlock_Colour3",
     16},
    {"DravikBlock_Colour0",
     {2, 2},
     ".....\n"
     ".....\n"
     ".....\n"
     "..#..\n"
     "gb#..\n"
     "gb#yy\n",
     "DravikBlock_Colour3",
     "DravikBlock_Colour1",
     21},
    {"DravikBlock_Colour3",
     {3, 1},
     ".....\n"
     ".....\n"
     ".....\n"
     "..#..\n"
     "gb#y.\n"
     "gb#yy\n",
     "DravikBlock_Colour1",
     "DravikBlock_Colour2",
     23},
    {"DravikBlock_Colour1",
     {1, 2},
     ".....\n"
     ".....\n"
     ".....\n"
     ".##..\n"
     "g##y.\n"
     "g##yy\n",
     "DravikBlock_Colour2",
     "DravikBlock_Colour2",
     28},
    {"DravikBlock_Colour2",
     {0, 2},
     ".....\n"
     ".....\n"
     ".....\n"
     "###..\n"
     "###y.\n"
     "###yy\n",
     "DravikBlock_Colour2",
     "DravikBlock_Colour1",
     33},
    {"DravikBlock_Colour2",
     {4, 1},
     ".....\n"
     ".....\n"
     ".....\n"
     "###..\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour1",
     "DravikBlock_Colour0",
     35},
    {"DravikBlock_Colour1",
     {3, 2},
     ".....\n"
     ".....\n"
     ".....\n"
     "###b.\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour0",
     "DravikBlock_Colour3",
     37},
    {"DravikBlock_Colour0",
     {4, 2},
     ".....\n"
     ".....\n"
     ".....\n"
     "###br\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour3",
     "DravikBlock_Colour0",
     39},
    {"DravikBlock_Colour3",
     {0, 3},
     ".....\n"
     ".....\n"
     "y....\n"
     "###br\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour0",
     "DravikBlock_Colour1",
     41},
    {"DravikBlock_Colour0",
     {4, 3},
     ".....\n"
     ".....\n"
     "y...r\n"
     "###br\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour1",
     "DravikBlock_Colour3",
     43},
    {"DravikBlock_Colour1",
     {3, 3},
     ".....\n"
     ".....\n"
     "y..br\n"
     "###br\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour3",
     "DravikBlock_Colour2",
     45},
    {"DravikBlock_Colour3",
     {1, 3},
     ".....\n"
     ".....\n"
     "yy.br\n"
     "###br\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour2",
     "DravikBlock_Colour2",
     47},
    {"DravikBlock_Colour2",
     {2, 3},
     ".....\n"
     ".....\n"
     "yygbr\n"
     "###br\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour2",
     "DravikBlock_Colour3",
     49},
    {"DravikBlock_Colour2",
     {2, 4},
     ".....\n"
     "..g..\n"
     "yygbr\n"
     "###br\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour3",
     "DravikBlock_Colour1",
     51},
    {"DravikBlock_Colour3",
     {0, 4},
     ".....\n"
     "y.g..\n"
     "yygbr\n"
     "###br\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour1",
     "DravikBlock_Colour0",
     53},
    {"DravikBlock_Colour1",
     {3, 4},
     ".....\n"
     "y.g#.\n"
     "yyg#r\n"
     "####r\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour0",
     "DravikBlock_Colour0",
     58},
    {"DravikBlock_Colour0",
     {4, 4},
     ".....\n"
     ".....\n"
     "y.g##\n"
     "yyg##\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour0",
     "DravikBlock_Colour3",
     83},
    {"DravikBlock_Colour0",
     {1, 3},
     ".....\n"
     ".....\n"
     "yrg##\n"
     "yyg##\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour3",
     "DravikBlock_Colour2",
     85},
    {"DravikBlock_Colour3",
     {0, 4},
     ".....\n"
     "#....\n"
     "#rg##\n"
     "#yg##\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour2",
     "DravikBlock_Colour1",
     90},
    {"DravikBlock_Colour2",
     {2, 4},
     ".....\n"
     "#.#..\n"
     "#r###\n"
     "#y###\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour1",
     "DravikBlock_Colour0",
     95},
    {"DravikBlock_Colour1",
     {1, 4},
     ".....\n"
     "#b#..\n"
     "#r###\n"
     "#y###\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour0",
     "DravikBlock_Colour3",
     97},
    {"DravikBlock_Colour0",
     {3, 4},
     ".....\n"
     "#b#r.\n"
     "#r###\n"
     "#y###\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour3",
     "DravikBlock_Colour1",
     99},
    {"DravikBlock_Colour3",
     {4, 4},
     ".....\n"
     "#b#ry\n"
     "#r###\n"
     "#y###\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour1",
     "DravikBlock_Colour2",
     101},
    {"DravikBlock_Colour1",
     {1, 5},
     ".b...\n"
     "#b#ry\n"
     "#r###\n"
     "#y###\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour2",
     "DravikBlock_Colour1",
     103},
    {"DravikBlock_Colour2",
     {0, 5},
     "gb...\n"
     "#b#ry\n"
     "#r###\n"
     "#y###\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour1",
     "DravikBlock_Colour0",
     105},
    {"DravikBlock_Colour1",
     {2, 5},
     "gbb..\n"
     "#b#ry\n"
     "#r###\n"
     "#y###\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour0",
     "DravikBlock_Colour3",
     107},
    {"DravikBlock_Colour0",
     {3, 5},
     "gbbr.\n"
     "#b#ry\n"
     "#r###\n"
     "#y###\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour3",
     "DravikBlock_Colour2",
     109},
    {"DravikBlock_Colour3",
     {4, 5},
     "gbbry\n"
     "#b#ry\n"
     "#r###\n"
     "#y###\n"
     "###yg\n"
     "###yy\n",
     "DravikBlock_Colour2",
     "DravikBlock_Colour0",
     111},
};

// Adds nothing to the base; the type exists so that these tests run under their own suite name
// with the Dravik scene loaded.
class DravikReplayTest : public DravikSceneTest
{
};

// The length of the run follows from the board: 30 cells plus the 5 freed by the one cleared row
// make 35 moves. The final score agrees: 35 placings give 70, seven matches of three give 21 and
// the row gives 20, in total 111. A change to the scoring, the matching, the refill or the order
// of random draws can alter entries from that move on, and the table then has to be recorded
// again.
TEST_F(DravikReplayTest, RecordedRunGivesTheRecordedBoardSlotsAndScoreAfterEveryMove)
{
    // Readiness comes first, so that a block is in hand and the game is not paused; the second
    // wait then lets moving cells and the cascade finish and always steps at least one more frame.
    // Reading the board earlier could catch matched blocks that are not solid yet or rows still
    // dropping.
    auto settle = [this]
    {
        WaitUntilReady();
        WaitUntilSettled();
    };
    // The freshly loaded scene gets the same wait as each move, so the first deal is read from
    // slots at rest.
    settle();
    // A fatal failure inside a helper leaves just that helper. The macro passes it on and ends the
    // test here, since a wrong first deal would make the comparisons after it meaningless.
    ASSERT_NO_FATAL_FAILURE(CheckFirstDeal(kFirstCurrent, kFirstNext));
    // The helper is shared between games and knows nothing of Dravik, so the test hands it the way
    // to wait, the way to make a move and the way to print the board. The lambda unpacks the
    // recorded cell for TapCell, and BoardAscii gives text in the same form as the table, top row
    // first.
    ASSERT_NO_FATAL_FAILURE(PlayRecordedRun<Vec2Int>(
        kRun, settle, [](const Vec2Int& tap) { TapCell(tap.x, tap.y); }, BoardAscii));
    // The last block filled the last empty cell; the end check looks half a second later.
    StepSeconds(1.0);
    // Reached with a full board: the last entry, yellow at (4, 5), makes no match, so no row is
    // cleared and no cell becomes free again.
    EXPECT_TRUE(GameController::instance->IsEndOfGame());
}

} // namespace
} // namespace bv::test
