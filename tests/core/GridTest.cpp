// The board's move pipeline on small ASCII boards: what is placed, cleared, dropped and
// slid in, which events fire, and when the board counts as moving.
#include "BoardFixture.h"

#include "core/GridCell.h"
#include "foundation/EventManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace bv::test
{

namespace
{

Game TestGame()
{
    // The move cases never reach the 30 or the 60: two rows in one move score 4 + 2 * 10 = 24.
    Game game;
    game.id = 1;
    game.name = "Korvid";
    game.drawingScore = 4;
    game.rowsScores = {10, 30, 60};
    return game;
}

/// Everything a move raises, recorded while the recorder lives.
struct MoveRecorder
{
    // One entry for each event, holding the number of rows it reported. Two rows cleared by one
    // move give a single 2, not two entries.
    std::vector<int> deleteRows;
    int topRows = 0;
    int cleanField = 0;
    int rollbackSaves = 0;
    std::vector<std::tuple<int, int, int>> playerMoves;
    std::string artAtCleanField; // the board as it was when CleanFieldEvent fired

    // Declared last and therefore destroyed first, so the subscriptions end before the fields
    // their callbacks write to. The callbacks hold this, so the recorder must stay where it was
    // built.
    ScopedSubscription deleteToken, topToken, cleanToken, moveToken, rollbackToken;

    // The reader is copied into the callback below, so a temporary may be passed in.
    explicit MoveRecorder(const std::function<std::string()>& readArt)
    {
        deleteToken =
            ScopedSubscription(Grid::DeleteRowsEvent, [this](int n) { deleteRows.push_back(n); });
        topToken = ScopedSubscription(Grid::DeleteTopRowEvent, [this] { ++topRows; });
        cleanToken = ScopedSubscription(Grid::CleanFieldEvent,
                                        [this, readArt]
                                        {
                                            ++cleanField;
                                            artAtCleanField = readArt();
                                        });
        moveToken = ScopedSubscription(Grid::PlayerMoveEvent, [this](int score, int rows, int combo)
                                       { playerMoves.emplace_back(score, rows, combo); });
        rollbackToken =
            ScopedSubscription(EventManager::RollbackSaveFiguresEvent, [this] { ++rollbackSaves; });
    }
};

struct MoveCase
{
    const char* name;
    const char* before;
    std::vector<Vec2> move;
    const char* after; // once everything settled
    // The expected event values in order; empty when the move clears nothing and no event may
    // fire.
    std::vector<int> deleteRows;
    int topRows;
    int cleanField;
    std::tuple<int, int, int> playerMove; // score, lines, combo
};

// drawingScore 4, one row 10, no combo or bonus bought: a clearing move scores 4 + rows * 10.
const std::vector<MoveCase> kMoveCases = {
    {"NothingCleared",
     "....\n#...\n##..",
     {{2, 0}, {2, 1}},
     "....\n#.#.\n###.",
     {},
     0,
     0,
     {4, 0, 0}},
    {"TwoFullRowsWithAGapBetween",
     ".#..\n"
     "###.\n"
     "#.#.\n"
     "###.\n"
     "##.#",
     {{3, 3}, {3, 1}},
     "....\n"
     "....\n"
     ".#..\n"
     "#.#.\n"
     "##.#",
     {2},
     0,
     0,
     {24, 2, 1}},
    {"TopRow", "##.\n#..\n.#.", {{2, 2}}, "...\n#..\n.#.", {1}, 1, 0, {14, 1, 1}},
    {"LastFilledCells", "...\n##.", {{2, 0}}, "...\n...", {1}, 0, 1, {14, 1, 1}},
    {"WholeBoard", "#.\n.#", {{1, 1}, {0, 0}}, "..\n..", {2}, 1, 1, {24, 2, 1}},
};

// GoogleTest finds this by the namespace of MoveCase, so the two must stay together. Without it a
// failing case would be printed as raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridMoveTest : public BoardTest, public ::testing::WithParamInterface<MoveCase>
{
};

} // namespace

TEST_P(GridMoveTest, ClearsDropsRefillsAndReports)
{
    const MoveCase& c = GetParam();
    BuildBoard(c.before);
    InitController(TestGame());
    // Counted before the move, as the base for the sum at the end of the test.
    const int fullBefore = CountFullObjects();
    MoveRecorder recorder([this] { return ReadArt(); });

    m_grid->PlayerMove(c.move);

    // All events have fired by the time PlayerMove returns, so they are checked before Settle,
    // while cells may still be on their way. The rollback save is raised once per move, even when
    // no row is cleared.
    EXPECT_EQ(recorder.rollbackSaves, 1);
    EXPECT_EQ(recorder.deleteRows, c.deleteRows);
    EXPECT_EQ(recorder.topRows, c.topRows);
    EXPECT_EQ(recorder.cleanField, c.cleanField);
    // Stops the test here if the event is missing, since front on an empty list is undefined.
    ASSERT_EQ(recorder.playerMoves.size(), 1u);
    EXPECT_EQ(recorder.playerMoves.front(), c.playerMove);
    // The total equals the score of this one move, so the case relies on the controller starting
    // from zero.
    EXPECT_EQ(GameController::CurrScore(), std::get<0>(c.playerMove));
    if (c.cleanField > 0)
    {
        // Raised after the new rows were added: the board is whole again.
        EXPECT_EQ(recorder.artAtCleanField.find(' '), std::string::npos)
            << recorder.artAtCleanField;
    }

    Settle();
    EXPECT_EQ(ReadArt(), c.after);
    EXPECT_FALSE(m_grid->IsMoving);
    // Every cell sits on its coordinates, and every thrown cell has been destroyed.
    for (int x = 0; x < m_grid->Columns(); ++x)
    {
        for (int y = 0; y < m_grid->Rows(); ++y)
        {
            const GridCell* cell = m_grid->GetCell(x, y);
            ASSERT_NE(cell, nullptr);
            // Only x and y are compared, because z holds the drawing depth and differs from cell
            // to cell.
            EXPECT_EQ(cell->transform().Position().XY(), (Vec2{float(x), float(y)}))
                << "cell " << x << "," << y;
            EXPECT_EQ(cell->GridCoordinates(), (Vec2Int{x, y}));
        }
    }
    const int placed = static_cast<int>(c.move.size());
    // A cleared line takes a whole row of cells with it. In the case with the gap, 12 filled cells
    // plus 2 placed minus 2 * 4 cleared leave 6. Thrown cells that were still alive would make the
    // count too high.
    const int cleared = std::get<1>(c.playerMove) * m_grid->Columns();
    EXPECT_EQ(CountFullObjects(), fullBefore + placed - cleared);
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Moves, GridMoveTest, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

class GridBoardTest : public BoardTest
{
};

TEST_F(GridBoardTest, MovingUntilTheTopRightCellStops)
{
    BuildBoard(".#..\n"
               "###.\n"
               "#.#.\n"
               "###.\n"
               "##.#");
    InitController(TestGame());
    m_grid->PlayerMove(std::vector<Vec2>{{3, 3}, {3, 1}});
    // Without this the loop below could be skipped on a board that never moved, and the test would
    // say nothing about the flag.
    ASSERT_TRUE(m_grid->IsMoving);

    // Row 2 drops by one and arrives before the new top row, which slides in by two.
    const GridCell* topRight = m_grid->GetCell(3, 4);
    // Looked up after the move, when the grid already lists the cells at their new coordinates and
    // only their positions lag behind. This one came from 0,2.
    const GridCell* droppedByOne = m_grid->GetCell(0, 1);
    ASSERT_NE(topRight, nullptr);
    ASSERT_NE(droppedByOne, nullptr);
    bool sawLowerCellDoneWhileMoving = false;
    int frames = 0;
    // The limit of 600 frames keeps a cell that never arrives from hanging the test; the checks
    // after the loop then fail.
    while (topRight->IsMovingToTarget() && frames < 600)
    {
        EXPECT_TRUE(m_grid->IsMoving) << "frame " << frames;
        if (!droppedByOne->IsMovingToTarget())
            sawLowerCellDoneWhileMoving = true;
        StepFrames(1);
        ++frames;
    }
    // The flag must drop in the same frame in which the top right cell arrives, not later.
    EXPECT_FALSE(m_grid->IsMoving);
    // Shows that the lower cell really came to rest earlier, so its arrival alone does not end the
    // move.
    EXPECT_TRUE(sawLowerCellDoneWhileMoving);
    EXPECT_EQ(topRight->transform().Position().XY(), (Vec2{3, 4}));
}

TEST_F(GridBoardTest, DrawingDepthNearerTowardsTheBottomRight)
{
    BuildBoard("...\n...");
    // Cells are numbered from the top left, row by row, and each step takes 0.01 off z. On this
    // board of three columns, cell 2,0 is number 5 and lies at -0.05.
    const auto depth = [this](int x, int y)
    { return m_grid->GetCell(x, y)->transform().Position().z; };
    EXPECT_FLOAT_EQ(depth(0, 1), 0.0f);
    EXPECT_FLOAT_EQ(depth(1, 1), -0.01f);
    EXPECT_FLOAT_EQ(depth(2, 1), -0.02f);
    EXPECT_FLOAT_EQ(depth(0, 0), -0.03f);
    EXPECT_FLOAT_EQ(depth(2, 0), -0.05f);
}

TEST_F(GridBoardTest, CellTagsAndHintMarkerFollowTheirStates)
{
    BuildBoard("..");
    GridCell* cell = m_grid->GetCell(0, 0);
    // The marker is the first child of the cell, so this lookup depends on the order of children
    // in the cell template.
    const GameObject& hint = cell->transform().GetChild(0)->gameObject();
    struct Case
    {
        GridCellState state;
        const char* tag;
        bool hintShown;
    };
    // Drawing leaves the marker as it was; filling hides it, emptying shows it again.
    const std::vector<Case> cases = {
        {GridCellState::Drawed, "Drawed", true},  {GridCellState::Full, "Full", false},
        {GridCellState::Drawed, "Drawed", false}, {GridCellState::Empty, "Empty", true},
        {GridCellState::Gold, "Full", false},
    };
    // The cases run on one cell and build on each other, so their order matters: Drawed is
    // expected with the marker shown after an empty cell and with it hidden after a full one.
    for (const Case& c : cases)
    {
        cell->SetState(c.state);
        EXPECT_EQ(cell->State, c.state);
        EXPECT_EQ(cell->gameObject().Tag(), c.tag);
        EXPECT_EQ(hint.ActiveSelf(), c.hintShown) << cell->gameObject().Tag();
    }
    // A gold cell carries the tag Full, so the tag cannot tell it from a plain one; this flag can.
    EXPECT_TRUE(cell->IsGold);
}

TEST_F(GridBoardTest, PositionsAreTruncatedToCells)
{
    BuildBoard("...\n...");
    InitController(TestGame());
    // The positions become 1,0 and 2,1. Rounding would give 2,0 and 3,2, the second of them off
    // this board of three by two. No row gets full, so the art can be read without settling.
    m_grid->PlayerMove(std::vector<Vec2>{{1.7f, 0.2f}, {2.9f, 1.99f}});
    EXPECT_EQ(ReadArt(), "..#\n.#.");
}

TEST_F(GridBoardTest, InsideBorderTakesTheIntegerPart)
{
    // InsideBorder is static but measures against the current board, here four columns by five
    // rows, so one has to be built first.
    BuildBoard("....\n....\n....\n....\n....");
    // The fraction is cut towards zero: -0.5 becomes 0 and is inside, where rounding down would
    // give -1. At the far side 3.9 becomes 3 and is inside, while 4.0 is the first column outside.
    const std::vector<std::tuple<float, float, bool>> cases = {
        {-0.5f, 0.0f, true}, {0.0f, -0.5f, true},  {-1.0f, 0.0f, false}, {0.0f, -1.0f, false},
        {3.9f, 4.9f, true},  {4.0f, 0.0f, false},  {0.0f, 5.0f, false},  {2.0f, 3.0f, true},
        {1e9f, 0.0f, false}, {-1e9f, 0.0f, false},
    };
    for (const auto& [x, y, inside] : cases)
        EXPECT_EQ(Grid::InsideBorder(x, y), inside) << x << "," << y;
}

TEST(GridRounding, HalvesGoToTheEvenNeighbour)
{
    // Exact halves go to the even number, so 0.5 gives 0 and 2.5 gives 2, where rounding away from
    // zero would give 1 and 3. The values just beside a half show that only exact halves are
    // treated this way.
    const std::vector<std::pair<float, float>> cases = {
        {0.5f, 0.0f},  {1.5f, 2.0f},  {2.5f, 2.0f},  {3.5f, 4.0f},    {-2.5f, -2.0f},
        {-0.5f, 0.0f}, {0.49f, 0.0f}, {0.51f, 1.0f}, {-1.51f, -2.0f}, {7.0f, 7.0f},
    };
    for (const auto& [in, out] : cases)
    {
        // The negated value goes in as y, so each case checks both signs at once.
        const Vec2 r = Grid::RoundVec2({in, -in});
        EXPECT_EQ(r.x, out) << in;
        // Zero and minus zero compare equal, so this choice only keeps a minus sign out of the
        // expected value in a failure message.
        EXPECT_EQ(r.y, out == 0.0f ? 0.0f : -out) << -in;
    }
}

} // namespace bv::test
