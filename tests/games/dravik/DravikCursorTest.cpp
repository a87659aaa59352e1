// Dravik with keys: Activate on the board's cursor is a tap on its cell.
#include "DravikSceneFixture.h"

#include "core/GameController.h"
#include "games/common/CursorKeys.h"

namespace bv::test
{
namespace
{

class DravikCursorTest : public DravikSceneTest
{
};

struct CursorTapCase
{
    const char* name;
    const char* board; // 6 rows
    char block;
    Vec2Int cell;
    bool places;
};

// The same block on the same board, tapped by finger and then by cursor: the same board
// once everything has settled, matches and all.
TEST_F(DravikCursorTest, ActivateOnTheCursorIsATapOnItsCell)
{
    const CursorTapCase cases[] = {
        {"a lone block", ".....\n.....\n.....\n.....\n.....\n.....\n", 'r', {2, 0}, true},
        {"three reds match", ".....\n.....\n.....\n.....\n.....\nr.r..\n", 'r', {1, 0}, true},
        {"on a filled cell nothing",
         ".....\n.....\n.....\n.....\n.....\n#r...\n",
         'g',
         {0, 0},
         false},
        {"high on the board", ".....\n.....\n.....\n.....\n.....\nbb...\n", 'y', {4, 4}, true},
    };
    for (const CursorTapCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetBoard(c.board);
        const std::string before = LowerRowsAscii(5);
        Deal(c.block);
        TapCell(c.cell.x, c.cell.y);
        WaitUntilSettled();
        const std::string byFinger = LowerRowsAscii(5);
        EXPECT_EQ(byFinger != before, c.places);
        WaitUntilReady();

        SetBoard(c.board);
        Deal(c.block);
        WakeKeys();
        MoveCursorTo(c.cell);
        EXPECT_EQ(LowerRowsAscii(5), before) << "a step of the cursor placed a block";
        PressKey(Key::Activate);
        WaitUntilSettled();
        EXPECT_EQ(LowerRowsAscii(5), byFinger);
        WaitUntilReady();
    }
}

} // namespace
} // namespace bv::test
