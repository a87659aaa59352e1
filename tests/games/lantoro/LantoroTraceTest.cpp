#include "LantoroSceneFixture.h"

#include "core/GameController.h"
#include "core/GameHeader.h"
#include "core/HoldZone.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Time.h"
#include "games/lantoro/GridCellLantoro.h"
#include "games/lantoro/GridLantoro.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace bv::test
{
namespace
{

class LantoroTraceTest : public LantoroSceneTest
{
protected:
    /// The board with `cells` marked '#', everything else '.'.
    static std::string AsciiWith(const std::vector<Vec2Int>& cells)
    {
        std::string out;
        for (int y = 7; y >= 0; --y)
        {
            for (int x = 0; x < 8; ++x)
            {
                const bool marked =
                    std::find(cells.begin(), cells.end(), Vec2Int{x, y}) != cells.end();
                out += marked ? '#' : '.';
            }
            out += '\n';
        }
        return out;
    }
};

struct PlacedCase
{
    const char* figure;
    std::vector<Vec2Int> trace; // in the order the finger passes them
};

// Each figure in its one orientation, traced from different ends and, for the T, over its
// middle twice (passing a traced cell again does nothing).
const PlacedCase kPlacedCases[] = {
    {"FigureLantoro_I_0", {{6, 7}, {6, 6}, {6, 5}, {6, 4}}},
    {"FigureLantoro_J_90", {{2, 5}, {2, 4}, {3, 4}, {4, 4}}},
    {"FigureLantoro_L_270", {{5, 1}, {4, 1}, {3, 1}, {5, 2}}},
    {"FigureLantoro_T_0", {{1, 2}, {2, 2}, {1, 2}, {0, 2}, {1, 2}, {1, 1}}},
    {"FigureLantoro_S_90", {{0, 7}, {0, 6}, {1, 6}, {1, 5}}},
    {"FigureLantoro_Z_0", {{3, 3}, {4, 3}, {4, 2}, {5, 2}}},
};

TEST_F(LantoroTraceTest, FigureTracedCellByCellIsPlacedOnExactlyTheTracedCells)
{
    for (const PlacedCase& c : kPlacedCases)
    {
        SCOPED_TRACE(c.figure);
        WaitUntilReady();
        SetBoard(kEmptyBoard);
        DealLine("FigureLantoro_O_0", c.figure);
        const Ref<Figure> figure = GameController::CurrentFigure;

        std::vector<Vec2Int> allButLast(c.trace.begin(), c.trace.end() - 1);
        Trace(allButLast);
        EXPECT_EQ(BoardAscii(), kEmptyBoard) << "placed before the last cell";
        Trace({c.trace.back()});
        Lift();

        std::vector<Vec2Int> cells = c.trace;
        std::sort(cells.begin(), cells.end(),
                  [](Vec2Int a, Vec2Int b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
        EXPECT_EQ(BoardAscii(), AsciiWith(cells));
        EXPECT_EQ(TracedCount(), 0);
        EXPECT_TRUE(!figure || figure->IsDrawed());
        // The next figure moved up into the current slot.
        ASSERT_TRUE(GameController::CurrentFigure);
        EXPECT_EQ(GameController::CurrentFigure->gameObject().Name(), "FigureLantoro_O_0");
    }
}

TEST_F(LantoroTraceTest, FigureTracedInAnotherOrientationRestartsFromTheNewestCell)
{
    // The J opening to the right, traced as the L opening to the left: the first three cells
    // are its bar, the fourth goes the wrong way.
    DealLine("FigureLantoro_O_0", "FigureLantoro_J_180");
    Trace({{3, 2}, {3, 3}, {3, 4}});
    EXPECT_EQ(TracedCount(), 3);
    Trace({{2, 4}});
    EXPECT_EQ(TracedCount(), 1);
    const GridCell* restart = Board().GetCell(2, 4);
    ASSERT_TRUE(restart);
    EXPECT_TRUE(restart->gameObject().CompareTag("Drawed"));
    EXPECT_FALSE(Board().GetCell(3, 2)->gameObject().CompareTag("Drawed"));
    EXPECT_EQ(BoardAscii(), kEmptyBoard);
    Lift();
}

TEST_F(LantoroTraceTest, PressStartingOnAFilledCellCancelsTheTracing)
{
    SetBoard("........\n"
             "........\n"
             "........\n"
             "........\n"
             "........\n"
             "........\n"
             "........\n"
             "#.......\n");
    DealLine("FigureLantoro_O_0", "FigureLantoro_I_0");
    TraceAndLift({{5, 2}, {5, 3}});
    EXPECT_EQ(TracedCount(), 2);
    TraceAndLift({{0, 0}});
    EXPECT_EQ(TracedCount(), 0);
    EXPECT_FALSE(Board().GetCell(5, 2)->gameObject().CompareTag("Drawed"));
}

TEST_F(LantoroTraceTest, RefilledCellsCannotBeTracedUntilTheyHaveGrown)
{
    SetBoard("........\n"
             "........\n"
             "........\n"
             "........\n"
             "........\n"
             "........\n"
             "........\n"
             "####....\n");
    DealLine("FigureLantoro_I_90", "FigureLantoro_I_90");
    TraceAndLift({{4, 0}, {5, 0}, {6, 0}, {7, 0}});
    const double clearedAt = Time::GameTime();
    ASSERT_EQ(Board().RowsToDelete(), std::vector<int>{0});

    // Row 0 is new: every cell empty, at size 0 and out of the finger's reach.
    for (int x = 0; x < 8; ++x)
    {
        const GridCellLantoro* cell = CellAt(x, 0);
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->gameObject().CompareTag("Empty"));
        EXPECT_EQ(cell->transform().LocalScale().x, 0.0f);
        EXPECT_FALSE(cell->Collider()->Enabled());
    }
    const std::vector<Vec2Int> row0{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    TraceAndLift(row0);
    EXPECT_EQ(TracedCount(), 0);

    // Still waiting a little before 0.3 s.
    StepSeconds(0.25 - (Time::GameTime() - clearedAt));
    EXPECT_EQ(CellAt(0, 0)->transform().LocalScale().x, 0.0f);
    TraceAndLift(row0);
    EXPECT_EQ(TracedCount(), 0);

    // Then the cells grow 0.1 a frame and take touches once they are whole.
    int frames = 0;
    while (CellAt(0, 0)->IsGrowing() && frames < 120)
    {
        StepFrames(1);
        ++frames;
    }
    const double grownAfter = Time::GameTime() - clearedAt;
    EXPECT_GE(grownAfter, 0.3);
    EXPECT_LE(grownAfter, 0.3 + 13.0 / 60.0);
    for (int x = 0; x < 8; ++x)
    {
        EXPECT_EQ(CellAt(x, 0)->transform().LocalScale().x, 1.0f);
        EXPECT_TRUE(CellAt(x, 0)->Collider()->Enabled());
    }
    WaitUntilReady();
    DealLine("FigureLantoro_O_0", "FigureLantoro_I_90");
    TraceAndLift(row0);
    EXPECT_EQ(BoardAscii(), "........\n"
                            "........\n"
                            "........\n"
                            "........\n"
                            "........\n"
                            "........\n"
                            "........\n"
                            "####....\n");
}

TEST_F(LantoroTraceTest, PressOnTheCurrentFigureParksItInTheOpenHoldZone)
{
    GameController::instance->HoldZoneAvailable = true;
    GameHeader::instance->Init();
    DealLine("FigureLantoro_O_0", "FigureLantoro_I_0");
    const Ref<Figure> first = GameController::CurrentFigure;
    Tap(*first);
    EXPECT_TRUE(GameController::HoldFigure.Is(first.Get()));
    ASSERT_TRUE(GameController::CurrentFigure);
    EXPECT_EQ(GameController::CurrentFigure->gameObject().Name(), "FigureLantoro_O_0");
}

bool HasLineEndingWith(const std::vector<std::string>& lines, std::string_view end)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.ends_with(end); });
}

struct EndCase
{
    const char* name;
    const char* board;
    bool gameOver;
};

// A single block goes into the top right corner and hands over to the square; the hold
// zone is closed, so only the square counts.
const EndCase kEndCases[] = {
    {"one square's room in the bottom left corner",
     "#.#.#.#.\n"
     ".#.#.#.#\n"
     "#.#.#.#.\n"
     ".#.#.#.#\n"
     "#.#.#.#.\n"
     ".#.#.#.#\n"
     "...#.#.#\n"
     "..#.#.#.\n",
     false},
    {"no room for the square",
     "#.#.#.#.\n"
     ".#.#.#.#\n"
     "#.#.#.#.\n"
     ".#.#.#.#\n"
     "#.#.#.#.\n"
     ".#.#.#.#\n"
     "#.#.#.#.\n"
     ".#.#.#.#\n",
     true},
};

TEST_F(LantoroTraceTest, GameIsOverAfterAMoveOnlyWhenTheCurrentFigureFitsNowhere)
{
    for (const EndCase& c : kEndCases)
    {
        SCOPED_TRACE(c.name);
        RestartGame();
        ASSERT_TRUE(IsReady());
        ASSERT_FALSE(GameController::instance->HoldZoneAvailable);
        SetBoard(c.board);
        DealLine("FigureLantoro_O_0", "FigureLantoro_SingleBlock");
        static_cast<void>(Log::TakeRecent()); // only what the move writes is read below
        TraceAndLift({{7, 7}});
        StepFrames(2);
        EXPECT_EQ(GameController::instance->IsEndOfGame(), c.gameOver);
        ASSERT_TRUE(GameController::CurrentFigure);
        EXPECT_EQ(GameController::CurrentFigure->gameObject().Name(), "FigureLantoro_O_0");
        // The decision is logged with what it was made from.
        const std::vector<std::string> lines = Log::TakeRecent();
        EXPECT_TRUE(HasLineEndingWith(lines, "HoldZone: false"));
        EXPECT_TRUE(HasLineEndingWith(lines, "CurrentFigure: FigureLantoro_O_0"));
    }
}

} // namespace
} // namespace bv::test
