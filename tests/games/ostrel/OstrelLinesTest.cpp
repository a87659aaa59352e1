/*
 * Plays single moves on the hexagonal board and checks which lines they clear, how the columns
 * drop and what they score. Columns are staggered, so a height y has two lines: the lower takes
 * row y in every column, the upper takes row y in even columns and row y + 1 in odd ones. SetUp
 * fixes the scoring rules and subscribes to the grid's events. Play then prepares the board, makes
 * one move and leaves in m_record what that move raised.
 */
#include "OstrelSceneFixture.h"

#include "core/GameController.h"
#include "core/GridCell.h"
#include "foundation/Event.h"
#include "games/ostrel/GridOstrel.h"

#include <string>
#include <vector>

namespace bv::test
{
namespace
{

/// What one move raised on the board.
struct MoveRecord
{
    // One payload per event, so a move that clears two lines at once leaves {2}, not {1, 1}.
    std::vector<int> deletedRows; // DeleteRowsEvent payloads
    int topRows = 0;
    struct Move
    {
        int score;
        int lines;
        int combo;
    };
    std::vector<Move> moves;
};

class OstrelLinesTest : public OstrelSceneTest
{
protected:
    void SetUp() override
    {
        OstrelSceneTest::SetUp();
        m_deleteRows = ScopedSubscription(Grid::DeleteRowsEvent,
                                          [this](int n) { m_record.deletedRows.push_back(n); });
        m_topRow = ScopedSubscription(Grid::DeleteTopRowEvent, [this] { ++m_record.topRows; });
        m_move = ScopedSubscription(Grid::PlayerMoveEvent,
                                    [this](int score, int lines, int combo) {
                                        m_record.moves.push_back({score, lines, combo});
                                    });
        // The rules of these tests, whatever the shipped configuration says.
        GameController& controller = *GameController::instance;
        // These values give the sums used below: 4 for the drawing, counted twice, and 12 for each
        // cleared line. m_rowsScores is the bonus table, whose second entry, 25, goes with two
        // lines.
        controller.MinScoreByMove = 4;
        controller.m_rowsScores = {12, 25, 45, 80};
        controller.ScorePerOneRow = 12;
        controller.MaxCombo = 1;
        // 0 keeps the bonus table out of the score; the scoring test raises it to 2 to bring the
        // 25 in.
        controller.MaxDropRowsBonus = 0;
        controller.ComboCounter = 0;
    }

    /// Sets the board, deals `figure` and traces it; the finger is lifted afterwards.
    void Play(const std::string& board, const std::string& figure,
              const std::vector<Vec2Int>& cells)
    {
        WaitUntilReady();
        DealLine("Figure_Single", figure);
        SetBoard(board);
        // Emptied after the setup and before the first touch, so the record holds this move alone.
        m_record = {};
        Trace(cells);
        Lift();
        // Cells take frames to slide down, so callers may read the board only after this wait.
        WaitUntilReady();
    }

    static GridOstrel& Board() { return static_cast<GridOstrel&>(*Grid::instance); }

