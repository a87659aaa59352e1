/*
 * Replays one recorded game for each pentomino scene and compares the state after every move with
 * the recording. RunOf picks the run for the game under test, the test first checks the opening
 * deal, and PlayRecordedRun then goes through the moves with callbacks that wait, trace and read
 * the board. Each move builds on the board and the deal left by the one before, so the order of
 * the entries matters and a change in dealing, placing, clearing or scoring shows up at the first
 * move it touches. The run has to finish with the game over.
 */
#include "PentominoSceneFixture.h"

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

// Whole games from the first deal to game over with the fixture's seed, one per scene: each
// figure traced cell by cell, from neighbour to neighbour and back over traced cells where it
// branches, at the lowest place it fits. Rows are cleared on the way (two at once in Zibba).
const std::vector<TracedMove> kZibbaRun = {
    {"Figure_I",
     {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "#####...\n",
     "Figure_F",
     "Figure_L",
     5},
    {"Figure_F",
     {{6, 0}, {5, 0}, {5, 1}, {4, 1}, {5, 1}, {5, 2}},
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     ".....#..\n"
     "....##..\n"
     "#######.\n",
     "Figure_L",
     "Figure_Y",
     10},
    {"Figure_L",
     {{0, 2}, {0, 1}, {1, 1}, {2, 1}, {3, 1}},
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "#....#..\n"
     "######..\n"
     "#######.\n",
     "Figure_Y",
     "Figure_T",
     15},
    {"Figure_Y",
     {{7, 0}, {7, 1}, {6, 1}, {7, 1}, {7, 2}, {7, 3}},
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     ".......#\n"
     "#....#.#\n",
     "Figure_T",
     "Figure_U",
     44},
    {"Figure_T",
     {{1, 0}, {2, 0}, {3, 0}, {2, 0}, {2, 1}, {2, 2}},
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "..#.....\n"
     "..#....#\n"
     "####.#.#\n",
     "Figure_U",
     "Figure_X",
     49},
    {"Figure_U",
     {{4, 0}, {4, 1}, {5, 1}, {6, 1}, {6, 0}},
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "..#.....\n"
     "..#.####\n",
     "Figure_X",
     "Figure_V",
     66},
    {"Figure_X",
     {{1, 1}, {1, 2}, {0, 2}, {1, 2}, {2, 2}, {1, 2}, {1, 3}},
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     ".#......\n"
     "###.....\n"
     ".##.....\n"
     "..#.####\n",
     "Figure_V",
     "Figure_W",
     71},
    {"Figure_V",
     {{3, 0}, {3, 1}, {3, 2}, {4, 2}, {5, 2}},
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     ".#......\n"
     "######..\n"
     ".###....\n"
     "..######\n",
     "Figure_W",
     "Figure_P",
     76},
    {"Figure_W",
     {{5, 1}, {6, 1}, {6, 2}, {7, 2}, {7, 3}},
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     ".#.....#\n"
     ".###.##.\n"
     "..######\n",
     "Figure_P",
     "Figure_N",
     93},
    {"Figure_P",
     {{4, 1}, {4, 2}, {4, 3}, {3, 3}, {3, 2}},
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "...##...\n"
     ".#.##..#\n"
     ".######.\n"
     "..######\n",
     "Figure_N",
     "Figure_Z",
     98},
    {"Figure_N",
     {{0, 1}, {0, 2}, {0, 3}, {1, 3}, {1, 4}},
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     ".#......\n"
     "##.##...\n"
     "##.##..#\n"
     "#######.\n"
     "..######\n",
     "Figure_Z",
     "Figure_T",
     103},
    {"Figure_Z",
     {{6, 2}, {5, 2}, {5, 3}, {5, 4}, {4, 4}},
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     ".#..##..\n"
     "##.###..\n"
     "##.#####\n"
     "#######.\n"
     "..######\n",
     "Figure_T",
     "Figure_V",
     108},
    {"Figure_T",
     {{2, 3}, {2, 4}, {2, 5}, {1, 5}, {2, 5}, {3, 5}},
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     ".###....\n"
     ".##.##..\n"
     "######..\n"
     "##.#####\n"
     "#######.\n"
     "..######\n",
     "Figure_V",
     "Figure_L",
     113},
    {"Figure_V",
     {{6, 3}, {6, 4}, {6, 5}, {5, 5}, {4, 5}},
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     ".######.\n"
     ".##.###.\n"
     "#######.\n"
     "##.#####\n"
     "#######.\n"
     "..######\n",
     "Figure_L",
     "Figure_X",
     118},
    {"Figure_L",
     {{7, 3}, {7, 4}, {7, 5}, {7, 6}, {6, 6}},
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "......##\n"
     ".#######\n"
     ".##.####\n"
     "##.#####\n"
     "#######.\n"
     "..######\n",
     "Figure_X",
     "Figure_N",
     135},
    {"Figure_X",
     {{1, 5}, {1, 6}, {0, 6}, {1, 6}, {2, 6}, {1, 6}, {1, 7}},
     "........\n"
     "........\n"
     ".#......\n"
     "###.....\n"
     ".#....##\n"
     ".#######\n"
     ".##.####\n"
     "##.#####\n"
     "#######.\n"
     "..######\n",
     "Figure_N",
     "Figure_W",
     140},
    {"Figure_N",
     {{2, 5}, {3, 5}, {4, 5}, {4, 6}, {5, 6}},
     "........\n"
     "........\n"
     ".#......\n"
     "###.##..\n"
     ".####.##\n"
     ".#######\n"
     ".##.####\n"
     "##.#####\n"
     "#######.\n"
     "..######\n",
     "Figure_W",
     "Figure_Y",
     145},
    {"Figure_W",
     {{7, 6}, {6, 6}, {6, 7}, {5, 7}, {5, 8}},
     "........\n"
     ".....#..\n"
     ".#...##.\n"
     "###.####\n"
     ".####.##\n"
     ".#######\n"
     ".##.####\n"
     "##.#####\n"
     "#######.\n"
     "..######\n",
     "Figure_Y",
     "Figure_Z",
     150},
    {"Figure_Y",
     {{0, 8}, {1, 8}, {2, 8}, {2, 7}, {2, 8}, {3, 8}},
     "........\n"
     "####.#..\n"
     ".##..##.\n"
     "###.####\n"
     ".####.##\n"
     ".#######\n"
     ".##.####\n"
     "##.#####\n"
     "#######.\n"
     "..######\n",
     "Figure_Z",
     "Figure_F",
     155},
    {"Figure_Z",
     {{3, 7}, {4, 7}, {4, 8}, {4, 9}, {5, 9}},
     "....##..\n"
     "######..\n"
     ".######.\n"
     "###.####\n"
     ".####.##\n"
     ".#######\n"
     ".##.####\n"
     "##.#####\n"
     "#######.\n"
     "..######\n",
     "Figure_F",
     "Figure_U",
     160},
};

// Each entry holds the figure played, the finger's path, then the board, the current figure, the
// next figure and the score after the move. The current figure of one entry is the figure played
// in the following one, so an entry cannot be changed alone. The fourth move shows a clear: the
// path has six steps but five cells, as (1, 1) is crossed twice. It fills columns 0 to 3 of row 1,
// the row goes, and the cells at (1, 2) and (5, 2) drop to row 1. The score rises by 19, against 5
// for a move without a clear.
const std::vector<TracedMove> kMurrelRun = {
    {"FigureMurrel_I",
     {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "#####.....\n",
     "FigureMurrel_F",
     "FigureMurrel_L",
     5},
    {"FigureMurrel_F",
     {{6, 0}, {5, 0}, {5, 1}, {4, 1}, {5, 1}, {5, 2}},
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     ".....#....\n"
     "....##....\n"
     "#######...\n",
     "FigureMurrel_L",
     "FigureMurrel_Y",
     10},
    {"FigureMurrel_L",
     {{6, 1}, {7, 1}, {8, 1}, {9, 1}, {9, 0}},
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     ".....#....\n"
     "....######\n"
     "#######..#\n",
     "FigureMurrel_Y",
     "FigureMurrel_T",
     15},
    {"FigureMurrel_Y",
     {{0, 1}, {1, 1}, {1, 2}, {1, 1}, {2, 1}, {3, 1}},
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     ".#...#....\n"
     "#######..#\n",
     "FigureMurrel_T",
     "FigureMurrel_P",
     34},
    {"FigureMurrel_T",
     {{8, 0}, {8, 1}, {8, 2}, {8, 1}, {7, 1}, {6, 1}},
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "........#.\n"
     ".#...####.\n"
     "#######.##\n",
     "FigureMurrel_P",
     "FigureMurrel_X",
     39},
    {"FigureMurrel_P",
     {{4, 1}, {3, 1}, {2, 1}, {2, 2}, {3, 2}},
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..##....#.\n"
     ".########.\n"
     "#######.##\n",
     "FigureMurrel_X",
     "FigureMurrel_Z",
     44},
    {"FigureMurrel_X",
     {{1, 2}, {1, 3}, {0, 3}, {1, 3}, {2, 3}, {1, 3}, {1, 4}},
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     ".#........\n"
     "###.......\n"
     ".###....#.\n"
     ".########.\n"
     "#######.##\n",
     "FigureMurrel_Z",
     "FigureMurrel_U",
     49},
    {"FigureMurrel_Z",
     {{5, 2}, {4, 2}, {4, 3}, {4, 4}, {3, 4}},
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     ".#.##.....\n"
     "###.#.....\n"
     ".#####..#.\n"
     ".########.\n"
     "#######.##\n",
     "FigureMurrel_U",
     "FigureMurrel_N",
     54},
    {"FigureMurrel_U",
     {{7, 2}, {7, 3}, {8, 3}, {9, 3}, {9, 2}},
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     ".#.##.....\n"
     "###.#..###\n"
     ".#####.###\n"
     ".########.\n"
     "#######.##\n",
     "FigureMurrel_N",
     "FigureMurrel_V",
     59},
    {"FigureMurrel_N",
     {{5, 3}, {6, 3}, {6, 4}, {7, 4}, {8, 4}},
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     ".#.##.###.\n"
     "###.######\n"
     ".#####.###\n"
     ".########.\n"
     "#######.##\n",
     "FigureMurrel_V",
     "FigureMurrel_W",
     64},
    {"FigureMurrel_V",
     {{0, 4}, {0, 5}, {0, 6}, {1, 6}, {2, 6}},
     "..........\n"
     "..........\n"
     "..........\n"
     "###.......\n"
     "#.........\n"
     "##.##.###.\n"
     "###.######\n"
     ".#####.###\n"
     ".########.\n"
     "#######.##\n",
     "FigureMurrel_W",
     "FigureMurrel_U",
     69},
    {"FigureMurrel_W",
     {{2, 4}, {2, 5}, {3, 5}, {3, 6}, {4, 6}},
     "..........\n"
     "..........\n"
     "..........\n"
     "#####.....\n"
     "#.##......\n"
     "#####.###.\n"
     "###.######\n"
     ".#####.###\n"
     ".########.\n"
     "#######.##\n",
     "FigureMurrel_U",
     "FigureMurrel_Y",
     74},
    {"FigureMurrel_U",
     {{5, 6}, {5, 5}, {6, 5}, {7, 5}, {7, 6}},
     "..........\n"
     "..........\n"
     "..........\n"
     "######.#..\n"
     "#.##.###..\n"
     "#####.###.\n"
     "###.######\n"
     ".#####.###\n"
     ".########.\n"
     "#######.##\n",
     "FigureMurrel_Y",
     "FigureMurrel_N",
     79},
    {"FigureMurrel_Y",
     {{9, 4}, {9, 5}, {8, 5}, {9, 5}, {9, 6}, {9, 7}},
     "..........\n"
     "..........\n"
     ".........#\n"
     "######.#.#\n"
     "#.##.#####\n"
     "#####.####\n"
     "###.######\n"
     ".#####.###\n"
     ".########.\n"
     "#######.##\n",
     "FigureMurrel_N",
     "FigureMurrel_T",
     84},
    {"FigureMurrel_N",
     {{0, 8}, {1, 8}, {1, 7}, {2, 7}, {3, 7}},
     "..........\n"
     "##........\n"
     ".###.....#\n"
     "######.#.#\n"
     "#.##.#####\n"
     "#####.####\n"
     "###.######\n"
     ".#####.###\n"
     ".########.\n"
     "#######.##\n",
     "FigureMurrel_T",
     "FigureMurrel_V",
     89},
    {"FigureMurrel_T",
     {{6, 6}, {6, 7}, {6, 8}, {6, 7}, {5, 7}, {4, 7}},
     "..........\n"
     "##....#...\n"
     ".######..#\n"
     "########.#\n"
     "#.##.#####\n"
     "#####.####\n"
     "###.######\n"
     ".#####.###\n"
     ".########.\n"
     "#######.##\n",
     "FigureMurrel_V",
     "FigureMurrel_X",
     94},
    {"FigureMurrel_V",
     {{7, 7}, {7, 8}, {7, 9}, {6, 9}, {5, 9}},
     ".....###..\n"
     "##....##..\n"
     ".#######.#\n"
     "########.#\n"
     "#.##.#####\n"
     "#####.####\n"
     "###.######\n"
     ".#####.###\n"
     ".########.\n"
     "#######.##\n",
     "FigureMurrel_X",
     "FigureMurrel_L",
     99},
};

// What the replay needs to know about one game: the two figures dealt before any move, and the
// moves themselves. The opening pair is kept apart because the entries record the slots only after
// a move.
struct RecordedRun
{
    // Must be the figure played by the first entry of moves.
    const char* firstCurrent;
    // Must be the figure the first entry records as current after its move, since the next figure
    // moves up when one is placed.
    const char* firstNext;
    // Refers to one of the lists above without copying it. Those lists live as long as the
    // program, so the reference stays valid when RunOf returns the struct by value.
    const std::vector<TracedMove>& moves;
};

// Pairs each list with its opening deal. The figure names differ between the games by their
// prefix, and the boards by their width, eight columns against ten, so a run fits only its own
// scene.
RecordedRun RunOf(GameName game)
{
    if (game == GameName::Murrel)
        return {"FigureMurrel_I", "FigureMurrel_F", kMurrelRun};
    // Reached for every game but Murrel. The suite is instantiated with Zibba and Murrel only, so
    // here it stands for Zibba; a third game would need a branch of its own.
    return {"Figure_I", "Figure_F", kZibbaRun};
}

// Runs the same replay in both scenes, with the game as the test parameter. It adds a wait on the
// cells themselves to the waits it inherits, because a move after a clear must meet rows that have
// finished sliding.
class PentominoReplayTest : public BothPentominoScenesTest
{
protected:
    /// Rows slide down after a clear; the board's own flag follows its top-right cell only.
    static void WaitForCellsAtRest()
    {
        // Checks before it steps, so a board already at rest costs no frame. The limit of 600
        // frames keeps a cell that never arrives from hanging the test.
        for (int frame = 0; frame < 600 && !CellsAtRest(); ++frame)
            StepFrames(1);
    }
};

// The recording covers the board, both figure slots and the score, so a difference in any of them
// fails at the move where it appears. The scores can be checked by hand: Zibba's 20 moves bring 5
// points each and its five cleared rows 12 each, 100 + 60 = 160. Murrel's 17 moves and one cleared
// row bring 85 + 14 = 99. If the rules or the dealing change on purpose, the lists have to be
// recorded anew from the first move that differs.
TEST_P(PentominoReplayTest, RecordedRunGivesTheRecordedBoardSlotsAndScoreAfterEveryMove)
{
    const RecordedRun run = RunOf(GetParam());
    // Used once before the first deal is checked and then handed to the replay. The game's own
    // readiness comes first and the cells second, because readiness alone can be reported while
    // some of them are still sliding.
    auto settle = [this]
    {
        WaitUntilReady();
        WaitForCellsAtRest();
    };
    settle();
    // Checked before any move: with a different opening deal every later entry would be compared
    // against the wrong figure. A fatal failure inside the helper ends the test here, where a
    // plain call would return and let the replay go on.
    ASSERT_NO_FATAL_FAILURE(CheckFirstDeal(run.firstCurrent, run.firstNext));
    // The replay gets the moves, the wait, a way to play one move and a way to read the board as
    // text. The template argument is the type of the recorded input, here the finger's cells, and
    // has to match the one in TracedMove. A fatal failure inside also ends the test before the
    // last check.
    ASSERT_NO_FATAL_FAILURE(PlayRecordedRun<std::vector<Vec2Int>>(
        run.moves, settle,
        [](const std::vector<Vec2Int>& finger)
        {
            // The path may cross a traced cell again to reach a branch: the X is traced in seven
            // steps over five cells. Trace leaves the finger down, so the lift has to follow
            // before the next move can press afresh.
            Trace(finger);
            Lift();
        },
        BoardAscii));
    // The recorded entries do not say whether the game is over, so it is checked apart. Both lists
    // stop with a current figure still dealt, Figure_F in Zibba and FigureMurrel_X in Murrel, that
    // was never played.
    EXPECT_TRUE(GameController::instance->IsEndOfGame());
}

// Gives each game a test of its own, named through GameParamName, so a failure in one scene does
// not keep the other run from being played.
INSTANTIATE_TEST_SUITE_P(Games, PentominoReplayTest,
                         testing::Values(GameName::Zibba, GameName::Murrel), GameParamName);

} // namespace
} // namespace bv::test
