// Korvid with keys: the figure follows the board's cursor with its ghost, Activate places it
// where a drag to the same cells would, Hold and Switch do what a tap and a pick-up of the
// other slot do.
#include "KorvidSceneFixture.h"

#include "core/BacklightFigure.h"
#include "core/BoardCursor.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "engine/GameObject.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/Widgets.h"
#include "games/common/CursorKeys.h"
#include "hud/DlgAbstract.h"

namespace bv::test
{
namespace
{

// Turns the hold zone on for these tests, after the base SetUp has run, because Hold and Switch
// need a slot to park figures in.
class KorvidCursorTest : public KorvidSceneTest
{
protected:
    void SetUp() override
    {
        KorvidSceneTest::SetUp();
        EnableHoldZone();
    }
};

// Ten rows of eight cells, row 9 at the top. It offers tight spots as well as open space: the hole
// at (2, 1) takes a single block, and since column 7 stays free in that row, filling the hole does
// not complete it.
constexpr const char* kBoard = "........\n"
                               "........\n"
                               "........\n"
                               "..#.....\n"
                               "........\n"
                               "........\n"
                               "#......#\n"
                               "........\n"
                               "##.####.\n"
                               "#######.\n";

struct CursorCase
{
    const char* figure;
    Vec2Int cursor;
};

// Runs each figure twice from the same board, by keys and by finger, and compares the two results
// with each other, so no expected board has to be written down.
TEST_F(KorvidCursorTest, PlacingAtTheCursorEqualsDraggingToTheSameCells)
{
    const CursorCase cases[] = {
        {"Figure_L_0", {3, 5}},  {"Figure_T_0", {4, 3}},         {"Figure_I_90", {5, 6}},
        {"Figure_S_90", {5, 7}}, {"Figure_SingleBlock", {2, 1}}, {"Figure_O_0", {0, 9}},
    };
    for (const CursorCase& c : cases)
    {
        SCOPED_TRACE(c.figure);
        // By keys.
        SetBoard(kBoard);
        const std::string before = BoardAscii();
        // The arguments are the next figure and then the current one, so the case's figure is the
        // one in hand.
        DealLine("Figure_O_0", c.figure);
        Ref<Figure> placed = GameController::CurrentFigure;
        ASSERT_TRUE(placed);
        WakeKeys();
        MoveCursorTo(c.cursor);
        EXPECT_TRUE(FindCursor()->FollowingFigure() == placed.Get());
        EXPECT_TRUE(GameController::DragFigure.Is(placed.Get()));
        // Read before Activate, because placing destroys the figure. The drag below aims at this
        // cell and not at the case's cursor, so both ways target the position the figure really
        // had.
        const Vec2 anchor = Grid::RoundVec2(placed->transform().Position().XY());
        PressKey(Key::Activate);
        StepFrames(1);
        const std::string byKeys = BoardAscii();
        // Guards the comparison below: if both ways placed nothing, the boards would be equal as
        // well.
        EXPECT_NE(byKeys, before) << "the cursor placed nothing";
        EXPECT_FALSE(placed.IsValid());
        WaitUntilReady();

        // By finger, to the cells the cursor showed.
        SetBoard(kBoard);
        DealLine("Figure_O_0", c.figure);
        Ref<Figure> dragged = GameController::CurrentFigure;
        ASSERT_TRUE(dragged);
        DragTo(*dragged, {static_cast<int>(anchor.x), static_cast<int>(anchor.y)});
        StepFrames(1);
        EXPECT_EQ(BoardAscii(), byKeys);
        WaitUntilReady();
    }
}

TEST_F(KorvidCursorTest, AGhostOffTheFreeCellsPlacesNothingAndTheFigureStaysOnTheCursor)
{
    SetBoard(kBoard);
    const std::string before = BoardAscii();
    DealLine("Figure_L_0", "Figure_O_0");
    Ref<Figure> figure = GameController::CurrentFigure;
    WakeKeys();
    // Cell (1, 1) is filled on this board, so a square here overlaps it.
    MoveCursorTo({1, 1}); // the square over the filled bottom left
    PressKey(Key::Activate);
    StepFrames(1);
    EXPECT_EQ(BoardAscii(), before);
    ASSERT_TRUE(figure.IsValid());
    EXPECT_TRUE(GameController::CurrentFigure.Is(figure.Get()));
    // Still the dragged figure after the refused Activate, so the player can move on with the
    // cursor and try another cell.
    EXPECT_TRUE(GameController::DragFigure.Is(figure.Get()));
}

TEST_F(KorvidCursorTest, HoldParksTheFigureAndSwitchLetsTheHoldFigureFollow)
{
    DealLine("Figure_O_0", "Figure_L_0");
    Ref<Figure> l = GameController::CurrentFigure;
    WakeKeys();
    PressKey(Key::Hold);
    StepFrames(1);
    EXPECT_TRUE(GameController::HoldFigure.Is(l.Get()));
    // With the L parked, the O that was next has moved up into the hand.
    Ref<Figure> o = GameController::CurrentFigure;
    ASSERT_TRUE(o);
    // The parked figure is given time to reach the hold slot before Switch picks it up again.
    WaitAtRest(l);
    PressKey(Key::East);
    EXPECT_TRUE(FindCursor()->FollowingFigure() == o.Get());
    PressKey(Key::Switch);
    EXPECT_TRUE(FindCursor()->FollowingFigure() == l.Get());
    EXPECT_TRUE(GameController::DragFigure.Is(l.Get()));
    EXPECT_FALSE(o->IsActive) << "the figure left behind did not go back to its slot";
}

TEST_F(KorvidCursorTest, TheMouseTakesOverAndTheFigureGoesBackToItsSlot)
{
    DealLine("Figure_O_0", "Figure_L_0");
    Ref<Figure> l = GameController::CurrentFigure;
    WakeKeys();
    PressKey(Key::West);
    ASSERT_TRUE(GameController::DragFigure.Is(l.Get()));
    // The press lands on a board cell, away from the figure's slot, so it ends the key control
    // without picking a figure up.
    Input::InjectPress(ScreenOfCell(0, 0));
    StepFrames(1);
    Input::InjectRelease(ScreenOfCell(0, 0));
    StepFrames(1);
    EXPECT_FALSE(GameController::DragFigure);
    EXPECT_FALSE(l->IsActive);
    // No focus ring is left once the pointer is in use.
    EXPECT_FALSE(KeyFocus::RingRect().has_value());
}

// The aids' buttons answer their keys from the board, and not through a dialog over them.
TEST_F(KorvidCursorTest, TheAidsKeysClickTheirButtonsWhileNoDialogCoversThem)
{
    const struct
    {
        const char* button;
        Key key;
    } cases[] = {{"btn_rollBack", Key::RollBack}, {"btn_skipFigure", Key::Skip}};
    WakeKeys();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        Button* button = EventSystem::FindButton(c.button);
        ASSERT_NE(button, nullptr);
        int clicks = 0;
        // The listener refers to a local of this pass, so it has to be taken off again before the
        // pass ends.
        button->AddListener([&clicks] { ++clicks; });
        PressKey(c.key);
        EXPECT_EQ(clicks, 1);
        // The next pass relies on this too, as WakeKeys is called just once before the loop.
        EXPECT_TRUE(KeyFocus::IsWorldFocused()) << "the key moved the focus";

        // Back opens the exit dialog here and closes it again below; the 30 frames let each change
        // finish before it is checked.
        Input::InjectKey(Key::Back);
        StepFrames(30);
        ASSERT_TRUE(DlgAbstract::IsAnyDlgOpen());
        PressKey(c.key);
        EXPECT_EQ(clicks, 1) << "clicked through the exit dialog";
        Input::InjectKey(Key::Back);
        StepFrames(30);
        ASSERT_FALSE(DlgAbstract::IsAnyDlgOpen());
        // Removes the counting listener, which AddListener put last; handlers the button had
        // before stay in place.
        button->onClick.pop_back();
    }
}

} // namespace
} // namespace bv::test
