/*
 * Drives Korvid with injected presses, moves and releases and checks what each gesture does to the
 * board, the figure slots and the ghost. A test deals named figures, keeps a reference to them,
 * performs the gesture and steps a frame before it reads the result. Those references tell the
 * outcomes apart: a placed figure is no longer valid, while a refused or parked one is the same
 * object in its old slot or a new one. The slots belong to GameController as shared state, so
 * looping tests deal a new line for each case.
 */
#include "KorvidSceneFixture.h"

#include "core/BacklightFigure.h"
#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "games/korvid/KorvidFigureHolder.h"

namespace bv::test
{
namespace
{

class KorvidDragTest : public KorvidSceneTest
{
protected:
    void SetUp() override
    {
        KorvidSceneTest::SetUp();
        // Needed by the tests that tap, drag or swipe a figure into the hold slot.
        EnableHoldZone();
    }
};

// Eight cells and a newline make nine characters a row, ten rows from row 9 down to row 0. The
// index arithmetic in the placing test depends on this layout.
constexpr const char* kEmptyBoard = "........\n"
                                    "........\n"
                                    "........\n"
                                    "........\n"
                                    "........\n"
                                    "........\n"
                                    "........\n"
                                    "........\n"
                                    "........\n"
                                    "........\n";

struct PlaceCase
{
    const char* figure;
    KorvidShape shape;
    // The board cell for the figure's own origin; the points of its shape are offsets from it and
    // can be negative.
    Vec2Int anchor;
};

TEST_F(KorvidDragTest, FigureDroppedOnFreeCellsIsPlacedExactlyThere)
{
    const PlaceCase cases[] = {
        {"Figure_L_0", KorvidShape::Figure_L_0, {3, 5}},
        {"Figure_T_0", KorvidShape::Figure_T_0, {1, 0}},
        {"Figure_I_90", KorvidShape::Figure_I_90, {4, 9}},
        {"Figure_S_90", KorvidShape::Figure_S_90, {7, 2}},
        {"Figure_SingleBlock", KorvidShape::Figure_SingleBlock, {0, 9}},
    };
    for (const PlaceCase& c : cases)
    {
        SCOPED_TRACE(c.figure);
        SetBoard(kEmptyBoard);
        DealLine("Figure_O_0", c.figure);
        Ref<Figure> dragged = GameController::CurrentFigure;
        ASSERT_TRUE(dragged);
        // Makes sure the line was dealt as asked before the shape's points are used to predict the
        // board.
        ASSERT_EQ(dragged->gameObject().Name(), c.figure);

        DragTo(*dragged, c.anchor);
        StepFrames(1);

        std::string expected = kEmptyBoard;
        // Builds the expected board from the shape table and not from the figure's blocks, so a
        // figure whose blocks sit wrongly is noticed.
        for (const Vec2Int p : KorvidFigureHolder::Points(c.shape))
        {
            const int x = c.anchor.x + p.x;
            const int y = c.anchor.y + p.y;
            // Text row 0 is board row 9, hence 9 - y. Cell (3, 5) is character (9 - 5) * 9 + 3 =
            // 39.
            expected[static_cast<size_t>((9 - y) * 9 + x)] = '#';
        }
        EXPECT_EQ(BoardAscii(), expected);
        EXPECT_FALSE(dragged.IsValid());
        ASSERT_TRUE(GameController::CurrentFigure);
        // The figure dealt as next has moved up into the hand.
        EXPECT_EQ(GameController::CurrentFigure->gameObject().Name(), "Figure_O_0");
        WaitUntilReady();
    }
}

struct MissCase
{
    const char* name;
    const char* figure;
    Vec2Int anchor;
    const char* board;
};

TEST_F(KorvidDragTest, FigureReleasedWhereItDoesNotFitGoesBackToItsSlot)
{
    const MissCase cases[] = {
        {"over a filled cell",
         "Figure_O_0",
         {2, 2},
         "........\n........\n........\n........\n........\n"
         "........\n...#....\n........\n........\n........\n"},
        {"past the right edge", "Figure_I_90", {6, 0}, kEmptyBoard},
        {"below the bottom", "Figure_L_0", {0, 1}, kEmptyBoard},
    };
    for (const MissCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetBoard(c.board);
        DealLine("Figure_T_0", c.figure);
        Ref<Figure> figure = GameController::CurrentFigure;
        ASSERT_TRUE(figure);

        PickUpAndMoveTo(*figure, c.anchor);
        // Held over the board it follows the finger, and no ghost shows where it cannot go.
        EXPECT_TRUE(figure->IsActive);
        EXPECT_FALSE(figure->backlightFigure->IsShown());
        // Releases at the last press position, so letting go does not move the figure to another
        // cell first.
        Input::InjectRelease(Input::PressPosition());
        StepFrames(1);

        EXPECT_EQ(BoardAscii(), c.board);
        EXPECT_TRUE(GameController::CurrentFigure.Is(figure.Get()));
        EXPECT_FALSE(GameController::DragFigure);
        EXPECT_FALSE(figure->IsActive);
        WaitAtRest(figure);
        // The transform's origin is not the figure's centre, so two checks are made: the transform
        // is back at its stored rest position, and the centre lies on the slot.
        EXPECT_EQ(figure->transform().Position().XY(), figure->InactivePosition);
        EXPECT_LT(Vec2::Distance(figure->CenterOfFigure(), FigureSpawner::CurrentFigurePosition()),
                  0.05f);
    }
}

TEST_F(KorvidDragTest, GhostShowsWhereTheHeldFigureWouldLand)
{
    SetBoard(kEmptyBoard);
    DealLine("Figure_T_0", "Figure_J_90");
    Figure& figure = *GameController::CurrentFigure;
    PickUpAndMoveTo(figure, {2, 6});
    BacklightFigure* ghost = figure.backlightFigure.Get();
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->IsShown());
    // With the origin at (2, 6) the other three blocks lie one row below it. The comparison is
    // exact, so the order of the blocks counts too.
    const std::vector<Vec2> expected{{2, 6}, {2, 5}, {3, 5}, {4, 5}};
    EXPECT_EQ(ghost->GetBlockPositions(), expected);
    // Ends the gesture, so that no press is still held when the test finishes.
    Input::InjectRelease(Input::PressPosition());
    StepFrames(1);
}

/// The board cells of these rows, as the lights list them: row by row, from the left.
std::vector<Vec2Int> RowCells(std::initializer_list<int> rows)
{
    std::vector<Vec2Int> cells;
    // The order matters, since the result is compared with LitCells as a whole list.
    for (const int y : rows)
        for (int x = 0; x < 8; ++x)
            cells.push_back({x, y});
    return cells;
}

TEST_F(KorvidDragTest, TheRowsADropWouldClearAreLitWhileDragging)
{
    struct Case
    {
        const char* where;
        Vec2Int anchor;
        std::vector<Vec2Int> lit;
    };
    // Rows 0 to 2 lack only column 7 (row 3 lacks more): an upright I there clears three.
    const Case cases[] = {
        {"over the gaps of three rows", {7, 0}, RowCells({0, 1, 2})},
        {"over the gaps of two of them", {7, 1}, RowCells({1, 2})},
        {"where it clears nothing", {4, 4}, {}},
        {"where it does not fit", {3, 0}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.where);
        SetBoard("........\n"
                 "........\n"
                 "........\n"
                 "........\n"
                 "........\n"
                 "........\n"
                 "##...#..\n"
                 "#######.\n"
                 "#######.\n"
                 "#######.\n");
        DealLine("Figure_O_0", "Figure_I_0");
        Figure& figure = *GameController::CurrentFigure;
        PickUpAndMoveTo(figure, c.anchor);
        BacklightFigure* ghost = figure.backlightFigure.Get();
        ASSERT_NE(ghost, nullptr);
        // True for the three cases that fit: column 7, or row 4 in open space. At (3, 0) the
        // figure would overlap filled cells, so there is neither a ghost nor a light.
        EXPECT_EQ(ghost->IsShown(), c.anchor.x == 7 || c.anchor.y == 4);
        EXPECT_EQ(ghost->LitCells(), c.lit);
        // The lights go with the ghost when the figure is let go of elsewhere.
        Input::InjectMove(ScreenOfCell(3, 9));
        StepFrames(2);
        // Row 9 is empty on this board, so one figure there cannot complete a row.
        EXPECT_TRUE(ghost->LitCells().empty());
        Input::InjectRelease(Input::PressPosition());
        StepFrames(1);
        WaitUntilReady();
    }
}

TEST_F(KorvidDragTest, QuickTapSwitchesWithTheHoldSlot)
{
    DealLine("Figure_O_0", "Figure_L_0");
    Ref<Figure> first = GameController::CurrentFigure;
    Ref<Figure> second = GameController::NextFigure;
    // The first tap below has to find the hold slot free, because with a figure in it a tap swaps
    // the two instead.
    ASSERT_FALSE(GameController::HoldFigure);

    // An empty hold slot takes the current figure; the next one moves up.
    Tap(*first);
    EXPECT_TRUE(GameController::HoldFigure.Is(first.Get()));
    EXPECT_TRUE(GameController::CurrentFigure.Is(second.Get()));
    EXPECT_EQ(first->FigType, FigureType::Hold);
    ASSERT_TRUE(GameController::NextFigure);
    // The next slot was refilled with a new figure and does not still point to the one that moved
    // up.
    EXPECT_FALSE(GameController::NextFigure.Is(second.Get()));
    EXPECT_EQ(BoardAscii(), kEmptyBoard);

    // A second tap swaps current and hold.
    WaitAtRest(second);
    Tap(*second);
    EXPECT_TRUE(GameController::CurrentFigure.Is(first.Get()));
    EXPECT_TRUE(GameController::HoldFigure.Is(second.Get()));
    WaitAtRest(first);
    EXPECT_LT(Vec2::Distance(first->CenterOfFigure(), FigureSpawner::CurrentFigurePosition()),
              0.05f);
    // Each rests at its new slot's size, centred on the slot.
    StepFrames(60);
    EXPECT_NEAR(first->transform().LocalScale().x, first->m_currentFigureScaleFactor, 0.01f);
    // The hold slot has its own scale factor, so the parked figure is checked against that and not
    // against the one for the current slot.
    EXPECT_NEAR(second->transform().LocalScale().x, second->m_holdFigureScaleFactor, 0.01f);
    EXPECT_LT(Vec2::Distance(second->CenterOfFigure(), FigureSpawner::HoldZonePosition()), 0.05f);
}

TEST_F(KorvidDragTest, GhostGoesWithItsFigure)
{
    DealLine("Figure_O_0", "Figure_Z_0");
    Ref<Figure> figure = GameController::CurrentFigure;
    // Copied while the figure lives, as the ghost could not be reached through it afterwards.
    Ref<BacklightFigure> ghost = figure->backlightFigure;
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->gameObject().Name(), "Figure_Z_0_Ghost");
    // One child for each of the four blocks of the Z.
    EXPECT_EQ(ghost->transform().ChildCount(), 4);
    EXPECT_FALSE(ghost->IsShown());
    Destroy(figure->gameObject());
    // Frames have to pass after Destroy before the two references are checked.
    StepFrames(2);
    EXPECT_FALSE(figure.IsValid());
    EXPECT_FALSE(ghost.IsValid());
}

