#include "DravikSceneFixture.h"

#include "core/GameController.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/Event.h"

#include <algorithm>
#include <vector>

namespace bv::test
{
namespace
{

class DravikCascadeTest : public DravikSceneTest
{
};

int SolidCellsInRow(int y)
{
    const Grid& grid = *Grid::instance;
    int count = 0;
    for (int x = 0; x < grid.Columns(); ++x)
        if (const GridCell* cell = grid.GetCell(x, y);
            cell && cell->gameObject().CompareTag("Full"))
            ++count;
    return count;
}

TEST_F(DravikCascadeTest, FallingMatchIsSolidifiedAndItsRowClearedWithoutScore)
{
    // The tap makes row 1 solid. When it is gone, the reds of column 0 come together, turn
    // solid and complete row 0, which clears in turn.
    SetBoard(".....\n"
             ".....\n"
             "r....\n"
             "r....\n"
             "##bb.\n"
             "r####\n");
    Deal('b');
    std::vector<int> deletedRows;
    int moves = 0;
    ScopedSubscription onDelete(Grid::DeleteRowsEvent,
                                [&](int rows) { deletedRows.push_back(rows); });
    ScopedSubscription onMove(Grid::PlayerMoveEvent, [&](int, int, int) { ++moves; });
    const int before = GameController::CurrScore();

    TapCell(4, 1);
    EXPECT_EQ(deletedRows, std::vector<int>{1}) << "the move clears its row at once";
    const int moveScore = GameController::CurrScore() - before;
    EXPECT_EQ(moveScore, 2 + 20 + 3);

    WaitUntilSettled();
    WaitUntilSettled(); // the cascade's refill lands and is matched once more
    EXPECT_EQ(deletedRows, (std::vector<int>{1, 1}));
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(GameController::CurrScore() - before, moveScore) << "the cascade scores nothing";
    EXPECT_EQ(LowerRowsAscii(4), ".....\n"
                                 ".....\n"
                                 "#....\n"
                                 "#....\n");
    // Each refill brings at most one solid cell.
    EXPECT_LE(SolidCellsInRow(4), 1);
    EXPECT_LE(SolidCellsInRow(5), 1);
    EXPECT_FALSE(Grid::instance->IsMoving);
}

TEST_F(DravikCascadeTest, HalfTheRefillsBringOneSolidCellInTheLowestNewRow)
{
    Grid& grid = *Grid::instance;
    const int rows = grid.Rows();
    int withSolid = 0;
    constexpr int kRefills = 40;
    for (int i = 0; i < kRefills; ++i)
    {
        grid.InstantiateNewRowsAbove(2);
        const int lowest = SolidCellsInRow(rows - 2);
        ASSERT_LE(lowest, 1);
        ASSERT_EQ(SolidCellsInRow(rows - 1), 0) << "the upper new row is always empty";
        withSolid += lowest;
    }
    // A fair coin over 40 refills: both kinds occur, neither dominates.
    EXPECT_GT(withSolid, kRefills / 5);
    EXPECT_LT(withSolid, kRefills - kRefills / 5);
}

} // namespace
} // namespace bv::test
