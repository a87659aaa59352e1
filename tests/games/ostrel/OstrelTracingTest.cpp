/*
 * Traces figures by touch in the loaded Ostrel scene and checks which cells end up placed and
 * which stay traced. The cases cover anchors in even and odd columns, the tutorial's figures on
 * their target cells, and a press on a filled cell. Each trace needs a board that is ready and a
 * dealt figure, so the tests wait, set the board and deal before they touch anything.
 */
#include "OstrelSceneFixture.h"

#include "core/DrawFigure.h"
#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "engine/GameObject.h"

#include <algorithm>
#include <vector>

namespace bv::test
{
namespace
{

class OstrelTracingTest : public OstrelSceneTest
{
protected:
    // Orders by row, then by column, so that comparisons depend neither on the order of tracing
    // nor on the order in which tagged cells are found.
    static std::vector<Vec2Int> Sorted(std::vector<Vec2Int> cells)
    {
        std::sort(cells.begin(), cells.end(),
                  [](Vec2Int a, Vec2Int b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        return cells;
    }
    // The count kept by DrawFigure itself, checked beside the cells' tags so that the two cannot
    // drift apart.
    static int DrawedCount()
    {
        return GameObject::Find("Inputs")->GetComponentInChildren<DrawFigure>()->DrawedCellsCount();
    }
};

struct TraceCase
{
    const char* name;
    const char* figure;
    std::vector<Vec2Int> trace;
    std::vector<Vec2Int> full;   // placed cells after the tracing, none when not placed
    std::vector<Vec2Int> drawed; // cells still traced
};

// When a new cell fits no placement together with the traced ones, the trace starts over from that
// cell. For the vertical O from (3, 2), the cells (3, 3) and (4, 3) still fit, but (4, 4) does
// not, so it alone stays traced. In the zig-zag from (2, 2) no two successive cells touch: their
// doubled heights run 4, 1, 4, 1, where neighbours in adjacent columns differ by 1. Every step
// starts over and only (5, 1) is left.
TEST_F(OstrelTracingTest, EachPlacementIsReadWithTheShapeForItsAnchorColumn)
{
    const TraceCase cases[] = {
        {"anchor in an even column, first shape",
         "Figure_O_vertical",
         {{2, 2}, {2, 3}, {3, 3}, {3, 4}},
         {{2, 2}, {2, 3}, {3, 3}, {3, 4}},
         {}},
        {"anchor in an odd column, second shape",
         "Figure_O_vertical",
         {{3, 2}, {3, 3}, {4, 2}, {4, 3}},
         {{3, 2}, {3, 3}, {4, 2}, {4, 3}},
         {}},
        {"anchor in an odd column, traced from the far end",
         "Figure_O_vertical",
         {{4, 3}, {3, 3}, {4, 2}, {3, 2}},
         {{3, 2}, {3, 3}, {4, 2}, {4, 3}},
         {}},
        {"the first shape's points from an odd column restart at the fourth cell",
         "Figure_O_vertical",
         {{3, 2}, {3, 3}, {4, 3}, {4, 4}},
         {},
         {{4, 4}}},
        {"the second shape's points from an even column restart at the third cell",
         "Figure_O_vertical",
         {{2, 2}, {2, 3}, {3, 2}, {3, 3}},
         {},
         {{3, 2}, {3, 3}}},
        {"a zig-zag from an odd column across four columns",
         "Figure_S_45_mirror",
         {{3, 2}, {4, 1}, {5, 2}, {6, 1}},
         {{3, 2}, {4, 1}, {5, 2}, {6, 1}},
         {}},
        {"the second shape's points from an even column are another figure",
         "Figure_S_45_mirror",
         {{2, 2}, {3, 1}, {4, 2}, {5, 1}},
         {},
         {{5, 1}}},
        {"a single cell in an odd column", "Figure_Single", {{7, 5}}, {{7, 5}}, {}},
    };
    for (const TraceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        WaitUntilReady();
        SetBoard(EmptyBoard());
        // The second name is the figure that the trace then plays.
        DealLine("Figure_Single", c.figure);
        Trace(c.trace);
        // Read while the finger is still down: a figure is placed as soon as its last cell is
        // traced, not on the lift.
        EXPECT_EQ(Sorted(CellsTagged("Full")), Sorted(c.full));
        EXPECT_EQ(Sorted(CellsTagged("Drawed")), Sorted(c.drawed));
        EXPECT_EQ(DrawedCount(), static_cast<int>(c.drawed.size()));
        Lift();
    }
}

TEST_F(OstrelTracingTest, TutorialFiguresFitTheirTargetCells)
{
    // The tutorial's targets, in the order the tutorial lists them.
    const struct
    {
        const char* figure;
        std::vector<Vec2Int> cells;
    } steps[] = {
        {"FigureOstrel_P_60", {{0, 1}, {1, 2}, {2, 2}, {2, 1}}},
        {"FigureOstrel_S_45", {{3, 2}, {4, 1}, {5, 2}, {6, 1}}},
        {"FigureOstrel_P_0_mirror", {{8, 0}, {8, 1}, {8, 2}, {7, 2}}},
    };
    // Dealt as the running tutorial deals them: the scene's scripted templates in order.
    GameController::instance->IsTutorialRunning = [] { return true; };
    WaitUntilReady();
    SetBoard(EmptyBoard());
    FigureSpawner& spawner = *FigureSpawner::instance;
    spawner.SetFigureLine("", "", "");
    // Two spawns bring the first scripted figure up to the current slot, where the loop expects
    // it.
    spawner.Spawn();
    spawner.Spawn();
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.figure);
        WaitUntilReady();
        ASSERT_TRUE(GameController::CurrentFigure);
        ASSERT_EQ(GameController::CurrentFigure->gameObject().Name(), step.figure);
        WaitAtRest(GameController::CurrentFigure);
        // Placing a figure raises the score, so a higher score shows that the trace was accepted.
        const int scoreBefore = GameController::CurrScore();
        Trace(step.cells);
        Lift();
        EXPECT_GT(GameController::CurrScore(), scoreBefore) << "not placed";
    }
    // Twelve cells were placed. The line takes height 1 in even columns and height 2 in odd ones,
    // nine cells in all, which leaves (2, 2), (8, 0) and (8, 2). The first and last drop by one to
    // (2, 1) and (8, 1).
    WaitUntilReady();
    // The three figures complete the upper line at height 1; what is left drops.
    EXPECT_EQ(BoardAscii(), ".........\n.........\n.........\n.........\n.........\n"
                            ".........\n.........\n.........\n..#.....#\n........#\n");
    GameController::instance->IsTutorialRunning = nullptr;
}

TEST_F(OstrelTracingTest, PressStartingOnAFilledCellCancelsTheTracing)
{
    WaitUntilReady();
    SetBoard(".........\n.........\n.........\n.........\n.........\n"
             ".........\n.........\n.........\n.........\n#........\n");
    DealLine("Figure_Single", "Figure_O_vertical");
    Trace({{3, 2}, {3, 3}});
    Lift();
    // Lifting the finger keeps an unfinished trace; it is the press on the filled cell (0, 0) that
    // drops it.
    EXPECT_EQ(DrawedCount(), 2);
    Trace({{0, 0}});
    EXPECT_EQ(DrawedCount(), 0);
    EXPECT_TRUE(CellsTagged("Drawed").empty());
    Lift();
}

} // namespace
} // namespace bv::test