TEST_F(KorvidDragTest, DraggingTheCurrentFigureOntoTheHoldZoneParksIt)
{
    DealLine("Figure_O_0", "Figure_T_180");
    Ref<Figure> figure = GameController::CurrentFigure;
    Ref<Figure> next = GameController::NextFigure;
    // Finger one unit below the hold zone: the figure's centre lands on the zone.
    const Vec2 hold = FigureSpawner::HoldZonePosition();
    const Vec2 start = ScreenOf(figure->CenterOfFigure());
    Input::InjectPress(start);
    StepFrames(1);
    // Holds the finger still for 14 more frames after the press, so that the gesture is a long
    // hold and not a quick tap.
    for (int i = 0; i < 14; ++i)
    {
        Input::InjectMove(start);
        StepFrames(1);
    }
    // A held figure is carried one unit above the finger, hence the offset. The move is one jump
    // and the parking is expected within the single frame after it.
    Input::InjectMove(ScreenOf(hold - Vec2{0.0f, 1.0f}));
    StepFrames(1);
    // Still held, already parked.
    EXPECT_TRUE(Input::IsPressHeld());
    EXPECT_TRUE(GameController::HoldFigure.Is(figure.Get()));
    EXPECT_TRUE(GameController::CurrentFigure.Is(next.Get()));
    Input::InjectRelease(ScreenOf(hold - Vec2{0.0f, 1.0f}));
    StepFrames(1);
    // Checked again after the release: letting go over the zone must not swap the two figures
    // back.
    EXPECT_TRUE(GameController::HoldFigure.Is(figure.Get()));
    EXPECT_EQ(BoardAscii(), kEmptyBoard);
}

