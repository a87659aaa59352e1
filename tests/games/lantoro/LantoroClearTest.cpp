/*
 * Plays traced moves on prepared Lantoro boards and checks what happens when rows and columns
 * fill: which lines are cleared, what is scored, which events are raised and how the cells are
 * replaced. Most tests follow one path: set the board, deal the line, start an EventLog, trace the
 * figure and compare. The log is created after the board is set, so it holds only what the moves
 * cause. Cleared cells are thrown off while new ones grow in their places, and nothing falls, so
 * the remaining cells keep their positions.
 */
#include "LantoroSceneFixture.h"

#include "core/GameController.h"
#include "core/Grid.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "games/lantoro/GridCellLantoro.h"
#include "games/lantoro/GridLantoro.h"

#include <vector>

namespace bv::test
{
namespace
{

/// What the board told the rest of the game during one stretch of play.
struct EventLog
{
    std::vector<int> deletedRows; // DeleteRowsEvent payloads
    int topRows = 0;
    int cleanFields = 0;
    struct Move
    {
        int score;
        int lines;
        int combo;
    };
    std::vector<Move> moves;

    // The handlers capture this, so a log must stay where it was built and not be copied or moved.
    // The subscriptions are declared after the data they write to, and are therefore destroyed
    // before it.
    ScopedSubscription rows{Grid::DeleteRowsEvent, [this](int n) { deletedRows.push_back(n); }};
    ScopedSubscription top{Grid::DeleteTopRowEvent, [this] { ++topRows; }};
    ScopedSubscription clean{Grid::CleanFieldEvent, [this] { ++cleanFields; }};
    ScopedSubscription move{Grid::PlayerMoveEvent, [this](int s, int l, int c) {
                                moves.push_back({s, l, c});
                            }};
};

class LantoroClearTest : public LantoroSceneTest
{
};

// Lantoro's configuration: 4 points a move, 10 a line; combo and line bonus not bought.
constexpr int kMoveScore = 4;
constexpr int kLineScore = 10;

// One traced move: the board before it, the figure and the finger's path, then the lines expected
// to clear and the board expected afterwards. Rows and columns are listed in ascending order, as
// they are compared as vectors.
struct ClearCase
{
    const char* name;
    const char* board;
    const char* figure;
    std::vector<Vec2Int> trace;
    std::vector<int> rows;
    std::vector<int> columns;
    int topRowEvents;
    const char* after;
};

// Boards are drawn top row first, while coordinates count from the bottom: the last line is row 0
// and the first is row 7. In the first case the bottom line has x 0 to 3 filled and the trace adds
// x 4 to 7, so row 0 is full. Each step of a trace goes to a neighbouring cell, which is why the
// square is traced around its edge and not row by row.
const ClearCase kClearCases[] = {
    {"a row, the cells above stay where they are",
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "#..#....\n"
     "####....\n",
     "FigureLantoro_I_90",
     {{4, 0}, {5, 0}, {6, 0}, {7, 0}},
     {0},
     {},
     0,
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "#..#....\n"
     "........\n"},
    {"a column, the cells beside it stay",
     "..#.....\n"
     "..#.....\n"
     "..##....\n"
     "..#.....\n"
     "........\n"
     "........\n"
     "........\n"
     ".#......\n",
     "FigureLantoro_I_0",
     {{2, 0}, {2, 1}, {2, 2}, {2, 3}},
     {},
     {2},
     0,
     "........\n"
     "........\n"
     "...#....\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     ".#......\n"},
    {"a row and a column crossing in the traced cell",
     "....#...\n"
     "....#...\n"
     "....#...\n"
     "....#...\n"
     "####.###\n"
     "........\n"
     "#.......\n"
     "........\n",
     "FigureLantoro_I_0",
     {{4, 0}, {4, 1}, {4, 2}, {4, 3}},
     {3},
     {4},
     0,
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "#.......\n"
     "........\n"},
    {"two rows and two columns filled by one square",
     "...##...\n"
     "...##...\n"
     "...##...\n"
     "###..###\n"
     "###..###\n"
     "...##...\n"
     "...##...\n"
     "...##..#\n",
     "FigureLantoro_O_0",
     {{3, 3}, {3, 4}, {4, 4}, {4, 3}},
     {3, 4},
     {3, 4},
     0,
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     ".......#\n"},
    {"the top row",
     "####....\n"
     "#.......\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n",
     "FigureLantoro_I_90",
     {{4, 7}, {5, 7}, {6, 7}, {7, 7}},
     {7},
     {},
     1,
     "........\n"
     "#.......\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"},
    {"the top row and the last column crossing it: the top row is told of once",
     "#######.\n"
     "........\n"
     "........\n"
     "........\n"
     ".......#\n"
     ".......#\n"
     "......##\n"
     ".......#\n",
     "FigureLantoro_I_0",
     {{7, 4}, {7, 5}, {7, 6}, {7, 7}},
     {7},
     {7},
     1,
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "......#.\n"
     "........\n"},
    {"nothing full",
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "###.....\n"
     "###.....\n",
     "FigureLantoro_O_0",
     {{3, 0}, {3, 1}, {4, 1}, {4, 0}},
     {},
     {},
     0,
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "#####...\n"
     "#####...\n"},
};

TEST_F(LantoroClearTest, TracedMoveClearsFullRowsAndColumnsTogetherAndScoresEveryLine)
{
    for (const ClearCase& c : kClearCases)
    {
        SCOPED_TRACE(c.name);
        WaitUntilReady();
        ASSERT_TRUE(IsReady());
        SetBoard(c.board);
        DealLine("FigureLantoro_T_0", c.figure);
        // All cases run in one scene and the score keeps adding up, so only the difference is
        // checked.
        const int scoreBefore = GameController::CurrScore();
        EventLog log;

        TraceAndLift(c.trace);

        const int lines = static_cast<int>(c.rows.size() + c.columns.size());
        EXPECT_EQ(Board().RowsToDelete(), c.rows);
        EXPECT_EQ(Board().ColumnsToDelete(), c.columns);
        EXPECT_EQ(BoardAscii(), c.after);
        // The braces make a vector with one element, not one of that length: a single event is
        // expected per move, even with payload 0 when nothing is full.
        EXPECT_EQ(log.deletedRows, std::vector<int>{lines});
        EXPECT_EQ(log.topRows, c.topRowEvents);
        // The move always scores 4 and each line adds 10: one row gives 14, a row with a column
        // 24, two rows with two columns 44. A crossing cell does not reduce the count of lines.
        const int score = kMoveScore + (lines > 0 ? lines * kLineScore : 0);
        ASSERT_EQ(log.moves.size(), 1u);
        EXPECT_EQ(log.moves[0].score, score);
        EXPECT_EQ(log.moves[0].lines, lines);
        // The clearing cases run one after another, yet each is expected to report a combo of 1
        // and not a growing number.
        EXPECT_EQ(log.moves[0].combo, lines > 0 ? 1 : 0);
        EXPECT_EQ(GameController::CurrScore() - scoreBefore, score);
        // Nothing falls, so the end-of-game check has nothing to wait for.
        EXPECT_FALSE(Board().IsMoving);
        EXPECT_FALSE(GameController::instance->IsPause);
        // Has to be checked right after the lift, before more frames are stepped, while the
        // replacement cells are still growing.
        for (const int y : c.rows)
            for (int x = 0; x < Board().Columns(); ++x)
                EXPECT_TRUE(CellAt(x, y) && CellAt(x, y)->IsGrowing()) << x << "," << y;
        for (const int x : c.columns)
            for (int y = 0; y < Board().Rows(); ++y)
                EXPECT_TRUE(CellAt(x, y) && CellAt(x, y)->IsGrowing()) << x << "," << y;
        SetBoard(kEmptyBoard);
    }
}

TEST_F(LantoroClearTest, CrossingCellIsThrownOnceAndRefilledOnce)
{
    SetBoard("....#...\n"
             "....#...\n"
             "....#...\n"
             "....#...\n"
             "####.###\n"
             "........\n"
             "........\n"
             "........\n");
    DealLine("FigureLantoro_T_0", "FigureLantoro_I_0");
    Transform& board = Board().transform();
    const int cellsBefore = board.ChildCount();
    // One child for each cell of the 8 by 8 board; the later child counts are measured against
    // this.
    ASSERT_EQ(cellsBefore, 64);

    TraceAndLift({{4, 0}, {4, 1}, {4, 2}, {4, 3}});
    // Let every cleared cell be thrown (one each 0.01 s), but not yet reach the death area.
    StepSeconds(0.1);

    // Row 3 and column 4 share one cell: 15 cells thrown, 15 new cells grown in their place.
    int thrown = 0;
    int growing = 0;
    for (const Transform* child : board.Children())
    {
        const GameObject& object = child->gameObject();
        const auto* body = object.GetComponent<Rigidbody2D>();
        // A thrown cell is still a child of the board and keeps its Full tag, but its body is no
        // longer kinematic. That sets it apart from the cells that belong to the grid.
        if (object.CompareTag("Full") && body && !body->IsKinematic())
            ++thrown;
        if (const auto* cell = object.GetComponent<GridCellLantoro>(); cell && cell->IsGrowing())
            ++growing;
    }
    EXPECT_EQ(thrown, 15);
    EXPECT_EQ(growing, 15);
    // 64 + 15 = 79: for a while the thrown cells and their replacements are both children of the
    // board.
    EXPECT_EQ(board.ChildCount(), cellsBefore + 15);

    // The thrown cells leave the scene; the board keeps exactly one cell per entry.
    StepSeconds(4.0);
    EXPECT_EQ(board.ChildCount(), cellsBefore);
    EXPECT_EQ(BoardAscii(), kEmptyBoard);
}

TEST_F(LantoroClearTest, EveryMoveRaisesDeleteRowsOnceWithItsLineCount)
{
    SetBoard("........\n"
             "........\n"
             "........\n"
             "........\n"
             "........\n"
             "........\n"
             "........\n"
             "........\n");
    // One log spans all four moves, so its entries also show the order in which they were
    // reported.
    EventLog log;
    struct Step
    {
        const char* figure;
        std::vector<Vec2Int> trace;
    };
    // Two moves that clear nothing, then one that fills row 0, then one that clears nothing.
    const Step steps[] = {
        {"FigureLantoro_I_90", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"FigureLantoro_O_0", {{4, 1}, {4, 2}, {5, 2}, {5, 1}}},
        {"FigureLantoro_I_90", {{4, 0}, {5, 0}, {6, 0}, {7, 0}}},
        {"FigureLantoro_I_0", {{0, 3}, {0, 4}, {0, 5}, {0, 6}}},
    };
    for (const Step& step : steps)
    {
        WaitUntilReady();
        DealLine("FigureLantoro_T_0", step.figure);
        TraceAndLift(step.trace);
    }
    // Only the third move fills a line: the first put x 0 to 3 into row 0, and the third adds x 4
    // to 7. The moves without a line still report 0.
    EXPECT_EQ(log.deletedRows, (std::vector<int>{0, 0, 1, 0}));
    ASSERT_EQ(log.moves.size(), 4u);
    EXPECT_EQ(log.moves[2].combo, 1);
    // A move that clears nothing ends the run of clearing moves.
    EXPECT_EQ(log.moves[3].combo, 0);
    EXPECT_EQ(GameController::instance->ComboCounter, 0);
    // The highest traced cell is in row 6, so the top row is never involved.
    EXPECT_EQ(log.topRows, 0);
}

TEST_F(LantoroClearTest, ClearingTheLastFilledCellsReportsACleanBoard)
{
    SetBoard("........\n"
             "........\n"
             "........\n"
             "........\n"
             "........\n"
             "........\n"
             "........\n"
             "####....\n");
    DealLine("FigureLantoro_T_0", "FigureLantoro_I_90");
    EventLog log;
    TraceAndLift({{4, 0}, {5, 0}, {6, 0}, {7, 0}});
    // The row was all there was on the board, so clearing it leaves nothing.
    EXPECT_EQ(log.cleanFields, 1);

    WaitUntilReady();
    SetBoard("........\n"
             "........\n"
             "........\n"
             "........\n"
             "........\n"
             "........\n"
             "#.......\n"
             "####....\n");
    DealLine("FigureLantoro_T_0", "FigureLantoro_I_90");
    TraceAndLift({{4, 0}, {5, 0}, {6, 0}, {7, 0}});
    // The same log is still listening, so a count that stays at 1 means the second move added no
    // event. Row 0 is cleared again, but the cell at (0, 1) remains.
    EXPECT_EQ(log.cleanFields, 1) << "a cell is left on the board";
}

} // namespace
} // namespace bv::test
