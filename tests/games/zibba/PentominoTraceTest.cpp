/*
 * Plays figures by touch in both games and checks the result on the board and in the figure slots.
 * The trace tests set a board, deal a known current figure, move the finger and read the cell
 * tags: "Drawed" while a cell is only traced, "Full" once it is filled. The hold tests tap figures
 * and compare which object sits in the current, next and hold slots. A trace can be continued by
 * another Trace call, and Lift ends it.
 */
#include "PentominoSceneFixture.h"

#include "core/GameController.h"
#include "core/Grid.h"
#include "games/zibba/FigureZibba.h"

#include <vector>

namespace bv::test
{
namespace
{

using Z = ZibbaShape;

class PentominoTraceTest : public BothPentominoScenesTest
{
};

// The finger moves from cell to neighbouring cell; where a figure branches it goes back over
// cells it has traced, which does nothing.
TEST_P(PentominoTraceTest, AnyOrientationTracedCellByCellIsPlacedOnTheFifthCell)
{
    // In a path only the last entry may bring the fifth distinct cell, because the test expects
    // four traced cells just before it. Going back is allowed: the first six entries of the X path
    // visit {3, 3} three times and still make four cells.
    const struct
    {
        const char* name;
        ZibbaShape figure;
        Cells path;
    } cases[] = {
        {"L as its picture shows it", Z::Figure_L, {{1, 4}, {1, 3}, {1, 2}, {1, 1}, {2, 1}}},
        {"L mirrored", Z::Figure_L, {{5, 4}, {5, 3}, {5, 2}, {5, 1}, {4, 1}}},
        {"L mirrored and lying, from its foot",
         Z::Figure_L,
         {{1, 7}, {1, 6}, {2, 6}, {3, 6}, {4, 6}}},
        {"L mirrored, from the middle of its bar",
         Z::Figure_L,
         {{6, 7}, {6, 8}, {6, 7}, {6, 6}, {6, 5}, {5, 5}}},
        {"X from its foot, back over its centre",
         Z::Figure_X,
         {{3, 2}, {3, 3}, {2, 3}, {3, 3}, {4, 3}, {3, 3}, {3, 4}}},
        {"N turned", Z::Figure_N, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}}},
        {"W upside down", Z::Figure_W, {{4, 4}, {4, 3}, {5, 3}, {5, 2}, {6, 2}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The case before has just placed a figure, so the game must accept moves again before the
        // board is rewritten.
        WaitUntilReady();
        SetBoard("");
        DealLine(Z::Figure_P, c.figure);
        // Taken before the tracing, so that the placed figure can still be checked whatever the
        // slot holds afterwards.
        const Ref<Figure> figure = GameController::CurrentFigure;
        const Cells allButLast(c.path.begin(), c.path.end() - 1);
        Trace(allButLast);
        EXPECT_EQ(CellsTagged("Drawed").size(), 4u);
        EXPECT_TRUE(CellsTagged("Full").empty());

        Trace({c.path.back()});
        // Sorted drops repeated cells, so the seven entries of the X path compare equal to its
        // five filled cells.
        EXPECT_EQ(Sorted(CellsTagged("Full")), Sorted(c.path));
        EXPECT_TRUE(CellsTagged("Drawed").empty());
        ASSERT_TRUE(figure);
        EXPECT_TRUE(figure->IsDrawed());
        Lift();
    }
}

TEST_P(PentominoTraceTest, ATracingNoOrientationHoldsStartsOverFromTheNewestCell)
{
    const Cells square{{1, 1}, {2, 1}, {2, 2}, {1, 2}};
    const struct
    {
        const char* name;
        ZibbaShape figure;
        // For the I, {1, 1}, {2, 1} and {3, 1} lie in one line and stay traced; {3, 2} turns a
        // corner, so the three are dropped and {3, 2} alone is left.
        Cells path;
        Cells tracedAfter;
    } cases[] = {
        {"an L holds no square", Z::Figure_L, square, {{1, 2}}},
        {"a P holds a square", Z::Figure_P, square, square},
        {"an I turns no corner", Z::Figure_I, {{1, 1}, {2, 1}, {3, 1}, {3, 2}}, {{3, 2}}},
        {"a V is three by three", Z::Figure_V, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}, {{4, 4}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WaitUntilReady();
        SetBoard("");
        DealLine(Z::Figure_U, c.figure);
        Trace(c.path);
        EXPECT_EQ(Sorted(CellsTagged("Drawed")), Sorted(c.tracedAfter));
        // The paths have four cells, one short of a pentomino, so even the P that keeps its square
        // is not placed.
        EXPECT_TRUE(CellsTagged("Full").empty());
        Lift();
    }
}

TEST_P(PentominoTraceTest, TheSingleBlockIsPlacedByTouchingOneEmptyCell)
{
    SetBoard("");
    DealLine(Z::Figure_T, Z::Figure_SingleBlock);
    Trace({{3, 2}});
    EXPECT_EQ(CellsTagged("Full"), (Cells{{3, 2}}));
    Lift();
}

TEST_P(PentominoTraceTest, PassingOverAFilledCellLeavesTheTracingAsItWas)
{
    SetBoard(".#......");
    DealLine(Z::Figure_T, Z::Figure_I);
    // {1, 0} is the filled cell. The finger comes back to {0, 0} before it goes up, since {1, 0}
    // and {0, 1} touch at a corner only.
    Trace({{0, 0}, {1, 0}, {0, 0}, {0, 1}});
    EXPECT_EQ(Sorted(CellsTagged("Drawed")), Sorted({{0, 0}, {0, 1}}));
    Trace({{0, 2}, {0, 3}, {0, 4}});
    EXPECT_EQ(Sorted(CellsTagged("Full")),
              Sorted({{1, 0}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}));
    Lift();
}

INSTANTIATE_TEST_SUITE_P(Games, PentominoTraceTest,
                         testing::Values(GameName::Zibba, GameName::Murrel), GameParamName);

class PentominoHoldTest : public BothPentominoScenesTest
{
};

TEST_P(PentominoHoldTest, ATapOnTheCurrentFigureParksItAndTheNextTapSwapsItBack)
{
    EnableHoldZone();
    DealLine(Z::Figure_P, Z::Figure_L);
    // Both figures are remembered before the tap, because the tap moves them to other slots.
    const Ref<Figure> l = GameController::CurrentFigure;
    const Ref<Figure> p = GameController::NextFigure;

    Tap(*l);
    EXPECT_TRUE(GameController::HoldFigure.Is(l.Get()));
    EXPECT_TRUE(GameController::CurrentFigure.Is(p.Get()));
    ASSERT_TRUE(GameController::NextFigure);
    // The old next figure has become the current one, so the next slot must have been refilled
    // with another object.
    EXPECT_FALSE(GameController::NextFigure.Is(p.Get()));

    // The figure is still travelling to its new slot; the tap waits until it rests there.
    WaitAtRest(p);
    Tap(*p);
    EXPECT_TRUE(GameController::CurrentFigure.Is(l.Get()));
    EXPECT_TRUE(GameController::HoldFigure.Is(p.Get()));
}

TEST_P(PentominoHoldTest, ATapOnTheHoldFigureSwapsItWithTheCurrentOne)
{
    EnableHoldZone();
    DealLine(Z::Figure_P, Z::Figure_L);
    const Ref<Figure> l = GameController::CurrentFigure;
    Tap(*l);
    const Ref<Figure> p = GameController::CurrentFigure;
    WaitAtRest(l);
    WaitAtRest(p);

    // Here the parked figure is tapped, where the test above taps the current one; both swap the
    // same two objects.
    Tap(*l);
    EXPECT_TRUE(GameController::CurrentFigure.Is(l.Get()));
    EXPECT_TRUE(GameController::HoldFigure.Is(p.Get()));
}

TEST_P(PentominoHoldTest, WithoutTheHoldZoneATapChangesNothing)
{
    GameController::instance->HoldZoneAvailable = false;
    DealLine(Z::Figure_P, Z::Figure_L);
    const Ref<Figure> l = GameController::CurrentFigure;
    const Ref<Figure> p = GameController::NextFigure;
    Tap(*l);
    EXPECT_TRUE(GameController::CurrentFigure.Is(l.Get()));
    EXPECT_TRUE(GameController::NextFigure.Is(p.Get()));
    EXPECT_FALSE(GameController::HoldFigure);
}

TEST_P(PentominoHoldTest, TheNextFigureCannotBeTapped)
{
    // With the hold zone on, a tap without effect is down to the slot and not to a missing zone.
    EnableHoldZone();
    DealLine(Z::Figure_P, Z::Figure_L);
    const Ref<Figure> l = GameController::CurrentFigure;
    const Ref<Figure> p = GameController::NextFigure;
    Tap(*p);
    EXPECT_TRUE(GameController::CurrentFigure.Is(l.Get()));
    EXPECT_TRUE(GameController::NextFigure.Is(p.Get()));
    EXPECT_FALSE(GameController::HoldFigure);
}

INSTANTIATE_TEST_SUITE_P(Games, PentominoHoldTest,
                         testing::Values(GameName::Zibba, GameName::Murrel), GameParamName);

} // namespace
} // namespace bv::test