TEST_F(KorvidDragTest, HoldFigureCanBeDraggedOntoTheBoard)
{
    SetBoard(kEmptyBoard);
    // The third name fills the hold slot, the other two are the next and the current figure.
    DealLine("Figure_O_0", "Figure_L_0", "Figure_I_0");
    Ref<Figure> hold = GameController::HoldFigure;
    Ref<Figure> current = GameController::CurrentFigure;
    ASSERT_TRUE(hold);
    DragTo(*hold, {5, 2});
    StepFrames(1);
    for (int y = 2; y <= 5; ++y)
        EXPECT_TRUE(IsFull(5, y)) << y;
    EXPECT_FALSE(hold.IsValid());
    EXPECT_FALSE(GameController::HoldFigure);
    // Placing from the hold slot empties that slot and leaves the figure in hand alone.
    EXPECT_TRUE(GameController::CurrentFigure.Is(current.Get()));
}

TEST_F(KorvidDragTest, SwipeAlongTheHeaderSwitchesFigures)
{
    // Positions are shares of the screen size, with y growing upwards: 0.9 lies above the 0.8
    // where the top fifth begins, 0.6 below it.
    const float h = static_cast<float>(Screen::Height());
    const float w = static_cast<float>(Screen::Width());
    const struct
    {
        const char* name;
        float heightShare;
        bool switches;
    } cases[] = {
        {"in the top fifth", 0.9f, true},
        {"lower on the screen", 0.6f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DealLine("Figure_O_0", "Figure_S_0");
        Ref<Figure> current = GameController::CurrentFigure;
        // Starts 50 left of the middle and runs 100 to the right, so both cases make the same
        // horizontal swipe and differ in height alone.
        const Vec2 from{w / 2.0f - 50.0f, c.heightShare * h};
        Swipe(from, from + Vec2{100.0f, 0.0f});
        EXPECT_EQ(GameController::HoldFigure.Is(current.Get()), c.switches);
        // The counterpart of the check above: a swipe that does not switch has to leave the same
        // figure in hand.
        EXPECT_EQ(GameController::CurrentFigure.Is(current.Get()), !c.switches);
    }
}

} // namespace
} // namespace bv::test
