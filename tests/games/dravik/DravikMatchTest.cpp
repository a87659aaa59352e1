/*
 * Plays single moves on prepared Dravik boards and compares the settled board, the points and the
 * number of matched cells with a table. Each case writes a board, deals the block and taps a cell,
 * and the match list is read before the cascade is waited for. A further test taps occupied cells
 * and expects board and hand to stay as they were.
 */
#include "DravikSceneFixture.h"

#include "core/GameController.h"
#include "core/Grid.h"
#include "games/dravik/GridDravik.h"

namespace bv::test
{
namespace
{

class DravikMatchTest : public DravikSceneTest
{
};

// The board has 5 columns and 6 rows; the top row is left out of the comparison because a
// clearing move refills it at random.
struct TapCase
{
    const char* name;
    const char* board; // 6 rows
    char block;        // the block in hand
    Vec2Int tap;
    const char* after; // the lower 5 rows once everything has settled
    int score;         // added by the move (drawingScore 2, one row 20)
    int matched;       // matched cells the move listed
};

// A score is 2 for the placing, 1 for each matched cell listed and 20 for a cleared row. Red at
// (2, 0) that completes both a row and a column lists 3 + 3 cells, the corner twice, giving 2 + 6
// = 8. In the last case the row match gives 3, the solid row 20 and the placing 2, so 25.
const TapCase kTapCases[] = {
    {"red, multi-colour, red: the multi-colour block tapped in the middle",
     ".....\n.....\n.....\n.....\n.....\nr.r..\n",
     '*',
     {1, 0},
     ".....\n.....\n.....\n.....\n###..\n",
     2 + 3,
     3},
    {"red, blue, red do not match",
     ".....\n.....\n.....\n.....\n.....\nrb...\n",
     'r',
     {2, 0},
     ".....\n.....\n.....\n.....\nrbr..\n",
     2,
     0},
    {"the multi-colour block does not join two colours",
     ".....\n.....\n.....\n.....\n.....\nr.b..\n",
     '*',
     {1, 0},
     ".....\n.....\n.....\n.....\nr*b..\n",
     2,
     0},
    {"four reds, the fourth placed last: both windows match",
     ".....\n.....\n.....\n.....\n.....\nrr.r.\n",
     'r',
     {2, 0},
     ".....\n.....\n.....\n.....\n####.\n",
     2 + 4,
     4},
    {"three in a column",
     ".....\n.....\n.....\n.....\nr....\nr....\n",
     'r',
     {0, 2},
     ".....\n.....\n#....\n#....\n#....\n",
     2 + 3,
     3},
    {"a cell in a row and a column match is counted twice",
     ".....\n.....\n.....\n..r..\n..r..\nrr...\n",
     'r',
     {2, 0},
     ".....\n.....\n..#..\n..#..\n###..\n",
     2 + 6,
     6},
    {"a match that makes a row solid clears it and the rows above drop",
     ".....\n.....\n.....\n.....\ng....\n##rr.\n",
     'r',
     {4, 0},
     ".....\n.....\n.....\n.....\ng....\n",
     2 + 20 + 3,
     3},
};

TEST_F(DravikMatchTest, TapPlacesTheBlockAndSolidifiesItsMatches)
{
    for (const TapCase& c : kTapCases)
    {
        SCOPED_TRACE(c.name);
        SetBoard(c.board);
        Deal(c.block);
        // The cases share one scene without a restart, so a move's points are taken as a
        // difference.
        const int before = GameController::CurrScore();
        TapCell(c.tap.x, c.tap.y);
        const auto* grid = dynamic_cast<GridDravik*>(Grid::instance.Get());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(static_cast<int>(grid->AllMatchedCells().size()), c.matched);
        WaitUntilSettled();
        EXPECT_EQ(LowerRowsAscii(5), c.after);
        EXPECT_EQ(GameController::CurrScore() - before, c.score);
    }
}

TEST_F(DravikMatchTest, TapOnAFilledCellPlacesNothing)
{
    SetBoard(".....\n.....\n.....\n.....\n.....\n#r...\n");
    Deal('g');
    // Kept to compare identity: a newly dealt block of the same colour would not pass as this one.
    const Ref<Figure> inHand = GameController::CurrentFigure;
    TapCell(0, 0);
    TapCell(1, 0);
    EXPECT_EQ(BoardAscii(), ".....\n.....\n.....\n.....\n.....\n#r...\n");
    EXPECT_TRUE(GameController::CurrentFigure.Is(inHand.Get()));
}

} // namespace
} // namespace bv::test