    // Declared before the subscriptions: members are destroyed in reverse order, so the handlers
    // go before the record they write to.
    MoveRecord m_record;
    ScopedSubscription m_deleteRows, m_topRow, m_move;
};

struct LineCase
{
    const char* name;
    const char* figure;
    std::vector<Vec2Int> trace;
    const char* before;
    const char* after;
    int lines;
};

// In the last case the bar fills rows 0 to 3 of column 4. The lower line at 0 takes its row 0 and
// the upper line at 1 takes its row 1, so the two cells left drop by two, to rows 0 and 1.
TEST_F(OstrelLinesTest, FullLinesAreClearedAndColumnsDrop)
{
    const LineCase cases[] = {
        {"lower line; the cells above drop straight down their columns",
         "Figure_Single",
         {{4, 0}},
         ".........\n.........\n.........\n.........\n.........\n"
         ".........\n.........\n#........\n.#.......\n####.####\n",
         ".........\n.........\n.........\n.........\n.........\n"
         ".........\n.........\n.........\n#........\n.#.......\n",
         1},
        {"upper line: even cells of a row and odd cells of the row above",
         "Figure_Single",
         {{4, 0}},
         ".........\n.........\n.........\n.........\n.........\n"
         ".........\n.........\n##.......\n.#.#.#.#.\n#.#...#.#\n",
         ".........\n.........\n.........\n.........\n.........\n"
         ".........\n.........\n.........\n##.......\n.........\n",
         1},
        {"a full lower and a full upper line at one height: only the lower one goes",
         "Figure_Single",
         {{4, 0}},
         ".........\n.........\n.........\n.........\n.........\n"
         ".........\n.........\n.........\n.#.#.#.#.\n####.####\n",
         ".........\n.........\n.........\n.........\n.........\n"
         ".........\n.........\n.........\n.........\n.#.#.#.#.\n",
         1},
        {"the top upper line would need cells above the board: never full",
         "Figure_Single",
         {{8, 9}},
         "#.#.#.#..\n.........\n.........\n.........\n.........\n"
         ".........\n.........\n.........\n.........\n.........\n",
         "#.#.#.#.#\n.........\n.........\n.........\n.........\n"
         ".........\n.........\n.........\n.........\n.........\n",
         0},
        {"a lower and an upper line at two heights in one move",
         "Figure_I_0",
         {{4, 0}, {4, 1}, {4, 2}, {4, 3}},
         ".........\n.........\n.........\n.........\n.........\n"
         ".........\n.........\n.#.#.#.#.\n#.#...#.#\n####.####\n",
         ".........\n.........\n.........\n.........\n.........\n"
         ".........\n.........\n.........\n....#....\n....#....\n",
         2},
    };
    for (const LineCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Play(c.before, c.figure, c.trace);
        EXPECT_EQ(BoardAscii(), c.after);
        ASSERT_EQ(m_record.moves.size(), 1u);
        EXPECT_EQ(m_record.moves[0].lines, c.lines);
        // No event is expected when nothing was cleared, rather than one with payload 0.
        EXPECT_EQ(m_record.deletedRows,
                  c.lines > 0 ? std::vector<int>{c.lines} : std::vector<int>{});
    }
}

// The ASCII board cannot tell the order: whichever line went, each odd column would lose one of
// its two cells and show the other in row 0. So the test follows the cell objects themselves.
TEST_F(OstrelLinesTest, LowerLineIsTakenBeforeTheUpperLineAtTheSameHeight)
{
    WaitUntilReady();
    DealLine("Figure_Single", "Figure_Single");
    SetBoard(".........\n.........\n.........\n.........\n.........\n"
             ".........\n.........\n.........\n.#.#.#.#.\n####.####\n");
    // In an odd column the two lines differ: the lower takes row 0, the upper row 1.
    const Ref<GridCell> lowerCell = Board().GetCellRef(3, 0);
    const Ref<GridCell> upperCell = Board().GetCellRef(3, 1);
    Trace({{4, 0}});
    Lift();
    WaitUntilReady();
    EXPECT_EQ(Board().GetCell(3, 0), upperCell.Get());
    for (int y = 0; y < Board().Rows(); ++y)
        EXPECT_NE(Board().GetCell(3, y), lowerCell.Get()) << "row " << y;
}

TEST_F(OstrelLinesTest, UpperLineAtTheTopRowIsNeverFull)
{
    std::string full;
    for (int y = 0; y < Board().Rows(); ++y)
        full += std::string(static_cast<size_t>(Board().Columns()), '#') + "\n";
    SetBoard(full);
    const int top = Board().Rows() - 1;
    // Starts at a value neither check expects, so the 1 and the 0 below must come from the calls.
    int offset = -1;
    // With ten rows, the upper line at 8 uses rows 8 and 9; at 9 its odd columns would need row
    // 10.
    EXPECT_TRUE(Board().IsUpperRowFull(top - 1, offset));
    EXPECT_EQ(offset, 1);
    EXPECT_FALSE(Board().IsUpperRowFull(top, offset));
    EXPECT_TRUE(Board().IsLowerRowFull(top, offset));
    EXPECT_EQ(offset, 0);
}

TEST_F(OstrelLinesTest, ClearingTheTopRowRaisesItsEvent)
{
    Play("####.####\n.........\n.........\n.........\n.........\n"
         ".........\n.........\n.........\n.........\n.........\n",
         "Figure_Single", {{4, 9}});
    EXPECT_EQ(m_record.topRows, 1);
    EXPECT_EQ(BoardAscii(), EmptyBoard());
}

TEST_F(OstrelLinesTest, EveryMoveEarnsItsDrawingScoreTwice)
{
    // Lower line 0 and upper line 1, each missing its cell in column 4.
    const char* twoLines = ".........\n.........\n.........\n.........\n.........\n"
                           ".........\n.........\n.#.#.#.#.\n#.#...#.#\n####.####\n";
    const std::vector<Vec2Int> bar{{4, 0}, {4, 1}, {4, 2}, {4, 3}};
    const struct
    {
        const char* name;
        const char* board;
        int rowsDropBonus;
        int lines;
        int score;
    } cases[] = {
        {"nothing cleared: twice the drawing score",
         ".........\n.........\n.........\n"
         ".........\n.........\n.........\n"
         ".........\n.........\n.........\n"
         ".........\n",
         0, 0, 2 * 4},
        {"two lines, combo 1, no bonus", twoLines, 0, 2, 2 * 4 + (2 * 12 + 0)},
        {"two lines, combo 1, bonus of the second entry", twoLines, 2, 2, 2 * 4 + (2 * 12 + 25)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameController::instance->MaxDropRowsBonus = c.rowsDropBonus;
        // The last case follows a clearing move; without the reset its combo would not start from
        // the same count.
        GameController::instance->ComboCounter = 0;
        // The score runs on through the cases, so only the difference belongs to this move.
        const int before = GameController::CurrScore();
        Play(c.board, "Figure_I_0", bar);
        ASSERT_EQ(m_record.moves.size(), 1u);
        EXPECT_EQ(m_record.moves[0].lines, c.lines);
        EXPECT_EQ(m_record.moves[0].combo, c.lines > 0 ? 1 : 0);
        EXPECT_EQ(m_record.moves[0].score, c.score);
        EXPECT_EQ(GameController::CurrScore() - before, c.score);
    }
}

} // namespace
} // namespace bv::test
